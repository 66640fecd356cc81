// The editing commands in the real window: keys, the Edit menu and renaming tabs.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

#include "ui/boxes/rename_box.h"
#include "ui/memo/memo_text.h"
#include "ui/shell/application.h"
#include "ui/window/main_window.h"
#include "ui_test_support.h"

using namespace vintora;

namespace {

// Types `caption` into the rename dialog once it is open and presses Enter.
void RenameTo(const QString& caption) {
    // Queued before the caller opens the dialog, as that call does not return until the dialog is
    // closed: the lambda runs inside the dialog's own event loop. It holds a copy of the caption,
    // since RenameTo has returned by then.
    QTimer::singleShot(0, [caption] {
        auto* dialog = qobject_cast<TfoTagName*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->Edit1->setText(caption);
        QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    });
}

}  // namespace

// Each test opens a window of its own, drives it with events or menu actions and compares the
// edit, the tabs and the book. Page and tab indexes count from 0, so 9 is the tenth.
class MainWindowEditingTest : public test::WindowTest {
    Q_OBJECT

private slots:
    void ctrlTabWrapsBothWaysAndStoresThePageLeft() {
        auto w = Open();
        ClickTab(*w, 9);
        w->Memo1->setPlainText("tenth");
        QTest::keyClick(w->Memo1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w->Book().CurrentPage(), 0);
        QCOMPARE(w->NoteTab->currentIndex(), 0);
        QCOMPARE(w->Book().Page(9), StringList{"tenth"});

        w->Memo1->setPlainText("first");
        // Qt reports Tab with Shift held as Key_Backtab, so the way back from 0 to 9 is sent as
        // that key.
        QTest::keyClick(w->Memo1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->Book().CurrentPage(), 9);
        QCOMPARE(w->Book().Page(0), StringList{"first"});
        // A stored line is shown with its break, so the text set without one comes back as
        // "tenth\n".
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("tenth\n"));
        QCOMPARE(QApplication::focusWidget(), w->Memo1);
    }

    void keysInTheWindow() {
        auto w = Open();
        ClickTab(*w, 0);
        QTest::keyClicks(w->Memo1, "abcdef");
        QTest::keyClick(w->Memo1, Qt::Key_Left);
        QTest::keyClick(w->Memo1, Qt::Key_Left);
        QTest::keyClick(w->Memo1, Qt::Key_Left);
        QTest::keyClick(w->Memo1, Qt::Key_Return);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("abc\ndef"));
        QTest::keyClick(w->Memo1, Qt::Key_Home, Qt::ControlModifier);
        // Three steps left from 6 and the Return put the caret at 4, in front of "def"; a
        // Ctrl+Home that went to the start of the text would give 0.
        QCOMPARE(w->Memo1->textCursor().position(), 4);
        // Shift+Tab has to put a tab at the caret and not move the focus to another widget.
        QTest::keyClick(w->Memo1, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("abc\n\tdef"));
        QCOMPARE(QApplication::focusWidget(), w->Memo1);
    }

    void editMenuDateStampAndPaste() {
        auto w = Open();
        ClickTab(*w, 0);
        QTest::keyClicks(w->Memo1, "x");
        QTest::keyClick(w->Memo1, Qt::Key_Home);
        QTest::keyClick(w->Memo1, Qt::Key_D, Qt::ControlModifier);
        // Home put the caret at 0, yet the date has to land behind the "x".
        static const QRegularExpression kStamped(QStringLiteral("^x\\d{4}/\\d{2}/\\d{2}$"));
        QVERIFY2(kStamped.match(w->Memo1->toPlainText()).hasMatch(),
                 qPrintable(w->Memo1->toPlainText()));

        QApplication::clipboard()->setText("\x1b");
        QTest::keyClick(w->Memo1, Qt::Key_V, Qt::ControlModifier);
        // The escape character is pasted as five visible characters at the end of the text, while
        // the caret is at 0.
        QVERIFY(w->Memo1->toPlainText().endsWith("[ESC]"));
        QCOMPARE(w->Memo1->textCursor().position(), 0);
    }

    void rightClickInTheEditOpensItsOwnMenu() {
        auto w = Open();
        QWidget* viewport = w->Memo1->viewport();
        const QPoint at(5, 5);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("切り取り(&T)"));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("すべて選択(&A)"));
        menu->close();
    }

    void rightClickRenamesTheTabUnderThePointer_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("tab");
        // Tabs are 42 wide: 3 * 42 + 20 = 146 lies between 126 and 168, which is index 3. Ten tabs
        // end at 420, so 424 hits none of them and counts as the last, 9.
        QTest::newRow("fourth tab") << 3 * 42 + 20 << 3;
        QTest::newRow("beyond the last tab") << 424 << 9;
    }
    void rightClickRenamesTheTabUnderThePointer() {
        QFETCH(int, x);
        QFETCH(int, tab);
        auto w = Open();
        ClickTab(*w, 1);
        w->Memo1->setPlainText("shown");
        // Has to come before the click, which blocks in the dialog. The outer and inner spaces
        // must survive, and the page shown stays index 1 with the text just set.
        RenameTo(QStringLiteral(" 買い物 メモ "));
        QTest::mouseClick(w->NoteTab, Qt::RightButton, {}, QPoint(x, 10));
        QCOMPARE(w->NoteTab->Caption(tab), QStringLiteral(" 買い物 メモ "));
        QCOMPARE(w->Book().Caption(tab), QtToCp932(QStringLiteral(" 買い物 メモ ")));
        QCOMPARE(w->Book().CurrentPage(), 1);
        QCOMPARE(w->NoteTab->currentIndex(), 1);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("shown"));
    }

    void menuRenamesTheShownTabAndRevertStillWorks() {
        auto w = Open();
        ClickTab(*w, 2);
        QTest::keyClicks(w->Memo1, "stored");
        // Leaving and coming back stores "stored" and loads it again, which makes it the text
        // Ctrl+Z returns to; the rename must not take " typed" into it.
        ClickTab(*w, 0);
        ClickTab(*w, 2);
        QTest::keyClicks(w->Memo1, " typed");
        RenameTo(QStringLiteral("予定"));
        w->NameChange->trigger();
        QCOMPARE(w->NoteTab->Caption(2), QStringLiteral("予定"));
        QCOMPARE(w->Book().CurrentPage(), 2);
        // The dialog had the activation, and the window needs it back for its shortcuts to work.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("stored\n"));
        QCOMPARE(w->Book().CurrentPage(), 2);
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowEditingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_editing_test.moc"
