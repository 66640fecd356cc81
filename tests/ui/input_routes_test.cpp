// Every way text enters the book from the window, each with a table of
// clipboard contents: what reaches the memo and a tab's caption keeps the
// memo file whole (no form feed in a page, no line break, NUL or form feed in
// a caption), and a clipboard with nothing on it pastes nothing and crashes
// nothing. Middle clicks need the X selection: they run under an X server
// (VINTORA_TEST_X11, from tests/e2e/input_routes.sh) and are skipped elsewhere.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <functional>

#include "ui/conftag.h"
#include "ui/memo_text.h"
#include "ui_test_support.h"

using namespace vintora;

namespace {

// What a clipboard, a selection or a drag offers.
struct Offer {
    // kNothing is a clipboard with no data at all, kNoFormats a data object that lists no format;
    // pasting code can meet both.
    enum Kind { kNothing, kNoFormats, kText } kind;
    QString text;

    // The caller owns the result: Place passes it on to the clipboard, Drop deletes it after its
    // events.
    QMimeData* Mime() const {
        auto* mime = new QMimeData;
        if (kind == kText) mime->setText(text);
        return mime;
    }
    // Puts the offer on the clipboard or the X selection.
    void Place(QClipboard::Mode mode) const {
        if (kind == kNothing)
            QApplication::clipboard()->clear(mode);
        else
            QApplication::clipboard()->setMimeData(Mime(), mode);
    }
};

// An offer and what it becomes in the memo by the paste command (Ctrl+V, the
// menu), by every other route, and in a caption.
struct Content {
    // The command column differs from the others for an escape character: the paste command writes
    // it out as [ESC], the other routes keep it.
    const char* name;
    Offer offer;
    QString command;
    QString other;
    QString caption;
};

using namespace Qt::Literals::StringLiterals;

// A form feed turns into the two characters ^L. Text ends at a NUL in all routes. CR LF becomes
// one line break in the memo but ends a caption, so the same offer gives two lines there and "a"
// here.
const Content kContents[] = {
    {"nothing on the clipboard", {Offer::kNothing, {}}, "", "", ""},
    {"data without formats", {Offer::kNoFormats, {}}, "", "", ""},
    {"form feed", {Offer::kText, u"a\fb"_s}, "a^Lb", "a^Lb", "a^Lb"},
    {"NUL", {Offer::kText, QString(u"a\0b"_s)}, "a", "a", "a"},
    {"CR LF", {Offer::kText, u"a\r\nb"_s}, "a\nb", "a\nb", "a"},
    {"escape", {Offer::kText, u"a\x1b"_s}, "a[ESC]", "a\x1b", "a\x1b"},
    {"outside code page 932", {Offer::kText, u"é漢"_s}, "?漢", "?漢", "?漢"},
};

enum class Route {
    kCtrlV,
    kMenu,
    kShiftInsert,
    kContextMenu,
    kMiddleClick,
    kDrop,
    kInputMethod,
    kTyping
};

struct RouteName {
    Route route;
    const char* name;
};
const RouteName kMemoRoutes[] = {
    {Route::kCtrlV, "Ctrl+V"},
    {Route::kMenu, "menu"},
    {Route::kShiftInsert, "Shift+Insert"},
    {Route::kContextMenu, "context menu"},
    {Route::kMiddleClick, "middle click"},
    {Route::kDrop, "drop"},
    {Route::kInputMethod, "input method"},
    {Route::kTyping, "typing"},
};
// Has no kMenu, because Paste1 is a command of the main window and pastes into the memo.
const RouteName kCaptionRoutes[] = {
    {Route::kCtrlV, "Ctrl+V"},
    {Route::kShiftInsert, "Shift+Insert"},
    {Route::kContextMenu, "context menu"},
    {Route::kMiddleClick, "middle click"},
    {Route::kDrop, "drop"},
    {Route::kInputMethod, "input method"},
    {Route::kTyping, "typing"},
};

// A drag from another program enters target and is dropped near its end.
void Drop(QWidget* target, const Offer& offer) {
    // The events hold only a pointer to the data, so it has to outlive both of them.
    std::unique_ptr<QMimeData> mime(offer.Mime());
    // Close to the bottom right corner, which is past the short text already there, so the drop
    // lands after it.
    QPoint end(target->width() - 2, target->height() - 2);
    // The enter event goes first, as in a real drag, where the target accepts the data before it
    // is dropped.
    QDragEnterEvent enter(end, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(end, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The text arrives as a finished commit without a preedit stage. An offer without text commits an
// empty string.
void Commit(QWidget* target, const Offer& offer) {
    QInputMethodEvent commit;
    commit.setCommitString(offer.text);
    QApplication::sendEvent(target, &commit);
}

// One key press that types the offer's text, as a compose sequence can.
void Type(QWidget* target, const Offer& offer) {
    // Key_unknown matches no shortcut, so only the event's text counts, and that may be several
    // characters.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, offer.text);
    QApplication::sendEvent(target, &key);
}

// Triggers the paste action of an edit's own context menu: named so in a
// text edit's, known by its text in a line edit's.
void ContextMenuPaste(QMenu* menu) {
    // The edit hands over its menu; this frees it on every way out.
    std::unique_ptr<QMenu> owned(menu);
    for (QAction* action : menu->actions()) {
        // Translated through QLineEdit because the application runs with Japanese texts. Only the
        // start is compared, since a shortcut may follow the caption.
        if (action->objectName() == "edit-paste" ||
            action->text().startsWith(QLineEdit::tr("&Paste"))) {
            action->trigger();
            return;
        }
    }
    QFAIL("no paste action in the context menu");
}

}  // namespace

class InputRoutesTest : public test::WindowTest {
    Q_OBJECT

    static void AddRows(const RouteName* routes, size_t count, QString Content::*expected) {
        // Makes a row for each pair of route and content: 8 routes by 7 contents give 56 for the
        // memo, 7 by 7 give 49 for the caption. Content travels as an index into kContents.
        QTest::addColumn<Route>("route");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("expected");
        for (const RouteName* r = routes; r != routes + count; ++r) {
            for (int c = 0; c < int(std::size(kContents)); ++c) {
                const Content& content = kContents[c];
                // Used only when expected is null, as for the memo: Ctrl+V and the menu take the
                // command column, the other routes take other. The caption test names its column
                // instead.
                bool command = r->route == Route::kCtrlV || r->route == Route::kMenu;
                QString result =
                    expected ? content.*expected : (command ? content.command : content.other);
                QTest::addRow("%s: %s", r->name, content.name) << r->route << c << result;
            }
        }
    }

    static bool Unavailable(Route route) {
        // Only the middle click reads the X selection; the other routes run on any platform.
        return route == Route::kMiddleClick && !QApplication::clipboard()->supportsSelection();
    }

private slots:
    void memoTakesEveryRouteByTheRules_data() {
        AddRows(kMemoRoutes, std::size(kMemoRoutes), nullptr);
    }
    void memoTakesEveryRouteByTheRules() {
        QFETCH(Route, route);
        QFETCH(int, content);
        QFETCH(QString, expected);
        if (Unavailable(route)) QSKIP("no X selection on this platform");
        const Offer& offer = kContents[content].offer;
        auto w = Open();
        ClickTab(*w, 0);
        // Text already in the memo shows that a route inserts after it and replaces nothing; an
        // offer that gives nothing must leave just these two characters.
        QTest::keyClicks(w->Memo1, "<>");
        MemoEdit* memo = w->Memo1;
        // A route that wrongly reads old clipboard contents would bring in this word. It also
        // shows that the middle click takes the selection and not the clipboard.
        QApplication::clipboard()->setText("stale");
        switch (route) {
            case Route::kCtrlV:
                offer.Place(QClipboard::Clipboard);
                QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
                break;
            case Route::kMenu:
                offer.Place(QClipboard::Clipboard);
                w->Paste1->trigger();
                break;
            case Route::kShiftInsert:
                offer.Place(QClipboard::Clipboard);
                QTest::keyClick(memo, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Route::kContextMenu:
                offer.Place(QClipboard::Clipboard);
                ContextMenuPaste(memo->createStandardContextMenu());
                break;
            case Route::kMiddleClick: {
                offer.Place(QClipboard::Selection);
                // The cursor stands after the typed text, so clicking on it pastes there.
                // cursorRect is in viewport coordinates, and the click goes to the viewport.
                QPoint end = memo->cursorRect().center();
                QTest::mouseClick(memo->viewport(), Qt::MiddleButton, {}, end);
                break;
            }
            case Route::kDrop:
                // In a scrolling text edit the viewport receives the drops, not the edit around
                // it.
                Drop(memo->viewport(), offer);
                break;
            case Route::kInputMethod:
                Commit(memo, offer);
                break;
            case Route::kTyping:
                Type(memo, offer);
                break;
        }
        QCOMPARE(memo->toPlainText(), "<>" + expected);
        // Ctrl+S brings the memo's text into the book, so the next check sees the stored page and
        // not just the widget. Page 0 is the tab clicked above.
        QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->Book().Page(0), SplitLines(MemoTextFromQt("<>" + expected)));
    }

    void captionTakesEveryRouteUpToItsFirstBreak_data() {
        AddRows(kCaptionRoutes, std::size(kCaptionRoutes), &Content::caption);
    }
    void captionTakesEveryRouteUpToItsFirstBreak() {
        QFETCH(Route, route);
        QFETCH(int, content);
        QFETCH(QString, expected);
        if (Unavailable(route)) QSKIP("no X selection on this platform");
        const Offer& offer = kContents[content].offer;
        auto w = Open();
        QApplication::clipboard()->setText("stale");
        // Queued first because the trigger below blocks until the dialog closes; the captured
        // locals stay alive during that time.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfoTagName*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QLineEdit* edit = dialog->Edit1;
            edit->setText("<>");
            // Moves the cursor to the end without selecting. A selected text would be replaced by
            // the paste, and the leading characters would be lost.
            edit->end(false);
            switch (route) {
                case Route::kCtrlV:
                    offer.Place(QClipboard::Clipboard);
                    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                    break;
                case Route::kShiftInsert:
                    offer.Place(QClipboard::Clipboard);
                    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
                    break;
                case Route::kContextMenu:
                    offer.Place(QClipboard::Clipboard);
                    ContextMenuPaste(edit->createStandardContextMenu());
                    break;
                case Route::kMiddleClick:
                    offer.Place(QClipboard::Selection);
                    // The centre of the edit is right of the two characters, so the click puts the
                    // cursor after them.
                    QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
                    break;
                case Route::kDrop:
                    Drop(edit, offer);
                    break;
                case Route::kInputMethod:
                    Commit(edit, offer);
                    break;
                case Route::kTyping:
                    Type(edit, offer);
                    break;
                // Does not occur in kCaptionRoutes; listed so that the switch names each
                // enumerator.
                case Route::kMenu:
                    break;
            }
            // Applies the caption and ends the modal loop. The text is never empty here, as it
            // starts with the two characters.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        w->NameChange->trigger();
        QCOMPARE(w->NoteTab->Caption(w->Book().CurrentPage()), "<>" + expected);
        // The book stores captions as code page 932 bytes while the tab shows Unicode, so the
        // expected text is converted before comparing.
        QCOMPARE(w->Book().Caption(w->Book().CurrentPage()), QtToCp932("<>" + expected));
    }
};

int main(int argc, char** argv) {
    // The clipboard and the windows need a live application object.
    Application app(argc, argv);
    InputRoutesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "input_routes_test.moc"
