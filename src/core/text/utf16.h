// Reading UTF-16 text code point by code point.
#pragma once

#include <string_view>

namespace vintora {

// The code point at text[i], moving i past it. An unpaired surrogate is a
// code point of its own.
constexpr char32_t NextCodePoint(std::u16string_view text, size_t& i) {
    char32_t u = text[i++];
    if (u >= 0xD800 && u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        u = 0x10000 + ((u - 0xD800) << 10) + (text[i++] - 0xDC00);
    return u;
}

}  // namespace vintora
