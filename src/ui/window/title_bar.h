// TitleBar: the caption strip of a frameless top-level window, drawn by the
// program because window managers never report a double click on their own
// title bars. It shows the caption (elided when too long), a system-menu
// button offering "閉じる(&C)" at the left and a close button at the right;
// there is no minimize or maximize button. Its colours come from the palette
// and follow it when it changes; only the close button under the pointer is
// red with a white cross, whatever the palette. Dragging it moves the window
// through the window manager; a left double click is reported as
// captionDoubleClicked.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLayout;

class QAbstractButton;
class QMenu;
class QToolButton;

namespace vintora {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;

    explicit TitleBar(QWidget* parent = nullptr);
    // A box's own title strip: its caption, without a system menu or a
    // context menu.
    static TitleBar* ForBox(QWidget* box, const QString& caption);
    // Lays out this box's bar above client, clientWidth wide, inside the
    // window border; the box takes their size and keeps it.
    void FrameBox(QLayout* client, int clientWidth);

    // Shows caption and makes it the title of the top-level window (what task
    // lists show), so the two never differ. Screen readers keep the names they
    // have read until told of a change: tellReaders false spares them a change
    // nobody needs to hear of at once (a clock's seconds).
    void SetCaption(const QString& caption, bool tellReaders = true);
    const QString& Caption() const { return FCaption; }

    // The bar's colours now: the palette's highlight while the window is
    // active, its dark frame colour when not.
    QColor Background() const;
    QColor Foreground() const;

    QToolButton* SystemMenuButton;
    QMenu* SystemMenu;
    QAbstractButton* CloseButton;

signals:
    void captionDoubleClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Drag { None, Armed, ByHand };

    QRect CaptionRect() const;
    void CloseWindow();
    void ShowWindowIcon();
    // Repaints in the active or inactive colours.
    void ShowActivation();

    QString FCaption;
    Drag FDrag = Drag::None;
    QPoint FPressGlobal;
    QPoint FWindowAtPress;
};

}  // namespace vintora
