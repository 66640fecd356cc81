/*
 * Folds the needle into keys once and compares them with keys read from a line's bytes under the
 * same options. The constructor also works out from the first key which characters may begin a
 * hit, so that FindIn can pass over the others cheaply. FindLastIn only repeats FindIn.
 */
#include "find/find_pattern.h"

#include <algorithm>

#include "text/cp932_bytes.h"
#include "text/utf16.h"

namespace vintora {

FindPattern::FindPattern(std::u16string_view needle, FindOptions options)
    : FTable(&Cp932FoldTable::For(options)) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < needle.size();) {
        const char32_t u = NextCodePoint(needle, i);
        // Leaves before any key is made, which is what makes CanMatch false.
        if (u == U'\r' || u == U'\n' || u == 0x2029) return;  // 0x2029: a copied break
        points.push_back(u);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (i + 1 < points.size()) {
            // Joins a kana and its mark just as NextKey does for the line; otherwise a typed ｶﾞ
            // would give two keys and never match.
            if (char32_t both = FoldKanaWithMark(points[i], points[i + 1], options)) {
                FKeys.push_back(both);
                ++i;
                continue;
            }
        }
        FKeys.push_back(FoldCodePoint(points[i], options));
    }
    if (FKeys.empty()) return;
    for (uint32_t code = 0; code < 0x10000; ++code) FFirst[code] = FTable->Key(code) == FKeys[0];
    // A kana may begin a hit through its mark alone: for the needle ガ, the byte of ｶ has the key
    // カ, yet ｶﾞ has to be found.
    for (int kana = 0; kana < 0x100; ++kana)
        for (unsigned char mark : {0xDE, 0xDF})
            if (FTable->KanaWithMark(kana, mark) == FKeys[0]) FFirst[kana] = true;
    // A lead byte is never skipped singly, or its trail byte would be read as a character.
    for (int b = 0; b < 0x100; ++b) FSkip[b] = !IsCp932LeadByte(b) && !FFirst[b];
}

char32_t FindPattern::NextKey(const unsigned char*& p, const unsigned char* end) const {
    const size_t length = Cp932CharLength(p, end);
    const uint32_t code = Cp932CharCode(p, length);
    p += length;
    if (length == 1 && p < end) {
        if (char32_t both = FTable->KanaWithMark(code, *p)) {
            ++p;
            return both;
        }
    }
    return FTable->Key(code);
}

std::optional<ByteSpan> FindPattern::FindIn(std::string_view line, size_t from) const {
    if (FKeys.empty()) return std::nullopt;
    const auto* begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = begin + line.size();
    const unsigned char* p = begin + std::min(from, line.size());
    while (p < end) {
        if (FSkip[*p]) {
            ++p;
            continue;
        }
        const unsigned char* start = p;
        const size_t length = Cp932CharLength(p, end);
        p += length;
        if (!FFirst[Cp932CharCode(start, length)]) continue;
        p = start;
        // FFirst only says that a hit may begin here: for the needle カ it lets ｶ through, but
        // before a mark the key is ガ and the place is refused.
        if (NextKey(p, end) != FKeys[0]) continue;
        // Matches on with q, so that after a failure the search resumes at p, right behind the
        // first character tried.
        const unsigned char* q = p;
        size_t matched = 1;
        while (matched < FKeys.size() && q < end && NextKey(q, end) == FKeys[matched]) ++matched;
        if (matched == FKeys.size()) return ByteSpan{size_t(start - begin), size_t(q - begin)};
    }
    return std::nullopt;
}

std::optional<ByteSpan> FindPattern::FindLastIn(std::string_view line, size_t before) const {
    std::optional<ByteSpan> last;
    // A hit covers at least one character, so each search starts further on and the loop ends.
    for (auto hit = FindIn(line); hit && hit->start < before; hit = FindIn(line, hit->end))
        last = hit;
    return last;
}

}  // namespace vintora
