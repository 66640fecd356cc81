#include "find/text_fold.h"

#include <iterator>
#include <memory>

#include "text/cp932_codec.h"
#include "text/full_width.h"

namespace vintora {

namespace {

// U+FF61 .. U+FF9F, half-width katakana and punctuation, as full-width characters.
constexpr char16_t kFullWidthKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
static_assert(std::size(kFullWidthKana) == 0xFF9F - 0xFF61 + 1);

constexpr char32_t kVoicedMark = 0xFF9E, kSemiVoicedMark = 0xFF9F;

char32_t FoldWidth(char32_t cp) {
    if (const char32_t ascii = AsciiTwin(cp); ascii != cp) return ascii;  // ＡＢＣ１２３！　
    if (cp >= 0xFF61 && cp <= 0xFF9F) return kFullWidthKana[cp - 0xFF61];
    switch (cp) {
        case 0x2019:  // ’
            return U'\'';
        case 0x201D:  // ”
            return U'"';
        case 0xFFE5:  // ￥
        case 0x00A5:  // ¥
            return U'\\';
        default:
            return cp;
    }
}

char32_t FoldCase(char32_t cp) {
    if ((cp >= U'A' && cp <= U'Z') || (cp >= 0xFF21 && cp <= 0xFF3A)) return cp + 0x20;
    if (cp >= 0x0391 && cp <= 0x03A9 && cp != 0x03A2) return cp + 0x20;  // Greek
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;                  // Cyrillic
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;                  // Ё and the like
    if (cp >= 0x2160 && cp <= 0x216F) return cp + 0x10;                  // Roman numerals
    return cp;
}

}  // namespace

char32_t FoldCodePoint(char32_t cp, FindOptions options) {
    if (!options.matchWidth) cp = FoldWidth(cp);
    if (!options.matchCase) cp = FoldCase(cp);
    return cp;
}

// Full-width katakana put their voiced form right after the plain one, and
// the semi-voiced form after that.
char32_t FoldKanaWithMark(char32_t kana, char32_t mark, FindOptions options) {
    if (options.matchWidth || (mark != kVoicedMark && mark != kSemiVoicedMark)) return 0;
    if (kana < 0xFF61 || kana > 0xFF9D) return 0;
    const char32_t full = kFullWidthKana[kana - 0xFF61];
    const bool voiced = mark == kVoicedMark;
    if (full == U'ウ' && voiced) return U'ヴ';
    // カ to チ, then ツ テ ト after the small ッ, which takes no mark.
    if ((full >= U'カ' && full <= U'チ' && (full - U'カ') % 2 == 0) ||
        (full >= U'ツ' && full <= U'ト' && (full - U'ツ') % 2 == 0))
        return voiced ? full + 1 : 0;
    if (full >= U'ハ' && full <= U'ホ' && (full - U'ハ') % 3 == 0) return full + (voiced ? 1 : 2);
    return 0;
}

const Cp932FoldTable& Cp932FoldTable::For(FindOptions options) {
    auto build = [](FindOptions o) {
        return std::unique_ptr<const Cp932FoldTable>(new Cp932FoldTable(o));
    };
    if (options.matchWidth && options.matchCase) {
        static const auto table = build(options);
        return *table;
    }
    if (options.matchWidth) {
        static const auto table = build(options);
        return *table;
    }
    if (options.matchCase) {
        static const auto table = build(options);
        return *table;
    }
    static const auto table = build(options);
    return *table;
}

// A code of 0x100 and above that is no lead and trail byte never comes up.
Cp932FoldTable::Cp932FoldTable(FindOptions options) {
    for (uint32_t code = 0; code < 0x10000; ++code)
        FKeys[code] = FoldCodePoint(Cp932CodePoint(code), options);
    for (unsigned char kana = kFirstKana; kana <= kLastKana; ++kana)
        for (unsigned char mark : {kVoiced, kSemiVoiced})
            FMarked[kana - kFirstKana][mark - kVoiced] =
                FoldKanaWithMark(Cp932CodePoint(kana), Cp932CodePoint(mark), options);
}

}  // namespace vintora
