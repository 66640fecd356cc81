#include "ui/find/memo_book_text.h"

#include <QTextBlock>

#include "find/line_offsets.h"
#include "ui/memo/memo_text.h"

namespace vintora {

MemoBookText::MemoBookText(const PageBook& book, const QPlainTextEdit& memo)
    : FBook(book), FMemo(memo) {}

// The edit area's lines are its blocks: a page's text holds no other breaks.
const StringList& MemoBookText::Shown() const {
    if (!FShown) FShown = SplitLines(MemoTextFromQt(FMemo.toPlainText()));
    return *FShown;
}

size_t MemoBookText::LineCount(int page) const {
    return page == FBook.CurrentPage() ? Shown().size() : FBook.Page(page).size();
}

std::string_view MemoBookText::Line(int page, size_t line) const {
    return (page == FBook.CurrentPage() ? Shown() : FBook.Page(page)).at(line);
}

BookPlace MemoBookText::PlaceOf(int position) const {
    const QTextBlock block = FMemo.document()->findBlock(position);
    const auto line = size_t(block.blockNumber());
    const int page = FBook.CurrentPage();
    // The empty last line after a final break is no line of the page.
    const std::string_view bytes = line < LineCount(page) ? Line(page, line) : std::string_view();
    return {page, line, ByteOffset(bytes, size_t(position - block.position()))};
}

}  // namespace vintora
