/*
 * Steps, checks and applies the text size percentage.
 */
#include "window/text_size.h"

#include <algorithm>
#include <iterator>

namespace vintora {
namespace {

// Must stay in ascending order, since both searches below are binary.
constexpr int kSteps[] = {
    kSmallestTextSize, 67, 80, 90, kDesignedTextSize, 110, 125, 150, 175, 200, 250,
    kLargestTextSize};

}  // namespace

int LargerTextSize(int size) {
    const int* step = std::upper_bound(std::begin(kSteps), std::end(kSteps), size);
    return step == std::end(kSteps) ? kLargestTextSize : *step;
}

// lower_bound finds the first step not below size, so the one before it is strictly smaller: 100
// gives 90, 105 gives 100.
int SmallerTextSize(int size) {
    const int* step = std::lower_bound(std::begin(kSteps), std::end(kSteps), size);
    return step == std::begin(kSteps) ? kSmallestTextSize : *(step - 1);
}

int TextSizeOrDesigned(std::optional<long long> setting) {
    if (!setting || *setting < kSmallestTextSize || *setting > kLargestTextSize)
        return kDesignedTextSize;
    return static_cast<int>(*setting);
}

int ScaledPixels(int designedPixels, int size) {
    // Adding half the divisor rounds: 15 pixels at 110 give 1700 / 100 = 17.
    return (designedPixels * size + kDesignedTextSize / 2) / kDesignedTextSize;
}

}  // namespace vintora
