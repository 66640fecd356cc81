// vintora: the notepad. One copy per user; the book lives beside the program.
#include <cstdio>

#include "files/program_dir.h"
#include "process/app_error.h"
#include "process/instance_lock.h"
#include "process/show_request.h"
#include "ui/shell/app_icon.h"
#include "ui/shell/application.h"
#include "ui/shell/bring_to_front.h"
#include "ui/shell/platform_choice.h"
#include "ui/window/main_window.h"

namespace {
constexpr char kInstanceName[] = "quibrel-Vorlax!OriginalAppClass:vintora";
}

int main(int argc, char** argv) {
    // Before Qt starts: Qt ends with a core dump when it opens no display.
    if (!vintora::ChoosePlatform()) return 1;
    // A second copy ends before it touches any file or shows anything; the
    // running copy brings its window to the front.
    std::string programDir;
    try {
        programDir = vintora::ProgramDirectory();
    } catch (const vintora::AppError& error) {
        std::fprintf(stderr, "vintora: %s / cannot tell where the program is\n", error.what());
        return 1;
    }
    if (!vintora::AcquireInstanceLock(kInstanceName, programDir)) {
        vintora::RequestShow(vintora::ShowRequestPath(kInstanceName));
        return 1;
    }
    const int showRequests =
        vintora::ListenForShowRequests(vintora::ShowRequestPath(kInstanceName));

    vintora::Application app(argc, argv);
    app.setWindowIcon(vintora::AppIcon());
    vintora::TBook1 book(app, programDir);
    vintora::BringToFrontOnRequest(showRequests, book);
    if (!app.IsEnding()) {
        book.show();
        app.exec();
    }
    book.hide();
    bool saved = book.FormDestroy();
    // Ended by a signal or the session's end, nobody saw the failure's box.
    return saved || !app.IsEnding() ? 0 : 1;
}
