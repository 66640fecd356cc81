/*
 * Builds a merged page in one pass from top to bottom. CommonLines supplies the lines that match;
 * MergeLines and UnionLines cut the texts into blocks between them and choose for each block what
 * Output appends. Output notes in oursAt where each of our lines went, reading the position off
 * the result's current length, so blocks must be handed over in page order and cover each of our
 * lines once.
 */
#include "book/line_merge.h"

#include <algorithm>

#include "book/line_diff.h"

namespace vintora {

namespace {

constexpr size_t kNone = size_t(-1);

// A stretch [begin, end) of one side's lines.
struct Block {
    // Not owned: the list must outlive the block.
    const StringList* lines;
    size_t begin, end;

    size_t size() const { return end - begin; }
    bool SameAs(const Block& other) const {
        // Sizes are compared first, as std::equal would otherwise read past the end of a shorter
        // other block.
        return size() == other.size() && std::equal(lines->begin() + begin, lines->begin() + end,
                                                    other.lines->begin() + other.begin);
    }
};

class Output {
public:
    Output(size_t oursSize, const MergeMarkers& markers) : FMarkers(markers) {
        FResult.oursAt.resize(oursSize);
    }

    void TakeOurs(const Block& ours) {
        for (size_t i = ours.begin; i < ours.end; ++i) {
            FResult.oursAt[i] = FResult.lines.size();
            FResult.lines.push_back((*ours.lines)[i]);
        }
    }
    // Their lines in place of ours, which stand for the first of them.
    void TakeTheirs(const Block& ours, const Block& theirs) {
        // If theirs is empty, ours map to whatever line is appended next, or to the result's size
        // when none follows.
        for (size_t i = ours.begin; i < ours.end; ++i) FResult.oursAt[i] = FResult.lines.size();
        Append(theirs);
    }
    // Both changed: ours, then theirs framed, with what both blocks begin and
    // end with kept once outside the frame.
    void KeepBoth(Block ours, Block theirs) {
        if (theirs.size() == 0) return TakeOurs(ours);
        // Ours A X C against theirs A Y C gives head A and tail C, and the result A, X, begin
        // marker, Y, end marker, C.
        Block head = ours, tail = ours;
        head.end = head.begin;
        while (ours.size() && theirs.size() &&
               (*ours.lines)[ours.begin] == (*theirs.lines)[theirs.begin])
            ++ours.begin, ++theirs.begin, ++head.end;
        tail.begin = tail.end;
        while (ours.size() && theirs.size() &&
               (*ours.lines)[ours.end - 1] == (*theirs.lines)[theirs.end - 1])
            --ours.end, --theirs.end, --tail.begin;
        TakeOurs(head);
        TakeOurs(ours);
        // Nothing of theirs may be left after the trimming: ours A B against theirs A gives A B
        // without markers.
        if (theirs.size()) {
            FResult.lines.push_back(FMarkers.begin);
            Append(theirs);
            FResult.lines.push_back(FMarkers.end);
            FResult.keptBoth = true;
        }
        TakeOurs(tail);
    }

    MergedLines Take() { return std::move(FResult); }

private:
    void Append(const Block& b) {
        FResult.lines.insert(FResult.lines.end(), b.lines->begin() + b.begin,
                             b.lines->begin() + b.end);
    }

    const MergeMarkers& FMarkers;
    MergedLines FResult;
};

// For each line of a, the line of b it matches, or kNone.
std::vector<size_t> MatchesOf(const StringList& a, const StringList& b) {
    std::vector<size_t> at(a.size(), kNone);
    for (auto [i, j] : CommonLines(a, b)) at[i] = j;
    return at;
}

}  // namespace

MergedLines MergeLines(const StringList& base, const StringList& ours, const StringList& theirs,
                       const MergeMarkers& markers) {
    const std::vector<size_t> inOurs = MatchesOf(base, ours);
    const std::vector<size_t> inTheirs = MatchesOf(base, theirs);
    Output out(ours.size(), markers);
    size_t b = 0, o = 0, t = 0;
    while (b < base.size() || o < ours.size() || t < theirs.size()) {
        // The next base line that both sides kept.
        size_t next = b;
        while (next < base.size() && (inOurs[next] == kNone || inTheirs[next] == kNone)) ++next;
        // Matches rise on both sides, so these ends never lie before o and t.
        const size_t oEnd = next < base.size() ? inOurs[next] : ours.size();
        const size_t tEnd = next < base.size() ? inTheirs[next] : theirs.size();
        const Block was{&base, b, next}, mine{&ours, o, oEnd}, other{&theirs, t, tEnd};
        // Base A B C, ours A X C, theirs A B C D: X stays because theirs still has B there, and D
        // is taken because ours added nothing after C. The result is A X C D.
        if (mine.SameAs(was))
            out.TakeTheirs(mine, other);
        else if (other.SameAs(was) || other.SameAs(mine))
            out.TakeOurs(mine);
        else
            out.KeepBoth(mine, other);
        // The last blocks reach the end of all three texts, so there is no matched line left to
        // take.
        if (next == base.size()) break;
        out.TakeOurs({&ours, oEnd, oEnd + 1});
        b = next + 1;
        o = oEnd + 1;
        t = tEnd + 1;
    }
    return out.Take();
}

MergedLines UnionLines(const StringList& ours, const StringList& theirs,
                       const MergeMarkers& markers) {
    Output out(ours.size(), markers);
    size_t o = 0, t = 0;
    // Uses o and t as the previous match left them, so it must run before they move on. If theirs
    // has nothing here, KeepBoth just takes ours.
    auto gap = [&](size_t oEnd, size_t tEnd) {
        const Block mine{&ours, o, oEnd}, other{&theirs, t, tEnd};
        if (mine.size() == 0)
            out.TakeTheirs(mine, other);
        else
            out.KeepBoth(mine, other);
    };
    for (auto [i, j] : CommonLines(ours, theirs)) {
        gap(i, j);
        out.TakeOurs({&ours, i, i + 1});
        o = i + 1;
        t = j + 1;
    }
    // The lines after the last match, or both whole pages when nothing matched.
    gap(ours.size(), theirs.size());
    return out.Take();
}

}  // namespace vintora
