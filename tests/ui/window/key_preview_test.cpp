/*
 * Sends keys and input method events to an edit area under a tab strip and checks what KeyPreview
 * does with them before the widgets see them. Most key cases form a table of text, selection, keys
 * and expected result. Others follow the signals: calculateCaretLine for Shift+Enter and the
 * strip's currentChanged for Ctrl+Tab. Two tests install bar mode callbacks and check that the
 * mode is left before a key or composed text takes effect. The last two watch the scroll position
 * when Enter is pressed.
 */
#include "ui/window/key_preview.h"

#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

#include "memo_test_support.h"
#include "ui/shell/application.h"
#include "ui/tabs/note_tab_bar.h"

using namespace vintora;

// A window like the main one: the tab strip over the edit area, previewed.
class KeyPreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> FWindow;
    // The strip and the memo belong to the window once its layout takes them in, so cleanup()
    // deletes them by resetting FWindow.
    NoteTabBar* FTabs = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    KeyPreview* FPreview = nullptr;

    // Equal anchor and position place a bare caret; different ones select the text between them,
    // backwards if the anchor is the larger.
    void SetText(const QString& text, int anchor, int position) {
        test::SetMemoText(*FMemo, text, anchor, position);
    }

    // Text still being composed is kept in the block's layout and not in the document, so
    // toPlainText() does not show it.
    QString PreeditText() const {
        return FMemo->textCursor().block().layout()->preeditAreaText();
    }

    // Numbering starts at 0 and no line break follows the last line, so block n holds "line n".
    static QString Lines(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i) lines << QStringLiteral("line %1").arg(i);
        return lines.join('\n');
    }

private slots:
    void init() {
        FWindow = std::make_unique<QWidget>();
        FWindow->resize(424, 336);
        auto* layout = new QVBoxLayout(FWindow.get());
        FTabs = new NoteTabBar;
        for (int i = 0; i < 10; ++i) FTabs->addTab(QStringLiteral("P%1").arg(i + 1));
        FMemo = new QPlainTextEdit;
        // With this off, Tab reaches the text as a character instead of moving the focus.
        FMemo->setTabChangesFocus(false);
        layout->addWidget(FTabs);
        layout->addWidget(FMemo);
        FPreview = new KeyPreview(FWindow.get(), FMemo, FTabs);
        FWindow->show();
        // The focus checks rely on QApplication::focusWidget(), which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        FMemo->setFocus();
    }
    void cleanup() { FWindow.reset(); }

    void keysOnTheMemo_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");

        auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTestEventList keys;
            keys.addKeyClick(k, modifiers);
            return keys;
        };
        QTest::newRow("Enter in the middle")
            << "abcdef" << 3 << 3 << key(Qt::Key_Return) << "abc\ndef" << 4;
        // The editor's own Enter would replace the selection. Here the break goes in at its start,
        // position 1, and "bcd" stays, with the caret behind the break at 2.
        QTest::newRow("Enter keeps the selection's text")
            << "abcdef" << 1 << 4 << key(Qt::Key_Return) << "a\nbcdef" << 2;
        // The anchor is now the larger end, but the break still belongs at the smaller one.
        QTest::newRow("Enter keeps a selection made backwards")
            << "abcdef" << 4 << 1 << key(Qt::Key_Return) << "a\nbcdef" << 2;
        QTest::newRow("Enter at the end") << "abcdef" << 6 << 6 << key(Qt::Key_Return) << "abcdef\n"
                                          << 7;
        QTest::newRow("Enter in an empty memo") << "" << 0 << 0 << key(Qt::Key_Return) << "\n" << 1;
        QTest::newRow("keypad Enter")
            << "abcdef" << 1 << 4 << key(Qt::Key_Enter, Qt::KeypadModifier) << "a\nbcdef" << 2;
        QTest::newRow("Alt+Enter")
            << "abcdef" << 1 << 4 << key(Qt::Key_Return, Qt::AltModifier) << "a\nbcdef" << 2;
        // With Ctrl the selection is replaced: "bcd" goes, leaving "a", the break and "ef".
        QTest::newRow("Ctrl+Enter types a new line over the selection")
            << "abcdef" << 1 << 4 << key(Qt::Key_Return, Qt::ControlModifier) << "a\nef" << 2;
        QTest::newRow("Ctrl+keypad Enter likewise")
            << "abcdef" << 3 << 3 << key(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier)
            << "abc\ndef" << 4;
        QTest::newRow("Ctrl+Shift+Enter does nothing")
            << "abcdef" << 3 << 3 << key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier)
            << "abcdef" << 3;
        // The key asks for a calculation through a signal, and nothing is connected to it here, so
        // the text stays as it was.
        QTest::newRow("Shift+Enter breaks no line")
            << "ab=" << 3 << 3 << key(Qt::Key_Return, Qt::ShiftModifier) << "ab=" << 3;

        QTestEventList shiftA;
        shiftA.addKeyClick('A', Qt::ShiftModifier);
        QTest::newRow("Shift+A types A") << "ab" << 1 << 1 << shiftA << "aAb" << 2;
        QTest::newRow("Tab types a tab") << "ab" << 1 << 1 << key(Qt::Key_Tab) << "a\tb" << 2;
        // Shift+Tab can arrive as Backtab or as Tab with Shift held; this row and the next cover
        // both forms.
        QTest::newRow("Shift+Tab types a tab")
            << "ab" << 1 << 1 << key(Qt::Key_Backtab, Qt::ShiftModifier) << "a\tb" << 2;
        QTest::newRow("Shift+Tab reported as Tab types a tab")
            << "ab" << 1 << 1 << key(Qt::Key_Tab, Qt::ShiftModifier) << "a\tb" << 2;

        // Position 5 is the end of the first line and 7 lies between "e" and "f". The rows below
        // pick carets from which the editor's usual Ctrl shortcuts would move, select or delete
        // something.
        const QString twoLines = QStringLiteral("ab cd\nef gh");
        QTest::newRow("Ctrl+Home leaves the caret")
            << twoLines << 7 << 7 << key(Qt::Key_Home, Qt::ControlModifier) << twoLines << 7;
        QTest::newRow("Ctrl+End leaves the caret")
            << twoLines << 1 << 1 << key(Qt::Key_End, Qt::ControlModifier) << twoLines << 1;
        QTest::newRow("Ctrl+Right moves no word")
            << twoLines << 1 << 1 << key(Qt::Key_Right, Qt::ControlModifier) << twoLines << 1;
        QTest::newRow("Ctrl+Shift+Left selects nothing")
            << twoLines << 4 << 4 << key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier)
            << twoLines << 4;
        QTest::newRow("Ctrl+A selects nothing")
            << twoLines << 4 << 4 << key(Qt::Key_A, Qt::ControlModifier) << twoLines << 4;
        QTest::newRow("Ctrl+Backspace deletes nothing")
            << twoLines << 5 << 5 << key(Qt::Key_Backspace, Qt::ControlModifier) << twoLines << 5;
        QTest::newRow("Ctrl+Delete deletes nothing")
            << twoLines << 0 << 0 << key(Qt::Key_Delete, Qt::ControlModifier) << twoLines << 0;
    }
    void keysOnTheMemo() {
        QFETCH(QString, before);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QTestEventList, keys);
        SetText(before, anchor, position);
        QSignalSpy pages(FTabs, &QTabBar::currentChanged);

        keys.simulate(FMemo);

        QTEST(FMemo->toPlainText(), "after");
        QTEST(FMemo->textCursor().position(), "caret");
        // Holds for the rows that start with a selection too, whether its text was kept or
        // replaced.
        QVERIFY(!FMemo->textCursor().hasSelection());
        // A Tab that leaked through would have moved the focus, and one taken for a page change
        // would show in the count below.
        QCOMPARE(QApplication::focusWidget(), FMemo);
        QCOMPARE(pages.count(), 0);
    }

    void shiftEnterAsksForTheCalculation() {
        SetText("1+2=", 4, 4);
        QSignalSpy calculate(FPreview, &KeyPreview::calculateCaretLine);
        QTest::keyClick(FMemo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(FMemo, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QCOMPARE(calculate.count(), 2);
        QTest::keyClick(FMemo, Qt::Key_Return);
        QTest::keyClick(FMemo, Qt::Key_Return, Qt::ControlModifier);
        // Plain Enter and Ctrl+Enter must not add to the two requests from Return and the keypad.
        QCOMPARE(calculate.count(), 2);
    }

    void ctrlTabCyclesThePagesBothWaysAndWraps() {
        // One page before the last, so that three steps forward pass the end and three back pass
        // the start: 9, 0, 1, then 0, 9, 8.
        FTabs->setCurrentIndex(8);
        QSignalSpy pages(FTabs, &QTabBar::currentChanged);
        SetText("kept", 2, 2);
        QTest::keyClick(FMemo, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(FMemo, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(FMemo, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(FMemo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(FMemo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(FMemo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QList<int> shown;
        // The first argument of each recorded signal is the index of the page shown.
        for (const QList<QVariant>& signal : pages) shown << signal.at(0).toInt();
        QCOMPARE(shown, (QList<int>{9, 0, 1, 0, 9, 8}));
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(QApplication::focusWidget(), FMemo);
    }

    // The window previews its keys, whichever of its widgets has the focus.
    void keysToTheWindowActOnTheMemo() {
        SetText("abc", 1, 1);
        FTabs->setCurrentIndex(0);
        // The event goes to the window object itself, not to the memo; a single line break shows
        // that the key acted once.
        QTest::keyClick(FWindow.get(), Qt::Key_Return);
        QTest::keyClick(FWindow.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("a\nbc"));
        QCOMPARE(FTabs->currentIndex(), 1);
    }

    void barModeIsLeftBeforeTheKeyActs() {
        bool barMode = true;
        QStringList happened;
        // The first callback tells whether bar mode is on, the second leaves it. Clearing the flag
        // in the second is what keeps the next key from leaving again.
        FPreview->SetBarMode([&] { return barMode; },
                             [&] {
                                 barMode = false;
                                 happened << "leave";
                             });
        connect(FTabs, &QTabBar::currentChanged, this,
                [&](int index) { happened << QStringLiteral("page %1").arg(index); });
        FTabs->setCurrentIndex(3);
        // Drops the "page 3" entry that the preparation just caused.
        happened.clear();

        QTest::keyClick(FMemo, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(FMemo, Qt::Key_Tab, Qt::ControlModifier);
        // One "leave" for two keys, and it comes before the first page change.
        QCOMPARE(happened, (QStringList{"leave", "page 4", "page 5"}));

        barMode = true;
        SetText("ab", 1, 1);
        QTest::keyClick(FMemo, Qt::Key_Return);
        // Enter changes no page, so a fresh "leave" is the last entry.
        QCOMPARE(happened.last(), QStringLiteral("leave"));
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("a\nb"));
    }

    // With an input method on, a key arrives as the text it composes or commits.
    void inputMethodTextLeavesBarModeBeforeItLands_data() {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("a composition starts") << "か" << "" << true;
        QTest::newRow("text is committed") << "" << "か" << true;
        QTest::newRow("an empty update is no key") << "" << "" << false;
    }
    void inputMethodTextLeavesBarModeBeforeItLands() {
        QFETCH(QString, preedit);
        QFETCH(QString, commit);
        bool barMode = true;
        // A marker that survives if the callback is never called.
        QString seenOnLeaving = QStringLiteral("not left");
        FPreview->SetBarMode([&] { return barMode; },
                             [&] {
                                 barMode = false;
                                 // Records the committed and the composed text at the moment of
                                 // leaving. If either had already landed, this would no longer
                                 // read "ab".
                                 seenOnLeaving = FMemo->toPlainText() + PreeditText();
                             });
        SetText("ab", 1, 1);

        QInputMethodEvent input(preedit, {});
        input.setCommitString(commit);
        QApplication::sendEvent(FMemo, &input);

        QFETCH(bool, leaves);
        QCOMPARE(seenOnLeaving, leaves ? QStringLiteral("ab") : QStringLiteral("not left"));
        // Committed text goes in at the caret, giving "aかb", while a composition leaves the
        // document at "ab" and shows up in the preedit text alone.
        QCOMPARE(FMemo->toPlainText(), "a" + commit + "b");
        QCOMPARE(PreeditText(), preedit);
    }

    void enterDoesNotMoveTheView() {
        SetText(Lines(2000), 0, 0);
        QTextCursor cursor(FMemo->document()->findBlockByNumber(1000));
        cursor.movePosition(QTextCursor::EndOfBlock);
        FMemo->setTextCursor(cursor);
        FMemo->centerCursor();
        int top = FMemo->verticalScrollBar()->value();
        // Guards the test itself: a view that had never scrolled would pass the comparison below
        // without proving anything.
        QVERIFY(top > 0);
        QTest::keyClick(FMemo, Qt::Key_Return);
        QCOMPARE(FMemo->verticalScrollBar()->value(), top);
        QCOMPARE(FMemo->textCursor().blockNumber(), 1001);
    }

    void enterScrollsTheCaretIntoView() {
        SetText(Lines(500), 0, 0);
        QTextCursor cursor = FMemo->textCursor();
        cursor.movePosition(QTextCursor::End);
        FMemo->setTextCursor(cursor);
        // Moves the view back to the top while the caret stays at the end, far out of sight.
        FMemo->verticalScrollBar()->setValue(0);
        QTest::keyClick(FMemo, Qt::Key_Return);
        // cursorRect() is in viewport coordinates, so the whole caret must lie inside the visible
        // area.
        QVERIFY(FMemo->viewport()->rect().contains(FMemo->cursorRect()));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    KeyPreviewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "key_preview_test.moc"
