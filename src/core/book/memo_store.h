// The memo file on disk: loading it into the book, and replacing it safely.
//
// A file that failed its checks is kept under a new name before the first
// save replaces it; a file that exists but could not be read is never
// replaced during this run.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "book/memo_file_reader.h"
#include "book/page_book.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"

namespace vintora {

struct MemoLoad {
    int page = 0;               // the page to show
    bool readSettings = false;  // the settings file may be read
};

class MemoStore {
public:
    explicit MemoStore(
        std::string path, FileOps& ops = RealFileOps(),
        std::function<std::time_t()> now = [] { return std::time(nullptr); });

    const std::string& Path() const { return FPath; }

    // Reads the file into book (ten empty pages): the first-run README when
    // there is no file, a warning box through boxes when it is damaged.
    // Throws AppError when the file exists but cannot be read.
    MemoLoad Load(PageBook& book, MessageBoxes& boxes);

    // Replaces the file with bytes. Returns false, without writing, when this
    // run must not replace the file (it could not be read); the first such
    // refusal throws AppError to say so. Throws AppError when writing fails.
    bool Save(const std::string& bytes);

    // Whether a background save would change anything.
    bool NeedsSave(const std::string& bytes) const {
        return !FRefused && Fingerprint(bytes) != FLastWritten;
    }

private:
    std::string DamagedCopyName() const;

    std::string FPath;
    FileOps& FOps;
    std::function<std::time_t()> FNow;
    // What was last written (or read intact), as size and hash: a 20 MB book
    // need not be kept twice to see whether it changed.
    using Print = std::pair<size_t, size_t>;
    static Print Fingerprint(std::string_view bytes) {
        return {bytes.size(), std::hash<std::string_view>{}(bytes)};
    }
    Print FLastWritten{0, 0};
    bool FKeepBeforeReplacing = false;
    bool FUnreadable = false;
    bool FRefused = false;
};

}  // namespace vintora
