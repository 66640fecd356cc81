/*
 * Cuts text into lines and joins them with CR LF. SplitLines and NormalizedText both walk the text
 * through LineCursor, so they agree on where a line ends.
 */
#include "book/string_list.h"

namespace vintora {

// Without a NUL, find gives npos and substr takes the whole text.
LineCursor::LineCursor(std::string_view text) : FText(text.substr(0, text.find('\0'))) {}

bool LineCursor::Next(std::string_view& line) {
    // FPos is one past the end after a last line without a break, hence >= and not ==.
    if (FPos >= FText.size()) return false;
    size_t brk = FPos;
    while (brk < FText.size() && FText[brk] != '\n' && FText[brk] != '\r') ++brk;
    line = FText.substr(FPos, brk - FPos);
    FPos = brk + 1;
    // CR LF counts as one break: "a\r\n\nb" gives "a", an empty line and "b".
    if (brk < FText.size() && FText[brk] == '\r' && FPos < FText.size() && FText[FPos] == '\n')
        ++FPos;
    return true;
}

namespace {

// Calls line(view) for every line of text as SplitLines cuts it.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& line) {
    LineCursor cursor(text);
    for (std::string_view l; cursor.Next(l);) line(l);
}

}  // namespace

StringList SplitLines(std::string_view text) {
    StringList lines;
    ForEachLine(text, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

std::string JoinLines(const StringList& lines) {
    size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

std::string NormalizedText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    ForEachLine(text, [&](std::string_view l) {
        out += l;
        out += "\r\n";
    });
    return out;
}

}  // namespace vintora
