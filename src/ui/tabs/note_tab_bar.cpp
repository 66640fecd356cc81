/*
 * Sets up a tab strip that takes no keyboard focus, has tabs of one width and leaves caption
 * drawing to TabCaptionStyle.
 */
#include "ui/tabs/note_tab_bar.h"

#include <QWheelEvent>

#include "ui/tabs/tab_caption_style.h"
#include "window/tab_strip.h"

namespace vintora {

NoteTabBar::NoteTabBar(QWidget* parent) : QTabBar(parent) {
    setFocusPolicy(Qt::NoFocus);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);  // the style clips captions at the tab's edge instead
    auto* captions = new TabCaptionStyle;
    // setStyle takes no ownership, so the strip becomes the parent and deletes the style.
    captions->setParent(this);
    setStyle(captions);
    setAttribute(Qt::WA_Hover);  // hot tracking
    setToolTip(QStringLiteral("テスト"));
}

void NoteTabBar::SetCaption(int index, const QString& caption) {
    // QTabBar reads a single "&" as a mnemonic, so "A&B" is stored as "A&&B"; Caption undoes this.
    setTabText(index, QString(caption).replace('&', QStringLiteral("&&")));
}

QString NoteTabBar::Caption(int index) const {
    return tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QSize NoteTabBar::tabSizeHint(int index) const {
    return QSize(kTabWidth, QTabBar::tabSizeHint(index).height());
}

// An ignored event goes on to the parent widget.
void NoteTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace vintora
