// Counting the hits of the whole book a slice at a time, so that the window
// goes on answering between the slices of a long count.
#pragma once

#include <cstddef>
#include <optional>

#include "book/page_book.h"
#include "find/book_search.h"

namespace vintora {

class HitCounter {
public:
    // Counts the hits FindIn gives one after another in each line of the
    // book, in page order; `target` is the hit whose place among them is
    // wanted.
    HitCounter(FindPattern pattern, BookHit target);

    // Counts on for at least `bytes` bytes of lines (a whole line at a time);
    // true once the last page has been counted. The book must not change
    // between the steps of one count.
    bool Step(const BookText& text, size_t bytes);

    bool Done() const { return FPage == kPageCount; }
    size_t Total() const { return FTotal; }
    // The target's place: 1 + the hits that start before it.
    size_t Ordinal() const { return FBefore + 1; }

private:
    FindPattern FPattern;
    BookHit FTarget;
    int FPage = 0;
    size_t FLine = 0;
    size_t FTotal = 0;
    size_t FBefore = 0;
};

}  // namespace vintora
