// Boxes over the main window in every state of the View switches and of bar
// mode: a box opens above the window it belongs to, shows plain text, and the
// window that was active before gets the keyboard back when it closes. On the
// offscreen platform what Qt itself sees is checked; with VINTORA_TEST_X11 set
// (tests/e2e/message_boxes.sh runs this program on Xvfb with openbox) the
// window manager's stacking and active window are checked, and keys come from
// xdotool.
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "ui/boxes/rename_box.h"
#include "ui/shell/application.h"
#include "ui/window/main_window.h"

using namespace vintora;

namespace {

bool RealX() { return qEnvironmentVariableIsSet("VINTORA_TEST_X11"); }

// A window list property of the root window, as the window manager keeps it.
QList<WId> RootWindows(const char* property) {
    QProcess xprop;
    xprop.start("xprop", {"-root", property});
    xprop.waitForFinished();
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    QList<WId> windows;
    const qsizetype hash = out.indexOf('#');
    if (hash < 0) return windows;
    for (const QString& id : out.mid(hash + 1).split(',', Qt::SkipEmptyParts))
        windows.append(id.trimmed().toULongLong(nullptr, 16));
    return windows;
}

WId ActiveWindow() {
    QList<WId> active = RootWindows("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

// Whether the window manager stacks `upper` above `lower`.
bool StackedAbove(WId upper, WId lower) {
    QList<WId> stacking = RootWindows("_NET_CLIENT_LIST_STACKING");  // bottom to top
    return stacking.contains(lower) && stacking.indexOf(upper) > stacking.indexOf(lower);
}

// A property of a window as xprop shows it.
QString Property(WId window, const char* name) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), name});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

// Whether the window manager holds the hint in a window's _NET_WM_STATE.
bool HasState(WId window, const QString& hint) {
    return Property(window, "_NET_WM_STATE").contains(hint);
}

bool Xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

// A key as the user presses it: through the X server when there is one.
void PressKey(QWidget* target, Qt::Key key, const char* xName) {
    if (RealX())
        QVERIFY(Xdotool({"key", xName}));
    else
        QTest::keyClick(target, key);
}

enum class Box { kHelp, kAbout, kCalculator, kRename };

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // Runs `check` on the modal window once it is open, then closes it with Return.
    static void WhenOpen(std::function<void(QWidget&)> check) {
        QTimer::singleShot(0, [check] {
            QWidget* modal = nullptr;
            QTRY_VERIFY((modal = QApplication::activeModalWidget()) != nullptr);
            check(*modal);
            QWidget* focus = modal->focusWidget();  // the box's button, the rename box's edit
            PressKey(focus ? focus : modal, Qt::Key_Return, "Return");
        });
    }

private slots:
    void initTestCase() {
        if (!RealX()) return;
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void aBoxIsAboveItsWindowAndGivesTheKeyboardBack_data() {
        QTest::addColumn<Box>("box");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("hideTaskbar");
        QTest::addColumn<bool>("bar");
        QTest::newRow("Help, no switch") << Box::kHelp << false << false << false;
        QTest::newRow("Help, on top") << Box::kHelp << true << false << false;
        QTest::newRow("Help, taskbar button hidden") << Box::kHelp << false << true << false;
        QTest::newRow("About, both switches") << Box::kAbout << true << true << false;
        QTest::newRow("calculator, both switches") << Box::kCalculator << true << true << false;
        QTest::newRow("Help in bar mode") << Box::kHelp << false << false << true;
        QTest::newRow("Help in bar mode, taskbar button hidden")
            << Box::kHelp << false << true << true;
        QTest::newRow("rename box, taskbar button hidden")
            << Box::kRename << false << true << false;
        QTest::newRow("rename box in bar mode, on top") << Box::kRename << true << false << true;
    }
    void aBoxIsAboveItsWindowAndGivesTheKeyboardBack() {
        QFETCH(Box, box);
        QFETCH(bool, onTop);
        QFETCH(bool, hideTaskbar);
        QFETCH(bool, bar);
        QDir(FDir.path()).removeRecursively();
        QDir().mkpath(FDir.path());
        TBook1 w(*Application::Instance(), FDir.path().toStdString() + "/");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (onTop) w.MemoStayOnTop->trigger();
        if (hideTaskbar) w.VisibleTaskBar->trigger();
        if (bar) w.Bar1->trigger();
        if (RealX()) {
            // The clock's tick applies the taskbar switch.
            QTRY_COMPARE(HasState(w.winId(), "_NET_WM_STATE_SKIP_TASKBAR"), hideTaskbar);
            QTRY_COMPARE(ActiveWindow(), w.winId());
        }

        bool seen = false;
        WhenOpen([&](QWidget& modal) {
            seen = true;
            if (box == Box::kRename) {
                QVERIFY(qobject_cast<TfoTagName*>(&modal));
            } else {
                auto* message = qobject_cast<QMessageBox*>(&modal);
                QVERIFY(message);
                QCOMPARE(message->textFormat(), Qt::PlainText);
                QCOMPARE(message->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop || bar);
            }
            QCOMPARE(modal.windowHandle()->transientParent(), w.windowHandle());
            if (!RealX()) return;
            QTRY_COMPARE(ActiveWindow(), modal.winId());
            QTRY_VERIFY(StackedAbove(modal.winId(), w.winId()));
            if (box == Box::kRename) {
                // No frame of the window manager's, so none of its buttons.
                QCOMPARE(Property(modal.winId(), "_NET_FRAME_EXTENTS"),
                         QStringLiteral("_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0"));
            }
        });
        switch (box) {
            case Box::kHelp:
                w.easyhelp->trigger();
                break;
            case Box::kAbout:
                w.N1->trigger();
                break;
            case Box::kCalculator:
                w.Memo1->setPlainText("abc");
                w.Memo1->moveCursor(QTextCursor::End);
                QTest::keyClick(w.Memo1, Qt::Key_Return, Qt::ShiftModifier);
                break;
            case Box::kRename:
                w.NameChange->trigger();
                break;
        }
        QVERIFY(seen);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QCOMPARE(QApplication::focusWidget(), w.Memo1);
        if (!RealX()) return;
        QTRY_COMPARE(ActiveWindow(), w.winId());
        // The next key reaches the window (in bar mode it brings the window back first).
        const QString before = w.Memo1->toPlainText();
        QVERIFY(Xdotool({"type", "q"}));
        QTRY_COMPARE(w.Memo1->toPlainText().size(), before.size() + 1);
        QVERIFY(w.Memo1->toPlainText().contains('q'));
    }
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    MessageBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "message_box_test.moc"
