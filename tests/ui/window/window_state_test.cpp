// The title bar and the window-manager hints. On the offscreen platform only
// what Qt itself can see is checked; with VINTORA_TEST_X11 set (the e2e script
// runs this program on Xvfb with openbox) the X server's view of the window
// and real mouse events from xdotool are checked too.
#include "ui/window/window_state.h"

#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/window/title_bar.h"

using namespace vintora;

namespace {

bool RealX() { return qEnvironmentVariableIsSet("VINTORA_TEST_X11"); }

// A frameless top-level window under a title bar, as the main window is. It
// counts the close requests it gets.
class CaptionedWindow : public QWidget {
public:
    CaptionedWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        Bar = new TitleBar(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Bar);
        layout->addStretch();
        resize(300, 120);
        move(200, 150);
    }

    TitleBar* Bar;
    int CloseRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++CloseRequests;
        QWidget::closeEvent(event);
    }
};

// The _NET_WM_STATE hints of a native window as the X server holds them.
QStringList NetWmState(WId window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), "_NET_WM_STATE"});
    xprop.waitForFinished();
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype equals = out.indexOf('=');
    if (equals < 0) return {};  // "_NET_WM_STATE:  not found."
    QStringList hints = out.mid(equals + 1).split(',', Qt::SkipEmptyParts);
    for (QString& hint : hints) hint = hint.trimmed();
    return hints;
}

bool Xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

// Puts the pointer at a point of the screen and waits until it is there.
bool PointerTo(QPoint at) {
    return Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}) &&
           QTest::qWaitFor([&] { return QCursor::pos() == at; }, 2000);
}

// A left double click by hand at the pointer: each press is held a moment,
// long enough for a window manager to take the pointer, while this program's
// event loop runs.
bool HumanDoubleClick() {
    QProcess xdotool;
    xdotool.start("xdotool", {"mousedown", "1", "sleep", "0.08", "mouseup", "1", "sleep", "0.08",
                              "mousedown", "1", "sleep", "0.08", "mouseup", "1"});
    if (!xdotool.waitForStarted()) return false;
    return QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 5000) &&
           xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Counts the _NET_WM_STATE requests about one window that reach the root
// window, where the window manager takes them.
class StateRequests {
public:
    explicit StateRequests(WId window) : FWindow(xcb_window_t(window)) {
        FX = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FX)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FX, root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_STATE";
        auto* reply =
            xcb_intern_atom_reply(FX, xcb_intern_atom(FX, 0, std::strlen(name), name), nullptr);
        FState = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        xcb_flush(FX);
    }
    ~StateRequests() { xcb_disconnect(FX); }

    // The requests seen so far, after a moment for those under way to arrive.
    int Count() {
        QTest::qWait(300);
        std::free(xcb_get_input_focus_reply(FX, xcb_get_input_focus(FX), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(FX)) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->window == FWindow &&
                message->type == FState)
                ++FCount;
            std::free(event);
        }
        return FCount;
    }

private:
    xcb_connection_t* FX;
    xcb_window_t FWindow;
    xcb_atom_t FState;
    int FCount = 0;
};

}  // namespace

class WindowStateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CaptionedWindow> FWindow;

    void Show() {
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }
    // Real clicks go to a window the window manager has finished taking in.
    void ShowActive() {
        Show();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    }
    QPoint CaptionPoint() const { return FWindow->Bar->rect().center(); }

private slots:
    void initTestCase() {
        if (!RealX()) return;
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(!QStandardPaths::findExecutable("xprop").isEmpty());
        QVERIFY(!QStandardPaths::findExecutable("xdotool").isEmpty());
    }
    void init() { FWindow = std::make_unique<CaptionedWindow>(); }
    void cleanup() { FWindow.reset(); }

    void captionIsTheWindowTitle() {
        const QString caption = QStringLiteral("99-05-29(土) 06:25.28 | P1");
        FWindow->Bar->SetCaption(caption);
        QCOMPARE(FWindow->Bar->Caption(), caption);
        QCOMPARE(FWindow->windowTitle(), caption);
    }

    void leftDoubleClickIsReported_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("reports");
        QTest::newRow("left") << Qt::LeftButton << 1;
        QTest::newRow("right") << Qt::RightButton << 0;
        QTest::newRow("middle") << Qt::MiddleButton << 0;
    }
    void leftDoubleClickIsReported() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, reports);
        Show();
        QSignalSpy spy(FWindow->Bar, &TitleBar::captionDoubleClicked);
        QTest::mouseDClick(FWindow->Bar, button, {}, CaptionPoint());
        QCOMPARE(spy.count(), reports);
        QVERIFY(FWindow->isVisible());
    }

    void systemMenuOffersOnlyClose() {
        Show();
        QTest::mouseClick(FWindow->Bar->SystemMenuButton, Qt::LeftButton);
        QTRY_VERIFY(FWindow->Bar->SystemMenu->isVisible());
        const QList<QAction*> items = FWindow->Bar->SystemMenu->actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->text(), QStringLiteral("閉じる(&C)"));
        FWindow->Bar->SystemMenu->close();
    }

    void bothWaysCloseTheWindow_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("close button") << false;
        QTest::newRow("system menu item") << true;
    }
    void bothWaysCloseTheWindow() {
        QFETCH(bool, fromMenu);
        Show();
        if (fromMenu)
            FWindow->Bar->SystemMenu->actions().at(0)->trigger();
        else
            QTest::mouseClick(FWindow->Bar->CloseButton, Qt::LeftButton);
        QCOMPARE(FWindow->CloseRequests, 1);
        QVERIFY(!FWindow->isVisible());
    }

    // Qt's offscreen platform has no window manager: the bar moves the window
    // itself, and only once the pointer has gone the drag distance.
    void dragMovesTheWindowOnlyPastTheDragDistance() {
        if (RealX()) QSKIP("the window manager moves windows on X; see the xdotool test");
        Show();
        QSignalSpy spy(FWindow->Bar, &TitleBar::captionDoubleClicked);
        const QPoint start = FWindow->pos();
        const QPoint press = CaptionPoint();
        const int near = QApplication::startDragDistance() - 1;
        QTest::mousePress(FWindow->Bar, Qt::LeftButton, {}, press);
        QTest::mouseMove(FWindow->Bar, press + QPoint(near, 0));
        QCOMPARE(FWindow->pos(), start);
        QTest::mouseMove(FWindow->Bar, press + QPoint(40, 30));
        QCOMPARE(FWindow->pos(), start + QPoint(40, 30));
        QTest::mouseRelease(FWindow->Bar, Qt::LeftButton, {}, press);  // the bar went along
        QCOMPARE(spy.count(), 0);
    }

    void realDoubleClickIsReported() {
        if (!RealX()) QSKIP("needs an X server");
        ShowActive();
        QSignalSpy spy(FWindow->Bar, &TitleBar::captionDoubleClicked);
        const QPoint start = FWindow->pos();
        QVERIFY(PointerTo(FWindow->Bar->mapToGlobal(CaptionPoint())));
        QVERIFY(HumanDoubleClick());
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 1000);
        QTest::qWait(200);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(FWindow->pos(), start);
    }

    void realDragMovesTheWindowThroughTheWindowManager() {
        if (!RealX()) QSKIP("needs an X server");
        ShowActive();
        QSignalSpy spy(FWindow->Bar, &TitleBar::captionDoubleClicked);
        const QPoint start = FWindow->pos();
        QVERIFY(PointerTo(FWindow->Bar->mapToGlobal(CaptionPoint())));
        QVERIFY(Xdotool({"mousedown", "1"}));
        QTest::qWait(100);
        QVERIFY(Xdotool({"mousemove_relative", "3", "0"}));
        QTest::qWait(200);
        QCOMPARE(FWindow->pos(), start);
        for (int step = 0; step < 4; ++step) {
            QVERIFY(Xdotool({"mousemove_relative", "20", "15"}));
            QTest::qWait(150);
        }
        QVERIFY(Xdotool({"mouseup", "1"}));
        // The window went all the way with the pointer, the first few pixels
        // (before the drag distance was reached) included.
        QTRY_COMPARE_WITH_TIMEOUT(FWindow->pos(), start + QPoint(83, 60), 2000);
        QCOMPARE(spy.count(), 0);

        // The move has ended: a plain double click is reported again.
        QVERIFY(PointerTo(FWindow->Bar->mapToGlobal(CaptionPoint())));
        QVERIFY(HumanDoubleClick());
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 1000);
    }

    void stayOnTopKeepsTheNativeWindow_data() {
        QTest::addColumn<bool>("beforeShow");
        QTest::newRow("mapped window") << false;
        QTest::newRow("set before the window is shown") << true;
    }
    void stayOnTopKeepsTheNativeWindow() {
        QFETCH(bool, beforeShow);
        if (beforeShow) SetStayOnTop(FWindow.get(), true);
        Show();
        const WId id = FWindow->winId();
        if (!beforeShow) SetStayOnTop(FWindow.get(), true);
        QVERIFY(FWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(FWindow->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(FWindow->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(FWindow->winId(), id);
        QVERIFY(FWindow->isVisible());
        if (!RealX()) QSKIP("_NET_WM_STATE needs an X server");

        QTRY_VERIFY_WITH_TIMEOUT(NetWmState(id).contains("_NET_WM_STATE_ABOVE"), 1000);
        SetStayOnTop(FWindow.get(), false);
        QVERIFY(!FWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QTRY_VERIFY_WITH_TIMEOUT(!NetWmState(id).contains("_NET_WM_STATE_ABOVE"), 1000);
        SetStayOnTop(FWindow.get(), true);
        QTRY_VERIFY_WITH_TIMEOUT(NetWmState(id).contains("_NET_WM_STATE_ABOVE"), 1000);
        QCOMPARE(FWindow->winId(), id);
    }

    void skipTaskbarFollowsTheSwitch() {
        Show();
        const WId id = FWindow->winId();
        SetSkipTaskbar(FWindow.get(), true);
        QCOMPARE(FWindow->winId(), id);
        QVERIFY(FWindow->isVisible());
        if (!RealX()) QSKIP("_NET_WM_STATE needs an X server");

        QTRY_VERIFY_WITH_TIMEOUT(NetWmState(id).contains("_NET_WM_STATE_SKIP_TASKBAR"), 1000);
        QVERIFY(!NetWmState(id).contains("_NET_WM_STATE_SKIP_PAGER"));
        SetSkipTaskbar(FWindow.get(), false);
        QTRY_VERIFY_WITH_TIMEOUT(!NetWmState(id).contains("_NET_WM_STATE_SKIP_TASKBAR"), 1000);
        SetSkipTaskbar(FWindow.get(), true);
        QTRY_VERIFY_WITH_TIMEOUT(NetWmState(id).contains("_NET_WM_STATE_SKIP_TASKBAR"), 1000);
    }

    void skipTaskbarSetBeforeShowHoldsFromTheStart() {
        if (!RealX()) QSKIP("_NET_WM_STATE needs an X server");
        SetStayOnTop(FWindow.get(), true);
        SetSkipTaskbar(FWindow.get(), true);
        Show();
        const QStringList state = NetWmState(FWindow->winId());
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(state.join(' ')));
        QVERIFY2(state.contains("_NET_WM_STATE_ABOVE"), qPrintable(state.join(' ')));
    }

    // Called every second, it asks the window manager once per change, and
    // again after the window has been hidden and shown, since the window
    // manager forgets the hint of a withdrawn window.
    void skipTaskbarAsksOnlyOnChangeOrRemap() {
        if (!RealX()) QSKIP("needs an X server");
        Show();
        StateRequests requests(FWindow->winId());
        for (int tick = 0; tick < 3; ++tick) SetSkipTaskbar(FWindow.get(), true);
        QCOMPARE(requests.Count(), 1);
        SetSkipTaskbar(FWindow.get(), false);
        SetSkipTaskbar(FWindow.get(), false);
        QCOMPARE(requests.Count(), 2);

        SetSkipTaskbar(FWindow.get(), true);
        FWindow->hide();
        QTest::qWait(200);
        Show();
        QTest::qWait(200);
        SetSkipTaskbar(FWindow.get(), true);
        SetSkipTaskbar(FWindow.get(), true);
        QCOMPARE(requests.Count(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(
            NetWmState(FWindow->winId()).contains("_NET_WM_STATE_SKIP_TASKBAR"), 1000);
    }
};

QTEST_MAIN(WindowStateTest)
#include "window_state_test.moc"
