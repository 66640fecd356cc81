/*
 * Maps a key press, its modifiers and the bar mode to an action without keeping state; the order
 * of the tests decides which rule wins when several modifiers are held.
 */
#include "edit/key_action.h"

namespace vintora {

namespace {

KeyCommand CtrlCommand(EditKey key, KeyModifiers modifiers) {
    if (key == EditKey::kTab) {
        return modifiers.shift ? KeyCommand::kPreviousPage : KeyCommand::kNextPage;
    }
    // Of all Ctrl combinations only Ctrl+Enter still types a character: its line feed.
    bool enter = key == EditKey::kEnter || key == EditKey::kKeypadEnter;
    if (enter && !modifiers.shift && !modifiers.alt) return KeyCommand::kTypeNewLine;
    return KeyCommand::kConsume;
}

}  // namespace

KeyAction KeyDownAction(EditKey key, KeyModifiers modifiers, bool barMode) {
    if (key == EditKey::kModifier) return {false, KeyCommand::kPass};
    if (key >= EditKey::kDigit1 && key <= EditKey::kDigit0 && modifiers.alt && !modifiers.ctrl &&
        !modifiers.shift) {
        // The enum order gives the zero-based page: Alt+1 yields 0, and Alt+0 yields 9 because
        // kDigit0 follows kDigit9.
        return {barMode, KeyCommand::kShowPage, static_cast<int>(key) - int(EditKey::kDigit1)};
    }
    // Must precede the Ctrl test, so that Ctrl+Backtab gives kPreviousPage instead of being
    // consumed.
    if (key == EditKey::kBacktab) {
        key = EditKey::kTab;
        modifiers.shift = true;
    }
    bool enter = key == EditKey::kEnter || key == EditKey::kKeypadEnter;
    KeyCommand command = KeyCommand::kPass;
    // Ctrl wins over Shift: Ctrl+Shift+Enter is consumed, not calculated.
    if (modifiers.ctrl) {
        command = CtrlCommand(key, modifiers);
    } else if (modifiers.shift) {
        if (enter) {
            command = KeyCommand::kCalculateLine;
        } else if (key == EditKey::kTab && !modifiers.alt) {
            command = KeyCommand::kTypeTab;
        }
    } else if (enter) {
        command = KeyCommand::kLineBreak;
    }
    return {barMode, command};
}

}  // namespace vintora
