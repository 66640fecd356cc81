/*
 * Maps between ASCII and its full-width forms by one constant distance, with the space handled
 * apart because U+3000 lies outside that run.
 */
#include "text/full_width.h"

#include "text/cp932_codec.h"

namespace vintora {
namespace {

constexpr char32_t kIdeographicSpace = 0x3000;
constexpr char32_t kFirstFullWidth = 0xFF01;  // ！
constexpr char32_t kLastFullWidth = 0xFF5E;   // ～
// 0xFF01 - 0x21 = 0xFEE0, so "A" (0x41) pairs with U+FF21.
constexpr char32_t kWidthOffset = kFirstFullWidth - U'!';

}  // namespace

char32_t AsciiTwin(char32_t cp) {
    if (cp >= kFirstFullWidth && cp <= kLastFullWidth) return cp - kWidthOffset;
    return cp == kIdeographicSpace ? U' ' : cp;
}

char32_t FullWidthTwin(char32_t cp) {
    if (cp > U' ' && cp <= U'~') return cp + kWidthOffset;
    return cp == U' ' ? kIdeographicSpace : cp;
}

std::string FullWidthCp932(std::string_view ascii) {
    std::string bytes;
    for (char c : ascii) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7F) {
            bytes += c;
            continue;
        }
        // One UTF-16 unit is enough: the highest value FullWidthTwin gives for a byte up to 0x7F
        // is U+FF5E.
        const char16_t wide[] = {static_cast<char16_t>(FullWidthTwin(byte))};
        bytes += EncodeCp932(std::u16string_view(wide, 1));
    }
    return bytes;
}

}  // namespace vintora
