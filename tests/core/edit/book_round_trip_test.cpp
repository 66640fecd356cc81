// Any book a user can build through the window's input rules is written and
// read back as the same ten captions and pages.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../book/fake_memo.h"
#include "book/memo_file_reader.h"
#include "book/memo_file_writer.h"
#include "edit/input_rules.h"
#include "edit/paste_rewrite.h"
#include "text/cp932_codec.h"

namespace vintora {
namespace {

class RandomInput {
public:
    explicit RandomInput(unsigned seed) : FRandom(seed) {}

    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(FRandom); }

    // A short text as a clipboard, a drop or a keyboard may bring it: bytes
    // that the file uses as breaks and markers, invalid and valid code page
    // 932, and characters code page 932 cannot hold.
    std::u16string Piece() {
        static const std::string kBytes[] = {std::string(1, '\0'),
                                             "\f",
                                             "\r",
                                             "\n",
                                             "\r\n",
                                             "\t",
                                             "\x1b",
                                             "a",
                                             "Z",
                                             " ",
                                             "\x82\xa0",
                                             "\x88\x9f",
                                             "\xb1",
                                             "\x81",
                                             "\xa0",
                                             "\xff",
                                             "\x87\x9a",
                                             "\x81\x0a"};
        static const std::u16string kUnheld[] = {u"é", u"\U0001F600", u"\xd800", u"\u2028"};
        std::string bytes;
        for (size_t n = Below(8); n > 0; --n) bytes += kBytes[Below(std::size(kBytes))];
        std::u16string piece = DecodeCp932(bytes);
        if (Below(4) == 0)
            piece.insert(Below(piece.size() + 1), kUnheld[Below(std::size(kUnheld))]);
        return piece;
    }

    // A page's text after a few insertions by random routes.
    std::u16string PageText() {
        std::u16string text;
        for (size_t edits = Below(6); edits > 0; --edits) {
            MemoRoute route = Below(3) == 0 ? MemoRoute::kPasteCommand : MemoRoute::kOther;
            text.insert(Below(text.size() + 1), MemoInput(Piece(), route));
            if (route == MemoRoute::kPasteCommand) text = RewriteControlCharacters(text);
        }
        return text;
    }

    // A caption after a few edits of the rename box, each replacing a random
    // stretch of it.
    std::u16string Caption(std::u16string caption) {
        for (size_t edits = Below(4); edits > 0; --edits) {
            size_t start = Below(caption.size() + 1);
            size_t end = start + Below(caption.size() - start + 1);
            std::u16string piece = Piece();
            std::u16string after = caption.substr(0, start) + piece + caption.substr(end);
            caption = CaptionAfterEdit(caption, after, start + piece.size()).text;
        }
        return caption;
    }

private:
    std::mt19937 FRandom;
};

TEST(BookRoundTripTest, BooksBuiltThroughTheInputRulesReadBackUnchanged) {
    RandomInput random(20240529);
    for (int trial = 0; trial < 300; ++trial) {
        PageBook book;
        for (int i = 0; i < kPageCount; ++i) {
            book.SetPage(i, SplitLines(EncodeCp932(random.PageText())));
            book.SetCaption(i, EncodeCp932(random.Caption(DecodeCp932(DesignedCaption(i)))));
        }
        FakeMemo memo;
        int shown = int(random.Below(kPageCount));
        book.ShowPage(memo, shown);

        PageBook read;
        MemoReadResult result = ParseMemoFile(MemoFileBytes(book), read);
        ASSERT_EQ(result.warning, MemoWarning::None) << "trial " << trial;
        EXPECT_EQ(result.page, shown) << "trial " << trial;
        for (int i = 0; i < kPageCount; ++i) {
            ASSERT_EQ(read.Caption(i), book.Caption(i)) << "trial " << trial << ", page " << i;
            ASSERT_EQ(read.Page(i), book.Page(i)) << "trial " << trial << ", page " << i;
        }
    }
}

}  // namespace
}  // namespace vintora
