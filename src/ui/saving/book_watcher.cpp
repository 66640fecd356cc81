/*
 * Turns folder events into timed calls of the reader. File names from the events, and from one
 * scan at the start, go into FWatch, which decides what is due and when; Arm sets the single-shot
 * timer to the next due time, and OnTimer reads the files and reports each outcome back to FWatch.
 * Whatever feeds FWatch must be followed by Arm, or the timer does not learn of the new due time.
 */
#include "ui/saving/book_watcher.h"

#include <sys/stat.h>

#include <QSocketNotifier>
#include <exception>
#include <filesystem>

#include "ui/shell/handler_guard.h"

namespace vintora {

namespace {

namespace fs = std::filesystem;

// Links are resolved because events come from the folder that really holds the file, under its
// real name. weakly_canonical also accepts a file that does not exist yet; on an error the path is
// used as given.
fs::path RealBook(const std::string& bookPath) {
    std::error_code error;
    fs::path real = fs::weakly_canonical(bookPath, error);
    return error ? fs::path(bookPath) : real;
}

FileStamp StampOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return {};
    // Times are joined into nanoseconds: 2 s and 5 ns give 2000000005. The inode shows a file
    // replaced by a rename, and the change time shows a write whose size and modification time
    // were put back.
    return {true,
            info.st_dev,
            info.st_ino,
            info.st_size,
            info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec};
}

}  // namespace

// Members are set up in the order the class declares them: FFolder has to come before FWatch,
// whose callback reads it, and before FEvents, which watches it.
BookWatcher::BookWatcher(const std::string& bookPath, Reader read, QObject* parent)
    : QObject(parent),
      FFolder(RealBook(bookPath).parent_path().string() + "/"),
      FWatch(RealBook(bookPath).filename().string(),
             [this](const std::string& name) { return StampOf(FFolder + name); }),
      FRead(std::move(read)),
      FEvents(FolderEvents::Watch(FFolder)) {
    // Started before the scan below, whose events are stamped with Now().
    FClock.start();
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, Guarded(this, &BookWatcher::OnTimer));
    if (!FEvents) return;
    FNotifier = new QSocketNotifier(FEvents->Fd(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, Guarded(this, &BookWatcher::OnEvents));
    // Conflict copies left while no copy ran are merged as if they had just come.
    std::error_code error;
    // The watch is already open at this point, so a copy that arrives during the scan is not
    // missed. A folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(FFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (FWatch.KindOf(name) == WatchedKind::ConflictCopy) FWatch.Event(name, Now());
    }
    Arm();
}

BookWatcher::~BookWatcher() = default;

void BookWatcher::OnEvents() {
    for (const std::string& name : FEvents->Take()) FWatch.Event(name, Now());
    Arm();
}

void BookWatcher::OnTimer() {
    // A file that failed to be read is done with until its next event; the
    // first failure goes on to the handler guard once every file is read.
    std::exception_ptr failure;
    for (const auto& [name, kind] : FWatch.Due(Now())) {
        ReadOutcome outcome = ReadOutcome::Done;
        try {
            outcome = FRead(FFolder + name, kind);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        FWatch.Read(name, outcome, Now());
    }
    // Armed before the rethrow, since otherwise one failed file would leave the timer unset for
    // the others still waiting.
    Arm();
    if (failure) std::rethrow_exception(failure);
}

void BookWatcher::Arm() {
    std::optional<BookWatch::Millis> next = FWatch.NextDue();
    if (!next) {
        FTimer.stop();
        return;
    }
    // Due at 1500 with the clock at 1200 waits 300 ms; due at 1000 would give -200, which becomes
    // 0 and fires as soon as the event loop runs.
    FTimer.start(int(std::max<BookWatch::Millis>(0, *next - Now())));
}

}  // namespace vintora
