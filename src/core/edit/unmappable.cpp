#include "edit/unmappable.h"

#include <string>

#include "text/cp932_codec.h"
#include "text/cp932_tables.h"

namespace vintora {

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// One table look-up a character: this runs over every page the edit area shows.
std::vector<TextRange> UnmappableCharacters(std::u16string_view text) {
    const Cp932Tables& tables = Cp932();
    std::vector<TextRange> ranges;
    for (size_t i = 0; i < text.size();) {
        bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        // Of the characters beyond the basic plane only the carriers of bytes
        // have bytes, and the encoder writes "?" for every character it cannot hold.
        bool held = pair ? EncodeCp932(text.substr(i, 2)) != "?"
                         : tables.bytes[text[i]] != Cp932Tables::kNoBytes;
        size_t length = pair ? 2 : 1;
        if (!held) ranges.push_back({i, length});
        i += length;
    }
    return ranges;
}

}  // namespace vintora
