// TBook1: the main window. Ten tabs over one edit area, the main menu and
// the one-second timer; the handlers call the core and show its results.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

#include "book/memo_store.h"
#include "book/page_book.h"
#include "ui/memo_text.h"
#include "ui/note_tab_bar.h"

namespace vintora {

class Application;
class BackgroundSaver;

class TBook1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate; memoPath is the memo file.
    TBook1(Application& app, const std::string& memoPath);
    ~TBook1() override;

    // Saves and frees; run once after the message loop has ended.
    void FormDestroy();

    NoteTabBar* NoteTab;
    QPlainTextEdit* Memo1;
    QMenuBar* MainMenu1;
    QTimer* Timer1;

    QAction* S1;
    QAction* Exit1;
    QAction* Undo1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* NameChange;
    QAction* N4;
    QAction* Bar1;
    QAction* VisibleTaskBar;
    QAction* MemoStayOnTop;
    QAction* N1;
    QAction* easyhelp;

    const PageBook& Book() const { return FBook; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    void FormCreate();
    void ShowChosenPage(int page);

    void NoteTabChange(int index);
    void S1Click();
    void Exit1Click();
    void Undo1Click();
    void SaveAll();
    // The bytes SaveAll would write now, leaving the pages as they are.
    std::string PendingBytes() const;

    Application& FApp;
    PageBook FBook;
    MemoStore FStore;
    std::unique_ptr<QtMemo> FMemo;
    std::unique_ptr<BackgroundSaver> FSaver;
};

}  // namespace vintora
