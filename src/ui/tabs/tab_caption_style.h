// How NoteTab draws its captions. Its tabs are 42 px wide, and the style's own
// label padding and elision would show every caption longer than two narrow
// characters as "…". This style pads the caption by a few pixels only, shows
// it centred when it fits and from its start when it does not, and clips it
// at the tab's edge: never "…". Everything else is the application's style.
#pragma once

#include <QProxyStyle>

namespace vintora {

class TabCaptionStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Room left between a caption and each side of its tab, in pixels: two
    // full-width or four half-width characters of the window's font fit.
    static constexpr int kPadding = 3;

    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace vintora
