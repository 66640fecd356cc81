// vintora: the notepad. One copy per book and per login; the book lives beside the program.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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

// This copy's locks, each with its socket for second starts listening; nullopt
// when another copy runs on this book or in this login, which has then been
// asked to come to the front.
std::optional<vintora::InstanceLock> LockForThisCopy(const std::string& programDir) {
    vintora::LockPlaces places;
    places.runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    vintora::InstanceLock lock =
        vintora::AcquireInstanceLock(kInstanceName, programDir + vintora::kMemoFileName, places);
    if (!lock.refusedFolder.empty()) {
        const char* folder = lock.refusedFolder.c_str();
        std::fprintf(stderr,
                     "vintora: %s belongs to another user or is open to others, so VinTora runs "
                     "without the lock that keeps a second copy away / %s は他のユーザーのものか"
                     "他のユーザーも使えるため、二つ目の VinTora を止めるロックなしで起動します\n",
                     folder, folder);
    }
    if (!lock.taken) {
        bool asked = false;
        for (const std::string& name : lock.showNames) asked = vintora::RequestShow(name) || asked;
        if (!asked) {
            // Root's copy on this user's book, or a copy that is ending.
            const char* file = lock.files.front().c_str();
            std::fprintf(stderr,
                         "vintora: another VinTora, which did not answer, holds %s: it runs as "
                         "another user or is ending / %s は応答しない別の VinTora が使っています"
                         "（別のユーザーで動いているか、終了するところです）\n",
                         file, file);
        }
        return std::nullopt;
    }
    return lock;
}

}  // namespace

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
    const std::optional<vintora::InstanceLock> lock = LockForThisCopy(programDir);
    if (!lock) return 1;
    std::vector<int> showRequests;
    for (const std::string& name : lock->showNames)
        showRequests.push_back(vintora::ListenForShowRequests(name));

    vintora::Application app(argc, argv);
    app.setWindowIcon(vintora::AppIcon());
    vintora::TBook1 book(app, programDir);
    for (int listener : showRequests) vintora::BringToFrontOnRequest(listener, book);
    if (!app.IsEnding()) {
        book.show();
        app.exec();
    }
    book.hide();
    bool saved = book.FormDestroy();
    vintora::RemoveLockFiles(*lock);
    // Ended by a signal or the session's end, nobody saw the failure's box.
    return saved || !app.IsEnding() ? 0 : 1;
}
