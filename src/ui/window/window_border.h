// The border a frameless top-level window draws around itself: one pixel in
// the palette's dark frame colour (QPalette::Dark), so that the window stands
// apart from a window of its own colour behind it. The window keeps its
// children kBorderWidth inside each edge and paints the border from its
// paintEvent.
#pragma once

class QWidget;

namespace vintora {

inline constexpr int kBorderWidth = 1;

void PaintWindowBorder(QWidget& window);

}  // namespace vintora
