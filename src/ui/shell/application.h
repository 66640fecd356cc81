// The application object: title, the application message box, the standard
// exception box for whatever escapes an event handler, and the orderly end
// on SIGTERM, SIGHUP, SIGINT or the end of the desktop session.
#pragma once

#include <QApplication>
#include <exception>

#include "process/message_box.h"

namespace vintora {

class Application : public QApplication, public MessageBoxes {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The application message box: application-modal, plain text, kept above
    // the window it opens over (also when that window stays on top), and the
    // window that was active before is active again when it closes. Shows
    // nothing once the program is ending.
    void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) override;
    // The standard exception box for e, captioned with the application title.
    void ShowException(const std::exception& e);

    // True once a signal or the session's end asked the program to end.
    bool IsEnding() const { return FEnding; }
    // Closes open boxes and dialogs and leaves every event loop.
    void RequestEnd();

    static Application* Instance() { return static_cast<Application*>(instance()); }

private:
    void InstallEndSignals();

    bool FEnding = false;
};

}  // namespace vintora
