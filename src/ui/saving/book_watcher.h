// Watches the book's folder while the window is open, and hands the window a
// file to merge once the core's BookWatch says it is ready: the book changed
// elsewhere, or a conflict copy a sync service left beside it (also one that
// was there at the start). Without inotify nothing is watched, and changes
// are merged only before saves.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "book/book_watch.h"
#include "files/folder_events.h"

class QSocketNotifier;

namespace vintora {

class BookWatcher : public QObject {
    Q_OBJECT
public:
    // Reads the file at path, of kind, and merges it if it is complete.
    using Reader = std::function<ReadOutcome(const std::string& path, WatchedKind kind)>;

    // bookPath: the book; a link there is followed to the file it names.
    BookWatcher(const std::string& bookPath, Reader read, QObject* parent = nullptr);
    ~BookWatcher() override;

    // Whether the book changed and is not yet merged or given up: a
    // background save waits for it.
    bool BookSettling() const { return FWatch.BookSettling(); }

private:
    void OnEvents();
    void OnTimer();
    void Arm();
    BookWatch::Millis Now() const { return FClock.elapsed(); }

    std::string FFolder;  // ending in "/"
    BookWatch FWatch;
    Reader FRead;
    std::optional<FolderEvents> FEvents;
    QSocketNotifier* FNotifier = nullptr;
    QTimer FTimer;
    QElapsedTimer FClock;
};

}  // namespace vintora
