/*
 * Compares kept versions of the book with the current one and words each result as a line of text.
 * ReadHistory loads every version through ReadVersion and notes which pages differ in text or
 * caption; HistoryLine turns that record into its line.
 */
#include "book/book_history.h"

#include <ctime>

#include "book/memo_file_reader.h"
#include "process/app_error.h"

namespace vintora {

std::optional<PageBook> ReadVersion(const std::string& path, FileOps& ops) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadWholeFile(path, ops);
    } catch (const AppError&) {
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    PageBook book;
    // Any warning rejects the whole version, so a partly read book is never compared.
    if (ParseMemoFile(*bytes, book).warning != MemoWarning::None) return std::nullopt;
    return book;
}

std::vector<HistoryVersion> ReadHistory(const std::vector<KeptVersion>& kept, const PageBook& book,
                                        FileOps& ops) {
    std::vector<HistoryVersion> history;
    for (const KeptVersion& k : kept) {
        HistoryVersion v;
        v.kept = k;
        std::optional<PageBook> version = ReadVersion(k.path, ops);
        v.damaged = !version;
        for (int p = 0; version && p < kPageCount; ++p)
            if (version->Page(p) != book.Page(p) || version->Caption(p) != book.Caption(p))
                v.differing.push_back(p);
        history.push_back(std::move(v));
    }
    return history;
}

std::string HistoryLine(const HistoryVersion& v) {
    std::tm local{};
    localtime_r(&v.kept.made, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
    std::string line = stamp;
    if (v.kept.kind == "conflict-copy") line += " 競合コピー";
    // Must come before the next test: a damaged version has no differing pages either and would
    // read as unchanged.
    if (v.damaged) return line + "  破損（復元できません）";
    if (v.differing.empty()) return line + "  いまと同じ";
    line += "  違うページ:";
    // Page indexes count from 0 but are shown from 1: {0, 2} becomes " 1, 3".
    for (size_t i = 0; i < v.differing.size(); ++i)
        line += (i ? ", " : " ") + std::to_string(v.differing[i] + 1);
    return line;
}

}  // namespace vintora
