// TfoTagName: the small modal dialog that asks for a tab's new caption.
//
// Apply takes any text but the empty one, exactly as typed; Enter in the edit
// applies whatever Shift, Ctrl or Alt are held; Escape does not close the
// dialog, and Enter presses a button only when that button has the focus.
// Closing it any other way leaves FCancelled true. The edit holds one line:
// text that reaches it by any route is taken up to its first line break or
// NUL, and a form feed becomes "^L" (CaptionValidator).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace vintora {

class TitleBar;

class TfoTagName : public QDialog {
    Q_OBJECT
public:
    explicit TfoTagName(QWidget* owner);

    TitleBar* Caption;  // the title "タグ名の変更", without buttons; the controls are below it
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

    bool FCancelled = true;

    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;  // a thin border around the box

private:
    // Returns whether the key was taken.
    bool Edit1KeyDown(const QKeyEvent& key);
};

// Rename tab through the dialog: opens it over owner (the main window) at its
// left + 16, top + 16 with `caption` in the edit, and returns the new caption,
// or nothing when the dialog was cancelled. A character that code page 932
// cannot hold comes back as "?". The window that was active before is active
// again afterwards.
std::optional<QString> AskTabCaption(QWidget* owner, const QString& caption);

}  // namespace vintora
