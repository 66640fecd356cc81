/*
 * Checks the search for a needle in lines of CP932 bytes, with tables of needle, options, line and
 * expected hit. Find builds a FindPattern, takes the byte span it reports and turns both ends into
 * UTF-16 offsets, so the tables count characters while the pattern works on bytes. The tests near
 * the end skip that conversion and compare byte spans directly, and the last one checks the two
 * offset functions on which the conversion rests.
 */
#include "find/find_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "find/line_offsets.h"
#include "text/cp932_codec.h"

namespace vintora {
namespace {

// With no switch set, width and case are both folded; a switch turns its own folding off and
// leaves the other on.
constexpr FindOptions kIgnoreBoth{};
constexpr FindOptions kMatchWidth{.matchWidth = true};
constexpr FindOptions kMatchCase{.matchCase = true};
constexpr FindOptions kMatchBoth{.matchWidth = true, .matchCase = true};

// A hit as the edit area would select it: the characters of its line from
// `start`, `length` of them (UTF-16 units).
struct Selection {
    size_t start = 0;
    size_t length = 0;
    bool operator==(const Selection&) const = default;
};

// The second number is a length and not an end: {1, 3} prints as "[1, +3)".
std::ostream& operator<<(std::ostream& out, const std::optional<Selection>& s) {
    if (!s) return out << "no hit";
    return out << "[" << s->start << ", +" << s->length << ")";
}

// `from` is a byte offset, while the result counts UTF-16 units. ABC in xＡＢＣy is found at bytes
// [1, 7); the offsets of 1 and 7 are 1 and 4, which gives {1, 3}.
std::optional<Selection> Find(const std::u16string& needle, FindOptions options,
                              const std::string& line, size_t from = 0) {
    std::optional<ByteSpan> hit = FindPattern(needle, options).FindIn(line, from);
    if (!hit) return std::nullopt;
    const size_t start = Utf16Offset(line, hit->start);
    return Selection{start, Utf16Offset(line, hit->end) - start};
}

// The line as the book holds it: CP932 bytes.
std::string Line(const char* utf8) { return Utf8ToCp932(utf8); }

// One search and its outcome. `hit` counts UTF-16 units as Find returns them, and nullopt means
// that the needle must not be found.
struct Row {
    const char* name;
    std::u16string needle;
    FindOptions options;
    std::string line;
    std::optional<Selection> hit;
};

// The optionals are compared whole, so an unexpected hit fails just as a missing or misplaced one
// does. EXPECT lets the remaining rows run after a failure.
void Check(const Row& row) {
    EXPECT_EQ(Find(row.needle, row.options, row.line), row.hit) << row.name;
}

TEST(FindPattern, IgnoresWidthByDefault) {
    // The needle １２３ meets a near miss first: the "12" that opens the line is followed by "*", so
    // the hit comes after the nine characters of "12*3=36, ".
    const Row rows[] = {
        {"ASCII finds full-width", u"ABC", kIgnoreBoth, Line("xＡＢＣy"), Selection{1, 3}},
        {"full-width finds ASCII", u"ＡＢＣ", kIgnoreBoth, Line("xABCy"), Selection{1, 3}},
        {"digits", u"123", kIgnoreBoth, Line("価格１２３円"), Selection{2, 3}},
        {"full-width digits find ASCII", u"１２３", kIgnoreBoth, Line("12*3=36, 123"),
         Selection{9, 3}},
        {"symbols", u"(!)#%&", kIgnoreBoth, Line("注意（！）＃％＆"), Selection{2, 6}},
        {"minus, tilde and backslash", u"-~\\", kIgnoreBoth, Line("－～＼"), Selection{0, 3}},
        {"yen sign is the backslash byte", u"￥100", kIgnoreBoth, Line("\\100"), Selection{0, 4}},
        {"yen key typed half-width", u"¥100", kIgnoreBoth, Line("￥１００"), Selection{0, 4}},
        {"quote and apostrophe as Japanese input types them", u"\"it's\"", kIgnoreBoth,
         Line("”it’s”"), Selection{0, 6}},
        {"ideographic space", u"a b", kIgnoreBoth, Line("a　b"), Selection{0, 3}},
        {"half-width katakana", u"カタカナ", kIgnoreBoth, Line("ｶﾀｶﾅで"), Selection{0, 4}},
        {"full-width katakana from half-width", u"ｶﾀｶﾅ", kIgnoreBoth, Line("とカタカナ"),
         Selection{1, 4}},
        {"half-width punctuation and long vowel", u"「コーヒー」。", kIgnoreBoth, Line("｢ｺｰﾋｰ｣｡"),
         Selection{0, 7}},
        {"small kana", u"ッャ", kIgnoreBoth, Line("ｯｬ"), Selection{0, 2}},
    };
    for (const Row& row : rows) Check(row);
}

TEST(FindPattern, VoicedHalfWidthKanaAreOneCharacter) {
    // Half-width ｶﾞ is two characters of one byte, full-width ガ is one character of two bytes, so
    // the selected length depends on the form in the line. The long row has 25 kana with a mark
    // each, hence 50. In ｶﾞｶ the first ｶ belongs to its mark and is passed over, which puts the
    // hit for カ at 2.
    const Row rows[] = {
        {"ガ finds ｶﾞ, both characters selected", u"ガ", kIgnoreBoth, Line("ｶﾞｽ"), Selection{0, 2}},
        {"ｶﾞ finds ガ", u"ｶﾞ", kIgnoreBoth, Line("ガス"), Selection{0, 1}},
        {"パン finds ﾊﾟﾝ", u"パン", kIgnoreBoth, Line("食ﾊﾟﾝ"), Selection{1, 3}},
        {"ヴ", u"ヴ", kIgnoreBoth, Line("ｳﾞｨ"), Selection{0, 2}},
        {"every voiced and semi-voiced kana", u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ",
         kIgnoreBoth, Line("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"), Selection{0, 50}},
        {"カ is not the first half of ｶﾞ", u"カ", kIgnoreBoth, Line("ｶﾞｶ"), Selection{2, 1}},
        {"ｶ is not the first half of ガ", u"ｶ", kIgnoreBoth, Line("ガ"), std::nullopt},
        {"a kana without a voiced form keeps its mark apart", u"ア゛ッ゛", kIgnoreBoth,
         Line("ｱﾞｯﾞ"), Selection{0, 4}},
        {"a lone mark", u"゜", kIgnoreBoth, Line("ﾟ"), Selection{0, 1}},
        {"width told apart: ｶﾞ is ｶ and a mark", u"ｶ", kMatchWidth, Line("ｶﾞ"), Selection{0, 1}},
        {"width told apart: ガ is not ｶﾞ", u"ガ", kMatchWidth, Line("ｶﾞ"), std::nullopt},
    };
    for (const Row& row : rows) Check(row);
}

TEST(FindPattern, IgnoresCaseByDefault) {
    // Ё and ё lie 0x50 apart in Unicode while Д and д lie 0x20 apart, so folding case by one fixed
    // distance would fail the Cyrillic row.
    const Row rows[] = {
        {"ASCII", u"abc", kIgnoreBoth, Line("xABC"), Selection{1, 3}},
        {"full-width and ASCII of the other case", u"ａｂｃ", kIgnoreBoth, Line("ABC"),
         Selection{0, 3}},
        {"Greek", u"αβ", kIgnoreBoth, Line("ΑΒΓ"), Selection{0, 2}},
        {"Cyrillic, Ё too", u"ёд", kIgnoreBoth, Line("ЁД"), Selection{0, 2}},
        {"Roman numerals", u"ⅰ", kIgnoreBoth, Line("第Ⅰ章"), Selection{1, 1}},
        {"kana have no case and no hiragana-katakana folding", u"か", kIgnoreBoth, Line("カ"),
         std::nullopt},
    };
    for (const Row& row : rows) Check(row);
}

TEST(FindPattern, EachSwitchTurnsOneFoldingOff) {
    // With both switches on, "ABC " and "ＡＢＣ " are passed over, four characters each, so abc is
    // found at 8.
    const Row rows[] = {
        {"case told apart", u"abc", kMatchCase, Line("ABC"), std::nullopt},
        {"case told apart, width still folded", u"ABC", kMatchCase, Line("ＡＢＣ"),
         Selection{0, 3}},
        {"case told apart in full-width", u"abc", kMatchCase, Line("ＡＢＣ"), std::nullopt},
        {"width told apart", u"ABC", kMatchWidth, Line("ＡＢＣ"), std::nullopt},
        {"width told apart, case still folded", u"abc", kMatchWidth, Line("ABC"), Selection{0, 3}},
        {"width told apart, full-width case folded", u"ａｂｃ", kMatchWidth, Line("ＡＢＣ"),
         Selection{0, 3}},
        {"width told apart: katakana", u"カ", kMatchWidth, Line("ｶ"), std::nullopt},
        {"width told apart: space", u" ", kMatchWidth, Line("　"), std::nullopt},
        {"both told apart", u"abc", kMatchBoth, Line("ABC ＡＢＣ abc"), Selection{8, 3}},
        {"both told apart, exact kana", u"ｶﾞ", kMatchBoth, Line("ガｶﾞ"), Selection{1, 2}},
    };
    for (const Row& row : rows) Check(row);
}

// Characters with no other form, and bytes that are no character, match
// themselves only, and a hit never starts inside a character.
TEST(FindPattern, CharactersWithoutAnotherFormMatchOnlyThemselves) {
    // A plain byte search would go wrong here. ア is 83 41 and 41 is "A"; the bytes 83 82 60 are
    // one character and a lone 60, yet 82 60 in the middle spells Ａ. A byte that is no character
    // decodes to two UTF-16 units, so the one byte 80 is selected with length 2. Its literal is
    // split because "\x80b" would be read as one longer hex escape.
    const Row rows[] = {
        {"kanji", u"日本", kIgnoreBoth, Line("今日本日"), Selection{1, 2}},
        {"circled digit is no digit", u"1", kIgnoreBoth, Line("①"), std::nullopt},
        {"a trail byte is no ASCII letter", u"A", kIgnoreBoth, Line("ア"), std::nullopt},
        {"a pair across two characters", u"Ａ", kIgnoreBoth, std::string("\x83\x82\x60"),
         std::nullopt},
        {"an invalid byte", DecodeCp932("\x80"), kIgnoreBoth,
         std::string("a\x80"
                     "b"),
         Selection{1, 2}},
        {"a lead byte at the end of the line", DecodeCp932("\x82"), kIgnoreBoth,
         std::string("ab\x82"), Selection{2, 2}},
        {"a duplicate code is not the character it stands for", u"∵", kIgnoreBoth,
         std::string("\x87\x9A"), std::nullopt},
        {"a duplicate code finds itself", DecodeCp932("\x87\x9A"), kIgnoreBoth,
         std::string("\x81\xE6\x87\x9A"), Selection{1, 2}},
        {"a character CP932 cannot hold finds nothing", u"café", kIgnoreBoth, Line("caf?"),
         std::nullopt},
    };
    for (const Row& row : rows) Check(row);
}

TEST(FindPattern, NoHitRunsAcrossALineEnd) {
    // The line searched below does contain "a\nb" and "a\rb", so these needles are refused for
    // their line ends and not for want of a match. An empty needle matches nowhere rather than
    // everywhere, and FindIn may be called even when CanMatch is false.
    for (const char16_t* needle : {u"a\nb", u"a\rb", u"a\u2029b", u"\n", u""}) {
        FindPattern pattern(needle, kIgnoreBoth);
        EXPECT_FALSE(pattern.CanMatch());
        EXPECT_EQ(pattern.FindIn("a\nb a\rb ab"), std::nullopt);
    }
}

TEST(FindPattern, StartsAtTheGivenByte) {
    const std::string line = Line("ガｶﾞガ");  // bytes: 2, 2, 2
    const FindPattern pattern(u"ガ", kIgnoreBoth);
    EXPECT_EQ(pattern.FindIn(line, 0), (ByteSpan{0, 2}));
    EXPECT_EQ(pattern.FindIn(line, 2), (ByteSpan{2, 4}));
    // Byte 3 is the mark of ｶﾞ. Without its ｶ it is no part of ガ, so the search goes on to the
    // next character. A start at or past the end of the line is allowed and finds nothing.
    EXPECT_EQ(pattern.FindIn(line, 3), (ByteSpan{4, 6})) << "from the mark: a mark alone";
    EXPECT_EQ(pattern.FindIn(line, 6), std::nullopt);
    EXPECT_EQ(pattern.FindIn(line, 99), std::nullopt);
}

TEST(FindPattern, FindsTheLastHitBeforeAPlace) {
    const FindPattern pattern(u"aa", kIgnoreBoth);
    const std::string line = "aaaaa";  // hits one after another: [0, 2), [2, 4)
    // The limit applies to where a hit starts, and is exclusive. With 2, the hit at [2, 4) does
    // not start before the limit, so [0, 2) is returned; with 3 it does, although it ends past the
    // limit. Hits do not overlap, so even npos gives [2, 4) and not [3, 5).
    EXPECT_EQ(pattern.FindLastIn(line, 0), std::nullopt);
    EXPECT_EQ(pattern.FindLastIn(line, 1), (ByteSpan{0, 2}));
    EXPECT_EQ(pattern.FindLastIn(line, 2), (ByteSpan{0, 2}));
    EXPECT_EQ(pattern.FindLastIn(line, 3), (ByteSpan{2, 4}));
    EXPECT_EQ(pattern.FindLastIn(line, std::string::npos), (ByteSpan{2, 4}));
}

TEST(LineOffsets, CountCharactersAsTheEditAreaDoes) {
    // Four characters and a carrier: the bytes take 1, 1, 2, 1, 1 and the units 1, 1, 1, 2, 1. The
    // two counts differ after 日 (4 bytes, 3 units) and meet again after the carrier (5 and 5).
    const std::string line = Line("aｶ日") + "\x80" + "z";  // the carrier takes 2 units
    struct Row {
        size_t bytes;
        size_t units;
    };
    for (Row row : {Row{0, 0}, Row{1, 1}, Row{2, 2}, Row{4, 3}, Row{5, 5}, Row{6, 6}}) {
        EXPECT_EQ(Utf16Offset(line, row.bytes), row.units) << row.bytes;
        EXPECT_EQ(ByteOffset(line, row.units), row.bytes) << row.units;
    }
    // Unit 4 splits the carrier's pair, and no byte offset lies there, so it is rounded up. A unit
    // count past the end is held to the size of the line.
    EXPECT_EQ(ByteOffset(line, 4), 5u) << "inside the carrier: its end";
    EXPECT_EQ(ByteOffset(line, 99), line.size());
}

}  // namespace
}  // namespace vintora
