/*
 * Checks that OnScreen leaves a window alone when screens show all of it, and otherwise moves it
 * to the nearest place where one screen does. One table of cases drives the test, from ordinary
 * positions to the ends of the int range. The size stays the same in each case; only left and top
 * change.
 */
#include "window/on_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vintora {
namespace {

using Screens = std::vector<ScreenRect>;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

const Screens kOne = {{0, 0, 1280, 1024}};
const Screens kLaptop = {{0, 0, 1366, 768}};
// The laptop screen at half its size in both directions, as 1366x768 pixels count at scale factor
// 2.
const Screens kLaptopAtScale2 = {{0, 0, 683, 384}};
const Screens kWithPanel = {{0, 0, 1280, 994}};  // a 30 px panel at the bottom
// A wide screen and a smaller one to its right, tops aligned.
const Screens kSideBySide = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
// Places left of the primary screen are negative, so a negative position alone does not mean off
// screen.
const Screens kLeftOfPrimary = {{0, 0, 1920, 1080}, {-1920, 0, 1920, 1080}};
// A gap of 720 lies between these screens, from 1280 to 2000.
const Screens kApart = {{0, 0, 1280, 1024}, {2000, 0, 1280, 1024}};

struct Case {
    std::string name;
    Screens screens;
    ScreenRect window;
    ScreenRect placed;
};

TEST(OnScreen, BringsTheWindowOntoTheNearestScreen) {
    // A window off the right or bottom ends flush with that edge: 1280 - 426 = 854, 768 - 376 =
    // 392. Nearest means the shortest move of the window: from 1500 in kApart it is 500 to the
    // right screen but 520 back to 1280 - 300 = 980, so the right one wins. At kMax, left plus
    // width does not fit in an int, so these rows need wider arithmetic or comparisons that avoid
    // the sum. A window larger than the screen cannot fit and gets the screen's top-left corner.
    const std::vector<Case> cases = {
        {"on screen: exactly where it was", kOne, {286, 100, 426, 376}, {286, 100, 426, 376}},
        {"filling the screen", kLaptop, {0, 0, 1366, 768}, {0, 0, 1366, 768}},
        {"across two screens, all of it shown",
         kSideBySide,
         {1700, 100, 426, 376},
         {1700, 100, 426, 376}},
        {"on the screen left of the primary",
         kLeftOfPrimary,
         {-1000, 50, 426, 376},
         {-1000, 50, 426, 376}},
        {"partly off the right", kOne, {1000, 100, 426, 376}, {854, 100, 426, 376}},
        {"partly off the bottom", kLaptop, {286, 500, 426, 376}, {286, 392, 426, 376}},
        {"partly off the top left", kOne, {-50, -20, 426, 376}, {0, 0, 426, 376}},
        {"behind the panel", kWithPanel, {286, 700, 426, 376}, {286, 618, 426, 376}},
        {"NorLeft=3000", kOne, {3000, 100, 426, 376}, {854, 100, 426, 376}},
        {"far off both ways", kOne, {5000, -5000, 426, 56}, {854, 0, 426, 56}},
        {"a removed monitor on the left", kOne, {-1500, 300, 426, 376}, {0, 300, 426, 376}},
        {"across two screens into the gap below the smaller",
         kSideBySide,
         {1800, 900, 426, 150},
         {1920, 874, 426, 150}},
        {"beyond the screen left of the primary",
         kLeftOfPrimary,
         {-2500, 100, 426, 376},
         {-1920, 100, 426, 376}},
        {"between two screens, nearer the right one",
         kApart,
         {1500, 100, 300, 200},
         {2000, 100, 300, 200}},
        {"designed place at scale factor 2",
         kLaptopAtScale2,
         {286, 100, 426, 376},
         {257, 8, 426, 376}},
        {"larger than the screen: its top-left shows",
         kLaptopAtScale2,
         {100, 50, 800, 400},
         {0, 0, 800, 400}},
        // Hand-edited positions at the ends of the int range.
        {"NorLeft=2147483647", kOne, {kMax, 100, 426, 376}, {854, 100, 426, 376}},
        {"NorTop=2147483647", kLaptop, {286, kMax, 426, 376}, {286, 392, 426, 376}},
        {"both at the lowest", kOne, {kMin, kMin, 426, 376}, {0, 0, 426, 376}},
        {"far right and far up, two screens apart",
         kApart,
         {kMax, kMin, 426, 376},
         {2854, 0, 426, 376}},
        {"far left and far down, two screens apart",
         kApart,
         {kMin, kMax, 426, 376},
         {0, 648, 426, 376}},
        {"no screens: left alone", {}, {3000, 100, 426, 376}, {3000, 100, 426, 376}},
        {"an empty screen does not count",
         {{0, 0, 0, 0}, {0, 0, 1280, 1024}},
         {3000, 100, 426, 376},
         {854, 100, 426, 376}},
    };
    for (const Case& c : cases) {
        const ScreenRect placed = OnScreen(c.window, c.screens);
        // The position and size are printed by hand so that a failing case shows them as plain
        // numbers.
        EXPECT_EQ(placed, c.placed) << c.name << ": got " << placed.left << "," << placed.top << " "
                                    << placed.width << "x" << placed.height;
    }
}

}  // namespace
}  // namespace vintora
