// The settings file: the two remembered window positions (normal and bar
// mode), the two View switches, the find box's two switches and the text size, in the
// section "Options" of the profile file "VINTORA.INI" beside the program.
#pragma once

#include <optional>
#include <string>

#include "files/file_ops.h"
#include "window/text_size.h"

namespace vintora {

inline constexpr char kSettingsFileName[] = "VINTORA.INI";
inline constexpr char kSettingsSection[] = "Options";

// The window's outer top-left corner, in screen pixels.
struct WindowPosition {
    int top = 0;
    int left = 0;
};

// What the settings file keeps, for the window to apply.
struct WindowSettings {
    int barTop = 0;
    int barLeft = 0;
    int norTop = 0;
    int norLeft = 0;
    bool visibleTaskBar = false;  // checked: the taskbar button is hidden
    bool memoStayOnTop = false;
    bool findMatchWidth = false;       // the find box tells full- and half-width forms apart
    bool findMatchCase = false;        // and upper and lower case
    int textSize = kDesignedTextSize;  // percent of the designed sizes
};

// Reads the settings file at `path`. nullopt when its section "Options" holds
// no keys (no file, no section, an empty section): nothing is read. Otherwise
// every key is read on its own, and one that is missing, empty or no number
// keeps its default: the window's `current` top for the two tops, its left for
// the two lefts, off for the switches, the designed size for TextSize (also when it is out of
// bounds). Positions are read as floating-point
// numbers with `decimalSeparator` and truncated toward zero (a number outside
// the int range counts as no number); switches as integers ("$" and "0x"
// hexadecimal too), on when not 0.
std::optional<WindowSettings> ReadSettings(const std::string& path, WindowPosition current,
                                           char decimalSeparator, FileOps& ops = RealFileOps());

// Writes BarTop, BarLeft, NorTop, NorLeft (decimal integers), VisibleTaskBar,
// MemoStayOnTop, FindMatchWidth and FindMatchCase ("1" or "0"), TextSize (a percentage), in this
// order, keeping everything
// else in the file, then flushes it. Throws AppError "%s に書き込めません" (%s: path) when a key
// cannot be written or the file cannot be replaced: the keys after it are not written, and the file
// on disk stays as it was.
void WriteSettings(const std::string& path, const WindowSettings& settings,
                   FileOps& ops = RealFileOps());

}  // namespace vintora
