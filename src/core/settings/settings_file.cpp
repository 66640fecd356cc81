/*
 * Moves WindowSettings to and from the profile file, driven by two tables that pair a key name
 * with a member pointer. ReadSettings turns each text into a value and falls back key by key, so
 * one bad entry does not spoil the rest. WriteSettings walks the same tables, then writes the text
 * size and flushes once.
 */
#include "settings/settings_file.h"

#include <cmath>
#include <limits>

#include "files/profile_file.h"
#include "text/number_text.h"
#include "window/text_size.h"

namespace vintora {

namespace {

struct PositionKey {
    const char* name;
    int WindowSettings::*field;
    // The member of the current window position that stands in when the key gives no usable
    // number.
    int WindowPosition::*fallback;
};

// Both functions loop over this table, so a new row is read and written without further code, and
// the row order is the order of writing.
constexpr PositionKey kPositions[] = {
    {"BarTop", &WindowSettings::barTop, &WindowPosition::top},
    {"BarLeft", &WindowSettings::barLeft, &WindowPosition::left},
    {"NorTop", &WindowSettings::norTop, &WindowPosition::top},
    {"NorLeft", &WindowSettings::norLeft, &WindowPosition::left},
};

struct SwitchKey {
    const char* name;
    bool WindowSettings::*field;
};

constexpr char kTextSizeKey[] = "TextSize";

constexpr SwitchKey kSwitches[] = {
    {"VisibleTaskBar", &WindowSettings::visibleTaskBar},
    {"MemoStayOnTop", &WindowSettings::memoStayOnTop},
    {"FindMatchWidth", &WindowSettings::findMatchWidth},
    {"FindMatchCase", &WindowSettings::findMatchCase},
};

// Truncated toward zero; nullopt outside the int range, where a hand-edited
// 1e12 would otherwise wrap to a position far off any screen.
std::optional<int> TruncatedPosition(std::optional<double> value) {
    if (!value) return std::nullopt;
    double whole = std::trunc(*value);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The cast below is undefined for a value outside int.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

}  // namespace

std::optional<WindowSettings> ReadSettings(const std::string& path, WindowPosition current,
                                           char decimalSeparator, FileOps& ops) {
    ProfileFile file(path, ops);
    // Tells a file without settings from one whose keys are merely bad: the first gives nullopt,
    // the second gives settings filled with defaults.
    if (!file.SectionHasKeys(kSettingsSection)) return std::nullopt;
    WindowSettings settings;
    for (const PositionKey& key : kPositions) {
        std::string text = file.ReadString(kSettingsSection, key.name);
        // With '.' as separator, a BarLeft of "120.9" gives 120 and "-3.7" gives -3; text that is
        // no number gives current.left.
        settings.*key.field =
            TruncatedPosition(TextToFloat(text, decimalSeparator)).value_or(current.*key.fallback);
    }
    for (const SwitchKey& key : kSwitches) {
        std::optional<std::int32_t> value = TextToInt(file.ReadString(kSettingsSection, key.name));
        // A missing or unreadable switch counts as 0 and so is off, while 2 or -1 is on.
        settings.*key.field = value.value_or(0) != 0;
    }
    settings.textSize =
        TextSizeOrDesigned(TextToInt(file.ReadString(kSettingsSection, kTextSizeKey)));
    return settings;
}

void WriteSettings(const std::string& path, const WindowSettings& settings, FileOps& ops) {
    ProfileFile file(path, ops);
    for (const PositionKey& key : kPositions) {
        file.WriteString(kSettingsSection, key.name, std::to_string(settings.*key.field));
    }
    for (const SwitchKey& key : kSwitches) {
        file.WriteString(kSettingsSection, key.name, settings.*key.field ? "1" : "0");
    }
    file.WriteString(kSettingsSection, kTextSizeKey, std::to_string(settings.textSize));
    // Comes after the last key, so an exception from a WriteString above skips it.
    file.Flush();
}

}  // namespace vintora
