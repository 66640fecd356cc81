// What a key press does in the main window beyond the edit area's own typing.
//
// The window previews every key before the focused control. Ctrl+Tab and
// Ctrl+Shift+Tab cycle the pages; every other Ctrl combination stops at the
// window; Enter (plain or with Alt) inserts a line break itself; Shift+Enter
// calculates the caret's line; Alt+1 .. Alt+9 and Alt+0 show pages 1 to 10; everything else
// goes on to the edit area.
// Menu shortcuts are taken by the menu before any key reaches this decision.
#pragma once

namespace vintora {

enum class EditKey {
    kTab,
    kBacktab,
    kEnter,
    kKeypadEnter,
    kModifier,  // Shift, Ctrl, Alt or Meta pressed on its own
    // The digit row in its order, which is the order of the pages it shows.
    kDigit1,
    kDigit2,
    kDigit3,
    kDigit4,
    kDigit5,
    kDigit6,
    kDigit7,
    kDigit8,
    kDigit9,
    kDigit0,
    kOther,
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

enum class KeyCommand {
    kPass,           // the key goes on to the focused control
    kConsume,        // the key stops here and does nothing
    kTypeNewLine,    // consumed, but its line feed still arrives as typing:
                     // a new line that replaces the selection
    kTypeTab,        // the edit area types a tab for it, as for Tab itself
    kNextPage,       // consumed; the tab after the strip's selected one is shown
    kPreviousPage,   // consumed; likewise the tab before it
    kLineBreak,      // consumed; a line break goes in at the selection start,
                     // the selection is not replaced, the caret follows the break
    kCalculateLine,  // consumed; the caret's line is calculated
    kShowPage,       // consumed; page KeyAction::page is shown, as a click on its tab does
};

struct KeyAction {
    bool leaveBarMode = false;  // done first, then the command
    KeyCommand command = KeyCommand::kPass;
    int page = -1;  // for kShowPage, 0 to 9
    bool operator==(const KeyAction&) const = default;
};

// Backtab is Tab with Shift held, whether or not the modifiers say so. A
// modifier pressed on its own leaves bar mode as it is, so that a menu
// shortcut such as Ctrl+S works in the bar without restoring the window.
KeyAction KeyDownAction(EditKey key, KeyModifiers modifiers, bool barMode);

}  // namespace vintora
