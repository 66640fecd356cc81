// Restoring a page from the book's history in the real window: the ファイル
// menu's 履歴から復元, its box, and 元に戻す after a restore.
#include <QtTest>

#include "book/memo_file_writer.h"
#include "file_bytes.h"
#include "files/state_folder.h"
#include "ui/history/history_restore.h"
#include "ui/window/title_bar.h"
#include "ui_test_support.h"

using namespace vintora;

using test::WriteFile;

// The tests work through menu actions and key presses and compare the box's lists and texts with
// what the window shows. Each one empties the history before it writes the book and opens the
// window, so the versions listed are just those the test itself has made.
class MainWindowHistoryTest : public test::WindowTest {
    Q_OBJECT

    // This book's history, emptied.
    QString EmptyHistory() {
        // The folder is worked out from the book's path and the two environment variables, and
        // versions placed in it turn up in the box's list. Callers append file names straight to
        // the returned path.
        const QString folder = QString::fromStdString(*MachineStateFolder(
            ProgramDir() + "vintora.txt", std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
        QDir(folder).removeRecursively();
        // Made again at once, because a test may write versions into it before a window is open.
        QDir().mkpath(folder);
        return folder;
    }
    static HistoryBox& Box(TBook1& w) { return *w.History().Box; }
    static QString Shown(TBook1& w) { return w.Memo1->toPlainText(); }

private slots:
    void aPageIsRestoredFromAnotherAndUndoTakesItBack() {
        EmptyHistory();
        PageBook book;
        book.SetPage(0, {"the old text", "of page one"});
        book.SetPage(1, {"page two"});
        WriteFile(FilePath("vintora.txt"), MemoFileBytes(book));
        auto w = Open();
        // Typing over the whole page and saving turns the book written above into the one version
        // in the history. The "more " typed on the second page below stays unsaved.
        w->Memo1->selectAll();
        QTest::keyClicks(w->Memo1, "typed over");
        w->S1->trigger();
        ClickTab(*w, 1);
        QTest::keyClicks(w->Memo1, "more ");

        w->Restore1->trigger();
        QVERIFY(Box(*w).isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), Box(*w).Versions);
        QCOMPARE(Box(*w).Versions->count(), 1);
        // The label counts pages from 1. Page 1 differs through the saved "typed over", page 2
        // only through the unsaved "more ", so the comparison takes in text that is still just in
        // the edit.
        QVERIFY2(Box(*w).Versions->item(0)->text().endsWith(QStringLiteral("違うページ: 1, 2")),
                 qPrintable(Box(*w).Versions->item(0)->text()));
        // The choice counts from 0, so 1 is the page the window was showing when the box opened.
        QCOMPARE(Box(*w).PageChoice->currentIndex(), 1);
        QCOMPARE(Box(*w).Then->toPlainText(), QStringLiteral("page two\n"));
        QCOMPARE(Box(*w).Now->toPlainText(), QStringLiteral("more page two\n"));

        // The shown page, typed on since it was shown: 元に戻す brings back what was typed.
        QTest::keyClick(Box(*w).Versions, Qt::Key_Return);
        QVERIFY(!Box(*w).isVisible());
        QCOMPARE(Shown(*w), QStringLiteral("page two\n"));
        w->Undo1->trigger();
        QCOMPARE(Shown(*w), QStringLiteral("more page two\n"));

        // Another page, chosen in the box: shown first, as a tab click shows it.
        w->Restore1->trigger();
        Box(*w).PageChoice->setCurrentIndex(0);
        QCOMPARE(Box(*w).Then->toPlainText(), QStringLiteral("the old text\nof page one\n"));
        QCOMPARE(Box(*w).Now->toPlainText(), QStringLiteral("typed over\n"));
        QTest::keyClick(Box(*w).Versions, Qt::Key_Return);
        QVERIFY(!Box(*w).isVisible());
        QCOMPARE(w->Book().CurrentPage(), 0);
        QCOMPARE(Shown(*w), QStringLiteral("the old text\nof page one\n"));
        QCOMPARE(w->Book().Page(1), StringList{"more page two"});  // the page left is stored
        QTRY_COMPARE(QApplication::focusWidget(), w->Memo1);

        // Undo swaps two states of the page: the first call brings back "typed over", the second
        // the restored text again. Neither touches the other page.
        w->Undo1->trigger();
        QCOMPARE(Shown(*w), QStringLiteral("typed over\n"));
        w->Undo1->trigger();
        QCOMPARE(Shown(*w), QStringLiteral("the old text\nof page one\n"));
        QCOMPARE(w->Book().Page(1), StringList{"more page two"});
    }

    void aDamagedVersionIsListedAndNeverRestored() {
        const QString history = EmptyHistory();
        PageBook book;
        book.SetPage(0, {"now"});
        WriteFile(FilePath("vintora.txt"), MemoFileBytes(book));
        PageBook older;
        older.SetPage(0, {"then"});
        WriteFile(history + "replaced-20260101-120000", MemoFileBytes(older));
        // Only the first 30 bytes are kept, so this version breaks off long before its last page.
        WriteFile(history + "replaced-20260102-120000", MemoFileBytes(older).substr(0, 30));
        auto w = Open();

        w->Restore1->trigger();
        QCOMPARE(Box(*w).Versions->count(), 2);
        // The version stamped 20260102 stands at row 0, above the whole one stamped 20260101, so
        // the box opens on the damaged one.
        QVERIFY(Box(*w).Versions->item(0)->text().contains(QStringLiteral("破損")));
        QVERIFY(!Box(*w).RestoreButton->isEnabled());
        QCOMPARE(Box(*w).Then->toPlainText(), QString());
        // Return restores and closes the box when the version is whole. Here it must do neither.
        QTest::keyClick(Box(*w).Versions, Qt::Key_Return);
        QVERIFY(Box(*w).isVisible());
        QCOMPARE(Shown(*w), QStringLiteral("now\n"));

        // One row down is the whole version, which fills the preview and enables the button again.
        QTest::keyClick(Box(*w).Versions, Qt::Key_Down);
        QCOMPARE(Box(*w).Then->toPlainText(), QStringLiteral("then\n"));
        QVERIFY(Box(*w).RestoreButton->isEnabled());
        QTest::keyClick(Box(*w).Versions, Qt::Key_Escape);
        QVERIFY(!Box(*w).isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->Memo1);
        QCOMPARE(Shown(*w), QStringLiteral("now\n"));  // closing restores nothing
    }
};

// The application object has to exist before a test creates widgets. The exit code is zero only if
// no test failed.
int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowHistoryTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_window_history_test.moc"
