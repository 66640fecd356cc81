/*
 * Tests the memo file's bytes from both ends: parsing them into a PageBook with a page index and a
 * warning, and turning a book back into bytes. A file is a header line and then, for each of ten
 * pages, a form feed line, a caption line and the page's own lines. The reader cases fix how much
 * survives each kind of damage; the last test joins both ends and requires a written book to come
 * back as the same bytes.
 */
#include <gtest/gtest.h>

#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"
#include "fake_memo.h"

namespace vintora {
namespace {

// A well-formed file whose pages 0..count-1 each hold one line "text<i>" and
// whose captions are "C<i>"; pages after count are missing entirely.
std::string FileWithPages(int count, const std::string& header = "VintoraText=3") {
    // The index in the header does not depend on count, so a file with two pages still names page
    // 3 as shown and the reader is expected to return 3.
    std::string out = header + "\r\n";
    for (int i = 0; i < count; ++i)
        out += "\f\r\nC" + std::to_string(i) + "\r\ntext" + std::to_string(i) + "\r\n";
    return out;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    int page;
    MemoWarning warning;
    int pagesRead;  // pages with "C<i>" captions and "text<i>" lines
};

TEST(MemoFileReader, ReadsHeaderPagesAndReportsDamage) {
    using W = MemoWarning;
    // An index that is missing, negative, above 9 or too large becomes page 0 without a warning. A
    // damaged header loses everything, whereas damage further on keeps the index and the pages
    // read before it. The NUL rows give std::string a length, because a plain literal would end at
    // the NUL.
    const ReadCase cases[] = {
        {"complete", FileWithPages(10), 3, W::None, 10},
        {"lower-case header", FileWithPages(10, "vintoratext=7"), 7, W::None, 10},
        {"index above 9", FileWithPages(10, "VintoraText=12"), 0, W::None, 10},
        {"negative index", FileWithPages(10, "VintoraText=-1"), 0, W::None, 10},
        {"no index", FileWithPages(10, "VintoraText="), 0, W::None, 10},
        {"digits then text", FileWithPages(10, "VintoraText=3abc"), 3, W::None, 10},
        {"leading blank", FileWithPages(10, "VintoraText= 4"), 4, W::None, 10},
        {"huge index", FileWithPages(10, "VintoraText=99999999999999999999"), 0, W::None, 10},
        {"blank first line", "\r\n" + FileWithPages(10), 0, W::HeaderDamaged, 0},
        {"header on line 2", "x=1\r\n" + FileWithPages(10), 0, W::HeaderDamaged, 0},
        {"no equals sign", FileWithPages(10, "VintoraText"), 0, W::HeaderDamaged, 0},
        {"other name", FileWithPages(10, "VintoraTex=1"), 0, W::HeaderDamaged, 0},
        {"empty file", "", 0, W::HeaderDamaged, 0},
        {"second line no marker", "VintoraText=5\r\nC0\r\n", 5, W::MidwayDamaged, 0},
        {"header only", "VintoraText=6\r\n", 6, W::MidwayDamaged, 0},
        {"five pages", FileWithPages(5), 3, W::MidwayDamaged, 5},
        {"ends after a marker", FileWithPages(4) + "\f\r\n", 3, W::MidwayDamaged, 4},
        {"lf only", "VintoraText=2\n\f\nC0\ntext0\n", 2, W::MidwayDamaged, 1},
        {"lone cr", "VintoraText=2\r\f\rC0\rtext0\r", 2, W::MidwayDamaged, 1},
        {"nul ends the file", FileWithPages(2) + std::string("\0", 1) + FileWithPages(10), 3,
         W::MidwayDamaged, 2},
        {"bytes after a nul after the tenth page",
         FileWithPages(10) + std::string("\0", 1) + "lost\r\n", 3, W::MidwayDamaged, 10},
        {"nul as the last byte", FileWithPages(10) + std::string("\0", 1), 3, W::None, 10},
        {"nul in a damaged header", std::string("Vintora\0Text=1\r\n", 17), 0, W::HeaderDamaged, 0},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh book, so pages beyond pagesRead must still show their designed
        // caption and no lines.
        PageBook book;
        MemoReadResult r = ParseMemoFile(c.bytes, book);
        EXPECT_EQ(r.page, c.page) << c.name;
        EXPECT_EQ(r.warning, c.warning) << c.name;
        EXPECT_EQ(r.readSettings, c.warning != W::HeaderDamaged) << c.name;
        for (int i = 0; i < kPageCount; ++i) {
            bool read = i < c.pagesRead;
            std::string n = std::to_string(i);
            EXPECT_EQ(book.Caption(i), read ? "C" + n : DesignedCaption(i))
                << c.name << " page " << i;
            EXPECT_EQ(book.Page(i), read ? StringList{"text" + n} : StringList{})
                << c.name << " page " << i;
        }
    }
}

TEST(MemoFileReader, AFormFeedInsideAPageLineStartsTheNextPage) {
    PageBook book;
    // The line holding the form feed counts as a marker as a whole and its text is in neither
    // page; the line after it becomes the caption of page 1. Two pages out of ten also make the
    // file damaged midway.
    std::string bytes = "VintoraText=0\r\n\f\r\nP1\r\na\r\nx\fy\r\nshifted\r\nb\r\n";
    EXPECT_EQ(ParseMemoFile(bytes, book).warning, MemoWarning::MidwayDamaged);
    EXPECT_EQ(book.Page(0), StringList{"a"});
    EXPECT_EQ(book.Caption(1), "shifted");
    EXPECT_EQ(book.Page(1), StringList{"b"});
}

TEST(MemoFileReader, LinesAfterTheTenthPageGoToItUntilAMarker) {
    PageBook book;
    // An eleventh marker ends the reading: what follows it is dropped, and the file still counts
    // as undamaged.
    std::string bytes = FileWithPages(10) + "more\r\n\f\r\nignored\r\n";
    EXPECT_EQ(ParseMemoFile(bytes, book).warning, MemoWarning::None);
    EXPECT_EQ(book.Page(9), (StringList{"text9", "more"}));
}

TEST(MemoFileReader, WarningTexts) {
    EXPECT_EQ(MemoWarningText(MemoWarning::HeaderDamaged),
              "ヴィントラファイルが破損しています。\nファイルは破棄されます");
    EXPECT_EQ(MemoWarningText(MemoWarning::MidwayDamaged),
              "ヴィントラファイルが破損しています。\nファイルは途中で破棄されました");
    EXPECT_STREQ(kMemoWarningCaption, "警告");
}

TEST(MemoFileWriter, EmptyBookIsHeaderAndTenMarkerCaptionPairs) {
    PageBook book;
    // A page without lines writes only its marker and caption, with no blank line after them.
    EXPECT_EQ(MemoFileBytes(book),
              "VintoraText=0\r\n"
              "\f\r\nP1\r\n\f\r\nP2\r\n\f\r\nP3\r\n\f\r\nP4\r\n\f\r\nP5\r\n"
              "\f\r\nP6\r\n\f\r\nP7\r\n\f\r\nP8\r\n\f\r\nP9\r\n\f\r\n10\r\n");
}

TEST(MemoFileWriter, WritesPagesLineByLine) {
    PageBook book;
    book.SetPage(0, {"abc"});
    // One empty line is not the same as no lines: it is written as a CR LF of its own after the
    // caption, which the 36 bytes compared below end with.
    book.SetPage(1, {""});
    book.SetPage(9, {"\x82\xa0", "", "z"});
    book.SetCaption(1, "  ");
    std::string bytes = MemoFileBytes(book);
    EXPECT_EQ(bytes.substr(0, 36), "VintoraText=0\r\n\f\r\nP1\r\nabc\r\n\f\r\n  \r\n\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 16), "\f\r\n10\r\n\x82\xa0\r\n\r\nz\r\n");
}

TEST(MemoFileWriter, ShownTextStandsForTheShownPageWithoutStoringIt) {
    PageBook book;
    book.SetPage(2, {"stored"});
    book.SetPage(0, {"zero"});
    PageBook shown = book;
    FakeMemo memo;
    shown.ShowPage(memo, 2);
    // Set directly, behind the book's back, as typing would. The lone CR checks that the live text
    // is split into lines just as a stored page is.
    memo.text = "live\rtext";
    std::string live = MemoFileBytes(shown, "live\rtext");
    EXPECT_EQ(shown.Page(2), StringList{"stored"});
    // Storing the same text afterwards must give the bytes that were made without storing it.
    shown.StoreShownPage(memo);
    EXPECT_EQ(live, MemoFileBytes(shown));
}

TEST(MemoFile, WriteReadWriteGivesTheSameBytes) {
    PageBook book;
    for (int i = 0; i < kPageCount; ++i) {
        book.SetCaption(i, "\x83\x79\x81\x5b\x83\x57 " + std::to_string(i));
        StringList lines;
        // Page i gets i lines, and every third, from the first on, is blank. This covers a page
        // without lines, one that is a single blank line and, as on page 4, one that ends with a
        // blank line.
        for (int l = 0; l < i; ++l) lines.push_back(l % 3 ? "line " + std::to_string(l) : "");
        book.SetPage(i, std::move(lines));
    }
    std::string first = MemoFileBytes(book);
    PageBook again;
    MemoReadResult r = ParseMemoFile(first, again);
    ASSERT_EQ(r.warning, MemoWarning::None);
    EXPECT_EQ(MemoFileBytes(again), first);
}

}  // namespace
}  // namespace vintora
