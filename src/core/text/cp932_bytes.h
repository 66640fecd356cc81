// The byte classes of code page 932: which bytes begin a double-byte character
// and which may follow such a lead byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vintora {

constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

constexpr bool IsCp932TrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// How many bytes (1 or 2) the character at p takes, p < end: a lead byte
// without its trail byte is a character of its own.
constexpr size_t Cp932CharLength(const unsigned char* p, const unsigned char* end) {
    return IsCp932LeadByte(p[0]) && end - p > 1 && IsCp932TrailByte(p[1]) ? 2 : 1;
}

// The character of `length` bytes at p as the codec's tables index it: the
// byte, or lead << 8 | trail.
constexpr uint32_t Cp932CharCode(const unsigned char* p, size_t length) {
    return length == 2 ? uint32_t{p[0]} << 8 | p[1] : p[0];
}

}  // namespace vintora
