/*
 * Checks the text size rules: stepping to a neighbouring size, replacing an unusable setting, and
 * scaling a designed pixel length. Sizes are percentages with bounds of 50 and 300, and scaling is
 * checked against sizes at and between those bounds.
 */
#include "window/text_size.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

TEST(TextSize, StepsUpAndDownWithinTheBounds) {
    const struct {
        int size, larger, smaller;
    } rows[] = {
        {kDesignedTextSize, 110, 90},
        {kSmallestTextSize, 67, kSmallestTextSize},
        {kLargestTextSize, kLargestTextSize, 250},
        {130, 150, 125},  // between two steps, as a hand-edited file may hold
        {51, 67, kSmallestTextSize},
        {299, kLargestTextSize, 250},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LargerTextSize(row.size), row.larger) << row.size;
        EXPECT_EQ(SmallerTextSize(row.size), row.smaller) << row.size;
    }
}

// Both bounds are accepted. A value outside them gives the designed size, not the nearest bound:
// 301 does not become 300. A value inside is kept as it is, here 133.
TEST(TextSize, SettingOrDesigned) {
    EXPECT_EQ(TextSizeOrDesigned(std::nullopt), kDesignedTextSize);
    EXPECT_EQ(TextSizeOrDesigned(49), kDesignedTextSize);
    EXPECT_EQ(TextSizeOrDesigned(301), kDesignedTextSize);
    EXPECT_EQ(TextSizeOrDesigned(-100), kDesignedTextSize);
    EXPECT_EQ(TextSizeOrDesigned(50), 50);
    EXPECT_EQ(TextSizeOrDesigned(300), 300);
    EXPECT_EQ(TextSizeOrDesigned(133), 133);
}

// Halves go up: 13 at 150 is 19.5 and gives 20, 1 at 50 is 0.5 and gives 1, while 13 at 110 is
// 14.3 and gives 14.
TEST(TextSize, ScaledPixelsRound) {
    const struct {
        int designed, size, pixels;
    } rows[] = {
        {13, kDesignedTextSize, 13},
        {13, 150, 20},
        {12, 150, 18},
        {13, 110, 14},
        {12, 125, 15},
        {13, 50, 7},
        {1, 50, 1},
        {20, 300, 60},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ScaledPixels(row.designed, row.size), row.pixels)
            << row.designed << " at " << row.size;
}

}  // namespace
}  // namespace vintora
