// A text to find, folded once, and where it occurs in a line of CP932 bytes.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "find/text_fold.h"

namespace vintora {

// Bytes [start, end) of a line.
struct ByteSpan {
    size_t start = 0;
    size_t end = 0;
    bool operator==(const ByteSpan&) const = default;
};

class FindPattern {
public:
    // needle as typed (UTF-16). A character CP932 cannot hold matches nothing.
    FindPattern(std::u16string_view needle, FindOptions options);

    // False for an empty needle and for one holding a line break: a hit
    // never runs across the end of a line.
    bool CanMatch() const { return !FKeys.empty(); }

    // The first hit in line that starts at or after `from`, a character
    // boundary. It covers exactly the characters that matched.
    std::optional<ByteSpan> FindIn(std::string_view line, size_t from = 0) const;

    // Of the hits FindIn gives one after another from the line's start, each
    // searched from the end of the one before, the last that starts before
    // `before`.
    std::optional<ByteSpan> FindLastIn(std::string_view line, size_t before) const;

private:
    // The key of the character at p, moving p past it.
    char32_t NextKey(const unsigned char*& p, const unsigned char* end) const;

    std::vector<char32_t> FKeys;
    const Cp932FoldTable* FTable;
    // The characters (as the table indexes them) that may begin a hit: a
    // small table that spares the large one for most of a line.
    std::bitset<0x10000> FFirst;
    // Bytes that are a character of their own and begin no hit.
    std::array<bool, 0x100> FSkip{};
};

}  // namespace vintora
