/*
 * Draws a window's title bar and does what a window manager's frame would: caption, system menu,
 * close button and moving the window by dragging. The menu entry and the close button both end in
 * CloseWindow. Colours follow the window's active state: event() sees it change, and
 * ShowActivation rebuilds the cross and repaints. A drag is tracked in FDrag, Armed by a left
 * press and then either handed to the window manager or carried on ByHand.
 */
#include "ui/title_bar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include "ui/handler_guard.h"

namespace vintora {

namespace {

// Leaves one pixel free above and below a button placed at y = 1.
constexpr int kButtonSize = TitleBar::kHeight - 2;
constexpr int kCaptionGap = 4;
constexpr int kCrossSize = 10;

// A plain cross in the caption's colour: the style's close icon is drawn for
// light backgrounds, and the bar is not one.
QIcon Cross(const QColor& colour, qreal pixelRatio) {
    // At a ratio of 2 this is 20 by 20 device pixels, while the painter below still draws in 10 by
    // 10 logical units.
    QPixmap cross(QSize(kCrossSize, kCrossSize) * pixelRatio);
    cross.setDevicePixelRatio(pixelRatio);
    // A new pixmap holds undefined pixels until it is filled.
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    // The strokes run from 1.5 to 8.5, so their thickness is not cut off at the pixmap's edge.
    const qreal near = 1.5, far = kCrossSize - 1.5;
    painter.drawLine(QPointF(near, near), QPointF(far, far));
    painter.drawLine(QPointF(far, near), QPointF(near, far));
    return QIcon(cross);
}

QToolButton* NewButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // the edit area keeps the keyboard
    button->setFixedSize(kButtonSize, kButtonSize);
    return button;
}

}  // namespace

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    SystemMenu = new QMenu(this);
    SystemMenu->addAction(QStringLiteral("閉じる(&C)"), this,
                          Guarded(this, &TitleBar::CloseWindow));
    SystemMenuButton = NewButton(this);
    SystemMenuButton->setIconSize(QSize(kButtonSize - 4, kButtonSize - 4));
    SystemMenuButton->move(1, 1);
    connect(
        SystemMenuButton, &QToolButton::clicked, this, Guarded([this] {
            SystemMenu->popup(SystemMenuButton->mapToGlobal(SystemMenuButton->rect().bottomLeft()));
        }));

    CloseButton = NewButton(this);
    CloseButton->setIconSize(QSize(kCrossSize, kCrossSize));
    connect(CloseButton, &QToolButton::clicked, this, Guarded(this, &TitleBar::CloseWindow));
    // These two set the buttons' icons, so both buttons must exist by now.
    ShowWindowIcon();
    ShowActivation();
}

void TitleBar::SetCaption(const QString& caption) {
    FCaption = caption;
    // The window title gets the whole text; only the painted caption is shortened to fit.
    window()->setWindowTitle(caption);
    update(CaptionRect());
}

void TitleBar::CloseWindow() { window()->close(); }

void TitleBar::ShowWindowIcon() {
    const QIcon icon = windowIcon();
    SystemMenuButton->setIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_TitleBarMenuButton)
                                            : icon);
}

QColor TitleBar::Background() const {
    return isActiveWindow() ? palette().color(QPalette::Active, QPalette::Highlight)
                            : palette().color(QPalette::Inactive, QPalette::Mid);
}

QColor TitleBar::Foreground() const {
    return isActiveWindow() ? palette().color(QPalette::Active, QPalette::HighlightedText)
                            : palette().color(QPalette::Inactive, QPalette::WindowText);
}

void TitleBar::ShowActivation() {
    // The cross is a picture in one fixed colour, so a change of activation needs a new one.
    CloseButton->setIcon(Cross(Foreground(), devicePixelRatioF()));
    update();
}

QRect TitleBar::CaptionRect() const {
    // QRect::right() is the last column inside the button, hence the + 1 before the gap.
    const int left = SystemMenuButton->geometry().right() + 1 + kCaptionGap;
    const int right = CloseButton->geometry().left() - kCaptionGap;
    // In a bar too narrow for both buttons the width stops at 0 instead of going negative.
    return QRect(left, 0, qMax(0, right - left), height());
}

bool TitleBar::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            ShowActivation();
            break;
        case QEvent::WindowIconChange:
            ShowWindowIcon();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Background());
    painter.setPen(Foreground());
    const QRect text = CaptionRect();
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(FCaption, Qt::ElideRight, text.width()));
}

void TitleBar::resizeEvent(QResizeEvent*) { CloseButton->move(width() - kButtonSize - 1, 1); }

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The move starts only once the pointer has travelled, so that a double
    // click still arrives: a window manager that moves a window keeps its clicks.
    FDrag = Drag::Armed;
    // Global positions, because local ones would shift as the window moves under the pointer.
    FPressGlobal = event->globalPosition().toPoint();
    FWindowAtPress = window()->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    // Without the left button held, a drag whose release never arrived here ends now.
    if (FDrag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        FDrag = Drag::None;
        return QWidget::mouseMoveEvent(event);
    }
    const QPoint travelled = event->globalPosition().toPoint() - FPressGlobal;
    if (FDrag == Drag::Armed) {
        // With a start distance of 10, a pointer 6 across and 3 down (9) still waits; 6 and 4 (10)
        // starts the move.
        if (travelled.manhattanLength() < QApplication::startDragDistance()) return;
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemMove()) {
            FDrag = Drag::None;  // the window manager has the pointer now
            return;
        }
        FDrag = Drag::ByHand;  // a platform without window-manager moves
    }
    // Measured from the press, not from the last move, so no error adds up: a window at (100, 50)
    // with the pointer 20 right and 15 down goes to (120, 65).
    window()->move(FWindowAtPress + travelled);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    FDrag = Drag::None;
    QWidget::mouseReleaseEvent(event);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The base handler is not called for the left button: it would forward to mousePressEvent and
    // arm a drag.
    FDrag = Drag::None;
    emit captionDoubleClicked();
}

void TitleBar::contextMenuEvent(QContextMenuEvent* event) { SystemMenu->popup(event->globalPos()); }

}  // namespace vintora
