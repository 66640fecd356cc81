// Which kept versions of the book stay: all of the last hour, then fewer the
// older they are, none past a number of days, and no more bytes in all than
// a bound, the oldest dropped first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vintora {

struct KeepBounds {
    std::uintmax_t mostBytes = std::uintmax_t(200) << 20;
    int mostDays = 30;
    std::time_t allWithin = 60 * 60;        // every version younger than this stays
    std::time_t stepsWithin = 24 * 60 * 60;  // then one per step, up to this age
    std::time_t step = 10 * 60;
    // Older still: one per day, up to mostDays.
};

struct KeptVersion {
    std::string path;
    std::string kind;  // "replaced", "conflict-copy", ...
    std::time_t made = 0;
    int number = 1;  // 1, or the N of a "-N" name: kept later in the same second
    std::uintmax_t size = 0;
};

// Newest first: by time, then by number.
bool NewerVersion(const KeptVersion& a, const KeptVersion& b);

// For each of versions (in any order), whether it stays at now. Each kind is
// thinned on its own: of the versions of one kind in one ten-minute step (one
// day, for those older than a day) only the newest stays. The version at
// index mustStay, if any, stays whatever the bounds say.
std::vector<bool> VersionsThatStay(const std::vector<KeptVersion>& versions, std::time_t now,
                                   const KeepBounds& bounds, size_t mustStay = SIZE_MAX);

}  // namespace vintora
