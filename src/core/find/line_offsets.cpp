/*
 * Converts offsets by walking the characters from the line's start, as their widths differ in both
 * bytes and units.
 */
#include "find/line_offsets.h"

#include <algorithm>

#include "text/cp932_bytes.h"
#include "text/cp932_codec.h"

namespace vintora {

size_t Utf16Offset(std::string_view line, size_t bytes) {
    return Cp932Utf16Length(line.substr(0, std::min(bytes, line.size())));
}

size_t ByteOffset(std::string_view line, size_t units) {
    const auto* begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = begin + line.size();
    const unsigned char* p = begin;
    // For 亜b, bytes 88 9F 62, units 1 gives 2 and units 2 gives 3.
    for (size_t counted = 0; counted < units && p < end;) {
        const size_t length = Cp932CharLength(p, end);
        counted += Cp932CodePoint(Cp932CharCode(p, length)) < 0x10000 ? 1 : 2;
        p += length;
    }
    return p - begin;
}

}  // namespace vintora
