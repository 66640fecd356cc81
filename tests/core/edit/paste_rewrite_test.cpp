/*
 * Checks the rewriting of control codes into visible text, first code by code between two letters,
 * then in mixed text, and last on text that must come back unchanged.
 */
#include "edit/paste_rewrite.h"

#include <gtest/gtest.h>

#include <string>

namespace vintora {
namespace {

TEST(RewriteControlCharactersTest, ReplacesEveryCodeByItsTableText) {
    // Indexed by code; entry 0 is a filler, as the loop starts at 1. Codes up to 26 become a caret
    // and the character 64 higher, so 1 gives ^A, except tab, line feed and carriage return, which
    // stay.
    const std::u16string expected[32] = {
        u"",   u"^A", u"^B", u"^C",    u"^D",      u"^E",     u"^F",   u"^G",
        u"^H", u"\t", u"\n", u"^K",    u"^L",      u"\r",     u"^N",   u"^O",
        u"^P", u"^Q", u"^R", u"^S",    u"^T",      u"^U",     u"^V",   u"^W",
        u"^X", u"^Y", u"^Z", u"[ESC]", u"[RIGHT]", u"[LEFT]", u"[UP]", u"[DOWN]"};
    for (char16_t c = 1; c <= 31; ++c) {
        std::u16string text = u"a";
        text += c;
        text += u"b";
        EXPECT_EQ(RewriteControlCharacters(text), u"a" + expected[c] + u"b") << "code " << int(c);
    }
}

TEST(RewriteControlCharactersTest, RewritesTheWholeText) {
    EXPECT_EQ(RewriteControlCharacters(u"\x1b[1m\fpage\r\nnext\x1f\x01\x1a\x1b"),
              u"[ESC][1m^Lpage\r\nnext[DOWN]^A^Z[ESC]");
    EXPECT_EQ(RewriteControlCharacters(u"\x1b"), u"[ESC]");
    EXPECT_EQ(RewriteControlCharacters(u"漢\x1c字"), u"漢[RIGHT]字");
}

TEST(RewriteControlCharactersTest, LeavesATextWithoutControlCodesAsItIs) {
    // The last text is a single NUL, built by count because a literal would convert to an empty
    // string.
    for (std::u16string text :
         {std::u16string(), std::u16string(u"plain"), std::u16string(u"tab\tand\r\nlines\n"),
          std::u16string(u"全角 ^A [ESC] \x7f\x20"), std::u16string(1, u'\0')}) {
        EXPECT_EQ(RewriteControlCharacters(text), text);
    }
}

}  // namespace
}  // namespace vintora
