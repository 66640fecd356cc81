// One page's lines, merged from two sides: three ways against the lines both
// came from, or, without them, as a union of both.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "book/string_list.h"

namespace vintora {

// The marker lines that frame the other side's block where both sides
// changed the same lines.
struct MergeMarkers {
    std::string begin;
    std::string end;
};

struct MergedLines {
    StringList lines;
    bool keptBoth = false;  // markers were written: both sides changed the same lines
    // For each of ours' lines, the result's line it became, or, where the
    // merge took the other side's lines in its place, the first of those.
    std::vector<size_t> oursAt;
};

// Three ways: what only one side changed is taken from it; where both changed
// the same lines differently, ours come first, then the other side's between
// markers (the lines both blocks begin and end with are kept once, outside).
// A block only the other side emptied keeps ours, without markers.
MergedLines MergeLines(const StringList& base, const StringList& ours, const StringList& theirs,
                       const MergeMarkers& markers);

// Without a base: every line of both sides, in order; lines both hold in the
// same order are kept once. Where both hold different lines at one place,
// ours come first, then the other side's between markers; lines only the
// other side holds are taken in place without markers.
MergedLines UnionLines(const StringList& ours, const StringList& theirs,
                       const MergeMarkers& markers);

}  // namespace vintora
