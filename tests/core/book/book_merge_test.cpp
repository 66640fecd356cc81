/*
 * Checks the merging of two books that grew apart. MergeBooks works from a common base, so it can
 * tell which side changed a page or caption; UnionBooks has no base and keeps the lines of both.
 * Both return a BookMerge holding just what must change in ours, and ApplyMerge then puts that
 * into the book and the edit area. Where the sides clash, ours stays in place and theirs is added
 * between marker lines, with the page listed in keptBoth.
 */
#include "book/book_merge.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"
#include "fake_memo.h"
#include "text/cp932_codec.h"

namespace vintora {
namespace {

constexpr const char* kWhen = "2026/12/16 09:30";

std::string Begin() { return MarkerBeginLine(kWhen); }
std::string End() { return MarkerEndLine(); }

// A book with these pages set, the others empty; page `shown` shown.
PageBook Book(std::initializer_list<std::pair<int, StringList>> pages, int shown = 0) {
    PageBook book;
    FakeMemo memo;
    for (const auto& [i, lines] : pages) book.SetPage(i, lines);
    book.ShowPage(memo, shown);
    return book;
}

// Runs the cases side by side on one book: page 0 changed on both sides in different places, page
// 1 here only, page 2 on both sides in the same line, and page 9 elsewhere only.
TEST(MergeBooks, TakesEachPageFromTheSideThatChangedIt) {
    const PageBook base = Book({{0, {"zero"}}, {1, {"one"}}, {2, {"a", "b", "c"}}}, 0);
    const PageBook ours = Book({{0, {"zero"}}, {1, {"one, typed here"}}, {2, {"a", "X", "c"}}});
    const PageBook theirs = Book(
        {{0, {"from elsewhere", "zero"}}, {1, {"one"}}, {2, {"a", "Y", "c"}}, {9, {"new"}}}, 4);
    // The stored page 0 of ours is just "zero". The merge has to start from these lines instead,
    // or "live" would be lost from the result.
    const StringList live = {"zero", "live"};  // page 0 as the window shows it
    BookMerge m = MergeBooks(base, {ours, live}, theirs, kWhen);

    EXPECT_EQ(m.pages[0], (StringList{"from elsewhere", "zero", "live"}));
    // Entry i is the new line number of live line i: "from elsewhere" goes in above, so "zero"
    // moves from 0 to 1 and "live" from 1 to 2.
    EXPECT_EQ(m.shownLineMap, (std::vector<size_t>{1, 2}));
    EXPECT_FALSE(m.pages[1]) << "changed here only: ours stays";
    // Both sides replaced "b", so ours stands first and theirs follows between the markers. Page 0
    // needs no markers, which is why keptBoth holds page 2 alone.
    EXPECT_EQ(m.pages[2], (StringList{"a", "X", Begin(), "Y", End(), "c"}));
    EXPECT_EQ(m.pages[9], StringList{"new"});
    for (int i : {3, 4, 5, 6, 7, 8}) EXPECT_FALSE(m.pages[i]) << i;
    EXPECT_EQ(m.keptBoth, std::vector<int>{2});
    EXPECT_TRUE(m.Changes());

    EXPECT_FALSE(MergeBooks(base, {ours, live}, base, kWhen).Changes()) << "nothing new elsewhere";
}

TEST(MergeBooks, CaptionsChangedOnBothSidesKeepOursAndNameTheirsAtTheTopOfThePage) {
    struct Case {
        const char* name;
        const char *base, *ours, *theirs;
        std::optional<std::string> caption;  // the new caption, if any
        bool marker;
    };
    // An empty caption means that ours stays. A marker is due only when both sides moved away from
    // the base to different names; the same new name on both is no clash.
    const Case cases[] = {
        {"unchanged elsewhere", "P4", "Shopping", "P4", std::nullopt, false},
        {"unchanged here", "P4", "P4", "Shopping", "Shopping", false},
        {"the same name on both", "P4", "Shopping", "Shopping", std::nullopt, false},
        {"different names", "P4", "Shopping", "Errands", std::nullopt, true},
    };
    for (const auto& c : cases) {
        PageBook base, ours, theirs;
        base.SetCaption(3, c.base);
        ours.SetCaption(3, c.ours);
        theirs.SetCaption(3, c.theirs);
        // The page text is equal in all three books, so a page in the result can come only from a
        // caption marker.
        for (PageBook* book : {&base, &ours, &theirs}) book->SetPage(3, {"list"});
        BookMerge m = MergeBooks(base, {ours, ours.Page(0)}, theirs, kWhen);
        EXPECT_EQ(m.captions[3], c.caption) << c.name;
        if (c.marker) {
            EXPECT_EQ(m.pages[3], (StringList{CaptionMarkerLine("Errands", kWhen), "list"}));
            EXPECT_EQ(m.keptBoth, std::vector<int>{3});
        } else {
            EXPECT_FALSE(m.pages[3]) << c.name;
        }
    }
}

TEST(MergeBooks, ACaptionMarkerOnTheShownPageMovesTheCaretLineDownOne) {
    PageBook base, ours, theirs;
    ours.SetCaption(0, "mine");
    theirs.SetCaption(0, "theirs");
    base.SetPage(0, {"a"});
    theirs.SetPage(0, {"a", "b"});
    const StringList live = {"a", "typed"};
    BookMerge m = MergeBooks(base, {ours, live}, theirs, kWhen);
    EXPECT_EQ(m.pages[0],
              (StringList{CaptionMarkerLine("theirs", kWhen), "a", "typed", Begin(), "b", End()}));
    EXPECT_EQ(m.shownLineMap, (std::vector<size_t>{1, 2}));
}

// Without a base a difference can't be laid to one side: page 0 keeps "x" and marks "y", and the
// copy's caption for page 1 becomes a marker line. Page 2, found only in ours, needs no change,
// and page 5 is taken whole without counting as kept both.
TEST(UnionBooks, KeepsEveryLineOfBothAndOursCaptions) {
    PageBook ours = Book({{0, {"a", "x"}}, {1, {"same"}}, {2, {"only here"}}});
    PageBook copy = Book({{0, {"a", "y"}}, {1, {"same"}}, {5, {"only in the copy"}}}, 3);
    copy.SetCaption(1, "Copy's");
    BookMerge m = UnionBooks({ours, ours.Page(0)}, copy, kWhen);
    EXPECT_EQ(m.pages[0], (StringList{"a", "x", Begin(), "y", End()}));
    EXPECT_EQ(m.pages[1], (StringList{CaptionMarkerLine("Copy's", kWhen), "same"}));
    EXPECT_FALSE(m.pages[2]);
    EXPECT_EQ(m.pages[5], StringList{"only in the copy"});
    for (const auto& caption : m.captions) EXPECT_FALSE(caption);
    EXPECT_EQ(m.keptBoth, (std::vector<int>{0, 1}));
}

TEST(BookMerge, MarkerLinesAreJapaneseCp932WithoutPageBreaks) {
    EXPECT_EQ(Cp932ToUtf8(Begin()),
              "▼▼▼ ここから、ほかで変更された内容です（2026/12/16 09:30 の変更） ▼▼▼");
    EXPECT_EQ(Cp932ToUtf8(End()), "▲▲▲ ここまで、ほかで変更された内容です ▲▲▲");
    // Passed as a plain C string, the name ends at its NUL, so "d" is never seen; the form feed
    // and the line break are dropped from the rest.
    EXPECT_EQ(
        Cp932ToUtf8(CaptionMarkerLine("a\fb\r\nc\0d", kWhen)),
        "■■■ このタブの名前は、ほかで「abc」に変更されていました（2026/12/16 09:30 の変更） ■■■");
    // The explicit length of 8 carries the NUL and the "d" into the call. The NUL is dropped like
    // the other control characters, and so is the form feed in the time text.
    EXPECT_EQ(Cp932ToUtf8(CaptionMarkerLine(std::string_view("a\fb\r\nc\0d", 8), "x\fy")),
              "■■■ このタブの名前は、ほかで「abcd」に変更されていました（xy の変更） ■■■");
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(ChangeTimeText(1797413400), "2026/12/16 09:30");
}

// Whatever the sides hold, the merged book written and read back is the same
// book: no page break inside a page, no line break or page break in a caption.
TEST(BookMerge, TheMergedBookReadsBackAsItWasMerged) {
    PageBook base, ours, theirs;
    // The length 12 takes in the NUL and the "!" after it, which a plain literal would cut off.
    theirs.SetCaption(2, std::string("new\f\r\nname\0!", 12));
    ours.SetCaption(4, "ours");
    theirs.SetCaption(4, std::string("their\fs", 7));
    base.SetPage(6, {"a"});
    ours.SetPage(6, {"a", "b"});
    theirs.SetPage(6, {"a", "c"});
    FakeMemo memo;
    ours.ShowPage(memo, 6);
    memo.text = "a\r\nb\r\n";
    for (auto merge : {MergeBooks(base, {ours, {"a", "b"}}, theirs, kWhen),
                       UnionBooks({ours, {"a", "b"}}, theirs, kWhen)}) {
        PageBook merged = ours;
        ApplyMerge(merge, merged, memo);
        merged.StoreShownPage(memo);
        // MergeBooks sees a caption changed only elsewhere and takes it, stripped of its control
        // characters. UnionBooks sets no captions, so the default "P3" stays.
        EXPECT_EQ(merged.Caption(2), merge.captions[2] ? "newname!" : "P3");
        const std::string bytes = MemoFileBytes(merged);
        PageBook read;
        EXPECT_EQ(ParseMemoFile(bytes, read).warning, MemoWarning::None);
        for (int i = 0; i < kPageCount; ++i) {
            EXPECT_EQ(read.Page(i), merged.Page(i)) << i;
            EXPECT_EQ(read.Caption(i), merged.Caption(i)) << i;
        }
    }
}

// The flag picks between the two plain messages, but pages in keptBoth take precedence over them.
// Index 0 has no caption of its own and appears as "P1"; index 4 appears under its caption,
// converted from CP932.
TEST(MergeNotice, SaysWhereTextCameFromOrWhichPagesHoldBothSides) {
    PageBook book;
    book.SetCaption(4, Utf8ToCp932("買い物"));
    BookMerge merge;
    EXPECT_EQ(MergeNotice(merge, book, false), "ほかでの変更を取り込みました");
    EXPECT_EQ(MergeNotice(merge, book, true), "競合コピーを取り込みました");
    merge.keptBoth = {0, 4};
    EXPECT_EQ(MergeNotice(merge, book, false), "両方残したページ：P1、買い物");
}

TEST(ApplyMerge, ReplacesPagesAndCaptionsAndTheShownTextWhichUndoBringsBack) {
    PageBook book = Book({{1, {"stored"}}, {3, {"other page"}}}, 1);
    FakeMemo memo;
    book.ShowPage(memo, 1);
    // The edit area is ahead of the stored page by "typed". The merged page below already contains
    // that line, and undo must return to this text, not to the stored one.
    memo.text = "stored\r\ntyped\r\n";
    BookMerge merge;
    merge.pages[1] = StringList{"from elsewhere", "stored", "typed"};
    merge.shownLineMap = {1, 2};
    merge.pages[3] = StringList{"other page, changed"};
    merge.captions[3] = "Renamed";
    ApplyMerge(merge, book, memo);

    EXPECT_EQ(memo.text, "from elsewhere\r\nstored\r\ntyped\r\n");
    EXPECT_EQ(memo.lineMap, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(book.Page(1), (StringList{"from elsewhere", "stored", "typed"}));
    EXPECT_EQ(book.Page(3), StringList{"other page, changed"});
    EXPECT_EQ(book.Caption(3), "Renamed");
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "stored\r\ntyped\r\n") << "元に戻す brings back what the merge replaced";
    // A second undo takes back the first, so the merged text returns.
    book.Undo1Click(memo);
    EXPECT_EQ(memo.text, "from elsewhere\r\nstored\r\ntyped\r\n");
}

}  // namespace
}  // namespace vintora
