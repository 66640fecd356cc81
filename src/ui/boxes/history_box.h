// The restore box: a box that stays open beside the main window, which owns
// it. The list of kept versions, newest first, has the keyboard; the chosen
// version's text of the chosen page is shown beside the page's text now.
// Enter in the list or the button asks to restore; Escape, the close button
// and Alt+F4 close it (rejected()).
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ui/memo/memo_edit.h"

namespace vintora {

class TitleBar;

class HistoryBox : public QDialog {
    Q_OBJECT
public:
    explicit HistoryBox(QWidget* owner);

    TitleBar* Caption;  // "履歴から復元", with a close button
    QListWidget* Versions;
    QComboBox* PageChoice;
    MemoEdit* Then;  // the chosen version's page
    MemoEdit* Now;   // the page as it is
    QLabel* Status;
    QPushButton* RestoreButton;

    // Shows the box with the keyboard on the list.
    void Open();

signals:
    void restoreRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;  // a thin border around the box
};

}  // namespace vintora
