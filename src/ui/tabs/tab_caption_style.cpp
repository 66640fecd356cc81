/*
 * Draws tab captions itself and hands every other element to the base style. The caption's height
 * comes from the style, its width from the tab's own edges.
 */
#include "ui/tabs/tab_caption_style.h"

#include <QPainter>
#include <QStyleOptionTab>

namespace vintora {

void TabCaptionStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabLabel || !tab)
        return QProxyStyle::drawControl(element, option, painter, widget);

    // The style still decides the height (a selected tab's label sits higher).
    QRect room = subElementRect(SE_TabBarTabText, option, widget);
    // A 42 pixel tab starting at 0 has right() = 41, so the room runs from 3 to 38: 36 pixels.
    room.setLeft(tab->rect.left() + kPadding);
    room.setRight(tab->rect.right() - kPadding);
    const int flags = Qt::TextSingleLine | Qt::TextHideMnemonic;  // "&&" shows as "&"
    const bool fits = tab->fontMetrics.size(flags, tab->text).width() <= room.width();
    const int alignment = Qt::AlignVCenter | (fits ? Qt::AlignHCenter : Qt::AlignLeft);

    painter->save();
    // IntersectClip narrows a clip already set on the painter instead of replacing it; restore()
    // then brings that clip back.
    painter->setClipRect(room.intersected(tab->rect), Qt::IntersectClip);
    drawItemText(painter, room, alignment | flags, tab->palette, tab->state & State_Enabled,
                 tab->text, QPalette::WindowText);
    painter->restore();
}

}  // namespace vintora
