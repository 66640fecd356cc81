/*
 * Compares a page of a kept version with the same page now and puts the old text back. Open fills
 * the two lists, ShowChoice reads the picked version into FChosen whenever either choice changes,
 * and Restore takes its text from there. The list rows and FHistory share one order, so a row
 * number indexes both.
 */
#include "ui/history/history_restore.h"

#include "ui/memo/long_lines.h"
#include "ui/memo/memo_text.h"
#include "ui/shell/handler_guard.h"
#include "ui/window/screen_areas.h"

namespace vintora {

HistoryRestore::HistoryRestore(QWidget* window, PageBook& book, MemoView& memo,
                               QPlainTextEdit* memoEdit, QTabBar* tabs,
                               const KeptVersions* versions, std::function<void()> showPage)
    : QObject(window),
      FWindow(window),
      FBook(book),
      FMemo(memo),
      FMemoEdit(memoEdit),
      FTabs(tabs),
      FVersions(versions),
      FShowPage(std::move(showPage)) {
    Box = new HistoryBox(window);
    connect(Box->Versions, &QListWidget::currentRowChanged, this,
            Guarded(this, &HistoryRestore::ShowChoice));
    connect(Box->PageChoice, &QComboBox::currentIndexChanged, this,
            Guarded(this, &HistoryRestore::ShowChoice));
    connect(Box, &HistoryBox::restoreRequested, this, Guarded(this, &HistoryRestore::Restore));
    connect(Box, &QDialog::rejected, this, Guarded(this, &HistoryRestore::GiveKeyboardBack));
}

// The shown page is read from the edit area, which can hold typing that the book has not stored
// yet.
StringList HistoryRestore::PageNow(int page) const {
    return page == FBook.CurrentPage() ? SplitLines(FMemo.Text()) : FBook.Page(page);
}

void HistoryRestore::Open() {
    FShowPage();
    // Only this copy is brought up to date with the edit area, so the versions are compared with
    // what the window shows and FBook stays as it is.
    PageBook now = FBook;
    now.SetPage(now.CurrentPage(), PageNow(now.CurrentPage()));
    FHistory = FVersions ? ReadHistory(FVersions->List(), now) : std::vector<HistoryVersion>();

    {
        // Clearing and filling would emit the change signals and run ShowChoice on half-filled
        // lists. They are held back here, and ShowChoice is called once afterwards.
        QSignalBlocker quietList(Box->Versions), quietPages(Box->PageChoice);
        Box->Versions->clear();
        for (const HistoryVersion& v : FHistory)
            Box->Versions->addItem(QString::fromStdString(HistoryLine(v)));
        Box->PageChoice->clear();
        for (int p = 0; p < kPageCount; ++p)
            Box->PageChoice->addItem(QString::number(p + 1) + ": " + Cp932ToQt(FBook.Caption(p)));
        Box->PageChoice->setCurrentIndex(FBook.CurrentPage());
        // With an empty list no row becomes current, and ShowChoice sees row -1.
        Box->Versions->setCurrentRow(0);
    }
    ShowChoice();
    if (!Box->isVisible()) PlaceBesideWindow(*Box, *FWindow);
    Box->Open();
}

void HistoryRestore::ShowChoice() {
    const int row = Box->Versions->currentRow();
    const int page = std::max(0, Box->PageChoice->currentIndex());
    // Emptied first, so that a damaged version or a missing row leaves no earlier choice to
    // restore. A version not marked damaged may still fail to read, which ends in the same state.
    FChosen.reset();
    if (row >= 0 && row < int(FHistory.size()) && !FHistory[row].damaged)
        FChosen = ReadVersion(FHistory[row].kept.path);
    Box->Then->Lines().SetText(FChosen ? MemoTextToQt(JoinLines(FChosen->Page(page))) : QString());
    Box->Now->Lines().SetText(MemoTextToQt(JoinLines(PageNow(page))));
    Box->RestoreButton->setEnabled(bool(FChosen));
    if (FHistory.empty())
        Box->Status->setText(FVersions ? QStringLiteral("履歴はまだありません")
                                       : QStringLiteral("履歴の置き場所がありません"));
    else if (!FChosen)
        Box->Status->setText(QStringLiteral("この版は壊れているため復元できません"));
    else
        Box->Status->clear();
}

void HistoryRestore::Restore() {
    if (!FChosen) return;
    const PageBook chosen = std::move(*FChosen);
    const int page = Box->PageChoice->currentIndex();
    Box->hide();
    // TakeMergedShownPage is given no page number, so the chosen page has to be the shown one
    // before its text goes in.
    if (page != FBook.CurrentPage()) FTabs->setCurrentIndex(page);
    FBook.TakeMergedShownPage(chosen.Page(page), FMemo, {});
    GiveKeyboardBack();
}

void HistoryRestore::GiveKeyboardBack() {
    // The box is a window of its own: the main window has to be active for the focus set next to
    // receive keys.
    FWindow->activateWindow();
    FMemoEdit->setFocus();
}

}  // namespace vintora
