/*
 * Pins down the three-way merge of line lists, the union of two lists that have no base, and the
 * matching of common lines under them. Tables of small cases fix the exact output. Random edits
 * then check what must hold for whatever input: typed lines survive in order, an unchanged side
 * yields the other side, and the matching is as long as a slow reference finds. The generators
 * have fixed seeds, so a round number in a failure leads back to the same input.
 */
#include "book/line_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "book/line_diff.h"

namespace vintora {
namespace {

// No input line in these tests equals a marker, so a marker in a result can only have come from
// the merge.
const MergeMarkers kMarkers{"<<", ">>"};

// One row for both tables; UnionLines takes no base, so its rows leave base empty.
struct MergeCase {
    const char* name;
    StringList base, ours, theirs, merged;
    bool keptBoth;
};

TEST(MergeLines, TakesEachSidesChangeAndKeepsBothWhereBothChangedTheSameLines) {
    // Where both sides changed the same lines, ours comes first and bare, and theirs follows
    // between the markers. Removal is not symmetric: a line removed in theirs but changed in ours
    // stays without markers, as theirs has no text to wrap, while a line removed in ours but
    // changed in theirs comes back inside markers and sets keptBoth.
    const MergeCase cases[] = {
        {"changed elsewhere only",
         {"a", "b", "c"},
         {"a", "b", "c"},
         {"a", "X", "c"},
         {"a", "X", "c"},
         false},
        {"changed here only",
         {"a", "b", "c"},
         {"a", "Y", "c"},
         {"a", "b", "c"},
         {"a", "Y", "c"},
         false},
        {"different lines on each side",
         {"a", "b", "c", "d", "e"},
         {"a", "B", "c", "d", "e"},
         {"a", "b", "c", "d", "E"},
         {"a", "B", "c", "d", "E"},
         false},
        {"the same line, differently",
         {"a", "b", "c"},
         {"a", "X", "c"},
         {"a", "Y", "c"},
         {"a", "X", "<<", "Y", ">>", "c"},
         true},
        {"the same change on both sides",
         {"a", "b", "c"},
         {"a", "X", "c"},
         {"a", "X", "c"},
         {"a", "X", "c"},
         false},
        {"both added at the end", {"a"}, {"a", "x"}, {"a", "y"}, {"a", "x", "<<", "y", ">>"}, true},
        {"emptied elsewhere, changed here",
         {"a", "b", "c"},
         {"a", "X", "c"},
         {"a", "c"},
         {"a", "X", "c"},
         false},
        {"emptied here, changed elsewhere",
         {"a", "b", "c"},
         {"a", "c"},
         {"a", "Y", "c"},
         {"a", "<<", "Y", ">>", "c"},
         true},
        {"what both blocks begin and end with is kept once",
         {"a", "b", "z"},
         {"a", "p", "x", "s", "z"},
         {"a", "p", "y", "s", "z"},
         {"a", "p", "x", "<<", "y", ">>", "s", "z"},
         true},
        {"no base: both new", {}, {"x"}, {"y"}, {"x", "<<", "y", ">>"}, true},
        {"CP932 lines",
         {"\x82\xa0"},
         {"\x82\xa0", "\x82\xa2"},
         {"\x82\xa4", "\x82\xa0"},
         {"\x82\xa4", "\x82\xa0", "\x82\xa2"},
         false},
        {"blank lines do not pull changes apart",
         {"a", "", "b", "", "c"},
         {"a", "", "b", "", "c", "", "d"},
         {"x", "a", "", "b", "", "c"},
         {"x", "a", "", "b", "", "c", "", "d"},
         false},
        {"a line moved to the end elsewhere, one typed there here",
         {"m", "a", "b", "c"},
         {"m", "a", "b", "c", "typed"},
         {"a", "b", "c", "m"},
         {"a", "b", "c", "typed", "<<", "m", ">>"},
         true},
    };
    for (const auto& c : cases) {
        MergedLines m = MergeLines(c.base, c.ours, c.theirs, kMarkers);
        EXPECT_EQ(m.lines, c.merged) << c.name;
        EXPECT_EQ(m.keptBoth, c.keptBoth) << c.name;
    }
}

TEST(MergeLines, MapsOursLinesToWhereTheyWent) {
    MergedLines inserted =
        MergeLines({"a", "b", "c"}, {"a", "b", "c"}, {"new 1", "new 2", "a", "b", "c"}, kMarkers);
    EXPECT_EQ(inserted.oursAt, (std::vector<size_t>{2, 3, 4}));
    // The merged lines are a, X, <<, Y, >>, c, so c moves from 2 to 5, past the whole marked
    // block.
    MergedLines both = MergeLines({"a", "b", "c"}, {"a", "X", "c"}, {"a", "Y", "c"}, kMarkers);
    EXPECT_EQ(both.oursAt, (std::vector<size_t>{0, 1, 5}));
    MergedLines replaced =
        MergeLines({"a", "b", "c"}, {"a", "b", "c"}, {"a", "B1", "B2", "c"}, kMarkers);
    EXPECT_EQ(replaced.oursAt, (std::vector<size_t>{0, 1, 3})) << "b stands for the first of B";
}

TEST(UnionLines, KeepsEveryLineOfBothInOrder) {
    // Without a base nobody can tell a removed line from an added one, so a line held by one side
    // only is kept, without markers. Markers appear only where both sides hold different lines at
    // one place.
    const MergeCase cases[] = {
        {"the same", {}, {"a", "b"}, {"a", "b"}, {"a", "b"}, false},
        {"different lines at one place",
         {},
         {"a", "x"},
         {"a", "y"},
         {"a", "x", "<<", "y", ">>"},
         true},
        {"a line only the copy holds", {}, {"a"}, {"a", "y"}, {"a", "y"}, false},
        {"a line only ours holds", {}, {"a", "x", "b"}, {"a", "b"}, {"a", "x", "b"}, false},
        {"ours empty", {}, {}, {"y"}, {"y"}, false},
        {"the copy empty", {}, {"x"}, {}, {"x"}, false},
    };
    for (const auto& c : cases) {
        MergedLines m = UnionLines(c.ours, c.theirs, kMarkers);
        EXPECT_EQ(m.lines, c.merged) << c.name;
        EXPECT_EQ(m.keptBoth, c.keptBoth) << c.name;
    }
}

// base with some lines replaced, removed or added; added lines are named
// tag + a number, so that they can be looked for.
StringList Edited(const StringList& base, std::mt19937& random, const std::string& tag) {
    // The running number makes each added line unique within its side, and the tags used, o and t,
    // lie outside the base letters a to f, so an added line is never mistaken for a base line.
    StringList out;
    std::uniform_int_distribution<int> pick(0, 9);
    int n = 0;
    for (const auto& line : base) {
        // Of ten equally likely values one removes the line, one replaces it and one adds a line
        // after it; the other seven keep it as it is.
        switch (pick(random)) {
            case 0:
                break;  // removed
            case 1:
                out.push_back(tag + std::to_string(n++));
                break;
            case 2:
                out.push_back(line);
                out.push_back(tag + std::to_string(n++));
                break;
            default:
                out.push_back(line);
        }
    }
    // The loop adds only after a line it keeps, so this is the one way to add at the end after a
    // last line that was removed or replaced.
    if (pick(random) == 0) out.push_back(tag + std::to_string(n++));
    return out;
}

// Random edits on both sides: whatever either side typed is in the result, in
// each side's order, and a side that changed nothing gets the other's lines.
TEST(MergeLines, NeverDropsWhatEitherSideTyped) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> letter(0, 5);
    for (int round = 0; round < 400; ++round) {
        StringList base;
        // Six letters over 30 lines repeat often, which gives the matching many ambiguous choices.
        for (int i = 0; i < 30; ++i) base.push_back(std::string(1, char('a' + letter(random))));
        // Both sides draw from the one generator, ours first; swapping the two calls would change
        // the input of every round.
        const StringList ours = Edited(base, random, "o"), theirs = Edited(base, random, "t");
        const MergedLines m = MergeLines(base, ours, theirs, kMarkers);
        for (const auto& [side, tag] : {std::pair{&ours, 'o'}, std::pair{&theirs, 't'}}) {
            auto at = m.lines.begin();
            for (const auto& line : *side) {
                if (line[0] != tag) continue;
                // The search goes on from the previous hit, so a line that is present but out of
                // its side's order counts as lost too.
                at = std::find(at, m.lines.end(), line);
                ASSERT_NE(at, m.lines.end()) << "round " << round << ": " << line << " lost";
            }
        }
        // With one side equal to the base the result must be exactly the other side, its removals
        // included.
        EXPECT_EQ(MergeLines(base, base, theirs, kMarkers).lines, theirs) << round;
        EXPECT_EQ(MergeLines(base, ours, base, kMarkers).lines, ours) << round;
        for (size_t i = 0; i < ours.size(); ++i) {
            // Only typed lines are certain to be in the result. A base line may have been removed
            // by theirs, and its entry then points at some other line.
            if (ours[i][0] != 'o') continue;
            EXPECT_EQ(m.lines[m.oursAt[i]], ours[i]) << round;
        }
    }
}

// The length of the longest common subsequence, the slow sure way.
size_t LongestCommon(const StringList& a, const StringList& b) {
    // l[i][j] is the answer for the tails of a from i and of b from j. The extra last row and
    // column stay zero for an empty tail, and filling from the end has the larger indexes ready
    // when they are needed.
    std::vector<std::vector<size_t>> l(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            l[i][j] = a[i] == b[j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
    return l[0][0];
}

TEST(CommonLines, MatchesEqualLinesInOrderAndGivesUpOnlyOnHugeStretches) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> letter(0, 3);
    for (int round = 0; round < 200; ++round) {
        StringList a, b;
        for (int i = 0; i < 40; ++i) a.push_back(std::string(1, char('a' + letter(random))));
        for (int i = 0; i < 40; ++i) b.push_back(std::string(1, char('a' + letter(random))));
        auto matches = CommonLines(a, b);
        // Both indexes must rise strictly, so no line is matched twice and no two matches cross.
        for (size_t k = 0; k < matches.size(); ++k) {
            EXPECT_EQ(a[matches[k].first], b[matches[k].second]);
            if (k) {
                EXPECT_LT(matches[k - 1].first, matches[k].first);
                EXPECT_LT(matches[k - 1].second, matches[k].second);
            }
        }
        EXPECT_EQ(matches.size(), LongestCommon(a, b)) << "round " << round << ": not the longest";
    }
    // A line that occurs once on each side must not pull the rest apart.
    EXPECT_EQ(CommonLines({"u", "c", "c", "c"}, {"c", "c", "c", "u"}).size(), 3u);
    // Two long pages without a line in common, but for a line repeated on both.
    StringList a, b;
    for (int i = 0; i < 3000; ++i) {
        a.push_back("a" + std::to_string(i));
        b.push_back("b" + std::to_string(i));
    }
    // A longest match would hold two pairs, 10 with 10 and 1500 with 2000, yet none is expected:
    // in a stretch this large with so little in common the search gives up.
    a[1500] = b[2000] = a[10] = b[10] = "same";
    EXPECT_TRUE(CommonLines(a, b).empty());
    // Size alone must not make it give up: b now has 4500 lines, and all 3000 of a are still
    // matched around the inserted block.
    b = a;
    b.insert(b.begin() + 1000, 1500, "inserted");
    EXPECT_EQ(CommonLines(a, b).size(), a.size());
}

}  // namespace
}  // namespace vintora
