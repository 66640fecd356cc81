// Index arithmetic of the ten-tab strip.
#pragma once

namespace vintora {

// Every tab of the strip is this wide, in pixels.
constexpr int kTabWidth = 42;

// The tab Ctrl+Tab (backward: Ctrl+Shift+Tab) goes to from the strip's
// selected index, which is -1 when the strip has no selected tab: one on or
// back, wrapping from 9 to 0 and below 0 to 9 (-1 forward gives 0, backward 9).
int CycledPage(int selected, bool backward);

// The tab under the strip's x coordinate: every tab is kTabWidth wide and the
// answer is clamped to the tabs that exist, so a point beyond the last tab
// gives the last tab.
int TabAtX(int x);

}  // namespace vintora
