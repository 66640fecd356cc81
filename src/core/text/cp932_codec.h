// Code page 932 (Shift-JIS as Windows writes it) to and from UTF-16.
//
// Decoding is lossless: for every byte string b, EncodeCp932(DecodeCp932(b)) == b.
// Bytes that are no valid CP932, a lead byte without its trail byte, and the
// duplicate codes that the encoder would write in another form (87 9A, FA 4A,
// ED 40, ...) decode to private-use code points that carry their bytes.
// Encoding writes "?" for a character that CP932 cannot hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vintora {

std::u16string DecodeCp932(std::string_view bytes);
std::string EncodeCp932(std::u16string_view text);
// The same for a text with "\n" breaks, written with CR LF breaks.
std::string EncodeCp932CrLf(std::u16string_view text);

// The code point one character decodes to, given as a byte or as
// lead << 8 | trail (see Cp932CharLength): its character, or the private-use
// code point that carries its bytes.
char32_t Cp932CodePoint(uint32_t code);
// How many UTF-16 units DecodeCp932(bytes) has, without building it.
size_t Cp932Utf16Length(std::string_view bytes);

// The same for UTF-8 text (messages, literals, file names).
std::string Cp932ToUtf8(std::string_view bytes);
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace vintora
