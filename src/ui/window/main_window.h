// TBook1: the main window. Its own title bar (the clock), the main menu, ten
// tabs over one edit area and the one-second timer; the handlers call the
// core and show its results.
#pragma once

#include <QAction>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "book/memo_store.h"
#include "book/page_book.h"
#include "files/kept_versions.h"
#include "ui/memo/memo_edit.h"
#include "ui/memo/memo_text.h"
#include "ui/saving/background_saver.h"
#include "ui/tabs/note_tab_bar.h"
#include "ui/window/title_bar.h"
#include "window/bar_mode.h"
#include "window/text_size.h"

namespace vintora {

class Application;
class BookFinder;
class BookMerging;
class BookWatcher;
class HistoryRestore;

class TBook1 : public QWidget, private WindowFrame {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate; programDir (ending in "/") holds
    // the memo file and the settings file.
    TBook1(Application& app, const std::string& programDir);
    ~TBook1() override;

    // Saves; run once after the message loop has ended. False when saving failed (and was
    // shown).
    bool FormDestroy();

    TitleBar* Caption;
    QMenuBar* MainMenu1;
    NoteTabBar* NoteTab;
    MemoEdit* Memo1;
    QTimer* Timer1;

    QAction* S1;
    QAction* Restore1;
    QAction* Exit1;
    QAction* Undo1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* NameChange;
    QAction* N4;
    QAction* Find1;
    QAction* FindNext1;
    QAction* FindPrevious1;
    QAction* Bar1;
    QAction* VisibleTaskBar;
    QAction* MemoStayOnTop;
    QAction* LargerText1;
    QAction* SmallerText1;
    QAction* StandardText1;
    QAction* N1;
    QAction* easyhelp;

    const PageBook& Book() const { return FBook; }
    const BarMode& Modes() const { return FModes; }
    BookFinder& Finder() const { return *FFinder; }
    HistoryRestore& History() const { return *FHistory; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void FormCreate();
    void ReadSettingsFile();
    void ShowChosenPage(int page);

    void NoteTabChange(int index);
    void S1Click();
    void Restore1Click();
    void Exit1Click();
    void Undo1Click();
    void Bar1Click();
    // Leaves bar mode (which the window must be in), committing a composition first.
    void LeaveBarMode();
    void WMNCLButtonDblClk();
    void MemoStayOnTopClick();
    void LargerText1Click() { ApplyTextSize(LargerTextSize(FTextSize)); }
    void SmallerText1Click() { ApplyTextSize(SmallerTextSize(FTextSize)); }
    void StandardText1Click() { ApplyTextSize(kDesignedTextSize); }
    // The page, the tabs and the title bar at size percent of their designed fonts.
    void ApplyTextSize(int size);
    // Places the title bar, menu bar and client area for the text size.
    void LayOut();
    void VisibleTaskBarClick() {}  // the clock tick applies the switch
    void N1Click();
    void easyhelpClick();
    void Cut1Click() { Memo1->cut(); }
    void Copy1Click() { Memo1->copy(); }
    void Paste1Click();
    void N4Click();
    void NameChangeClick() { RenameTab(FBook.CurrentPage()); }
    void Find1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    // Shift+Enter: writes the answer of the caret's line behind its "=".
    void CalculateCaretLine();
    // Renames tab k through the dialog; a cancelled dialog changes nothing.
    void RenameTab(int k);
    void Timer1Timer();
    void SaveAll();
    // What SaveAll would write now, leaving the pages as they are, after
    // merging the book on disk; nullopt while that is still being written.
    std::optional<BytesToSave> PendingBook();
    // Watches the book's folder and merges what comes in.
    void WatchBook();
    // Text came in from elsewhere: captions, and a few seconds of notice.
    void Merged(const QString& notice);
    // A few seconds of notice after the clock in the title bar.
    void ShowNotice(const QString& notice);
    QString Clock() const;
    // caption begins with clock.
    void ShowCaption(const QString& clock, const QString& caption);

    // WindowFrame, for bar mode.
    int Top() const override { return y(); }
    int Left() const override { return x(); }
    int Height() const override { return height(); }
    int Width() const override { return width(); }
    int ClientHeight() const override;
    void SetSize(int width, int height) override { setFixedSize(width, height); }
    void ShowClientArea(bool shown) override { FClient->setVisible(shown); }
    // Moves the window there, or onto the nearest screen when part of it
    // would be off every screen.
    void Move(int left, int top) override;
    bool StayOnTop() const override { return FStayOnTop; }
    void SetStayOnTop(bool on) override;
    void ShowClockCaption() override;

    Application& FApp;
    std::string FSettingsPath;
    PageBook FBook;
    std::unique_ptr<KeptVersions> FVersions;  // none without a state folder
    MemoStore FStore;
    BarMode FModes;
    bool FStayOnTop = false;
    int FTextSize = kDesignedTextSize;
    QWidget* FClient = nullptr;  // the tabs and the edit area, below the menu
    std::unique_ptr<QtMemo> FMemo;
    std::unique_ptr<BackgroundSaver> FSaver;
    BookFinder* FFinder = nullptr;
    HistoryRestore* FHistory = nullptr;
    std::unique_ptr<BookMerging> FMerging;
    std::unique_ptr<BookWatcher> FWatcher;
    QString FNotice;  // shown in the title bar after the clock until FNoticeEnd
    QDeadlineTimer FNoticeEnd;
    QString FToldCaption;  // the caption screen readers last heard of, without the seconds
};

}  // namespace vintora
