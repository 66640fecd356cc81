/*
 * Checks searching a book of several pages forwards and backwards, with wrapping at both ends, and
 * counting its hits in slices. A place is page, line and byte, all from zero, and a hit adds the
 * byte range with its end excluded. FakeBook supplies the text from memory.
 */
#include "find/book_search.h"

#include <gtest/gtest.h>

#include <array>

#include "book/page_book.h"
#include "find/hit_counter.h"

namespace vintora {
namespace {

class FakeBook : public BookText {
public:
    std::array<StringList, kPageCount> pages;
    size_t LineCount(int page) const override { return pages.at(page).size(); }
    // at() throws past the end, so a search that asks for a line without checking LineCount fails
    // the test.
    std::string_view Line(int page, size_t line) const override { return pages.at(page).at(line); }
};

// No options are set, and the search then ignores case: "a WORD" counts as a hit.
const FindPattern kWord(u"word", {});

// A book with the word on page 2 (line 1, bytes 3..7), page 5 (line 0, twice)
// and page 9 (line 2).
FakeBook WordBook() {
    FakeBook book;
    book.pages[1] = {"nothing", "my word"};
    book.pages[4] = {"word word"};
    book.pages[8] = {"", "", "a WORD"};
    return book;
}

TEST(BookSearch, NextGoesOnInPageOrderAndWrapsToTheFirstPage) {
    const FakeBook book = WordBook();
    struct Row {
        const char* name;
        BookPlace from;
        BookHit hit;
    };
    // The start is inclusive: from byte 3 the hit at 3 is found, from byte 4 the search moves on
    // to the next.
    const Row rows[] = {
        {"from the start", {0, 0, 0}, {1, 1, {3, 7}}},
        {"at a hit's start: that hit", {1, 1, 3}, {1, 1, {3, 7}}},
        {"just past a hit's start", {1, 1, 4}, {4, 0, {0, 4}}},
        {"the second on a line", {4, 0, 4}, {4, 0, {5, 9}}},
        {"across empty lines", {4, 0, 9}, {8, 2, {2, 6}}},
        {"past the last: wraps from the tenth page", {8, 2, 3}, {1, 1, {3, 7}}},
        {"from a line past the page's end", {9, 5, 0}, {1, 1, {3, 7}}},
    };
    for (const Row& row : rows) EXPECT_EQ(FindNextHit(book, kWord, row.from), row.hit) << row.name;
}

TEST(BookSearch, NextEndsWithThePartOfItsPageBeforeTheStart) {
    FakeBook book;
    book.pages[3] = {"word one", "two word"};
    EXPECT_EQ(FindNextHit(book, kWord, {3, 1, 5}), (BookHit{3, 0, {0, 4}}));
    EXPECT_EQ(FindNextHit(book, kWord, {3, 0, 1}), (BookHit{3, 1, {4, 8}}));
    // The start lies inside the only hit, which is found again only after a full round through the
    // book.
    book.pages[3] = {"a word"};
    EXPECT_EQ(FindNextHit(book, kWord, {3, 0, 3}), (BookHit{3, 0, {2, 6}})) << "the only hit";
}

TEST(BookSearch, PreviousGoesBackAndWrapsToTheLastPage) {
    const FakeBook book = WordBook();
    struct Row {
        const char* name;
        BookPlace before;
        BookHit hit;
    };
    // The limit is exclusive and compared with a hit's start: before byte 6 the hit at 5 to 9
    // still counts, before byte 5 it does not.
    const Row rows[] = {
        {"from the end", {9, 0, 0}, {8, 2, {2, 6}}},
        {"at a hit's start: the one before", {8, 2, 2}, {4, 0, {5, 9}}},
        {"inside a hit: that hit", {4, 0, 6}, {4, 0, {5, 9}}},
        {"the first on a line", {4, 0, 5}, {4, 0, {0, 4}}},
        {"before the first: wraps from the first page", {1, 1, 3}, {8, 2, {2, 6}}},
        {"from a line past the page's end", {1, 9, 0}, {1, 1, {3, 7}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FindPreviousHit(book, kWord, row.before), row.hit) << row.name;
}

TEST(BookSearch, PreviousEndsWithTheRestOfItsPage) {
    FakeBook book;
    book.pages[6] = {"word one", "two word"};
    // Nothing lies before the start and the other pages are empty, so the round ends on the later
    // part of the same page.
    EXPECT_EQ(FindPreviousHit(book, kWord, {6, 0, 0}), (BookHit{6, 1, {4, 8}}));
    EXPECT_EQ(FindPreviousHit(book, kWord, {6, 0, 3}), (BookHit{6, 0, {0, 4}}));
}

TEST(BookSearch, NothingToFind) {
    const FakeBook book = WordBook();
    // An empty pattern finds nothing, rather than matching at every place.
    for (const FindPattern& pattern : {FindPattern(u"absent", {}), FindPattern(u"", {})}) {
        EXPECT_EQ(FindNextHit(book, pattern, {4, 0, 2}), std::nullopt);
        EXPECT_EQ(FindPreviousHit(book, pattern, {4, 0, 2}), std::nullopt);
    }
    EXPECT_EQ(FindNextHit(FakeBook(), kWord, {0, 0, 0}), std::nullopt);
}

TEST(HitCounter, CountsTheBookAndPlacesTheHit) {
    const FakeBook book = WordBook();
    struct Row {
        BookHit target;
        size_t ordinal;
    };
    for (Row row : {Row{{1, 1, {3, 7}}, 1}, Row{{4, 0, {5, 9}}, 3}, Row{{8, 2, {2, 6}}, 4}}) {
        // The slice limits the work of one Step, and neither the total nor the ordinal may depend
        // on it. The book has six lines, so the smallest slice needs more than five steps and the
        // largest just one.
        for (size_t slice : {size_t(1), size_t(5), size_t(1) << 30}) {
            HitCounter counter(kWord, row.target);
            // Starts at 1 because the Step that returns true ends the loop without being counted
            // in it.
            int steps = 1;
            while (!counter.Step(book, slice)) ++steps;
            EXPECT_TRUE(counter.Done());
            EXPECT_EQ(counter.Total(), 4u);
            EXPECT_EQ(counter.Ordinal(), row.ordinal) << "slice " << slice;
            if (slice == 1) {
                EXPECT_GT(steps, 5) << "a slice per line";
            } else if (slice > 1000) {
                EXPECT_EQ(steps, 1);
            }
        }
    }
}

}  // namespace
}  // namespace vintora
