// How a search compares characters: by a key per character, in which the
// differences the user asked to ignore are gone.
//
// With width ignored, full-width ASCII and the ideographic space are their
// ASCII, as are the forms Japanese input gives for ' " and the yen key
// (’ ” ￥ ¥, the last two as "\", which Japanese fonts draw as ¥); half-width
// katakana and punctuation are their full-width forms, and a half-width kana
// followed by its voiced or semi-voiced mark is one full-width character
// (ｶﾞ is ガ, ﾊﾟ is パ). With case ignored, letters compare as lower case:
// Latin (also full-width), Greek, Cyrillic and the Roman numerals. Every
// other character, a carrier of bytes that are no CP932 character included,
// is its own key.
#pragma once

#include <cstdint>

namespace vintora {

struct FindOptions {
    bool matchWidth = false;  // full- and half-width forms are different characters
    bool matchCase = false;   // upper and lower case are different letters
    bool operator==(const FindOptions&) const = default;
};

// The key of one code point.
char32_t FoldCodePoint(char32_t cp, FindOptions options);

// The key of a half-width kana followed by a half-width mark (U+FF9E voiced,
// U+FF9F semi-voiced) when the two make one character and width is ignored;
// 0 otherwise.
char32_t FoldKanaWithMark(char32_t kana, char32_t mark, FindOptions options);

// The keys of the characters of code page 932, for a search that reads bytes.
class Cp932FoldTable {
public:
    // Built once per options and kept for the process.
    static const Cp932FoldTable& For(FindOptions options);

    // The key of a character given as a byte or as lead << 8 | trail.
    char32_t Key(uint32_t code) const { return FKeys[code]; }
    // FoldKanaWithMark for bytes: a half-width kana byte and the byte after it.
    char32_t KanaWithMark(unsigned char kana, unsigned char mark) const {
        if (kana < kFirstKana || kana > kLastKana || (mark != kVoiced && mark != kSemiVoiced))
            return 0;
        return FMarked[kana - kFirstKana][mark - kVoiced];
    }

private:
    static constexpr unsigned char kFirstKana = 0xA6, kLastKana = 0xDD;  // ｦ .. ﾝ
    static constexpr unsigned char kVoiced = 0xDE, kSemiVoiced = 0xDF;

    explicit Cp932FoldTable(FindOptions options);

    char32_t FKeys[0x10000];
    char32_t FMarked[kLastKana - kFirstKana + 1][2];
};

}  // namespace vintora
