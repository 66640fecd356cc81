// Which lines two texts have in common, in order: the ground of every merge.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "book/string_list.h"

namespace vintora {

// Pairs (i, j) with a[i] == b[j], increasing in both i and j: a long common
// subsequence, found the way people expect a diff to read. Lines that occur
// once on each side anchor the rest (so a moved block or a run of blank lines
// does not pull unrelated lines together); between anchors the shortest edit
// is searched up to a bound, past which the stretch counts as replaced whole,
// which keeps a 20 MB book merging in well under a second.
std::vector<std::pair<size_t, size_t>> CommonLines(const StringList& a, const StringList& b);

}  // namespace vintora
