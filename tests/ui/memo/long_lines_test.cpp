/*
 * Checks an edit that keeps a long line of text as several document blocks, divided by soft breaks
 * that the text itself does not contain. The tests put text in by loading, keys, paste, an input
 * method or a line command, then mostly read it back through LongLines, which counts in lines of
 * the text. Right text is only half of it: CompareBlocksFit also fails when a block has grown past
 * kLongLine. Where a test needs the place of a break it asks LongLineCuts, so no cut position is
 * written down here.
 */
#include "ui/memo/long_lines.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QTextBlock>
#include <QtTest>

#include "edit/long_line_cuts.h"
#include "memo_test_support.h"
#include "text/cp932_codec.h"
#include "ui/memo/memo_editing.h"
#include "ui/memo/memo_text.h"
#include "ui/shell/application.h"

using namespace vintora;

namespace {

// A line of words "a0b1c2d3 " ... of `length` units: every character tells
// where it was, and a space is near wherever a cut falls.
QString LongLine(int length) {
    // LongLine(12) is "abcd fghi kl": i counts the spaces too, so the letter after a space skips
    // one (d, then f). The pattern repeats only after 130 units, which makes a lost, doubled or
    // shifted character show in a comparison.
    QString line;
    line.reserve(length);
    for (int i = 0; line.size() < length; ++i)
        line += i % 5 == 4 ? QChar(' ') : QChar(u'a' + i % 26);
    return line;
}

// Where the first soft break of a line starting at `start` is, in the line.
int FirstCut(const QString& line) { return int(LongLineCuts(Utf16Of(line)).front()); }

}  // namespace

// Two ways of counting meet in these tests. A document position counts each soft break as one
// place, a column of the text does not, so a character behind n soft breaks of its line stands n
// places further from the line's start than its column says.
class LongLinesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MemoEdit> FMemo;

    LongLines& Lines() { return FMemo->Lines(); }

    // Both arguments are document positions, soft breaks included; equal ones place the caret
    // without a selection.
    void PlaceCaret(int anchor, int position) { test::SelectInMemo(*FMemo, anchor, position); }

    // Every block short enough for the edit to lay out at once.
    void CompareBlocksFit() {
        // QTextBlock::length() counts the block's separator as well, hence the 1 taken off before
        // comparing with the limit.
        for (QTextBlock b = FMemo->document()->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.length() - 1 <= int(kLongLine), qPrintable(QString::number(b.length())));
    }

private slots:
    // Runs before every test and every data row, so no row sees the text, caret or undo history of
    // the one before. The clipboard is shared and does carry over.
    void init() {
        FMemo = test::NewShownMemo();
        QVERIFY(QTest::qWaitForWindowExposed(FMemo.get()));
    }
    void cleanup() { FMemo.reset(); }

    void aPageComesBackByteForByte_data() {
        QTest::addColumn<QString>("text");
        const QString carried = QString::fromStdU16String(DecodeCp932("\x81\xA0\x87\x9A"));
        QTest::newRow("short lines") << "a\n\nb\n";
        // This row and the next stand on both sides of the limit: a line of kLongLine units may
        // stay one block, one unit more must be cut.
        QTest::newRow("as long as a line may be uncut") << LongLine(kLongLine);
        QTest::newRow("one unit longer") << LongLine(kLongLine + 1);
        QTest::newRow("long lines between short ones")
            << "x\n" + LongLine(100000) + "\n\n" + LongLine(3 * kLinePiece + 7) + "\ny\n";
        QTest::newRow("carriers of undecodable bytes in a long line")
            << LongLine(5000) + carried + LongLine(5000) + carried;
        // With no space to cut at, the line must still be cut into blocks that fit.
        QTest::newRow("no spaces at all") << QString(20000, QChar(u'漢'));
    }
    void aPageComesBackByteForByte() {
        QFETCH(QString, text);
        // Loads through QtMemo and reads back three ways: as bytes, as UTF-16 and through
        // LongLines. A soft break that leaked into just one of them would be caught.
        QtMemo memo(FMemo.get());
        const std::string bytes = MemoTextFromQt(text);
        memo.SetText(bytes);
        QCOMPARE(memo.Text(), bytes);
        QCOMPARE(QString::fromStdU16String(memo.Utf16Text()), text);  // what a save snapshots
        QCOMPARE(Lines().Text(), text);
        // A closing line break opens one more, empty line: "a\n\nb\n" has three breaks and counts
        // as four lines.
        QCOMPARE(Lines().LineCount(), int(text.count('\n')) + 1);
        CompareBlocksFit();
    }

    // Every place of the text maps to a document position that holds its
    // character, and back.
    void linesAndColumnsMapToTheDocument() {
        const QStringList lines = {"short", LongLine(30000), "", LongLine(kLongLine + 1), "end"};
        Lines().SetText(lines.join('\n'));
        QCOMPARE(Lines().LineCount(), lines.size());
        const QString document = FMemo->toPlainText();
        for (int line = 0; line < lines.size(); ++line) {
            QCOMPARE(Lines().Line(line), lines[line]);
            // Takes every 97th column, which keeps 30000 units quick; the line's end seldom falls
            // on that step and is checked on its own after the loop.
            for (int column = 0; column <= lines[line].size(); column += 97) {
                const int position = Lines().PositionOf(line, column);
                QCOMPARE(Lines().LineOf(position), line);
                QCOMPARE(Lines().ColumnOf(position), column);
                // At the line's end there is no character to compare. The empty third line gets
                // here at column 0.
                if (column < lines[line].size()) QCOMPARE(document[position], lines[line][column]);
            }
            QCOMPARE(Lines().ColumnOf(Lines().LineEnd(line)), lines[line].size());
        }
        // One line past the last is a valid question: its start is -1 and its text is empty.
        QCOMPARE(Lines().LineStart(lines.size()), -1);
        QCOMPARE(Lines().Line(lines.size()), QString());
    }

    // Keys at a soft break do to the text what they would do to the line
    // uncut. Each row selects from `anchor` to `caret`, document positions
    // counted from the break (0: the piece's end, 1: the next one's start).
    void editsAtASoftBreak_data() {
        // The break takes one document position but no unit of the text, so carets at 0 and 1 mean
        // the same place, and a selection from -3 to 4 spans seven positions but removes six
        // units.
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("clipboard");
        // What becomes of the text: `removed` units from `at` (after the
        // break) are replaced by `typed`.
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("typed");
        const QKeySequence paste(QKeySequence::Paste);
        const QKeySequence q("q");
        QTest::newRow("typed at the piece's end") << 0 << 0 << q << "" << 0 << 0 << "q";
        QTest::newRow("typed at the next piece's start") << 1 << 1 << q << "" << 0 << 0 << "q";
        QTest::newRow("Enter at the next piece's start")
            << 1 << 1 << QKeySequence(Qt::Key_Return) << "" << 0 << 0 << "\n";
        QTest::newRow("Enter at the piece's end")
            << 0 << 0 << QKeySequence(Qt::Key_Return) << "" << 0 << 0 << "\n";
        // Pressed right after a soft break, Backspace must take the character before it (at -1),
        // not just join two blocks and leave the text as it was. Delete before the break mirrors
        // this at 0.
        QTest::newRow("Backspace after the break")
            << 1 << 1 << QKeySequence(Qt::Key_Backspace) << "" << -1 << 1 << "";
        QTest::newRow("Delete before the break")
            << 0 << 0 << QKeySequence(Qt::Key_Delete) << "" << 0 << 1 << "";
        QTest::newRow("Backspace before the break")
            << 0 << 0 << QKeySequence(Qt::Key_Backspace) << "" << -1 << 1 << "";
        QTest::newRow("Delete after the break")
            << 1 << 1 << QKeySequence(Qt::Key_Delete) << "" << 0 << 1 << "";
        // A word here is four letters and a space, so five units go. The row expects the cut to
        // fall right behind a space, with the whole word in front of it.
        QTest::newRow("Ctrl+Backspace after the break: the word before")
            << 1 << 1 << QKeySequence(QKeySequence::DeleteStartOfWord) << "" << -5 << 5 << "";
        QTest::newRow("Ctrl+Delete before the break: the word after")
            << 0 << 0 << QKeySequence(QKeySequence::DeleteEndOfWord) << "" << 0 << 5 << "";
        // A sequence such as "Right,q" is two key presses, one after the other. The q shows where
        // the caret went: it must land one character on, not merely across the break.
        QTest::newRow("Right at the piece's end passes a character")
            << 0 << 0 << QKeySequence("Right,q") << "" << 1 << 0 << "q";
        QTest::newRow("Left at the next piece's start passes a character")
            << 1 << 1 << QKeySequence("Left,q") << "" << -1 << 0 << "q";
        QTest::newRow("Shift+Right over the break selects a character")
            << 0 << 0 << QKeySequence("Shift+Right,q") << "" << 0 << 1 << "q";
        QTest::newRow("Shift+Left over the break selects a character")
            << 1 << 1 << QKeySequence("Shift+Left,q") << "" << -1 << 1 << "q";
        QTest::newRow("selection across the break typed over")
            << -3 << 4 << q << "" << -3 << 6 << "q";
        QTest::newRow("selection backwards across the break deleted")
            << 4 << -3 << QKeySequence(Qt::Key_Delete) << "" << -3 << 6 << "";
        // The emoji is two UTF-16 units but arrives as a single "?", so the text grows by less
        // than the clipboard's length.
        QTest::newRow("paste with line breaks and an emoji")
            << 1 << 1 << paste << QString::fromUtf8("1\n2\U0001F600\n") << 0 << 0 << "1\n2?\n";
        QTest::newRow("paste of an emoji and a long text")
            << 1 << 1 << paste << QString::fromUtf8("\U0001F600") + LongLine(20000) << 0 << 0
            << "?" + LongLine(20000);
        QTest::newRow("paste over a selection across the break")
            << -3 << 4 << paste << QString::fromUtf8("\U0001F600\n") + LongLine(9000) << -3 << 6
            << "?\n" + LongLine(9000);
    }
    void editsAtASoftBreak() {
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, clipboard);
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, typed);
        const QString line = LongLine(3 * kLinePiece);
        const QString before = "first\n" + line + "\nlast";
        Lines().SetText(before);
        const int cut = FirstCut(line);
        const int soft = Lines().PositionOf(1, cut);  // the piece's end
        // Confirms that a block really starts behind the cut; without a break there the rows would
        // test ordinary typing.
        QVERIFY(FMemo->document()->findBlock(soft + 1).position() == soft + 1);
        PlaceCaret(soft + anchor, soft + caret);
        if (!clipboard.isEmpty()) QApplication::clipboard()->setText(clipboard);
        QTest::keySequence(FMemo.get(), keys);
        QString after = before;
        // 6 is the length of "first\n", which turns a column of the long line into an index of the
        // whole text.
        after.replace(6 + cut + at, removed, typed);
        QCOMPARE(Lines().Text(), after);
        CompareBlocksFit();
        // The breaks were followed exactly: one more key at the end still reads right.
        FMemo->moveCursor(QTextCursor::End);
        QTest::keyClick(FMemo.get(), Qt::Key_Period);
        QCOMPARE(Lines().Text(), after + ".");
    }

    // Eight selected positions around the break give seven characters. The second selection runs
    // on past the real line end up to the z, and there the line break must stay in the copy.
    void copyLeavesSoftBreaksOut() {
        const QString line = LongLine(3 * kLinePiece);
        Lines().SetText(line + "\nz");
        const int soft = Lines().PositionOf(0, FirstCut(line));
        PlaceCaret(soft - 4, soft + 4);
        FMemo->copy();
        QCOMPARE(QApplication::clipboard()->text(), line.mid(FirstCut(line) - 4, 7));
        PlaceCaret(soft - 4, Lines().LineEnd(0) + 2);
        FMemo->copy();
        QCOMPARE(QApplication::clipboard()->text(), line.mid(FirstCut(line) - 4) + "\nz");
    }

    // However the text comes in, the edit never holds a block too long to
    // lay out at once.
    void longTextIsCutAsItComesIn() {
        FMemo->setPlainText("ab");
        PlaceCaret(1, 1);
        const QString pasted = LongLine(1000000);
        QApplication::clipboard()->setText(pasted);
        FMemo->paste();
        CompareBlocksFit();
        QCOMPARE(Lines().Text(), "a" + pasted + "b");
        QCOMPARE(FMemo->textCursor().position(), Lines().PositionOf(0, 1 + pasted.size()));

        FMemo->setPlainText("ab");
        PlaceCaret(1, 1);
        QInputMethodEvent committed;
        committed.setCommitString(pasted);
        QApplication::sendEvent(FMemo.get(), &committed);
        CompareBlocksFit();
        QCOMPARE(Lines().Text(), "a" + pasted + "b");

        // Typing across the limit: a full line is still one block, and the two keys after it must
        // make it two.
        const QString full(kLongLine, 'x');
        Lines().SetText(full);
        QCOMPARE(FMemo->document()->blockCount(), 1);
        FMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(FMemo.get(), "yz");
        QCOMPARE(FMemo->document()->blockCount(), 2);
        QCOMPARE(Lines().Text(), full + "yz");
        CompareBlocksFit();
    }

    // Qt's own undo would bring a removed soft break back as a line break.
    void qtUndoKeysCannotTurnASoftBreakIntoALineBreak() {
        // Takes all the platform's bindings for undo and redo, since one left unhandled would be
        // enough to bring a block end back.
        QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Undo);
        keys += QKeySequence::keyBindings(QKeySequence::Redo);
        FMemo->setPlainText("ab");
        QApplication::clipboard()->setText(LongLine(20000));
        FMemo->moveCursor(QTextCursor::End);
        FMemo->paste();
        const QString pasted = Lines().Text();
        // Deleting everything removes the soft breaks too, which is the step an undo would
        // reverse. The text must stay "c" after each key.
        FMemo->selectAll();
        QTest::keyClick(FMemo.get(), Qt::Key_Delete);
        QTest::keyClicks(FMemo.get(), "c");
        for (const QKeySequence& key : keys) {
            QTest::keySequence(FMemo.get(), key);
            QCOMPARE(Lines().Text(), QStringLiteral("c"));
        }
        Lines().SetText(pasted);
        PlaceCaret(3000, 3000);
        QTest::keyClick(FMemo.get(), Qt::Key_Backspace);
        for (const QKeySequence& key : keys) QTest::keySequence(FMemo.get(), key);
        // Backspace at document position 3000 takes unit 2999 only while no soft break lies before
        // it; a cut that early would shift the expected unit.
        QCOMPARE(Lines().Text(), QString(pasted).remove(2999, 1));
        // A page without long lines keeps the edit's undo.
        Lines().SetText("short");
        FMemo->moveCursor(QTextCursor::End);
        QTest::keyClicks(FMemo.get(), "er");
        QTest::keySequence(FMemo.get(), keys.front());
        // How many typed letters one undo takes back is left to Qt, so the check is only that
        // something was undone.
        QVERIFY(Lines().Text() != QStringLiteral("shorter"));
    }

    void lineCommandsOnALongLine() {
        const QString line = "1+1+1+" + LongLine(3 * kLinePiece);
        Lines().SetText("a\n" + line + "\nb");
        // The caret stands several blocks down, yet the line commands must count lines of the text
        // and report 1.
        const int last = Lines().LineEnd(1) - 2;  // in the line's last piece
        PlaceCaret(last, last);
        QCOMPARE(CaretLineIndex(*FMemo), 1);
        QCOMPARE(MemoLine(*FMemo, 1), line);
        DateTimeLocale locale;
        locale.dateSeparator = "/";
        std::tm day{};
        // tm_year counts from 1900 and tm_mon from 0, so 99, 4 and 29 give 1999/05/29. The stamp
        // goes to the end of the whole line, though the caret is two characters before it.
        day.tm_year = 99;
        day.tm_mon = 4;
        day.tm_mday = 29;
        AppendDateStamp(*FMemo, day, locale);
        QCOMPARE(Lines().Text(), "a\n" + line + "1999/05/29\nb");
        QCOMPARE(FMemo->textCursor().position(), Lines().LineEnd(1));
        // Replaces the whole line, all its pieces and the stamp included, and leaves the caret at
        // the new end.
        ReplaceMemoLine(*FMemo, 1, "2" + line);
        QCOMPARE(Lines().Text(), "a\n2" + line + "\nb");
        QCOMPARE(FMemo->textCursor().position(), Lines().LineEnd(1));
        CompareBlocksFit();
    }

    // A merge keeps the caret on its line of the text, as far into it.
    void mergeKeepsTheCaretsLine() {
        QtMemo memo(FMemo.get());
        const QString line = LongLine(3 * kLinePiece);
        memo.SetText(MemoTextFromQt(line + "\n" + line + "\ncaret"));
        const int caret = Lines().PositionOf(1, 9000);
        PlaceCaret(caret, caret);
        memo.MergeText(MemoTextFromQt("new\n" + line + "\n" + line + "\ncaret"), {1, 2, 3});
        QCOMPARE(Lines().LineOf(FMemo->textCursor().position()), 2);
        QCOMPARE(Lines().ColumnOf(FMemo->textCursor().position()), 9000);
    }
};

// Has its own main because the tests run under the program's Application, which must exist before
// the first widget is made.
int main(int argc, char** argv) {
    Application app(argc, argv);
    LongLinesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "long_lines_test.moc"
