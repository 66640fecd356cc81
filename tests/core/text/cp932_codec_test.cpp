/*
 * Checks the conversion between CP932 bytes and Unicode, both as UTF-16 and as UTF-8. The central
 * promise is that decoding loses nothing: any byte string, valid or not, must encode back to
 * itself. Bytes with no plain character of their own therefore decode to private "carrier" code
 * points, which the tests build with Carrier. Exhaustive loops check the round trip, and tables
 * then pin down the exact characters, the carriers and the question marks for text that CP932
 * cannot hold.
 */
#include "text/cp932_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace vintora {
namespace {

std::string Bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// The UTF-16 of a carrier for `code` (a byte, or lead << 8 | trail).
std::u16string Carrier(char32_t code) {
    // Carriers start at U+F0000, and 0x10000 is taken off at once because surrogate pairs encode
    // the offset from there. For 0x879A the carrier is U+F879A, cp is 0xE879A, and the halves are
    // 0xD800 + 0x3A1 = 0xDBA1 and 0xDC00 + 0x39A = 0xDF9A.
    char32_t cp = 0xF0000 + code - 0x10000;
    return {static_cast<char16_t>(0xD800 + (cp >> 10)),
            static_cast<char16_t>(0xDC00 + (cp & 0x3FF))};
}

TEST(Cp932Codec, EverySingleByteRoundTrips) {
    for (int b = 0; b < 0x100; ++b) {
        std::string bytes(1, static_cast<char>(b));
        EXPECT_EQ(EncodeCp932(DecodeCp932(bytes)), bytes) << "byte " << b;
        EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(bytes)), bytes) << "byte " << b;
    }
}

// Covers valid pairs, two single bytes side by side, and lead bytes with a bad trail byte. ASSERT
// ends the test at the first mismatch, which keeps a broken table from printing many thousands of
// failures.
TEST(Cp932Codec, EveryBytePairRoundTrips) {
    for (int code = 0; code < 0x10000; ++code) {
        std::string bytes =
            Bytes({static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)});
        ASSERT_EQ(EncodeCp932(DecodeCp932(bytes)), bytes) << "pair " << std::hex << code;
        ASSERT_EQ(Utf8ToCp932(Cp932ToUtf8(bytes)), bytes) << "pair " << std::hex << code;
    }
}

TEST(Cp932Codec, AllPairsInOneStringRoundTrip) {
    // Lead bytes followed by every kind of byte, so pairs form across the joins.
    std::string bytes;
    for (int code = 0; code < 0x10000; ++code) {
        bytes += static_cast<char>(code >> 8);
        bytes += static_cast<char>(code);
    }
    // A lead byte with nothing after it, so the long string also ends in an incomplete pair.
    bytes += '\x82';
    EXPECT_EQ(EncodeCp932(DecodeCp932(bytes)), bytes);
    EXPECT_EQ(EncodeCp932(DecodeCp932(bytes.substr(1))), bytes.substr(1));
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// The user-defined rows mark both ends of a linear range: 10 lead bytes, F0 to F9, with 188 trail
// bytes each give 1880 characters, so the last is 0xE000 + 1879 = 0xE757. The 5C row matters
// because that trail byte alone would be a backslash.
TEST(Cp932Codec, DecodesToTheRightCodePoints) {
    const DecodeCase cases[] = {
        {"circled one", Bytes({0x87, 0x40}), u"\u2460"},
        {"fullwidth tilde", Bytes({0x81, 0x60}), u"\uFF5E"},
        {"halfwidth ka", Bytes({0xB6}), u"\uFF76"},
        {"backslash stays a backslash", "\\", u"\\"},
        {"hiragana a", Bytes({0x82, 0xA0}), u"\u3042"},
        {"so with a 5C trail byte", Bytes({0x83, 0x5C}), u"\u30BD"},
        {"ascii text", "abc\r\n", u"abc\r\n"},
        {"user-defined area start", Bytes({0xF0, 0x40}), u"\uE000"},
        {"user-defined area end", Bytes({0xF9, 0xFC}), u"\uE757"},
        {"preferred form of a duplicate", Bytes({0x81, 0xE6}), u"\u2235"},
        {"preferred NEC roman numeral", Bytes({0x87, 0x54}), u"\u2160"},
        {"preferred IBM kanji", Bytes({0xFA, 0x5C}), u"\u7E8A"},
    };
    for (const auto& row : cases) EXPECT_EQ(DecodeCp932(row.bytes), row.text) << row.name;
}

// Duplicates need carriers because 81 E6 already decodes to U+2235; if 87 9A did the same,
// encoding could not tell which bytes to restore. After a lead byte with a bad trail byte only the
// lead is carried, and decoding resumes at the very next byte, so 82 FD 82 A0 still ends in a
// proper hiragana.
TEST(Cp932Codec, CarriesBytesWithoutAPlainCharacter) {
    const DecodeCase cases[] = {
        {"NEC duplicate of because", Bytes({0x87, 0x9A}), Carrier(0x879A)},
        {"IBM duplicate of roman one", Bytes({0xFA, 0x4A}), Carrier(0xFA4A)},
        {"NEC-selected IBM duplicate", Bytes({0xED, 0x40}), Carrier(0xED40)},
        {"unassigned pair", Bytes({0x85, 0x40}), Carrier(0x8540)},
        {"unassigned IBM pair", Bytes({0xFC, 0x4C}), Carrier(0xFC4C)},
        {"byte 80", Bytes({0x80}), Carrier(0x80)},
        {"byte A0", Bytes({0xA0}), Carrier(0xA0)},
        {"byte FF", Bytes({0xFF}), Carrier(0xFF)},
        {"lead byte at the end", Bytes({'a', 0x82}), u"a" + Carrier(0x82)},
        {"lead byte before a space", Bytes({0x82, ' '}), Carrier(0x82) + u" "},
        {"lead byte before 7F", Bytes({0x82, 0x7F}), Carrier(0x82) + u"\x7F"},
        {"lead byte before FD", Bytes({0x82, 0xFD}), Carrier(0x82) + Carrier(0xFD)},
        {"lead byte before a full pair", Bytes({0x82, 0xFD, 0x82, 0xA0}),
         Carrier(0x82) + Carrier(0xFD) + u"\u3042"},
    };
    for (const auto& row : cases) EXPECT_EQ(DecodeCp932(row.bytes), row.text) << row.name;
}

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

// A carrier is accepted only if decoding could have produced it. Carrier(0x8220) is refused
// because 82 20 decodes as a carried 82 followed by a space. The last two rows are one-way: U+301C
// encodes to 81 60, which decodes to U+FF5E.
TEST(Cp932Codec, EncodesWhatCp932HoldsAndQuestionMarksTheRest) {
    const EncodeCase cases[] = {
        {"kana and ascii", u"\u3042a\uFF76", Bytes({0x82, 0xA0, 'a', 0xB6})},
        {"e acute", u"caf\u00E9", "caf?"},
        {"emoji is one character", u"\U0001F600!", "?!"},
        {"lone high surrogate",
         u"a\xD83D"
         u"b",
         "a?b"},
        {"lone low surrogate", u"a\xDE00", "a?"},
        {"private use beyond the user-defined area", u"\uE758", "?"},
        {"carrier of a byte that decodes plainly", Carrier('A'), "?"},
        {"carrier of a pair that decodes plainly", Carrier(0x82A0), "?"},
        {"carrier of no byte sequence", Carrier(0x1234), "?"},
        {"carrier of a pair with a bad trail byte", Carrier(0x8220), "?"},
        {"wave dash becomes the fullwidth tilde", u"\u301C", Bytes({0x81, 0x60})},
        {"minus sign becomes the fullwidth minus", u"\u2212", Bytes({0x81, 0x7C})},
    };
    for (const auto& row : cases) EXPECT_EQ(EncodeCp932(row.text), row.bytes) << row.name;
}

TEST(Cp932Codec, Utf8Helpers) {
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"japanese and ascii", "あ①ｶ～\\x",
         Bytes({0x82, 0xA0, 0x87, 0x40, 0xB6, 0x81, 0x60, '\\', 'x'})},
        {"carrier", "\U000F879A", Bytes({0x87, 0x9A})},
        {"lone lead byte", "a\U000F0082", Bytes({'a', 0x82})},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Utf8ToCp932(row.utf8), row.bytes) << row.name;
        EXPECT_EQ(Cp932ToUtf8(row.bytes), row.utf8) << row.name;
    }
    // Characters that CP932 lacks are tested in one direction only, since a question mark decodes
    // to a question mark. Each character counts once, although these two take four and two UTF-8
    // bytes.
    EXPECT_EQ(Utf8ToCp932("\U0001F600\u00E9"), "??");
}

// Here the mark stands for each bad byte and not for a character, so the three bytes of an encoded
// surrogate give three. Good text after a broken sequence is kept, as the z shows.
TEST(Cp932Codec, BrokenUtf8BecomesQuestionMarks) {
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"overlong slash", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"cut short", "\xE3\x81", "??"},
        {"cut short before ascii", "\xE3\x81z", "??z"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
    };
    for (const auto& row : cases) EXPECT_EQ(Utf8ToCp932(row.utf8), row.bytes) << row.name;
}

}  // namespace
}  // namespace vintora
