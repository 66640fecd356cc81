/*
 * Builds both fonts through one helper, which lists two families in order of preference.
 */
#include "ui/window/designed_fonts.h"

#include <QStringList>

namespace vintora {

namespace {

QFont DesignedFont(const QString& designed, const QString& installed, int pixels) {
    QFont font;
    font.setFamilies(QStringList{designed, installed});
    // Pixels, not points, so the size does not follow the screen's DPI; QFont refuses zero or
    // less.
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

QFont ProportionalFont(int pixels) {
    return DesignedFont(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), pixels);
}

QFont FixedPitchFont(int pixels) {
    return DesignedFont(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"), pixels);
}

}  // namespace vintora
