/*
 * Builds the memo file's bytes in a single string. The MemoFileBytes overloads all end in Build, a
 * template so that a PageBook and a BookSnapshot go through the same code. A non-null shownText
 * takes the place of the current page's stored lines.
 */
#include "book/memo_file_writer.h"

#include "text/cp932_codec.h"

namespace vintora {

namespace {

template <class Book>
size_t SizeOf(const Book& book, const std::string_view* shownText) {
    // Only an estimate for reserve: 32 leaves room for the header, and 5 is the marker's three
    // bytes plus the caption's CR LF.
    size_t size = 32;
    for (int i = 0; i < kPageCount; ++i) {
        size += 5 + book.Caption(i).size();
        if (shownText && i == book.CurrentPage())
            size += shownText->size() + 2;
        else
            for (const auto& line : book.Page(i)) size += line.size() + 2;
    }
    return size;
}

template <class Book>
std::string Build(const Book& book, const std::string_view* shownText) {
    std::string out;
    out.reserve(SizeOf(book, shownText));
    out += "VintoraText=" + std::to_string(book.CurrentPage()) + "\r\n";
    for (int i = 0; i < kPageCount; ++i) {
        out += "\f\r\n";
        out += book.Caption(i);
        out += "\r\n";
        if (shownText && i == book.CurrentPage())
            out += NormalizedText(*shownText);
        else
            for (const auto& line : book.Page(i)) {
                out += line;
                out += "\r\n";
            }
    }
    return out;
}

}  // namespace

std::string MemoFileBytes(const PageBook& book) { return Build(book, nullptr); }

std::string MemoFileBytes(const PageBook& book, std::string_view shownText) {
    return Build(book, &shownText);
}

std::string MemoFileBytes(const BookSnapshot& book) {
    // A named string, because shownText only views its bytes and Build reads them.
    const std::string shown = EncodeCp932CrLf(book.ShownText());
    const std::string_view shownText = shown;
    return Build(book, &shownText);
}

}  // namespace vintora
