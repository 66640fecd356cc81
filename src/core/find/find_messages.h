// What the find box says (UTF-8).
#pragma once

#include <cstddef>
#include <string>

namespace vintora {

inline constexpr char kNotFoundText[] = "見つかりません";

// Where the hit is and how many there are: "P3: 2 / 7 件" for the second of
// seven hits, on the third page.
std::string HitStatusText(int page, size_t ordinal, size_t total);
// The same while the hits are still being counted: "P3: … 件".
std::string CountingStatusText(int page);

}  // namespace vintora
