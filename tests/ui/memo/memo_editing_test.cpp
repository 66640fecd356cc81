/*
 * Drives the memo's editing commands on a real, shown widget: finding the caret's line, replacing
 * a line, stamping a date, and pasting or typing characters the memo has to rewrite. A test starts
 * from a fresh edit area, sets text and selection, runs a command, then compares the whole text
 * and usually the caret. Positions in the data rows are offsets into the text, with a line break
 * counting as one. The paste tests go through the application's clipboard and overwrite what it
 * held.
 */
#include "ui/memo/memo_editing.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QtTest>

#include "memo_test_support.h"
#include "text/cp932_codec.h"
#include "ui/shell/application.h"

using namespace vintora;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed day for the stamp tests. tm_year counts from 1900 and tm_mon from 0, so 4 is May.
std::tm May29th1999() {
    std::tm day{};
    day.tm_year = 1999 - 1900;
    day.tm_mon = 4;
    day.tm_mday = 29;
    return day;
}

}  // namespace

class MemoEditingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MemoEdit> FMemo;

    void SetText(const QString& text, int anchor, int position) {
        test::SetMemoText(*FMemo, text, anchor, position);
    }

    // Checks the selection as well as the position, because a command that left text selected
    // could still have its caret at the expected offset.
    void CompareCaret(int caret) {
        QCOMPARE(FMemo->textCursor().position(), caret);
        QVERIFY(!FMemo->textCursor().hasSelection());
    }

private slots:
    // Qt Test runs this before each data row too, so no text, selection or undo history carries
    // over. Waiting for exposure matters because the wrapping test reads the laid-out lines.
    void init() {
        FMemo = test::NewShownMemo();
        QVERIFY(QTest::qWaitForWindowExposed(FMemo.get()));
    }
    void cleanup() { FMemo.reset(); }

    // A long line wraps into several screen lines and is still one line.
    void caretLineCountsTheTextsOwnLines_data() {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        // "short" 0..5, the long line 6..306, "" 307, "last" 308..312
        QTest::newRow("start") << 0 << 0 << 0 << "short";
        QTest::newRow("end of the first line") << 5 << 5 << 0 << "short";
        QTest::newRow("start of the long line") << 6 << 6 << 1 << QString(300, 'x');
        QTest::newRow("far into the long line") << 280 << 280 << 1 << QString(300, 'x');
        QTest::newRow("empty line") << 307 << 307 << 2 << "";
        QTest::newRow("last line") << 310 << 310 << 3 << "last";
        QTest::newRow("selection counts from its start") << 312 << 7 << 1 << QString(300, 'x');
    }
    void caretLineCountsTheTextsOwnLines() {
        QFETCH(int, anchor);
        QFETCH(int, position);
        SetText("short\n" + QString(300, 'x') + "\n\nlast", anchor, position);
        // Proves that the 300 characters really wrapped at the widget's width. Without this the
        // rows would pass even if screen lines were being counted.
        QVERIFY(FMemo->document()->findBlockByNumber(1).layout()->lineCount() > 1);
        QTEST(CaretLineIndex(*FMemo), "line");
        QTEST(MemoLine(*FMemo, CaretLineIndex(*FMemo)), "text");
        QCOMPARE(MemoLine(*FMemo, 4), QString());
    }

    void replacingALine_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("middle line") << "a\nbb\nc" << 1 << "a\nXYZ\nc" << 5;
        QTest::newRow("last line without a break") << "a\nbb" << 1 << "a\nXYZ" << 5;
        QTest::newRow("empty last line") << "a\n" << 1 << "a\nXYZ" << 5;
        QTest::newRow("empty memo") << "" << 0 << "XYZ" << 3;
        // An index past the end changes nothing, and the caret stays at 1 where the test put it.
        QTest::newRow("past the last line") << "a\nbb" << 2 << "a\nbb" << 1;
    }
    void replacingALine() {
        QFETCH(QString, before);
        QFETCH(int, line);
        // Offset 1 is the end of the first line in the rows with text; an empty memo has only
        // offset 0.
        int start = before.isEmpty() ? 0 : 1;
        SetText(before, start, start);
        ReplaceMemoLine(*FMemo, line, QStringLiteral("XYZ"));
        QTEST(FMemo->toPlainText(), "after");
        QFETCH(int, caret);
        CompareCaret(caret);
    }

    void dateStampGoesAtTheEndOfTheCaretsLine_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("caret at the start of 'x'") << "x" << 0 << 0 << "/"
                                                   << "x1999/05/29" << 11;
        // The caret at 3 is inside "bcd", whose line ends at 5. The stamp goes in there, not at
        // the caret, and its 10 characters bring the caret to 15.
        QTest::newRow("middle line") << "a\nbcd\ne" << 3 << 3 << "/"
                                     << "a\nbcd1999/05/29\ne" << 15;
        QTest::newRow("last line without a break") << "a\nbc" << 3 << 3 << "/"
                                                   << "a\nbc1999/05/29" << 14;
        QTest::newRow("empty line after the last break") << "a\n"
                                                         << 2 << 2 << "/"
                                                         << "a\n1999/05/29" << 12;
        QTest::newRow("empty memo") << "" << 0 << 0 << "/"
                                    << "1999/05/29" << 10;
        // The selection runs from 1 to 4, so its start picks the first line. That line ends at 2,
        // and 2 + 10 gives 12.
        QTest::newRow("selection over two lines, from its start") << "ab\ncd" << 4 << 1 << "/"
                                                                  << "ab1999/05/29\ncd" << 12;
        QTest::newRow("long wrapped line") << QString(300, 'y') + "\nz" << 150 << 150 << "/"
                                           << QString(300, 'y') + "1999/05/29\nz" << 310;
        QTest::newRow("locale's separator") << "x" << 1 << 1 << "."
                                            << "x1999.05.29" << 11;
    }
    void dateStampGoesAtTheEndOfTheCaretsLine() {
        QFETCH(QString, before);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, separator);
        SetText(before, anchor, position);
        DateTimeLocale locale;
        locale.dateSeparator = separator.toStdString();
        AppendDateStamp(*FMemo, May29th1999(), locale);
        QTEST(FMemo->toPlainText(), "after");
        QFETCH(int, caret);
        CompareCaret(caret);
    }

    void pasteRewritesControlCharacters_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        // The tab and the line break are not rewritten. CR LF arrives as one break, so 13
        // characters go in at offset 1 and the caret ends at 14.
        QTest::newRow("ordinary text goes in unchanged") << "ab" << 1 << 1 << "tab\there\r\nnext"
                                                         << "atab\there\nnextb" << 14;
        QTest::newRow("ordinary text replaces the selection") << "abcd" << 1 << 3 << "XY"
                                                              << "aXYd" << 3;
        // Once something is rewritten the caret goes to 0 instead of staying behind the pasted
        // text.
        QTest::newRow("ESC is rewritten, caret to the start") << "ab" << 1 << 1 << "x\x1by"
                                                              << "ax[ESC]yb" << 0;
        QTest::newRow("form feed and the arrows") << "" << 0 << 0 << "\f\x1c\x1d\x1e\x1f"
                                                  << "^L[RIGHT][LEFT][UP][DOWN]" << 0;
        QTest::newRow("a form feed alone is rewritten too") << "ab" << 1 << 1 << "\f"
                                                            << "a^Lb" << 0;
        // The u""_s literal knows its length, so the NUL and the ESC behind it do reach the
        // clipboard. The ESC is cut off with the rest, nothing is rewritten, and the caret stays
        // at 2.
        QTest::newRow("NUL ends the pasted text")
            << "ab" << 1 << 1 << QString(u"x\0\x1b"_s) << "axb" << 2;
        // The rewrite covers the whole memo, not just the pasted part. The literal is split
        // because "\x01b" would be read as the single character 0x1b.
        QTest::newRow("a control byte already in the memo") << "a\x01"
                                                               "b"
                                                            << 3 << 3 << "c"
                                                            << "a^Abc" << 0;
        QTest::newRow("a clipboard that offers nothing") << "a\x02"
                                                            "b"
                                                         << 1 << 1 << ""
                                                         << "a^Bb" << 0;
    }
    void pasteRewritesControlCharacters() {
        QFETCH(QString, before);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, clipboard);
        SetText(before, anchor, position);
        if (clipboard.isEmpty()) {
            // As an X clipboard that nobody owns: data without any format.
            QApplication::clipboard()->setMimeData(new QMimeData);
        } else {
            QApplication::clipboard()->setText(clipboard);
        }
        PasteWithRewrite(*FMemo);
        QTEST(FMemo->toPlainText(), "after");
        QFETCH(int, caret);
        CompareCaret(caret);
    }

    // Undo still steps back past the replaced characters.
    void typedCharactersOutsideCodePage932BecomeQuestionMarks() {
        SetText("ab", 1, 1);
        // Text reaches the memo by two routes, key events and input method commits, and both have
        // to replace characters. The key code is unknown, so only the event's text matters here.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString::fromUtf8("é漢\U0001F600"));
        QApplication::sendEvent(FMemo.get(), &typed);
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf8("\u00e9字"));
        QApplication::sendEvent(FMemo.get(), &composed);
        // The emoji is two UTF-16 units but becomes one question mark. Three characters from the
        // key and two from the commit put the caret at 1 + 5 = 6.
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("a?漢??字b"));
        CompareCaret(6);
        // The number of undo steps is left open; the bound of 10 keeps the loop from running on if
        // undo never runs out.
        for (int i = 0; i < 10 && FMemo->document()->isUndoAvailable(); ++i) FMemo->undo();
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("ab"));
    }

    void pastedCharactersOutsideCodePage932BecomeQuestionMarks() {
        SetText("ab", 1, 1);
        // U+2028 is a line separator, yet it must turn into a question mark and not into a break,
        // so the two \n alone make the three blocks checked below.
        QApplication::clipboard()->setText(QString::fromUtf8("1\u00e9\n2\u2028\n3"));
        FMemo->paste();
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("a1?\n2?\n3b"));
        QCOMPARE(FMemo->document()->blockCount(), 3);
        CompareCaret(8);
        // A single undo must take back the paste together with its replacements.
        FMemo->undo();
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("ab"));
    }

    void charactersThatCarryFileBytesStay() {
        // These characters come from decoding raw bytes. Replacing them with question marks would
        // lose the bytes they stand for, so they must survive both setPlainText and a paste.
        QString carried = QString::fromStdU16String(DecodeCp932("\x81\n\xA0\n\x87\x9A"));
        FMemo->setPlainText(carried);
        QCOMPARE(FMemo->toPlainText(), carried);
        FMemo->selectAll();
        FMemo->copy();
        // Drops the selection. Otherwise the paste would replace the selected text and the memo
        // would hold it once, not twice.
        FMemo->moveCursor(QTextCursor::End);
        FMemo->paste();
        QCOMPARE(FMemo->toPlainText(), carried + carried);
    }
};

int main(int argc, char** argv) {
    // The widgets and the clipboard need the application object, so it is made before the tests
    // run and outlives them.
    Application app(argc, argv);
    MemoEditingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "memo_editing_test.moc"
