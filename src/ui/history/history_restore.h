// 履歴から復元 from the main window: the restore box with the versions kept in
// the state folder, newest first, and which pages differ from the window.
// Choosing a version shows the chosen page's text in it beside the text now;
// restoring puts that text into the page, as one step that 元に戻す takes
// back. Another page than the shown one is shown first, as a click on its tab
// would show it; no other page is touched. Damaged versions are listed and
// never restored.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QTabBar>
#include <functional>
#include <optional>
#include <vector>

#include "book/book_history.h"
#include "book/memo_view.h"
#include "book/page_book.h"
#include "files/kept_versions.h"
#include "ui/boxes/history_box.h"

namespace vintora {

class HistoryRestore : public QObject {
    Q_OBJECT
public:
    // The box is owned by window; tabs' currentChanged must show the page it
    // selects. versions may be null (no state folder): the box says so.
    // showPage runs before the box opens: it brings the page into view.
    HistoryRestore(QWidget* window, PageBook& book, MemoView& memo, QPlainTextEdit* memoEdit,
                   QTabBar* tabs, const KeptVersions* versions, std::function<void()> showPage);

    HistoryBox* Box;

    // Reads the history and opens the box beside the window.
    void Open();
    // Puts the chosen version's chosen page into the page, and gives the
    // keyboard back to it.
    void Restore();

private:
    void ShowChoice();
    StringList PageNow(int page) const;
    void GiveKeyboardBack();

    QWidget* FWindow;
    PageBook& FBook;
    MemoView& FMemo;
    QPlainTextEdit* FMemoEdit;
    QTabBar* FTabs;
    const KeptVersions* FVersions;
    std::function<void()> FShowPage;
    std::vector<HistoryVersion> FHistory;
    std::optional<PageBook> FChosen;  // the chosen version, when it reads whole
};

}  // namespace vintora
