/*
 * Outlines a widget just inside its edges without filling it.
 */
#include "ui/window/window_border.h"

#include <QPainter>
#include <QWidget>

namespace vintora {

void PaintWindowBorder(QWidget& window) {
    QPainter painter(&window);
    painter.setPen(QPen(window.palette().color(QPalette::Dark), kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    // The outline covers one pixel more than the rectangle's size: a 100-pixel-wide window passes
    // 99, filling columns 0 to 99.
    painter.drawRect(window.rect().adjusted(0, 0, -kBorderWidth, -kBorderWidth));
}

}  // namespace vintora
