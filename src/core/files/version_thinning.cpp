/*
 * Judges the versions in one pass from newest to oldest, over sorted indices, so that the answer
 * keeps the caller's order. Age and step decide first; what would stay is then held against a
 * running total of bytes.
 */
#include "files/version_thinning.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>

namespace vintora {

namespace {

constexpr std::time_t kDay = 24 * 60 * 60;

// Floor division: a step before 1970 is still a step of its own.
std::time_t StepOf(std::time_t t, std::time_t step) {
    // With a step of 600, -1 and -600 both give -1, and -601 gives -2; plain division would put -1
    // into step 0, together with 1.
    return t >= 0 ? t / step : -((-t + step - 1) / step);
}

}  // namespace

bool NewerVersion(const KeptVersion& a, const KeptVersion& b) {
    return a.made != b.made ? a.made > b.made : a.number > b.number;
}

std::vector<bool> VersionsThatStay(const std::vector<KeptVersion>& versions, std::time_t now,
                                   const KeepBounds& bounds, size_t mustStay) {
    std::vector<size_t> order(versions.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return NewerVersion(versions[a], versions[b]); });

    std::vector<bool> stays(versions.size(), false);
    // (kind, width of the step, step) of each step that holds a version already.
    std::set<std::tuple<std::string, std::time_t, std::time_t>> taken;
    std::uintmax_t total = 0;
    for (size_t i : order) {
        const KeptVersion& v = versions[i];
        const std::time_t age = now - v.made;
        bool stay;
        if (age < bounds.allWithin) {
            stay = true;
        } else if (age >= std::time_t(bounds.mostDays) * kDay) {
            stay = false;
        } else {
            const std::time_t width = age < bounds.stepsWithin ? bounds.step : kDay;
            // emplace succeeds for the first version of a step only, which is the newest because
            // of the sort.
            stay = taken.emplace(v.kind, width, StepOf(v.made, width)).second;
        }
        if (stay) {
            // A version that breaks the bound still counts, so the older ones go too, however
            // small: with a bound of 200, sizes 150, 100 and 10 keep only the first.
            total += v.size;
            stay = total <= bounds.mostBytes;
        }
        stays[i] = stay || i == mustStay;
    }
    return stays;
}

}  // namespace vintora
