/*
 * Checks the decision taken for a key press from three inputs: the key, the modifiers held and
 * whether bar mode is on. The answer combines a flag for leaving bar mode, a command and, for Alt
 * with a digit, a page index. One table of keys is run twice, with bar mode off and on, to show
 * that the mode changes the flag but not the command. Digits and lone modifiers have their own
 * tests because they need a page or break that pattern.
 */
#include "edit/key_action.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

// Designated initializers must follow the order in which the members are declared, so shift comes
// before ctrl and ctrl before alt.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kCtrlShift{.shift = true, .ctrl = true};
constexpr KeyModifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr KeyModifiers kShiftAlt{.shift = true, .alt = true};

struct Row {
    const char* name;
    EditKey key;
    KeyModifiers modifiers;
    // Holds the command alone; the tests add the bar mode flag, which lets the same rows serve
    // both modes.
    KeyCommand expected;
};

// Backtab counts as shifted even when Shift is not reported. Ctrl is decided first: with Tab it
// cycles pages, with Enter alone it types a line feed, and with Enter plus a further modifier it
// is swallowed. Without Ctrl, Shift makes Enter calculate whether or not Alt is held.
const Row kRows[] = {
    {"letter types", EditKey::kOther, kNone, KeyCommand::kPass},
    {"Shift+letter types", EditKey::kOther, kShift, KeyCommand::kPass},
    {"Alt+letter goes on", EditKey::kOther, kAlt, KeyCommand::kPass},
    {"Tab types a tab in the edit", EditKey::kTab, kNone, KeyCommand::kPass},
    {"Shift+Tab types a tab", EditKey::kTab, kShift, KeyCommand::kTypeTab},
    {"Backtab is Shift+Tab", EditKey::kBacktab, kShift, KeyCommand::kTypeTab},
    {"Backtab without Shift reported", EditKey::kBacktab, kNone, KeyCommand::kTypeTab},
    {"Alt+Shift+Tab goes on", EditKey::kBacktab, kShiftAlt, KeyCommand::kPass},
    {"Ctrl+Tab cycles forward", EditKey::kTab, kCtrl, KeyCommand::kNextPage},
    {"Ctrl+Shift+Tab cycles backward", EditKey::kTab, kCtrlShift, KeyCommand::kPreviousPage},
    {"Ctrl+Backtab cycles backward", EditKey::kBacktab, kCtrlShift, KeyCommand::kPreviousPage},
    {"Ctrl+Backtab without Shift reported", EditKey::kBacktab, kCtrl, KeyCommand::kPreviousPage},
    {"Ctrl+Alt+Tab cycles forward", EditKey::kTab, kCtrlAlt, KeyCommand::kNextPage},
    {"Ctrl+letter is swallowed", EditKey::kOther, kCtrl, KeyCommand::kConsume},
    {"Ctrl+Shift+letter is swallowed", EditKey::kOther, kCtrlShift, KeyCommand::kConsume},
    {"Ctrl+Alt+letter is swallowed", EditKey::kOther, kCtrlAlt, KeyCommand::kConsume},
    {"Ctrl+Enter still types its line feed", EditKey::kEnter, kCtrl, KeyCommand::kTypeNewLine},
    {"Ctrl+keypad Enter likewise", EditKey::kKeypadEnter, kCtrl, KeyCommand::kTypeNewLine},
    {"Ctrl+Shift+Enter types nothing", EditKey::kEnter, kCtrlShift, KeyCommand::kConsume},
    {"Ctrl+Alt+Enter types nothing", EditKey::kEnter, kCtrlAlt, KeyCommand::kConsume},
    {"Enter breaks the line", EditKey::kEnter, kNone, KeyCommand::kLineBreak},
    {"keypad Enter breaks the line", EditKey::kKeypadEnter, kNone, KeyCommand::kLineBreak},
    {"Alt+Enter breaks the line", EditKey::kEnter, kAlt, KeyCommand::kLineBreak},
    {"Shift+Enter calculates", EditKey::kEnter, kShift, KeyCommand::kCalculateLine},
    {"Shift+keypad Enter calculates", EditKey::kKeypadEnter, kShift, KeyCommand::kCalculateLine},
    {"Shift+Alt+Enter calculates", EditKey::kEnter, kShiftAlt, KeyCommand::kCalculateLine},
};

TEST(KeyDownActionTest, DecidesEachKey) {
    for (const Row& row : kRows) {
        // The page is left out, so it must have its default value for these commands. The outer
        // parentheses keep the macro from splitting the braces at their comma.
        EXPECT_EQ(KeyDownAction(row.key, row.modifiers, false), (KeyAction{false, row.expected}))
            << row.name;
    }
}

TEST(KeyDownActionTest, BarModeIsLeftFirstThenTheKeyActsAsUsual) {
    for (const Row& row : kRows) {
        EXPECT_EQ(KeyDownAction(row.key, row.modifiers, true), (KeyAction{true, row.expected}))
            << row.name;
    }
}

// Pages count from zero in keyboard order: digit 1 gives page 0, digit 9 gives page 8, and digit 0
// comes last with page 9.
TEST(KeyDownActionTest, AltAndADigitShowsItsPage) {
    const struct {
        EditKey key;
        int page;
    } digits[] = {{EditKey::kDigit1, 0},
                  {EditKey::kDigit2, 1},
                  {EditKey::kDigit5, 4},
                  {EditKey::kDigit9, 8},
                  {EditKey::kDigit0, 9}};
    for (bool barMode : {false, true}) {
        for (const auto& digit : digits) {
            EXPECT_EQ(KeyDownAction(digit.key, kAlt, barMode),
                      (KeyAction{barMode, KeyCommand::kShowPage, digit.page}))
                << digit.page << " " << barMode;
        }
    }
    // With another modifier, or none, a digit is typed (or swallowed, with Ctrl).
    const Row others[] = {
        {"digit types", EditKey::kDigit1, kNone, KeyCommand::kPass},
        {"Shift+digit types", EditKey::kDigit0, kShift, KeyCommand::kPass},
        {"Alt+Shift+digit goes on", EditKey::kDigit3, kShiftAlt, KeyCommand::kPass},
        {"Ctrl+Alt+digit is swallowed", EditKey::kDigit3, kCtrlAlt, KeyCommand::kConsume},
    };
    // Alt must be the sole modifier to choose a page; adding Shift passes the key on, and adding
    // Ctrl swallows it.
    for (const Row& row : others)
        EXPECT_EQ(KeyDownAction(row.key, row.modifiers, false), (KeyAction{false, row.expected}))
            << row.name;
}

// Pressing Alt on the way to Alt+1 arrives as a key of its own. It must not end bar mode, so the
// flag is false even when the mode is on.
TEST(KeyDownActionTest, AModifierAloneLeavesBarModeAsItIs) {
    for (bool barMode : {false, true})
        for (KeyModifiers held : {kNone, kShift, kCtrl, kAlt, kCtrlShift})
            EXPECT_EQ(KeyDownAction(EditKey::kModifier, held, barMode),
                      (KeyAction{false, KeyCommand::kPass}))
                << barMode;
}

}  // namespace
}  // namespace vintora
