// How the calculator reads a line typed through a Japanese input method: every full-width form
// of ASCII (１２３＋－＊／＾（）＝＄．), the ideographic space, × and ÷ count as their ASCII
// twins (× as "*", ÷ as "/", and the long sound mark ー, which the minus key types in hiragana
// mode, as "-"). The line is code page 932 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vintora {

struct NarrowLine {
    std::string text;            // the line with each twin as its ASCII byte
    std::vector<size_t> source;  // per byte of text, and for its end, the offset in the line
    // Whether text[i] stands for a double-byte character of the line.
    bool Wide(size_t i) const { return source[i + 1] - source[i] == 2; }
};

NarrowLine NarrowCalcLine(std::string_view line);

}  // namespace vintora
