// The edit area's right-click menu on its own edit: its entries, when each is
// enabled, what each does, and that its paste is the edit's own paste path.
// main_window_editing_test opens it with a right click in the window.
#include "ui/memo/memo_context_menu.h"

#include <QClipboard>
#include <QMimeData>
#include <QtTest>
#include <memory>

#include "memo_test_support.h"

using namespace vintora;

namespace {

// An edit whose own paste path counts what comes through it.
class CountingMemo : public QPlainTextEdit {
public:
    int Pasted = 0;

protected:
    // Counts, then hands the data on, so a paste still changes the text and both can be checked.
    void insertFromMimeData(const QMimeData* source) override {
        ++Pasted;
        QPlainTextEdit::insertFromMimeData(source);
    }
};

// The empty caption at index 4 is the separator's place in the action list.
const QStringList kCaptions = {"切り取り(&T)", "コピー(&C)", "貼り付け(&P)",
                               "削除(&D)",     "",           "すべて選択(&A)"};
// The values are indexes into the menu's actions. 4 is left out because the separator stands
// there.
enum Entry { kCut = 0, kCopy = 1, kPaste = 2, kDelete = 3, kSelectAll = 5 };

// The clipboard holding text, or nothing at all when text is null.
void SetClipboard(const QString& text) {
    // Null and empty differ: QString() offers data without any format, while "" offers text of
    // length zero. The clipboard takes ownership of the QMimeData.
    if (text.isNull())
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
    else
        QGuiApplication::clipboard()->setText(text);
}

}  // namespace

class MemoContextMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CountingMemo> FMemo;
    std::unique_ptr<QMenu> FMenu;

    // Builds a new menu at each call and drops the one before, so use the returned actions before
    // calling it again. The fixture owns the menu.
    QList<QAction*> Menu() {
        FMenu.reset(CreateMemoContextMenu(FMemo.get(), nullptr));
        return FMenu->actions();
    }

private slots:
    void init() { FMemo = std::make_unique<CountingMemo>(); }
    // The menu goes first, as its entries act on the edit.
    void cleanup() {
        FMenu.reset();
        FMemo.reset();
    }

    void offersFiveCommandsWithoutUndoOrShortcutTexts() {
        QStringList captions;
        for (QAction* action : Menu()) {
            captions << action->text();
            QVERIFY(action->shortcut().isEmpty());
        }
        QCOMPARE(captions, kCaptions);
        // An entry without a caption would also read as "" above, so the separator is checked for
        // itself.
        QVERIFY(Menu()[4]->isSeparator());
    }

    // Each entry is enabled only when it can work, as Qt's own menu decides.
    void enabledOnlyWhenItCanWork_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selected");  // characters selected from the start
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("readOnly");
        // One letter per entry, X C P D A, with "-" for a disabled one: "XC-DA" is a selection
        // with nothing to paste.
        QTest::addColumn<QString>("enabled");  // cut, copy, paste, delete, select all
        QTest::newRow("empty edit, empty clipboard") << "" << 0 << QString() << false << "-----";
        QTest::newRow("empty edit, text to paste") << "" << 0 << "x" << false << "--P--";
        QTest::newRow("empty text on the clipboard") << "ab" << 0 << "" << false << "----A";
        QTest::newRow("text without a selection") << "ab" << 0 << "x" << false << "--P-A";
        QTest::newRow("a selection") << "ab" << 1 << QString() << false << "XC-DA";
        QTest::newRow("a selection, text to paste") << "ab" << 1 << "x" << false << "XCPDA";
        // Read-only turns off the three entries that would change the text; copy and select all
        // stay.
        QTest::newRow("read-only with a selection") << "ab" << 1 << "x" << true << "-C--A";
    }
    void enabledOnlyWhenItCanWork() {
        QFETCH(QString, text);
        QFETCH(int, selected);
        QFETCH(QString, clipboard);
        QFETCH(bool, readOnly);
        QFETCH(QString, enabled);
        test::SetMemoText(*FMemo, text, 0, selected);
        FMemo->setReadOnly(readOnly);
        SetClipboard(clipboard);
        QString seen;
        // The menu is built last, once text, selection, read-only state and clipboard are all in
        // place for it to look at.
        const QList<QAction*> actions = Menu();
        // The length of seen picks the letter: at the paste entry it holds two characters, so an
        // enabled paste adds index 2, P.
        for (int entry : {kCut, kCopy, kPaste, kDelete, kSelectAll})
            seen += actions[entry]->isEnabled() ? QString("XCPDA")[seen.size()] : QChar('-');
        QCOMPARE(seen, enabled);
    }

    void eachEntryDoesItsCommand_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("selectionAfter");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::newRow("cut") << int(kCut) << "a"
                             << ""
                             << "メモ";
        QTest::newRow("copy") << int(kCopy) << "aメモ"
                              << "メモ"
                              << "メモ";
        QTest::newRow("paste") << int(kPaste) << "a貼る"
                               << ""
                               << "貼る";
        // Differs from cut only in the clipboard, which must keep its old text.
        QTest::newRow("delete") << int(kDelete) << "a"
                                << ""
                                << "貼る";
        QTest::newRow("select all") << int(kSelectAll) << "aメモ"
                                    << "aメモ"
                                    << "貼る";
    }
    void eachEntryDoesItsCommand() {
        QFETCH(int, entry);
        // Selects the two characters after the a, so cut, copy, paste and delete all have
        // something to act on, and a paste must replace them.
        test::SetMemoText(*FMemo, "aメモ", 1, 3);
        SetClipboard("貼る");
        Menu()[entry]->trigger();
        // QTEST compares with the named column of the current row, so only the entry is fetched by
        // hand.
        QTEST(FMemo->toPlainText(), "textAfter");
        QTEST(FMemo->textCursor().selectedText(), "selectionAfter");
        QTEST(QGuiApplication::clipboard()->text(), "clipboardAfter");
    }

    void pasteTakesTheEditsOwnPastePath() {
        test::SetMemoText(*FMemo, "ab", 1, 1);
        SetClipboard("貼る");
        Menu()[kPaste]->trigger();
        // The text alone could also come from a direct insertion; the count of exactly one shows
        // that the paste went through insertFromMimeData, and only once.
        QCOMPARE(FMemo->Pasted, 1);
        QCOMPARE(FMemo->toPlainText(), QStringLiteral("a貼るb"));
    }
};

QTEST_MAIN(MemoContextMenuTest)
#include "memo_context_menu_test.moc"
