// Any bytes as a memo file: the book they read as writes bytes that read as the same book, and
// writing that book again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "book/fake_memo.h"
#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"
#include "book/page_book.h"

namespace {

// The book as the program would have it after reading bytes; returns whether they were whole.
bool Read(std::string_view bytes, vintora::PageBook& book) {
    vintora::MemoReadResult read = vintora::ParseMemoFile(bytes, book);
    vintora::FakeMemo memo;
    book.ShowPage(memo, read.page);
    return read.warning == vintora::MemoWarning::None;
}

bool SameBook(const vintora::PageBook& a, const vintora::PageBook& b) {
    if (a.CurrentPage() != b.CurrentPage()) return false;
    for (int i = 0; i < vintora::kPageCount; ++i) {
        if (a.Caption(i) != b.Caption(i) || a.Page(i) != b.Page(i)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vintora::PageBook first;
    Read(std::string_view(reinterpret_cast<const char*>(data), size), first);
    const std::string written = vintora::MemoFileBytes(first);

    vintora::PageBook second;
    if (!Read(written, second)) std::abort();  // what the program writes is never damaged
    if (!SameBook(first, second)) std::abort();
    if (vintora::MemoFileBytes(second) != written) std::abort();
    return 0;
}
