/*
 * Checks the mapping between ASCII and full-width characters in both directions, and the
 * conversion of an ASCII answer to full-width CP932 bytes.
 */
#include "text/full_width.h"

#include <gtest/gtest.h>

#include "text/cp932_codec.h"

namespace vintora {
namespace {

// From "!" to "~" the twins lie 0xFEE0 apart, so 0x21 pairs with 0xFF01. Space is the exception:
// the offset would give 0xFF00, which has no twin, and its partner is U+3000.
TEST(FullWidth, TwinsAtTheEdgesOfTheRange) {
    const struct {
        char32_t ascii, wide;
    } twins[] = {{U' ', U'　'}, {U'!', U'！'}, {U'0', U'０'}, {U'=', U'＝'}, {U'~', U'～'}};
    for (const auto& twin : twins) {
        EXPECT_EQ(AsciiTwin(twin.wide), twin.ascii) << static_cast<unsigned>(twin.wide);
        EXPECT_EQ(FullWidthTwin(twin.ascii), twin.wide) << static_cast<unsigned>(twin.ascii);
    }
    // Just outside the ranges, and half-width katakana: no twins.
    for (char32_t cp : {U'\x7f', U'\x1f', char32_t{0xFF00}, char32_t{0xFF5F}, U'ｱ', U'あ'}) {
        EXPECT_EQ(AsciiTwin(cp), cp) << static_cast<unsigned>(cp);
        EXPECT_EQ(FullWidthTwin(cp), cp) << static_cast<unsigned>(cp);
    }
}

TEST(FullWidth, Cp932BytesOfAnAnswer) {
    EXPECT_EQ(FullWidthCp932("-12.5 +INF$ff"), Utf8ToCp932("－１２．５　＋ＩＮＦ＄ｆｆ"));
    // The two bytes of a character that is already wide must pass through untouched while the
    // digit before them is widened.
    EXPECT_EQ(FullWidthCp932("1\x82\xa0"), Utf8ToCp932("１あ"));
}

}  // namespace
}  // namespace vintora
