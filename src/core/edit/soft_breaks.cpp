/*
 * Keeps soft break positions sorted through edits so that lookups can binary search them.
 */
#include "edit/soft_breaks.h"

#include <algorithm>

namespace vintora {

void SoftBreaks::Changed(size_t position, size_t removed, size_t added) {
    auto first = std::lower_bound(FPositions.begin(), FPositions.end(), position);
    auto last = std::lower_bound(first, FPositions.end(), position + removed);
    first = FPositions.erase(first, last);
    // These are at least position + removed, so subtracting cannot wrap: with 2 removed at 5 and 1
    // added, 9 becomes 8.
    for (auto it = first; it != FPositions.end(); ++it) *it = *it - removed + added;
}

void SoftBreaks::Inserted(size_t position) {
    // Moves a break already at position up one, so none is duplicated.
    Changed(position, 0, 1);
    FPositions.insert(std::lower_bound(FPositions.begin(), FPositions.end(), position), position);
}

bool SoftBreaks::At(size_t position) const {
    return std::binary_search(FPositions.begin(), FPositions.end(), position);
}

size_t SoftBreaks::Before(size_t position) const {
    return size_t(std::lower_bound(FPositions.begin(), FPositions.end(), position) -
                  FPositions.begin());
}

}  // namespace vintora
