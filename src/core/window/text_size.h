// The text size the user chose for the page, the tabs and the title bar: a percentage of the
// designed sizes, changed a step at a time.
#pragma once

#include <optional>

namespace vintora {

inline constexpr int kDesignedTextSize = 100;
inline constexpr int kSmallestTextSize = 50;
inline constexpr int kLargestTextSize = 300;

// The next step up or down from size, which need not be a step itself; the bounds stay where
// they are.
int LargerTextSize(int size);
int SmallerTextSize(int size);

// The size a setting holds: nullopt (missing, no number) and a value beyond the bounds give
// the designed size.
int TextSizeOrDesigned(std::optional<long long> setting);

// A designed size in pixels at size, rounded to the nearest pixel.
int ScaledPixels(int designedPixels, int size);

}  // namespace vintora
