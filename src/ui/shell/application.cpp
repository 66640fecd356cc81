#include "ui/shell/application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdio>

#include "ui/boxes/active_window.h"
#include "ui/boxes/scrolling_box.h"
#include "ui/shell/handler_guard.h"
#include "ui/shell/qt_translation.h"

namespace vintora {

namespace {

int gSignalPipe[2] = {-1, -1};

void OnEndSignal(int signo) {
    int saved = errno;
    unsigned char b = static_cast<unsigned char>(signo);
    (void)!write(gSignalPipe[1], &b, 1);
    errno = saved;
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Error:
            return QMessageBox::Critical;
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs over: an open modal window (another box, the
// rename box), else the active window, else the first shown window.
QWidget* BoxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    return nullptr;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("VinTora");
    setApplicationDisplayName("");     // keeps Qt from adding " — VinTora" to window titles
    setQuitOnLastWindowClosed(false);  // the main window's close ends the loop itself
    LoadQtJapanese(*this);
    InstallEndSignals();
    connect(this, &QGuiApplication::commitDataRequest, this,
            Guarded([this](QSessionManager&) { RequestEnd(); }));
}

void Application::InstallEndSignals() {
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, Guarded([this] {
                unsigned char b;
                while (read(gSignalPipe[0], &b, 1) == 1) {
                }
                RequestEnd();
            }));
    struct sigaction sa = {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) sigaction(signo, &sa, nullptr);
}

// Only an unguarded handler lets an exception get this far, through Qt's own code.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qWarning("an exception escaped an event handler: %s", e.what());
        ShowException(e);
    }
    return false;
}

void Application::ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) {
    if (FEnding) {
        // Nobody is there to click a box while the session ends.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), ShownInBox(text).c_str());
        return;
    }
    // The texts break lines with CR LF as well as LF; a label wants LF alone.
    QString shown = QString::fromStdString(ShownInBox(text))
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    KeepActiveWindow keep;
    QWidget* owner = BoxOwner();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    QPointer<QDialog> box = NewFittingBox(QtIcon(icon), QString::fromStdString(caption), shown,
                                          screen->availableGeometry(), owner);
    box->setWindowModality(Qt::ApplicationModal);
    // A box under a window kept on top (the switch, bar mode) would block a
    // window the user cannot reach past it.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->exec();
    delete box;
}

void Application::ShowException(const std::exception& e) {
    // A floating-point fault must not leak into the next calculation.
    std::feclearexcept(FE_ALL_EXCEPT);
    ShowMessage(ExceptionBoxText(e.what()), "VinTora", BoxIcon::Error);
}

void Application::RequestEnd() {
    if (FEnding) return;
    FEnding = true;
    for (QWidget* w : topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    quit();
}

}  // namespace vintora
