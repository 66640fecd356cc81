// The edit area's soft breaks: block separators it put in to cut a long line
// (edit/long_line_cuts.h), which are no line breaks of the text. They are
// kept as the positions they hold in the edit's document, moved along with
// every change of it; a separator that comes in with a change is a line break.
#pragma once

#include <cstddef>
#include <vector>

namespace vintora {

class SoftBreaks {
public:
    // Ascending document positions of the soft separators.
    const std::vector<size_t>& Positions() const { return FPositions; }
    bool Empty() const { return FPositions.empty(); }
    void Reset(std::vector<size_t> positions) { FPositions = std::move(positions); }

    // The document replaced `removed` characters at position with `added`
    // ones: soft breaks among the removed ones are gone, later ones move.
    void Changed(size_t position, size_t removed, size_t added);
    // A soft separator went in at position (the edit's own cut).
    void Inserted(size_t position);

    bool At(size_t position) const;
    // How many soft breaks lie before position.
    size_t Before(size_t position) const;

private:
    std::vector<size_t> FPositions;
};

}  // namespace vintora
