// The find box: a small box that stays open beside the main window, which
// owns it, while the user goes on working in the page. Its field keeps the
// keyboard: Enter asks for the next hit, Shift+Enter for the one before;
// Escape, the close button and Alt+F4 close it (rejected()). Two switches
// tell full- and half-width forms and upper and lower case apart; a line
// below says where the hit is, or that there is none.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "find/text_fold.h"

namespace vintora {

class TitleBar;

class FindBox : public QDialog {
    Q_OBJECT
public:
    explicit FindBox(QWidget* owner);

    TitleBar* Caption;  // "検索", with a close button
    QLineEdit* Edit1;
    QCheckBox* MatchWidth;
    QCheckBox* MatchCase;
    QPushButton* NextButton;
    QPushButton* PreviousButton;
    QLabel* Status;

    FindOptions Options() const;
    void SetOptions(FindOptions options);
    // Shows the box with `text` in the field, all of it selected, and the
    // keyboard in the field.
    void Open(const QString& text);

signals:
    void findNext();
    void findPrevious();
    // The text or a switch changed: what Status says no longer holds.
    void patternChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;  // a thin border around the box
};

}  // namespace vintora
