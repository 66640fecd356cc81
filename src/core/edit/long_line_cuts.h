// Where the edit area cuts a very long line into pieces. A text layout takes
// a paragraph as a whole and lays it out again on every change, so a line of
// megabytes would freeze the window; as pieces of a few thousand characters
// it stays quick. The cuts are the edit's alone: never part of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vintora {

// A line is cut once it is longer than this, in UTF-16 code units.
constexpr size_t kLongLine = 8192;
// About how long its pieces are.
constexpr size_t kLinePiece = 4096;

// The offsets in line where it is cut: none for a line of up to kLongLine
// units, else one about every kLinePiece units, the last piece at most
// kLongLine long. A cut goes just after a space where one is near, and never
// between the two halves of a surrogate pair.
std::vector<size_t> LongLineCuts(std::u16string_view line);

// A text ("\n" breaks) with its long lines cut by extra "\n"s, and where those are.
struct CutText {
    std::u16string text;
    std::vector<size_t> cuts;  // ascending offsets of the extra "\n"s in text
};
CutText CutLongLines(std::u16string_view text);
// The text again: cut without the "\n"s at cuts (ascending).
std::u16string JoinCuts(std::u16string_view cut, const std::vector<size_t>& cuts);

}  // namespace vintora
