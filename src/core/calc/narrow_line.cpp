#include "calc/narrow_line.h"

#include "text/cp932_bytes.h"
#include "text/cp932_codec.h"
#include "text/full_width.h"

namespace vintora {
namespace {

char32_t CalcTwin(char32_t cp) {
    if (cp == U'×') return U'*';
    if (cp == U'÷') return U'/';
    if (cp == U'ー') return U'-';  // what the minus key types in hiragana mode
    return AsciiTwin(cp);
}

}  // namespace

NarrowLine NarrowCalcLine(std::string_view line) {
    NarrowLine narrow;
    narrow.text.reserve(line.size());
    narrow.source.reserve(line.size() + 1);
    const auto* begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = begin + line.size();
    for (const unsigned char* p = begin; p < end;) {
        const size_t length = Cp932CharLength(p, end);
        const char32_t twin = length == 2 ? CalcTwin(Cp932CodePoint(Cp932CharCode(p, length))) : 0;
        if (twin != 0 && twin < 0x80) {
            narrow.text += static_cast<char>(twin);
            narrow.source.push_back(p - begin);
        } else {
            // Bytes the calculator has no use for stay as they are: the expression fails on them.
            for (size_t i = 0; i < length; ++i) {
                narrow.text += static_cast<char>(p[i]);
                narrow.source.push_back(p - begin + i);
            }
        }
        p += length;
    }
    narrow.source.push_back(line.size());
    return narrow;
}

}  // namespace vintora
