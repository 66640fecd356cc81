/*
 * Drives the main window with key presses, wheel events, tab clicks and menu actions, then checks
 * the text on show, the book in memory and the files on disk. Typed text lives in the edit until a
 * page switch or a save stores it in the book, so tests compare both sides of that step. Message
 * boxes are collected in FBoxes, and Take hands over those seen since the last call, so comparing
 * its result also proves that no other box came up. Tests of what outlasts a run call FormDestroy
 * on one window and open a second one on the same folder.
 */
#include "file_bytes.h"
#include "ui_test_support.h"

using namespace vintora;

using test::ReadFile;
using test::WriteFile;

class MainWindowTest : public test::WindowTest {
    Q_OBJECT

    QString MemoPath() const { return FilePath("vintora.txt"); }

private slots:
    // No book is written beforehand, so the window falls back on its built-in readme. Index 9 is
    // the tenth page, whose tab reads "10" and not "P10".
    void firstRunShowsTheReadmeOnPageTen() {
        auto w = Open(ProgramDir());
        QCOMPARE(w->NoteTab->currentIndex(), 9);
        QCOMPARE(w->Book().CurrentPage(), 9);
        QCOMPARE(w->Book().Page(9).size(), size_t(7));
        QVERIFY(w->Memo1->toPlainText().startsWith(QStringLiteral("VinToRaヘルプ兼README\n")));
        QCOMPARE(w->NoteTab->tabText(0), QStringLiteral("P1"));
        QCOMPARE(w->NoteTab->tabText(9), QStringLiteral("10"));
        QCOMPARE(w->Memo1, QApplication::focusWidget());
    }

    // Going 2, 4, 2 proves both halves of a switch: leaving stores the edit's text as the lines of
    // the page, and coming back shows them. One stored line "abc" is shown as "abc\n", since the
    // shown text has a line end after each line.
    void switchingStoresThePageLeftAndShowsTheOther() {
        auto w = Open(ProgramDir());
        ClickTab(*w, 2);
        QCOMPARE(w->Book().CurrentPage(), 2);
        QVERIFY(w->Memo1->toPlainText().isEmpty());
        QTest::keyClicks(w->Memo1, "abc");
        ClickTab(*w, 4);
        QVERIFY(w->Memo1->toPlainText().isEmpty());
        QCOMPARE(w->Book().Page(2), StringList{"abc"});
        ClickTab(*w, 2);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("abc\n"));
    }

    // Alt+digit goes the tab click's way: the page left is stored, also from bar mode, which the
    // key leaves first as every other key does.
    void altDigitShowsItsPage() {
        auto w = Open(ProgramDir());
        // Digits count pages from 1, so Alt+3 shows index 2.
        QTest::keyClick(w->Memo1, Qt::Key_3, Qt::AltModifier);
        QCOMPARE(w->Book().CurrentPage(), 2);
        QTest::keyClicks(w->Memo1, "abc");
        // The digit 0 stands for the tenth page, index 9.
        QTest::keyClick(w->Memo1, Qt::Key_0, Qt::AltModifier);
        QCOMPARE(w->Book().CurrentPage(), 9);
        QCOMPARE(w->Book().Page(2), StringList{"abc"});
        w->Bar1->trigger();
        QVERIFY(w->Modes().Active());
        // Sent to the window itself, as the key must work without going through the edit. It has
        // to end bar mode and change the page in one press.
        QTest::keyClick(w.get(), Qt::Key_1, Qt::AltModifier);
        QVERIFY(!w->Modes().Active());
        QCOMPARE(w->NoteTab->currentIndex(), 0);
        QCOMPARE(w->Book().CurrentPage(), 0);
        QVERIFY(w->Memo1->toPlainText().isEmpty());
    }

    void f10OpensTheFirstMenu() {
        auto w = Open(ProgramDir());
        QTest::keyClick(w->Memo1, Qt::Key_F10);
        QMenu* first = w->MainMenu1->actions().first()->menu();
        // Waits, since the menu may become visible only once events have been handled.
        QTRY_VERIFY(first->isVisible());
        QCOMPARE(w->MainMenu1->activeAction(), w->MainMenu1->actions().first());
        // An open popup takes the keyboard, so it is closed before the window goes.
        first->close();
    }

    // Ctrl+Z works on the page as a whole, with one earlier state that it swaps with the present
    // one. It does not step back through the edit's own undo list.
    void undoRevertsThroughTheMenuNotTheEdit() {
        auto w = Open(ProgramDir());
        ClickTab(*w, 1);
        QTest::keyClicks(w->Memo1, "kept");
        // Leaving the page and coming back makes "kept" the page's loaded text, so the Ctrl+Z that
        // follows finds nothing to take back.
        ClickTab(*w, 0);
        ClickTab(*w, 1);
        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("kept\n"));

        // The page becomes "2kept\n1" by two separate insertions. The edit's own undo would take
        // back only the "2" and leave "kept\n1", while the window's undo takes back both at once.
        QTextCursor c = w->Memo1->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText("1");
        c.movePosition(QTextCursor::Start);
        c.insertText("2");  // two steps of the edit's own undo
        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("kept\n"));
        QCOMPARE(w->Book().CurrentPage(), 1);

        // A second undo brings the two insertions back together and puts the caret at the start.
        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("2kept\n1"));
        QCOMPARE(w->Memo1->textCursor().position(), 0);
    }

    void saveShortcutWritesTheBook() {
        auto w = Open(ProgramDir());
        // A first run opens on the tenth page. Going to the first makes the saved header name page
        // 0.
        ClickTab(*w, 0);
        QTest::keyClicks(w->Memo1, "abc");
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier);
        std::string bytes = ReadFile(MemoPath());
        // The header line holds the index of the shown page. After it, each page is a form feed
        // line, its caption and its lines, all ended by CR LF.
        QVERIFY(bytes.starts_with("VintoraText=0\r\n\f\r\nP1\r\nabc\r\n\f\r\nP2\r\n"));
        // Saving stores the edit's text in the book too, without a page switch.
        QCOMPARE(w->Book().Page(0), StringList{"abc"});
    }

    void aDamagedFileWarnsBeforeTheWindowShowsAndIsKept() {
        // The empty line in front means the file does not begin with its header, which is enough
        // to count as damaged.
        std::string damaged = "\r\nVintoraText=0\r\n\f\r\nP1\r\nnote\r\n";
        WriteFile(MemoPath(), damaged);
        // Built directly, not through Open, so that the test can look at the moment before the
        // window is shown. The warning must already have come up by then.
        TBook1 w(*Application::Instance(), ProgramDir());
        QVERIFY(!w.isVisible());
        QCOMPARE(FBoxes->Take(),
                 (std::vector<test::SeenBox>{
                     {"警告", "ヴィントラファイルが破損しています。\nファイルは破棄されます",
                      QMessageBox::Critical}}));
        QCOMPARE(w.Book().CurrentPage(), 0);
        // Closing writes a fresh book under the old name. The warning says the file is discarded,
        // yet its bytes must be found unchanged in a file beside it.
        w.FormDestroy();
        QStringList kept = QDir(FDir.path()).entryList({"vintora.txt.damaged-*"});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(ReadFile(FilePath(kept[0])), damaged);
        QVERIFY(ReadFile(MemoPath()).starts_with("VintoraText=0\r\n"));
    }

    void aboutAndHelpShowTheirTexts() {
        auto w = Open();
        w->N1->trigger();
        w->easyhelp->trigger();
        // Taken once after both actions, so the order of the boxes is checked as well as their
        // number.
        std::vector<test::SeenBox> boxes = FBoxes->Take();
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(boxes[0].caption, QStringLiteral("ヴィントラについて"));
        QCOMPARE(boxes[0].icon, QMessageBox::Question);
        QVERIFY2(boxes[0].text.startsWith("VinTora 1.3.1.0\nCopyright"), qPrintable(boxes[0].text));
        QVERIFY(boxes[0].text.contains("\n\n問い合わせ "));
        QCOMPARE(boxes[1].caption, QStringLiteral("手抜きヘルプ"));
        QCOMPARE(boxes[1].icon, QMessageBox::NoIcon);
        QVERIFY(boxes[1].text.startsWith("・タブをクリックするとページを切り替えられます\n"));
        QVERIFY(boxes[1].text.endsWith("（例）$12+$45=$[SHIFT+RETURN]\n"));
    }

    // The first window lives in its own scope, so it is gone before the second one reads the
    // settings.
    void settingsComeBackAfterARestart() {
        {
            auto w = Open();
            w->MemoStayOnTop->trigger();
            w->VisibleTaskBar->trigger();
            w->Bar1->trigger();  // entering the bar records the normal position
            w->move(40, 50);
            w->Caption->captionDoubleClicked();  // leaving records the bar's
            w->FormDestroy();
        }
        auto w = Open();
        QVERIFY(w->MemoStayOnTop->isChecked());
        QVERIFY(w->VisibleTaskBar->isChecked());
        // 40 and 50 are where the bar was moved to before it was left. The normal position, 286
        // and 100, was recorded on entering the bar, so the move must not have changed it.
        QCOMPARE(w->Modes().FBarLeft, 40);
        QCOMPARE(w->Modes().FBarTop, 50);
        QCOMPARE(w->Modes().FNorLeft, 286);
        QCOMPARE(w->Modes().FNorTop, 100);
    }

    // The keys, the menu and Ctrl+wheel over the page change the page, the tabs and the title
    // bar together; the bars grow with the text; the size comes back after a restart.
    void textSizeChangesEverywhereAndIsRemembered() {
        // Pixel sizes of the page, the tabs and the title bar, in that order.
        auto fonts = [](TBook1& w) {
            return QList<int>{w.Memo1->font().pixelSize(), w.NoteTab->font().pixelSize(),
                              w.Caption->font().pixelSize()};
        };
        // An angle of 120 is one notch of a common wheel, and each notch is one step of size. The
        // event goes to the viewport, where a scroll area receives its wheel events.
        auto ctrlWheel = [](TBook1& w, int notches) {
            const QPointF at(w.Memo1->viewport()->rect().center());
            QWheelEvent wheel(at, w.Memo1->viewport()->mapToGlobal(at), QPoint(),
                              QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.Memo1->viewport(), &wheel);
        };
        {
            auto w = Open();
            // The sizes at 100 %. Others are scaled from these and rounded to whole pixels: at 110
            // %, 13 gives 14.3 and so 14, and 12 gives 13.2 and so 13.
            QCOMPARE(fonts(*w), (QList<int>{13, 12, 12}));
            const int designedHeight = w->height();
            QTest::keyClick(w->Memo1, Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(fonts(*w), (QList<int>{14, 13, 13}));  // 110 %
            ctrlWheel(*w, 2);
            // Two steps up from 110 % pass 125 % and reach 150 %, where 19.5 is rounded up to 20.
            // One step down then lands on 125 %.
            QCOMPARE(fonts(*w), (QList<int>{20, 18, 18}));  // 150 %
            QVERIFY(w->height() > designedHeight);
            // The tab bar must have grown with its font, or the tabs would be cut off.
            QVERIFY(w->NoteTab->height() >= w->NoteTab->tabRect(0).height());
            // The page still reaches the bottom edge, a pixel past the client area as designed.
            QCOMPARE(w->Memo1->geometry().bottom(), w->Memo1->parentWidget()->height());
            QTest::keyClick(w->Memo1, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(fonts(*w), (QList<int>{16, 15, 15}));  // 125 %
            // The save action writes the settings file along with the book, so the size is on disk
            // before the window closes.
            w->S1->trigger();
            QVERIFY(ReadFile(FilePath("VINTORA.INI")).find("TextSize=125\r\n") !=
                    std::string::npos);
            w->FormDestroy();
        }
        auto w = Open();
        QCOMPARE(fonts(*w), (QList<int>{16, 15, 15}));
        // Ctrl+0 goes back to 100 %, whatever size was loaded, while Alt+0 shows the tenth page.
        QTest::keyClick(w->Memo1, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(fonts(*w), (QList<int>{13, 12, 12}));
        ctrlWheel(*w, -1);
        QCOMPARE(fonts(*w), (QList<int>{12, 11, 11}));  // 90 %
    }

    void aFailedSaveIsShownAndTheWindowGoesOn() {
        QString path = FilePath("missing-folder/vintora.txt");
        // The folder does not exist, so the book cannot be created there. Opening the window shows
        // no box of its own: the one taken below comes from the save.
        auto w = Open(ProgramDir() + "missing-folder/");
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FBoxes->Take(),
                 (std::vector<test::SeenBox>{
                     {"VinTora", "ﾌｧｲﾙ " + path + " を作成できません.", QMessageBox::Critical}}));
        QTest::keyClicks(w->Memo1, "still here");
        QVERIFY(w->Memo1->toPlainText().startsWith("still here"));
    }
};

// The test object runs each private slot as a test, in the order they are declared.
int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
