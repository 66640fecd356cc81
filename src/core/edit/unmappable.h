// The characters of a text that code page 932 cannot hold, which become "?"
// as they enter the edit area, so that what the user sees is what is saved.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vintora {

struct TextRange {
    std::size_t offset;
    std::size_t length;
    bool operator==(const TextRange&) const = default;
};

// The characters of the UTF-16 text that code page 932 cannot hold, in order;
// a surrogate pair is one character of length 2, an unpaired surrogate one of
// length 1. The private-use characters that carry a memo file's undecodable
// bytes are held (they encode back to those bytes).
std::vector<TextRange> UnmappableCharacters(std::u16string_view text);

}  // namespace vintora
