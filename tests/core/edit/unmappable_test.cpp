#include "edit/unmappable.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932_codec.h"

namespace vintora {
namespace {

TEST(UnmappableCharactersTest, FindsWhatCodePage932CannotHold) {
    using Ranges = std::vector<TextRange>;
    struct Row {
        const char* name;
        std::u16string text;
        Ranges expected;
    } rows[] = {
        {"ASCII and Japanese", u"abc 漢字 ｶﾅ ①\t\n", {}},
        {"accented letter", u"caf\u00e9!", {{3, 1}}},
        {"emoji is one character of two units", u"a\U0001F600b\u00e9", {{1, 2}, {4, 1}}},
        {"unpaired surrogate", u"x\xD800y", {{1, 1}}},
        {"private use that carries no bytes", u"\U000F0041", {{0, 2}}},
        {"paragraph separator", u"a\u2029b", {{1, 1}}},
        {"empty", u"", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UnmappableCharacters(row.text), row.expected) << row.name;
    }
}

TEST(UnmappableCharactersTest, HoldsTheCarriersOfUndecodableBytes) {
    // A lone lead byte and an invalid byte decode to private-use carriers; the
    // lone lead followed by "A" would read back as another character, yet
    // neither carrier is unmappable on its own.
    std::u16string carried = DecodeCp932("\x81");
    carried += u"A";
    carried += DecodeCp932("\xA0");
    EXPECT_EQ(UnmappableCharacters(carried), std::vector<TextRange>{});
}

}  // namespace
}  // namespace vintora
