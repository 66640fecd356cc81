/*
 * Checks that BoxBesideWindow puts a box below a window, above it if there is no room below, and
 * otherwise moves it onto the screen.
 */
#include "window/box_placement.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

TEST(BoxBesideWindow, BelowElseAboveElseOnTheScreen) {
    const std::vector<ScreenRect> screen{{0, 0, 1280, 1024}};
    struct Row {
        const char* name;
        ScreenRect window;
        ScreenRect box;
    };
    // Just fits: 534 + 390 + 100 = 1024. From 600 the box would end at 1090, so it goes to 600 -
    // 100 = 500.
    const Row rows[] = {
        {"below", {286, 100, 426, 390}, {286, 490, 300, 100}},
        {"just fits below", {286, 534, 426, 390}, {286, 924, 300, 100}},
        {"above when below is off the screen", {286, 600, 426, 390}, {286, 500, 300, 100}},
        {"on the screen when neither fits", {1100, 0, 426, 1000}, {980, 924, 300, 100}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(BoxBesideWindow(row.window, 300, 100, screen), row.box) << row.name;
}

TEST(BoxBesideWindow, BelowOnASecondScreen) {
    const std::vector<ScreenRect> screens{{0, 0, 1280, 1024}, {0, 1024, 1280, 1024}};
    EXPECT_EQ(BoxBesideWindow({0, 900, 400, 300}, 300, 100, screens),
              (ScreenRect{0, 1200, 300, 100}));
}

}  // namespace
}  // namespace vintora
