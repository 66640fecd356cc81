#include "book/line_diff.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace vintora {

namespace {

using Match = std::pair<size_t, size_t>;

// A stretch this close to the other side is matched exactly (the shortest
// edit); past it, lines that occur once on each side anchor it first. Past
// kMostEdits in one stretch without anchors, the shortest edit is not
// searched for: its cost grows with the square of that number.
constexpr long kFewEdits = 64;
constexpr long kMostEdits = 1000;

struct Range {
    size_t a0, a1, b0, b1;
};

class Differ {
public:
    Differ(const StringList& a, const StringList& b) {
        std::unordered_map<std::string_view, int> ids;
        ids.reserve(a.size() + b.size());
        auto idsOf = [&](const StringList& lines, std::vector<int>& out) {
            out.reserve(lines.size());
            for (const auto& line : lines)
                out.push_back(ids.try_emplace(line, int(ids.size())).first->second);
        };
        idsOf(a, FA);
        idsOf(b, FB);
    }

    std::vector<Match> Run() {
        std::vector<Range> work{{0, FA.size(), 0, FB.size()}};
        while (!work.empty()) {
            Range r = work.back();
            work.pop_back();
            Split(r, work);
        }
        std::sort(FMatches.begin(), FMatches.end());
        return std::move(FMatches);
    }

private:
    // Matches what the range's ends have in common, then anchors the rest,
    // or searches it when nothing anchors it; stretches left go onto work.
    void Split(Range r, std::vector<Range>& work) {
        while (r.a0 < r.a1 && r.b0 < r.b1 && FA[r.a0] == FB[r.b0])
            FMatches.push_back({r.a0++, r.b0++});
        while (r.a0 < r.a1 && r.b0 < r.b1 && FA[r.a1 - 1] == FB[r.b1 - 1])
            FMatches.push_back({--r.a1, --r.b1});
        if (r.a0 == r.a1 || r.b0 == r.b1) return;

        if (ShortestEdit(r, kFewEdits)) return;
        std::vector<Match> anchors = Anchors(r);
        if (anchors.empty()) {
            ShortestEdit(r, kMostEdits);
            return;
        }
        size_t a = r.a0, b = r.b0;
        for (const Match& m : anchors) {
            FMatches.push_back(m);
            work.push_back({a, m.first, b, m.second});
            a = m.first + 1;
            b = m.second + 1;
        }
        work.push_back({a, r.a1, b, r.b1});
    }

    // The lines that occur exactly once on each side of r, as the longest
    // run of them that is in order on both sides.
    std::vector<Match> Anchors(const Range& r) {
        struct Count {
            size_t inA = 0, inB = 0, atB = 0;
        };
        std::unordered_map<int, Count> counts;
        for (size_t i = r.a0; i < r.a1; ++i) ++counts[FA[i]].inA;
        for (size_t j = r.b0; j < r.b1; ++j) {
            auto it = counts.find(FB[j]);
            if (it == counts.end()) continue;
            ++it->second.inB;
            it->second.atB = j;
        }
        std::vector<Match> unique;
        for (size_t i = r.a0; i < r.a1; ++i) {
            const Count& c = counts[FA[i]];
            if (c.inA == 1 && c.inB == 1) unique.push_back({i, c.atB});
        }
        return LongestInOrder(unique);
    }

    // The longest subsequence of pairs (sorted by a) that also rises in b.
    static std::vector<Match> LongestInOrder(const std::vector<Match>& pairs) {
        std::vector<size_t> tails;  // index into pairs of the smallest tail of each length
        std::vector<size_t> before(pairs.size(), size_t(-1));
        for (size_t k = 0; k < pairs.size(); ++k) {
            auto pos = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                                        [&](size_t t, size_t b) { return pairs[t].second < b; });
            if (pos != tails.begin()) before[k] = *(pos - 1);
            if (pos == tails.end())
                tails.push_back(k);
            else
                *pos = k;
        }
        std::vector<Match> run;
        for (size_t k = tails.empty() ? size_t(-1) : tails.back(); k != size_t(-1); k = before[k])
            run.push_back(pairs[k]);
        std::reverse(run.begin(), run.end());
        return run;
    }

    // Myers' greedy search for the shortest edit of r; false, matching
    // nothing, when it takes more than limit edits.
    bool ShortestEdit(const Range& r, long limit) {
        const long n = long(r.a1 - r.a0), m = long(r.b1 - r.b0);
        const long most = std::min<long>(n + m, limit);
        const int* a = FA.data() + r.a0;
        const int* b = FB.data() + r.b0;
        std::vector<long> v(2 * most + 3, 0);
        const long mid = most + 1;
        std::vector<std::vector<long>> trace;  // v[-d..d] after each step d
        long found = -1;
        for (long d = 0; d <= most && found < 0; ++d) {
            for (long k = -d; k <= d; k += 2) {
                long x = (k == -d || (k != d && v[mid + k - 1] < v[mid + k + 1]))
                             ? v[mid + k + 1]
                             : v[mid + k - 1] + 1;
                long y = x - k;
                while (x < n && y < m && a[x] == b[y]) ++x, ++y;
                v[mid + k] = x;
                if (x >= n && y >= m) found = d;
            }
            trace.emplace_back(v.begin() + mid - d, v.begin() + mid + d + 1);
        }
        if (found < 0) return false;

        long x = n, y = m;
        for (long d = found; d > 0; --d) {
            const std::vector<long>& prev = trace[d - 1];  // k = -(d-1) .. d-1 at prev[k + d - 1]
            const long k = x - y;
            auto at = [&](long kk) { return prev[kk + d - 1]; };
            const long prevK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
            const long prevX = at(prevK), prevY = prevX - prevK;
            while (x > prevX && y > prevY) FMatches.push_back({r.a0 + --x, r.b0 + --y});
            x = prevX;
            y = prevY;
        }
        while (x > 0 && y > 0) FMatches.push_back({r.a0 + --x, r.b0 + --y});
        return true;
    }

    std::vector<int> FA, FB;
    std::vector<Match> FMatches;
};

}  // namespace

std::vector<std::pair<size_t, size_t>> CommonLines(const StringList& a, const StringList& b) {
    return Differ(a, b).Run();
}

}  // namespace vintora
