/*
 * Checks the tab strip's arithmetic with two tables of inputs and expected results, without
 * opening a window. One table steps from page to page, the other turns an x position into a tab
 * index; both count ten tabs from 0 to 9.
 */
#include "window/tab_strip.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

// A selection of -1 means none: forward then enters at 0 and backward at 9, as if coming from
// outside the strip.
TEST(CycledPageTest, StepsAndWraps) {
    struct Row {
        const char* name;
        int selected;
        bool backward;
        int expected;
    } rows[] = {
        {"first forward", 0, false, 1},
        {"middle backward", 5, true, 4},
        {"tenth forward wraps to first", 9, false, 0},
        {"first backward wraps to tenth", 0, true, 9},
        {"no selection forward gives first", -1, false, 0},
        {"no selection backward gives tenth", -1, true, 9},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CycledPage(row.selected, row.backward), row.expected) << row.name;
    }
}

// Tabs are 42 pixels wide, so 146 / 42 gives index 3, and results outside 0 to 9 go to the nearer
// end.
TEST(TabAtXTest, DividesByTheTabWidthAndClamps) {
    struct Row {
        const char* name;
        int x;
        int expected;
    } rows[] = {
        {"left edge", 0, 0},
        {"last pixel of the first tab", 41, 0},
        {"first pixel of the second tab", 42, 1},
        {"inside the fourth tab", 3 * 42 + 20, 3},
        {"last pixel of the tenth tab", 10 * 42 - 1, 9},
        {"beyond the last tab", 10 * 42 + 100, 9},
        {"left of the strip", -50, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(TabAtX(row.x), row.expected) << row.name;
}

}  // namespace
}  // namespace vintora
