/*
 * Draws a window's caption strip and turns mouse input on it into window moves, closing and a
 * double-click signal. The constructor builds the system menu and both buttons, whose geometry
 * then bounds the caption text. Activation and palette changes come in through event(), which
 * repaints the bar and the cross in the colours of Background() and Foreground(). A drag runs
 * through FDrag: a press arms it, enough travel hands it to the window manager, and only when that
 * is refused do the mouse moves shift the window by hand.
 */
#include "ui/window/title_bar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "ui/shell/handler_guard.h"
#include "ui/window/window_border.h"
#include "ui/window/window_state.h"

namespace vintora {

namespace {

// 20 - 2 = 18, which leaves one pixel above and below a button placed at y = 1.
constexpr int kButtonSize = TitleBar::kHeight - 2;
constexpr int kCaptionGap = 4;
constexpr qreal kCrossSide = 7;
// Under the pointer the close button turns red with a white cross, which
// stands out from light and dark title bars alike.
const QColor kCloseHot(0xC4, 0x2B, 0x1C);
const QColor kClosePressed(0x94, 0x1E, 0x13);

QToolButton* NewButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // the edit area keeps the keyboard
    button->setFixedSize(kButtonSize, kButtonSize);
    return button;
}

// A cross on the title bar's own colours; the style's close icon and hover
// panel are drawn for light backgrounds, and the bar is not one.
class CloseCross : public QAbstractButton {
public:
    explicit CloseCross(TitleBar* bar) : QAbstractButton(bar), FBar(bar) {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kButtonSize, kButtonSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool hot = isDown() || underMouse();
        if (hot) painter.fillRect(rect(), isDown() ? kClosePressed : kCloseHot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hot ? QColor(Qt::white) : FBar->Foreground(), 1.5));
        QRectF cross(0, 0, kCrossSide, kCrossSide);
        cross.moveCenter(QRectF(rect()).center());
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
    void enterEvent(QEnterEvent* event) override {
        // The cross and its background depend on underMouse(), so entering and leaving each ask
        // for a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    const TitleBar* FBar;
};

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

    CloseButton = new CloseCross(this);
    connect(CloseButton, &QAbstractButton::clicked, this, Guarded(this, &TitleBar::CloseWindow));

    setAccessibleName(QStringLiteral("時計"));
    SystemMenuButton->setAccessibleName(QStringLiteral("システムメニュー"));
    CloseButton->setAccessibleName(QStringLiteral("閉じる"));
    // Both calls use the buttons, so they come after the buttons are made.
    ShowWindowIcon();
    ShowActivation();
}

TitleBar* TitleBar::ForBox(QWidget* box, const QString& caption) {
    auto* bar = new TitleBar(box);
    bar->SystemMenuButton->hide();
    // With this policy Qt passes the request to the parent instead of calling contextMenuEvent, so
    // the system menu cannot open from a box's bar.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->SetCaption(caption);
    return bar;
}

void TitleBar::FrameBox(QLayout* client, int clientWidth) {
    // The bar must have a parent, and that parent no layout yet, since a widget takes only one.
    auto* frame = new QVBoxLayout(parentWidget());
    frame->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    frame->setSpacing(0);
    frame->addWidget(this);
    frame->addLayout(client);
    // The box follows the layout's size hint and cannot be resized by the user; the bar's fixed
    // width below keeps it from being narrower than clientWidth plus the two borders.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    setFixedWidth(clientWidth);
}

void TitleBar::SetCaption(const QString& caption, bool tellReaders) {
    FCaption = caption;
    window()->setWindowTitle(caption);
    update(CaptionRect());
    // The events are built only while an accessibility client is listening.
    if (!tellReaders || !QAccessible::isActive()) return;
    // Both names change with the caption, the bar's own and the window's title, so each object
    // reports it.
    for (QObject* named : {static_cast<QObject*>(this), static_cast<QObject*>(window())}) {
        QAccessibleEvent renamed(named, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

// Goes through the window's closeEvent, which can still refuse.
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
    update();
    // The cross takes its colour from Foreground(), so it has to follow the bar.
    CloseButton->update();
}

// The space between the buttons. In a bar 200 wide the left button ends at 18, so the text starts
// at 18 + 1 + 4 = 23; the close button starts at 181, so the text ends at 177 and is 154 wide. A
// hidden system-menu button keeps its geometry, and the text its left edge. In a very narrow bar
// the width stops at 0.
QRect TitleBar::CaptionRect() const {
    const int left = SystemMenuButton->geometry().right() + 1 + kCaptionGap;
    const int right = CloseButton->geometry().left() - kCaptionGap;
    return QRect(left, 0, qMax(0, right - left), height());
}

bool TitleBar::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::PaletteChange:
            ShowActivation();
            break;
        case QEvent::WindowIconChange:
            ShowWindowIcon();
            break;
        default:
            break;
    }
    // The base class still gets the event, since it dispatches to the paint and mouse handlers
    // below.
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

// Keeps the close button one pixel from the right edge at every width.
void TitleBar::resizeEvent(QResizeEvent*) { CloseButton->move(width() - kButtonSize - 1, 1); }

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The move starts only once the pointer has travelled, so that a double
    // click still arrives: a window manager that moves a window keeps its clicks.
    FDrag = Drag::Armed;
    FPressGlobal = event->globalPosition().toPoint();
    FWindowAtPress = window()->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    // A move without the left button held means the release went elsewhere, so the drag ends here.
    if (FDrag == Drag::None || !(event->buttons() & Qt::LeftButton)) {
        FDrag = Drag::None;
        return QWidget::mouseMoveEvent(event);
    }
    const QPoint travelled = event->globalPosition().toPoint() - FPressGlobal;
    if (FDrag == Drag::Armed) {
        // Across and down are added: with a drag distance of 10, 6 across and 3 down make 9 and
        // still count as a click.
        if (travelled.manhattanLength() < QApplication::startDragDistance()) return;
        // The window manager has the pointer from now on. It must measure the
        // move from the press, or the window would trail the pointer by the
        // distance travelled so far; Qt's own call measures from here.
        QWindow* handle = window()->windowHandle();
        // Qt's move is tried only when the first call returns false, and only if the window has a
        // native handle. Once either succeeds, FDrag is cleared so that later mouse moves do not
        // shift the window as well.
        if (StartWindowMove(window(), FPressGlobal) || (handle && handle->startSystemMove())) {
            FDrag = Drag::None;
            return;
        }
        FDrag = Drag::ByHand;  // a platform without window-manager moves
    }
    // Measured from the press each time, so no error adds up: a window pressed at (100, 50) with
    // 15 travelled to the right goes to (115, 50).
    window()->move(FWindowAtPress + travelled);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    FDrag = Drag::None;
    QWidget::mouseReleaseEvent(event);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // Qt sends a double click in place of the second press, so no drag is armed, and moving the
    // pointer with the button still down leaves the window where it is.
    FDrag = Drag::None;
    emit captionDoubleClicked();
}

void TitleBar::contextMenuEvent(QContextMenuEvent* event) { SystemMenu->popup(event->globalPos()); }

}  // namespace vintora
