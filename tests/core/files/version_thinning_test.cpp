/*
 * Checks VersionsThatStay, which decides from kind, time, number and size which versions to keep
 * and touches no files. It returns one flag per version, in the order of its input. Time thins
 * each kind separately, and the byte bound then drops the oldest.
 */
#include "files/version_thinning.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

constexpr std::time_t kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;
// Noon of a day (UTC), at the start of a ten-minute step.
constexpr std::time_t kNow = 20803 * kDay + 12 * kHour;

// A version given by its age in seconds before kNow; a negative age lies in the future.
struct Aged {
    const char* kind;
    std::time_t age;
    std::uintmax_t size = 10;
};

TEST(VersionThinningTest, AllOfTheLastHourThenOnePerStepThenOnePerDay) {
    const KeepBounds bounds{.mostBytes = 100, .mostDays = 30};
    const struct {
        const char* name;
        std::vector<Aged> versions;
        std::vector<bool> stay;
    } cases[] = {
        {"the last hour: all",
         {{"replaced", 10}, {"replaced", 11}, {"replaced", 59 * kMinute}},
         {true, true, true}},
        {"one ten-minute step, two hours ago: the newer",
         {{"replaced", 2 * kHour + 1 * kMinute}, {"replaced", 2 * kHour + 5 * kMinute}},
         {true, false}},
        {"two steps: both",
         {{"replaced", 2 * kHour + 1 * kMinute}, {"replaced", 2 * kHour + 11 * kMinute}},
         {true, true}},
        {"a step across the hour: the one still in the hour stays, and so does the older",
         {{"replaced", 59 * kMinute}, {"replaced", 61 * kMinute}},
         {true, true}},
        {"one day, three days ago: the newer",
         {{"replaced", 3 * kDay + 2 * kHour}, {"replaced", 3 * kDay + 1 * kHour}},
         {false, true}},
        {"two days: both",
         {{"replaced", 3 * kDay + 1 * kHour}, {"replaced", 3 * kDay + 13 * kHour}},
         {true, true}},
        {"past thirty days: none",
         {{"replaced", 10}, {"replaced", 30 * kDay + 1}},
         {true, false}},
        {"each kind on its own",
         {{"replaced", 2 * kHour + 1 * kMinute}, {"conflict-copy", 2 * kHour + 2 * kMinute}},
         {true, true}},
        {"past the bytes: the oldest go first, though younger than an hour",
         {{"replaced", 30, 40}, {"replaced", 10, 40}, {"replaced", 20, 40}},
         {false, true, true}},
        {"a clock set back: a version from the future stays",
         {{"replaced", -kDay}},
         {true}},
    };
    for (const auto& row : cases) {
        std::vector<KeptVersion> versions;
        for (const Aged& a : row.versions)
            versions.push_back({"", a.kind, kNow - a.age, 1, a.size});
        EXPECT_EQ(VersionsThatStay(versions, kNow, bounds), row.stay) << row.name;
    }
}

TEST(VersionThinningTest, TheVersionThatMustStayStaysPastEveryBound) {
    const std::vector<KeptVersion> versions = {
        {"", "replaced", kNow - 40 * kDay, 1, 10},
        {"", "replaced", kNow - 10, 1, 500},
    };
    // The last argument is the index of the version that must stay. Index 0 saves one that is 40
    // days old, index 1 one of 500 bytes against a bound of 100; the other one goes each time.
    EXPECT_EQ(VersionsThatStay(versions, kNow, {.mostBytes = 100}, 0),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(VersionsThatStay(versions, kNow, {.mostBytes = 100}, 1),
              (std::vector<bool>{false, true}));
}

TEST(VersionThinningTest, TheSameSecondIsOrderedByNumber) {
    // Both fall in one ten-minute step, so only one can stay; with equal times the higher number
    // counts as newer.
    const std::vector<KeptVersion> versions = {
        {"", "replaced", kNow - 2 * kHour, 1, 10},
        {"", "replaced", kNow - 2 * kHour, 2, 10},
    };
    EXPECT_EQ(VersionsThatStay(versions, kNow, {}), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace vintora
