// The book as a search reads it (find/book_search.h): the stored pages as
// they are, and the shown page as the edit area holds it, converted to bytes
// once, when it is first read.
#pragma once

#include <optional>

#include "book/page_book.h"
#include "find/book_search.h"
#include "ui/memo/memo_edit.h"

namespace vintora {

class MemoBookText : public BookText {
public:
    // Valid while neither the book nor the edit area's text changes.
    MemoBookText(const PageBook& book, const MemoEdit& memo);

    size_t LineCount(int page) const override;
    std::string_view Line(int page, size_t line) const override;

    // Where the edit area's position `position` is in the shown page.
    BookPlace PlaceOf(int position) const;

private:
    const StringList& Shown() const;

    const PageBook& FBook;
    const MemoEdit& FMemo;
    mutable std::optional<StringList> FShown;
};

}  // namespace vintora
