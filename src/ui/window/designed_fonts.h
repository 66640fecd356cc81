// The window's two designed fonts, each followed by an installed equivalent
// for the systems that lack the designed family.
#pragma once

#include <QFont>

namespace vintora {

// "ＭＳ Ｐゴシック", proportional: the window, its tabs and its boxes.
QFont ProportionalFont(int pixels);
// "ＭＳ ゴシック", fixed pitch: the edit area.
QFont FixedPitchFont(int pixels);

}  // namespace vintora
