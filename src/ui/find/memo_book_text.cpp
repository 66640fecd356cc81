/*
 * Each read by page number picks one of two sources: the current page comes from the edit area,
 * split into lines, and another page from the book. PlaceOf goes the other way, from a caret
 * position to a page, line and byte offset.
 */
#include "ui/find/memo_book_text.h"

#include "find/line_offsets.h"
#include "ui/memo/long_lines.h"
#include "ui/memo/memo_text.h"

namespace vintora {

MemoBookText::MemoBookText(const PageBook& book, const MemoEdit& memo) : FBook(book), FMemo(memo) {}

const StringList& MemoBookText::Shown() const {
    // Filled once and not refreshed afterwards, so a changed text needs a new object.
    if (!FShown) FShown = SplitLines(MemoTextFromQt(FMemo.Lines().Text()));
    return *FShown;
}

size_t MemoBookText::LineCount(int page) const {
    return page == FBook.CurrentPage() ? Shown().size() : FBook.Page(page).size();
}

std::string_view MemoBookText::Line(int page, size_t line) const {
    return (page == FBook.CurrentPage() ? Shown() : FBook.Page(page)).at(line);
}

BookPlace MemoBookText::PlaceOf(int position) const {
    const LongLines& lines = FMemo.Lines();
    const auto line = size_t(lines.LineOf(position));
    const int page = FBook.CurrentPage();
    // The empty last line after a final break is no line of the page.
    const std::string_view bytes = line < LineCount(page) ? Line(page, line) : std::string_view();
    // The column counts UTF-16 units while the line is held as bytes, hence the conversion.
    return {page, line, ByteOffset(bytes, size_t(lines.ColumnOf(position)))};
}

}  // namespace vintora
