// Finding through the book in the real window: the Edit menu's three
// commands, the find box, page switches and what they store.
#include <QtTest>

#include "book/memo_file_writer.h"
#include "edit/long_line_cuts.h"
#include "file_bytes.h"
#include "settings/settings_file.h"
#include "text/cp932_codec.h"
#include "ui/find/book_finder.h"
#include "ui/memo/long_lines.h"
#include "ui/window/title_bar.h"
#include "ui_test_support.h"

using namespace vintora;

using test::ReadFile;
using test::WriteFile;

// Most tests write a book with BookWith, open the window on that folder and search with real keys
// and actions. Positions count characters from the start of the shown page, with one for each line
// break. CurrentPage() counts from 0 but the box's status from 1, so index 2 is "P3". Where a
// count is awaited with QTRY_COMPARE, it may come some events after the hit is selected.
class MainWindowFindTest : public test::WindowTest {
    Q_OBJECT

    // A program folder whose book shows page 1 and holds `pages` (UTF-8
    // lines) on pages 1, 2, ...
    std::string BookWith(const std::vector<StringList>& pages) {
        // Pages beyond those given stay as a new PageBook has them. The lines are converted
        // because the book holds CP932, and the file has to be written before Open gets the folder
        // returned here.
        PageBook book;
        for (size_t p = 0; p < pages.size(); ++p) {
            StringList lines;
            for (const std::string& line : pages[p]) lines.push_back(Utf8ToCp932(line));
            book.SetPage(int(p), std::move(lines));
        }
        WriteFile(FilePath("vintora.txt"), MemoFileBytes(book));
        return ProgramDir();
    }

    static FindBox& Box(TBook1& w) { return *w.Finder().Box; }
    static QString Selected(TBook1& w) { return w.Memo1->textCursor().selectedText(); }
    static int SelectionStart(TBook1& w) { return w.Memo1->textCursor().selectionStart(); }
    // Setting the position without KeepAnchor also drops the selection, so a following Ctrl+F
    // finds none to take over.
    static void Caret(TBook1& w, int position) {
        QTextCursor cursor = w.Memo1->textCursor();
        cursor.setPosition(position);
        w.Memo1->setTextCursor(cursor);
    }
    // Puts `text` into the box's field, as typing would, after Ctrl+F.
    static void Search(TBook1& w, const QString& text) {
        // Ctrl+F can fill the field with the selection or the last search, so it is cleared before
        // the new text goes in.
        QTest::keyClick(w.Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Box(w).isVisible());
        Box(w).Edit1->clear();
        Box(w).Edit1->insert(text);
    }

private slots:
    void ctrlFOpensTheBoxWithTheSelectedText() {
        auto w = Open(BookWith({{"two lines", "of text"}}));
        QTextCursor cursor = w->Memo1->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(12, QTextCursor::KeepAnchor);  // "lines", a break and "of"
        w->Memo1->setTextCursor(cursor);
        QTest::keyClick(w->Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Box(*w).isVisible());
        // "lines" runs from 4 to 9, where the break sits. The selection reaches 12, but the field
        // takes just the part in front of the break.
        QCOMPARE(Box(*w).Edit1->text(), QStringLiteral("lines"));
        QCOMPARE(Box(*w).Edit1->selectedText(), QStringLiteral("lines"));
        QTRY_COMPARE(QApplication::focusWidget(), Box(*w).Edit1);
        QCOMPARE(Box(*w).Caption->Caption(), QStringLiteral("検索"));

        // Without a selection: the last search, whatever the box's own keys do.
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Escape);
        QVERIFY(!Box(*w).isVisible());
        Caret(*w, 0);
        QTest::keyClick(w->Memo1, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(Box(*w).Edit1->text(), QStringLiteral("lines"));
        QCOMPARE(Box(*w).Edit1->selectedText(), QStringLiteral("lines"));
    }

    // A line the edit holds in pieces: a hit across a piece's end selects
    // just its characters, and the next search goes on right after it.
    void aHitAcrossASoftBreakIsSelectedAsItIs() {
        // FINDME starts three characters before the cut, so "FIN" ends one piece and "DME" begins
        // the next.
        const int first = int(kLinePiece) - 3;  // the edit cuts this line at kLinePiece
        std::string line(size_t(first), 'x');
        // The second FINDME begins 6 + 3000 characters after the first, and the run of z makes the
        // line long enough to be held in pieces.
        line += "FINDME" + std::string(3000, 'y') + "FINDME" + std::string(kLongLine, 'z');
        auto w = Open(BookWith({{"top", line}}));
        const LongLines& lines = w->Memo1->Lines();
        QCOMPARE(lines.LineOf(lines.PositionOf(1, first + 3) + 1), 1);
        QVERIFY(w->Memo1->document()->blockCount() > 2);
        QTextCursor selection = w->Memo1->textCursor();
        selection.setPosition(lines.PositionOf(1, first));
        selection.setPosition(lines.PositionOf(1, first + 6), QTextCursor::KeepAnchor);
        w->Memo1->setTextCursor(selection);
        QTest::keyClick(w->Memo1, Qt::Key_F, Qt::ControlModifier);
        // The field takes all six characters: a break between pieces does not cut the selection
        // short as a real line break does.
        QCOMPARE(Box(*w).Edit1->text(), QStringLiteral("FINDME"));

        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(w->Memo1->textCursor().selectionStart(), lines.PositionOf(1, first + 3006));
        QTRY_COMPARE(Box(*w).Status->text(), QStringLiteral("P1: 2 / 2 件"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_F3, Qt::ShiftModifier);
        const QTextCursor hit = w->Memo1->textCursor();
        QCOMPARE(hit.selectionStart(), lines.PositionOf(1, first));
        QCOMPARE(hit.selectionEnd(), lines.PositionOf(1, first + 6));
        // selectedText() would carry a separator where two blocks meet, so the text is read
        // through the lines instead.
        QCOMPARE(lines.TextBetween(hit.selectionStart(), hit.selectionEnd()), "FINDME");
    }

    void enterFindsOnAnotherPageAsATabClickShowsIt() {
        auto w = Open(BookWith({{"first"}, {}, {"a ｶﾞｽ bill", "the ガス again"}}));
        QTest::keyClicks(w->Memo1, "typed ");
        Search(*w, QStringLiteral("ガス"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(w->Book().CurrentPage(), 2);
        QCOMPARE(w->NoteTab->currentIndex(), 2);
        QCOMPARE(w->Book().Page(0), StringList{"typed first"});  // the page left is stored
        // Width does not count here: two full-width characters match three half-width ones, as the
        // voiced mark is a character of its own there.
        QCOMPARE(Selected(*w), QStringLiteral("ｶﾞｽ"));
        QCOMPARE(SelectionStart(*w), 2);
        QTRY_COMPARE(Box(*w).Status->text(), QStringLiteral("P3: 1 / 2 件"));
        QCOMPARE(QApplication::focusWidget(), Box(*w).Edit1);  // the field keeps the keyboard

        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(Selected(*w), QStringLiteral("ガス"));
        // The first line has 10 characters and a break, so the second starts at 11, and "ガス"
        // follows the 4 characters of "the ".
        QCOMPARE(SelectionStart(*w), 11 + 4);
        QTRY_COMPARE(Box(*w).Status->text(), QStringLiteral("P3: 2 / 2 件"));
    }

    void searchesWrapAroundTheBookBothWays() {
        auto w = Open(BookWith({{"note one"}, {}, {}, {}, {}, {}, {}, {}, {}, {"NOTE ten"}}));
        // One past the start of "note", so the forward search misses that hit and goes through the
        // empty pages to index 9.
        Caret(*w, 1);
        Search(*w, QStringLiteral("note"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(w->Book().CurrentPage(), 9);
        QCOMPARE(Selected(*w), QStringLiteral("NOTE"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);  // from page 10 to page 1
        QCOMPARE(w->Book().CurrentPage(), 0);
        QCOMPARE(Selected(*w), QStringLiteral("note"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return, Qt::ShiftModifier);  // back to page 10
        QCOMPARE(w->Book().CurrentPage(), 9);
        QCOMPARE(SelectionStart(*w), 0);
        // Nothing lies before the hit at 0 on index 9, so the search goes back through the empty
        // pages to index 0; F3 then returns to 9.
        QTest::keyClick(Box(*w).Edit1, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(w->Book().CurrentPage(), 0);
        QTest::keyClick(Box(*w).Edit1, Qt::Key_F3);
        QCOMPARE(w->Book().CurrentPage(), 9);
    }

    void theOnlyHitBeforeTheCaretIsFoundLast() {
        auto w = Open(BookWith({{"word here", "more text"}}));
        // "word here" and its break take 0 to 9, so 12 is inside "more". The search has to go
        // through the rest of the book and come round to the start of the same page.
        Caret(*w, 12);
        Search(*w, QStringLiteral("word"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(w->Book().CurrentPage(), 0);
        QCOMPARE(SelectionStart(*w), 0);
        QCOMPARE(Selected(*w), QStringLiteral("word"));
        QTRY_COMPARE(Box(*w).Status->text(), QStringLiteral("P1: 1 / 1 件"));
    }

    void nothingFoundSaysSoAndNothingMoves() {
        auto w = Open(BookWith({{"abc"}, {"def"}}));
        QTextCursor cursor = w->Memo1->textCursor();
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        w->Memo1->setTextCursor(cursor);
        // Compared again after the search as the bytes of a whole file, so a page changed by the
        // failed search would show.
        const std::string before = MemoFileBytes(w->Book());
        Search(*w, QStringLiteral("xyz"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(Box(*w).Status->text(), QStringLiteral("見つかりません"));
        QCOMPARE(w->Book().CurrentPage(), 0);
        QCOMPARE(Selected(*w), QStringLiteral("b"));
        QCOMPARE(MemoFileBytes(w->Book()), before);
        QTest::keyClicks(Box(*w).Edit1, "z");
        QCOMPARE(Box(*w).Status->text(), QString());  // no longer true of the new text
    }

    void theSwitchesTellWidthAndCaseApartAndAreKept() {
        auto w = Open(BookWith({{"ＡＢＣ abc ABC"}}));
        Search(*w, QStringLiteral("ABC"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(SelectionStart(*w), 0);
        // The candidates are at 0 (full width), 4 (lower case) and 8. With both switches set, the
        // search from the hit at 0 has to pass over 4 and stop at 8.
        Box(*w).MatchWidth->setChecked(true);
        Box(*w).MatchCase->setChecked(true);
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QCOMPARE(SelectionStart(*w), 8);
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier);
        std::string ini = ReadFile(FilePath(kSettingsFileName));
        QVERIFY2(ini.ends_with("MemoStayOnTop=0\r\nFindMatchWidth=1\r\nFindMatchCase=1\r\n"
                               "TextSize=100\r\n"),
                 ini.c_str());
        // Assigning alone would open the second window while the first still lives, so the first
        // is destroyed before the new one starts.
        w.reset();
        w = Open();
        QVERIFY(Box(*w).MatchWidth->isChecked());
        QVERIFY(Box(*w).MatchCase->isChecked());
    }

    void escapeGivesTheKeyboardBackWithTheHitSelected() {
        auto w = Open(BookWith({{"keep this word"}}));
        Search(*w, QStringLiteral("this"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Escape);
        QVERIFY(!Box(*w).isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->Memo1);
        QCOMPARE(Selected(*w), QStringLiteral("this"));
        // Escape left the hit selected, so typing replaces "this" instead of inserting beside it.
        QTest::keyClicks(w->Memo1, "that");
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("keep that word\n"));
    }

    void f3WithTheBoxClosedLeavesTheKeyboardInThePage() {
        auto w = Open(BookWith({{"one dot", "two dots"}}));
        QTest::keyClick(w->Memo1, Qt::Key_F3);  // nothing searched yet: the box opens
        QVERIFY(Box(*w).isVisible());
        QTest::keyClicks(Box(*w).Edit1, "dot");
        // Closed without searching, yet the typed text is what F3 looks for next.
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), w->Memo1);
        QTest::keyClick(w->Memo1, Qt::Key_F3);
        QTest::keyClick(w->Memo1, Qt::Key_F3);
        QVERIFY(!Box(*w).isVisible());
        QCOMPARE(QApplication::focusWidget(), w->Memo1);
        // From 0, the first F3 stops at 4 and the second at 12: "one dot" and its break take 8
        // characters and "two " takes 4.
        QCOMPARE(SelectionStart(*w), 8 + 4);
        QTest::keyClick(w->Memo1, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(SelectionStart(*w), 4);

        // With text selected, F3 still has to search for what the field holds, where Ctrl+F would
        // take the selection into the field.
        w->Memo1->selectAll();
        Box(*w).Edit1->setText("absent");
        QTest::keyClick(w->Memo1, Qt::Key_F3);  // nothing found: the box says so
        QVERIFY(Box(*w).isVisible());
        QCOMPARE(Box(*w).Edit1->text(), QStringLiteral("absent"));
        QCOMPARE(Box(*w).Status->text(), QStringLiteral("見つかりません"));
    }

    void typingInThePageDropsTheCountAndTheSearchReadsItAgain() {
        auto w = Open(BookWith({{"a a a"}}));
        Search(*w, QStringLiteral("a"));
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        QTRY_COMPARE(Box(*w).Status->text(), QStringLiteral("P1: 1 / 3 件"));
        w->Memo1->insertPlainText("b");  // over the hit: "b a a"
        QCOMPARE(Box(*w).Status->text(), QString());
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return);
        // The caret stands at 1, behind the "b", so the next hit is the "a" at 2, the first of the
        // two left.
        QCOMPARE(SelectionStart(*w), 2);
        QTRY_COMPARE(Box(*w).Status->text(), QStringLiteral("P1: 1 / 2 件"));
    }

    void theBoxStaysAboveTheWindowKeptOnTop() {
        auto w = Open();
        QTest::keyClick(w->Memo1, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(Box(*w).parentWidget(), w.get());
        QVERIFY(!Box(*w).windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The box is already open and has to follow the window's hint at once, both when it is set
        // and when it is taken away.
        w->MemoStayOnTop->trigger();
        QVERIFY(Box(*w).windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        w->MemoStayOnTop->trigger();
        QVERIFY(!Box(*w).windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void aSearchLeavesBarModeFirst() {
        auto w = Open(BookWith({{"in the bar"}}));
        w->Bar1->trigger();
        QVERIFY(w->Modes().Active());
        Box(*w).Edit1->setText("bar");
        // The search uses the field of a box that was not opened, and the window has to be out of
        // the bar for the hit to be seen.
        w->FindNext1->trigger();
        QVERIFY(!w->Modes().Active());
        QCOMPARE(Selected(*w), QStringLiteral("bar"));

        w->Find1->trigger();
        w->Bar1->trigger();  // the box still open: its own Enter
        QVERIFY(w->Modes().Active());
        // The book's one "bar" is already selected, so searching backwards comes round to it, and
        // even that has to end bar mode.
        QTest::keyClick(Box(*w).Edit1, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(!w->Modes().Active());
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MainWindowFindTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_window_find_test.moc"
