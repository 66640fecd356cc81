// A message box that fits the screen it opens on. A long text at a large scale factor makes a
// QMessageBox taller than the screen, its OK button out of reach, and a QMessageBox sizes
// itself to its whole text whenever it is shown. Such a text goes into a box of our own that
// scrolls it instead; a text that fits keeps its QMessageBox.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QTextEdit>

namespace vintora {

// The room the window manager's frame takes above and below a box and beside it, as Qt allows
// for it when it places a dialog.
inline constexpr int kBoxFrameHeight = 40;
inline constexpr int kBoxFrameWidth = 10;

// The box's icon and text as a QMessageBox shows them, the text in a read-only field no taller
// than the available area allows. Enter and Escape close it; Up, Down, Page Up, Page Down,
// Home and End scroll the text while the OK button keeps the keyboard.
class ScrollingBox : public QDialog {
    Q_OBJECT
public:
    ScrollingBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                 const QRect& available, QWidget* owner);

    QString text() const { return FText->toPlainText(); }
    QMessageBox::Icon icon() const { return FIcon; }
    QPushButton* OkButton() const { return FButtons->button(QDialogButtonBox::Ok); }
    QTextEdit* TextArea() const { return FText; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMessageBox::Icon FIcon;
    QRect FAvailable;
    QTextEdit* FText;
    QDialogButtonBox* FButtons;
};

// A plain-text box for text: a QMessageBox where one fits the available area, else a
// ScrollingBox.
QDialog* NewFittingBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                       const QRect& available, QWidget* owner);

}  // namespace vintora
