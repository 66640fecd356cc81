// A page's stored text: an ordered list of byte lines without their breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vintora {

using StringList = std::vector<std::string>;

// Reads a text line by line, cutting as SplitLines does, without copying.
class LineCursor {
public:
    explicit LineCursor(std::string_view text);
    // The next line in line; false at the end.
    bool Next(std::string_view& line);

private:
    std::string_view FText;
    size_t FPos = 0;
};

// Splits at CR LF, lone CR or lone LF, dropping the breaks; stops at the
// first NUL byte. A final break adds no empty line after it.
StringList SplitLines(std::string_view text);

// Every line followed by CR LF; an empty list gives an empty text.
std::string JoinLines(const StringList& lines);

// JoinLines(SplitLines(text)) without building the list: what a text reads
// as after it has been stored into a page.
std::string NormalizedText(std::string_view text);

}  // namespace vintora
