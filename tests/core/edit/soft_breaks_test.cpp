/*
 * Checks the bookkeeping of separator positions while the text around them is edited: Reset sets
 * them, Changed shifts or drops them, and Inserted adds one.
 */
#include "edit/soft_breaks.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

using Positions = std::vector<size_t>;

TEST(SoftBreaksTest, MoveWithAChangeAndGoWithTheRemovedText) {
    struct Row {
        const char* name;
        // The removed range is half open. Removing 8 units at 12 covers 12 to 19, so the separator
        // at 20 stays and moves to 12; removing 20 at 5 drops 10 and 20, and adding 3 brings 30 to
        // 13.
        size_t position, removed, added;
        Positions expected;
    } rows[] = {
        {"typed before all", 0, 0, 1, {11, 21, 31}},
        {"typed just before one", 10, 0, 2, {12, 22, 32}},
        {"typed just after one", 11, 0, 1, {10, 21, 31}},
        {"typed after all", 40, 0, 5, {10, 20, 30}},
        {"the separator itself deleted", 20, 1, 0, {10, 29}},
        {"character before one deleted", 19, 1, 0, {10, 19, 29}},
        {"selection across two replaced", 5, 20, 3, {13}},
        {"selection ending on one keeps it", 12, 8, 0, {10, 12, 22}},
        {"replacement that adds", 21, 2, 6, {10, 20, 34}},
    };
    for (const Row& row : rows) {
        SoftBreaks breaks;
        breaks.Reset({10, 20, 30});
        breaks.Changed(row.position, row.removed, row.added);
        EXPECT_EQ(breaks.Positions(), row.expected) << row.name;
    }
}

TEST(SoftBreaksTest, AnInsertedSeparatorMovesTheLaterOnes) {
    SoftBreaks breaks;
    breaks.Reset({10, 20});
    // Positions refer to the text as it stands at that call: 15 gives 10, 15, 21; then 0 gives 0,
    // 11, 16, 22; then 23 moves nothing.
    breaks.Inserted(15);
    breaks.Inserted(0);
    breaks.Inserted(23);
    EXPECT_EQ(breaks.Positions(), (Positions{0, 11, 16, 22, 23}));
    EXPECT_TRUE(breaks.At(16));
    EXPECT_FALSE(breaks.At(17));
    EXPECT_EQ(breaks.Before(0), 0u);
    // Before counts strictly smaller positions, so the separator at 16 itself is counted from 17
    // on.
    EXPECT_EQ(breaks.Before(16), 2u);
    EXPECT_EQ(breaks.Before(17), 3u);
    EXPECT_EQ(breaks.Before(100), 5u);
}

}  // namespace
}  // namespace vintora
