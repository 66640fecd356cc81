/*
 * Splits overlong lines and joins them again. CutLongLines takes each line's offsets from
 * LongLineCuts and records where its extra breaks land; JoinCuts needs exactly those positions to
 * tell them from real breaks.
 */
#include "edit/long_line_cuts.h"

#include <algorithm>

namespace vintora {

namespace {

// How far back from a piece's full length a cut looks for a space.
constexpr size_t kSpaceReach = 64;

bool SplitsPair(std::u16string_view line, size_t at) {
    return at > 0 && at < line.size() && line[at - 1] >= 0xD800 && line[at - 1] <= 0xDBFF &&
           line[at] >= 0xDC00 && line[at] <= 0xDFFF;
}

// Needs more than kLongLine units after start, which keeps full inside the line. A cut at a space
// makes a piece of 4033 to 4096 units.
size_t CutAfter(std::u16string_view line, size_t start) {
    const size_t full = start + kLinePiece;
    for (size_t at = full; at > full - kSpaceReach; --at)
        if (line[at - 1] == u' ') return at;
    return SplitsPair(line, full) ? full - 1 : full;
}

}  // namespace

std::vector<size_t> LongLineCuts(std::u16string_view line) {
    std::vector<size_t> cuts;
    // Without spaces or surrogates, 12500 units are cut at 4096 and 8192, and the remaining 4308
    // stay whole.
    for (size_t start = 0; line.size() - start > kLongLine;) {
        start = CutAfter(line, start);
        cuts.push_back(start);
    }
    return cuts;
}

CutText CutLongLines(std::u16string_view text) {
    CutText cut;
    cut.text.reserve(text.size() + text.size() / kLinePiece + 1);
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view line = text.substr(start, end - start);
        size_t piece = 0;
        for (size_t at : LongLineCuts(line)) {
            cut.text.append(line.substr(piece, at - piece));
            // Taken before the break is appended, so it is that break's own index, shifted by
            // earlier ones: offsets 4096 and 8192 of a first line become 4096 and 8193.
            cut.cuts.push_back(cut.text.size());
            cut.text.push_back(u'\n');
            piece = at;
        }
        cut.text.append(line.substr(piece));
        if (end == text.size()) return cut;
        cut.text.push_back(u'\n');
        start = end + 1;
    }
}

std::u16string JoinCuts(std::u16string_view cut, const std::vector<size_t>& cuts) {
    std::u16string text;
    text.reserve(cut.size() - cuts.size());
    size_t start = 0;
    for (size_t at : cuts) {
        text.append(cut.substr(start, at - start));
        start = at + 1;
    }
    text.append(cut.substr(start));
    return text;
}

}  // namespace vintora
