/*
 * Checks how a PageBook moves text between its stored pages and the memo that shows one of them.
 * Tests assign memo.text directly, as typing would, then call the book and compare both sides: the
 * stored lines of a page and the text left in the memo. The memo's replacements counter tells a
 * revert that rewrote the text from one that left it alone.
 */
#include "book/page_book.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fake_memo.h"

namespace vintora {
namespace {

TEST(PageBook, StartsWithTenEmptyPagesAndDesignedCaptions) {
    PageBook book;
    const char* designed[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "10"};
    for (int i = 0; i < kPageCount; ++i) {
        EXPECT_EQ(book.Caption(i), designed[i]);
        EXPECT_TRUE(book.Page(i).empty());
    }
    EXPECT_EQ(book.CurrentPage(), 0);
}

TEST(PageBook, SwitchingStoresThePageLeftAndAddsAFinalBreak) {
    PageBook book;
    FakeMemo memo;
    book.ShowPage(memo, 2);
    memo.text = "abc";
    book.NoteTabChange(memo, 4);
    EXPECT_EQ(book.CurrentPage(), 4);
    EXPECT_EQ(memo.text, "");
    EXPECT_EQ(book.Page(2), StringList{"abc"});
    memo.text = "on five";
    book.NoteTabChange(memo, 2);
    // Page 2 was stored as the one line "abc". Showing it again writes CR LF after each stored
    // line, so the memo gains a break that was never typed.
    EXPECT_EQ(memo.text, "abc\r\n");
    EXPECT_EQ(book.Page(4), StringList{"on five"});
}

TEST(PageBook, EmptyMemoStoresNoLinesAndABreakStoresOneEmptyLine) {
    PageBook book;
    FakeMemo memo;
    book.StoreShownPage(memo);
    EXPECT_TRUE(book.Page(0).empty());
    memo.text = "\r\n";
    book.StoreShownPage(memo);
    EXPECT_EQ(book.Page(0), StringList{""});
}

TEST(PageBook, UndoRestoresTheLastStoredStateOfTheShownPage) {
    PageBook book;
    FakeMemo memo;
    book.SetPage(3, {"kept"});
    book.ShowPage(memo, 3);
    // Taken after ShowPage, which may itself replace the text, so that the count covers the
    // reverts alone.
    int replaced = memo.replacements;
    book.Undo1Click(memo);
    EXPECT_EQ(memo.replacements, replaced) << "revert right after showing changes nothing";
    book.Undo1Click(memo);
    EXPECT_EQ(memo.replacements, replaced) << "a revert that discarded nothing keeps nothing";

    memo.text = "kept\r\ntyped";
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "kept\r\n");
    EXPECT_EQ(book.Page(3), StringList{"kept"}) << "nothing is stored first";
}

TEST(PageBook, UndoKeepsWhatItDiscardedUntilThePageChangesOtherwise) {
    PageBook book;
    FakeMemo memo;
    book.SetPage(3, {"kept"});
    book.ShowPage(memo, 3);
    memo.text = "kept\r\ntyped";
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "kept\r\n");
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "kept\r\ntyped") << "pressed again, it brings the text back";
    EXPECT_EQ(book.Page(3), StringList{"kept"});
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "kept\r\n") << "and reverts again";

    memo.text = "kept\r\nnewer";
    book.Undo1Click(memo);
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "kept\r\nnewer") << "the latest discard is the one kept";

    // Reverts to "kept" and holds "newer" back, so that the switch below has something to forget.
    // Without this step "newer" would still be in the memo and would be stored as the page.
    book.Undo1Click(memo);
    book.NoteTabChange(memo, 4);
    book.NoteTabChange(memo, 3);
    int replaced = memo.replacements;
    book.Undo1Click(memo);
    EXPECT_EQ(memo.replacements, replaced) << "a page switch forgets the kept text";
}

TEST(PageBook, FirstRunPutsTheReadmeOnPageTenAsSevenLines) {
    std::ifstream in(VINTORA_TEST_DATA "/readme.cp932", std::ios::binary);
    std::string readme{std::istreambuf_iterator<char>(in), {}};
    // A file that failed to open reads as an empty string; the size check stops the test before
    // anything is compared with it.
    ASSERT_EQ(readme.size(), 449u);

    // AddReadme adds the whole text as a single element with its breaks inside. The seven separate
    // lines exist only on the page that SetUpFirstRun fills.
    StringList scratch;
    AddReadme(scratch);
    ASSERT_EQ(scratch.size(), 1u);
    EXPECT_EQ(scratch[0], readme);

    PageBook book;
    EXPECT_EQ(book.SetUpFirstRun(), 9);
    const StringList& page = book.Page(9);
    ASSERT_EQ(page.size(), 7u);
    EXPECT_EQ(page[0], "VinToRa\x83\x77\x83\x8b\x83\x76\x8c\x93README");
    EXPECT_EQ(page[6], "");
    EXPECT_NE(page[2].find("SHIT+CTRL+TAB"), std::string::npos);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(book.Page(i).empty()) << i;
}

}  // namespace
}  // namespace vintora
