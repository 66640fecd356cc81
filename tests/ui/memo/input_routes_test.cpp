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

#include "ui/boxes/rename_box.h"
#include "ui/memo/memo_text.h"
#include "ui_test_support.h"

using namespace vintora;

namespace {

// What a clipboard, a selection or a drag offers.
struct Offer {
    enum Kind { kNothing, kNoFormats, kText } kind;
    QString text;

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
    const char* name;
    Offer offer;
    QString command;
    QString other;
    QString caption;
};

using namespace Qt::Literals::StringLiterals;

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
    bool intoCaption;  // a way into the rename box's edit as well
};
const RouteName kRoutes[] = {
    {Route::kCtrlV, "Ctrl+V", true},
    {Route::kMenu, "menu", false},
    {Route::kShiftInsert, "Shift+Insert", true},
    {Route::kContextMenu, "context menu", true},
    {Route::kMiddleClick, "middle click", true},
    {Route::kDrop, "drop", true},
    {Route::kInputMethod, "input method", true},
    {Route::kTyping, "typing", true},
};

// A drag from another program enters target and is dropped near its end.
void Drop(QWidget* target, const Offer& offer) {
    std::unique_ptr<QMimeData> mime(offer.Mime());
    QPoint end(target->width() - 2, target->height() - 2);
    QDragEnterEvent enter(end, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(end, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void Commit(QWidget* target, const Offer& offer) {
    QInputMethodEvent commit;
    commit.setCommitString(offer.text);
    QApplication::sendEvent(target, &commit);
}

// One key press that types the offer's text, as a compose sequence can.
void Type(QWidget* target, const Offer& offer) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, offer.text);
    QApplication::sendEvent(target, &key);
}

// Triggers the paste action of an edit's own context menu: named so in a
// text edit's, known by its text in a line edit's.
void ContextMenuPaste(QMenu* menu) {
    std::unique_ptr<QMenu> owned(menu);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == "edit-paste" ||
            action->text().startsWith(QLineEdit::tr("&Paste"))) {
            action->trigger();
            return;
        }
    }
    QFAIL("no paste action in the context menu");
}

// An edit as the routes reach it: keys go to the edit, the mouse and drops to
// its surface (a text edit's viewport) at the caret, and its own context menu.
struct Target {
    QWidget* edit;
    QWidget* surface;
    QPoint caret;
    std::function<QMenu*()> contextMenu;
};

// Brings the offer into the target by every route but the menu command.
void Bring(Route route, const Offer& offer, const Target& target) {
    switch (route) {
        case Route::kCtrlV:
            offer.Place(QClipboard::Clipboard);
            QTest::keyClick(target.edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Route::kShiftInsert:
            offer.Place(QClipboard::Clipboard);
            QTest::keyClick(target.edit, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Route::kContextMenu:
            offer.Place(QClipboard::Clipboard);
            ContextMenuPaste(target.contextMenu());
            break;
        case Route::kMiddleClick:
            offer.Place(QClipboard::Selection);
            QTest::mouseClick(target.surface, Qt::MiddleButton, {}, target.caret);
            break;
        case Route::kDrop:
            Drop(target.surface, offer);
            break;
        case Route::kInputMethod:
            Commit(target.edit, offer);
            break;
        case Route::kTyping:
            Type(target.edit, offer);
            break;
        case Route::kMenu:
            QFAIL("the menu command is the window's");
    }
}

}  // namespace

class InputRoutesTest : public test::WindowTest {
    Q_OBJECT

    // One row per route and content; captions is whether the routes into a
    // caption are meant, and what the content becomes there.
    static void AddRows(bool captions) {
        QTest::addColumn<Route>("route");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("expected");
        for (const RouteName& r : kRoutes) {
            if (captions && !r.intoCaption) continue;
            bool command = r.route == Route::kCtrlV || r.route == Route::kMenu;
            for (int c = 0; c < int(std::size(kContents)); ++c) {
                const Content& content = kContents[c];
                QString result =
                    captions ? content.caption : (command ? content.command : content.other);
                QTest::addRow("%s: %s", r.name, content.name) << r.route << c << result;
            }
        }
    }

    struct Row {
        Route route;
        const Offer& offer;
        QString expected;
        bool available;  // middle clicks need the X selection
    };
    static Row FetchRow() {
        QFETCH(Route, route);
        QFETCH(int, content);
        QFETCH(QString, expected);
        bool available =
            route != Route::kMiddleClick || QApplication::clipboard()->supportsSelection();
        return {route, kContents[content].offer, expected, available};
    }

private slots:
    void memoTakesEveryRouteByTheRules_data() { AddRows(false); }
    void memoTakesEveryRouteByTheRules() {
        const Row row = FetchRow();
        if (!row.available) QSKIP("no X selection on this platform");
        auto w = Open();
        ClickTab(*w, 0);
        QTest::keyClicks(w->Memo1, "<>");
        MemoEdit* memo = w->Memo1;
        QApplication::clipboard()->setText("stale");
        if (row.route == Route::kMenu) {
            row.offer.Place(QClipboard::Clipboard);
            w->Paste1->trigger();
        } else {
            Bring(row.route, row.offer,
                  {memo, memo->viewport(), memo->cursorRect().center(),
                   [memo] { return memo->createStandardContextMenu(); }});
        }
        QCOMPARE(memo->toPlainText(), "<>" + row.expected);
        QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->Book().Page(0), SplitLines(MemoTextFromQt("<>" + row.expected)));
    }

    void captionTakesEveryRouteUpToItsFirstBreak_data() { AddRows(true); }
    void captionTakesEveryRouteUpToItsFirstBreak() {
        const Row row = FetchRow();
        if (!row.available) QSKIP("no X selection on this platform");
        auto w = Open();
        QApplication::clipboard()->setText("stale");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfoTagName*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QLineEdit* edit = dialog->Edit1;
            edit->setText("<>");
            edit->end(false);
            Bring(row.route, row.offer, {edit, edit, edit->rect().center(), [edit] {
                                             return edit->createStandardContextMenu();
                                         }});
            QTest::keyClick(edit, Qt::Key_Return);
        });
        w->NameChange->trigger();
        QCOMPARE(w->NoteTab->Caption(w->Book().CurrentPage()), "<>" + row.expected);
        QCOMPARE(w->Book().Caption(w->Book().CurrentPage()), QtToCp932("<>" + row.expected));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    InputRoutesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "input_routes_test.moc"
