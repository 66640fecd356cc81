#include "book/book_snapshot.h"

#include <gtest/gtest.h>

#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"
#include "fake_memo.h"
#include "text/cp932_codec.h"

namespace vintora {
namespace {

// The file as written from the book itself, the edit area's text made CP932
// with CR LF breaks first, as the window does on an explicit save.
std::string WrittenFromTheBook(const PageBook& book, const std::u16string& shownText) {
    std::u16string crLf;
    for (char16_t c : shownText) {
        if (c == u'\n') crLf += u'\r';
        crLf += c;
    }
    return MemoFileBytes(book, EncodeCp932(crLf));
}

// Pages 1, 5 and 10 hold lines, the others none; page 5 has a caption of its own.
PageBook Book(int shown) {
    PageBook book;
    book.SetPage(0, {"first", ""});
    book.SetPage(4, {"\x82\xa0\x82\xa2", "middle"});
    book.SetPage(9, {"last"});
    book.SetCaption(4, "\x83\x81\x83\x82");
    FakeMemo memo;
    book.ShowPage(memo, shown);
    return book;
}

// Lone lead bytes, one before a break and one at the end, a duplicate code
// and a byte that is no CP932: each decodes to a character that carries it.
const std::string kUndecodable = "\x81\n\x87\x9a\xff\x81";

struct SnapshotCase {
    const char* name;
    int shown;
    std::u16string text;
};

TEST(BookSnapshot, WritesWhatTheBookWithTheShownTextWritesWhateverHappensToTheBookAfter) {
    const SnapshotCase cases[] = {
        {"first page shown", 0, u"first\ntyped on"},
        {"middle page shown", 4, u"あい\nmiddle\ntyped"},
        {"last page shown", 9, u"last\n"},
        {"an empty page shown", 2, u"new"},
        {"all of a page deleted", 4, u""},
        {"blank lines", 0, u"\n\n"},
        {"a CR before a break", 0, u"a\r\nb"},
        {"lone CRs", 9, u"a\rb\r"},
        {"a NUL ends the page", 4, std::u16string(u"a\0b", 3)},
        {"characters that carry bytes", 2, DecodeCp932(kUndecodable)},
        {"characters that CP932 lacks", 0, u"\u00e9 \U0001F600"},
    };
    for (const auto& c : cases) {
        PageBook book = Book(c.shown);
        const std::string written = WrittenFromTheBook(book, c.text);
        const BookSnapshot snapshot(book, c.text);

        book.SetPage(c.shown, {"stored later"});
        book.SetPage((c.shown + 1) % kPageCount, {"typed later"});
        book.SetCaption(c.shown, "renamed");
        FakeMemo memo;
        book.ShowPage(memo, (c.shown + 3) % kPageCount);

        EXPECT_EQ(MemoFileBytes(snapshot), written) << c.name;
    }
}

TEST(BookSnapshot, CharactersThatCarryBytesWriteTheirBytes) {
    const BookSnapshot snapshot(Book(2), DecodeCp932(kUndecodable));
    PageBook read;
    ParseMemoFile(MemoFileBytes(snapshot), read);
    EXPECT_EQ(read.Page(2), SplitLines(kUndecodable));
}

}  // namespace
}  // namespace vintora
