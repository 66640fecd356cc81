/*
 * Searches the pages as a ring, line by line, and returns at the first hit. Both directions take
 * one round more than there are pages, so that the starting page is read twice, once for each side
 * of the starting place.
 */
#include "find/book_search.h"

#include <algorithm>

#include "book/page_book.h"

namespace vintora {

// Round k of kPageCount + 1 reads page from.page + k; the first reads from
// `from` on, the last what the first skipped.
std::optional<BookHit> FindNextHit(const BookText& text, const FindPattern& pattern,
                                   BookPlace from) {
    if (!pattern.CanMatch()) return std::nullopt;
    for (int k = 0; k <= kPageCount; ++k) {
        const int page = (from.page + k) % kPageCount;
        const size_t count = text.LineCount(page);
        const size_t first = k == 0 ? from.line : 0;
        // The last round reads the starting line again from byte 0, as round 0 skipped what lies
        // before from.byte. The min keeps a from.line past the page's end from reading too far.
        const size_t last = k == kPageCount ? std::min(from.line + 1, count) : count;
        for (size_t line = first; line < last; ++line) {
            const size_t start = k == 0 && line == from.line ? from.byte : 0;
            if (auto span = pattern.FindIn(text.Line(page, line), start))
                return BookHit{page, line, *span};
        }
    }
    return std::nullopt;
}

std::optional<BookHit> FindPreviousHit(const BookText& text, const FindPattern& pattern,
                                       BookPlace before) {
    if (!pattern.CanMatch()) return std::nullopt;
    for (int k = 0; k <= kPageCount; ++k) {
        // Adding kPageCount keeps the operand of % from going negative: with ten pages, page 2 and
        // k = 5 give 7.
        const int page = (before.page - k + kPageCount) % kPageCount;
        const size_t count = text.LineCount(page);
        // Lines [stop, end) are read from the last one back.
        const size_t end = k == 0 ? std::min(before.line + 1, count) : count;
        const size_t stop = k == kPageCount ? std::min(before.line, count) : 0;
        // Compares before it decrements, so the unsigned line never indexes below stop, even when
        // stop is 0.
        for (size_t line = end; line-- > stop;) {
            const size_t limit =
                k == 0 && line == before.line ? before.byte : std::string_view::npos;
            if (auto span = pattern.FindLastIn(text.Line(page, line), limit))
                return BookHit{page, line, *span};
        }
    }
    return std::nullopt;
}

}  // namespace vintora
