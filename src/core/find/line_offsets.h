// Offsets in a line of CP932 bytes and in its text as the edit area holds it,
// where a character counts its UTF-16 units.
#pragma once

#include <cstddef>
#include <string_view>

namespace vintora {

// The UTF-16 offset of byte offset `bytes`, a character boundary.
size_t Utf16Offset(std::string_view line, size_t bytes);
// The byte offset of UTF-16 offset `units`; one inside a character, or past
// the end, moves on to the character's end, or the line's.
size_t ByteOffset(std::string_view line, size_t units);

}  // namespace vintora
