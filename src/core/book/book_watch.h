// When a file in the book's folder that changed is ready to be merged: the
// decisions of the folder watcher, fed with the folder's events and a clock,
// so that they are tested without a folder or a wait. A writer may write a
// file in pieces, in place; a file is taken as written once nothing has
// happened to it for a while, and a book that then does not read as complete
// is looked at again, until it has stayed incomplete too long: then it is
// damaged, and left to the save, which keeps a damaged book beside it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vintora {

// What a watched file's stat says; two equal stamps are the same file, untouched.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

enum class WatchedKind { Book, ConflictCopy };

// What reading a due file found.
enum class ReadOutcome {
    Done,        // merged, nothing new, or gone: forget it until its next event
    Incomplete,  // not a complete book (yet)
    NotNow,      // not read: the window was busy; read it again soon
};

class BookWatch {
public:
    using Millis = std::int64_t;              // a steady clock
    static constexpr Millis kQuietMs = 300;   // no event for this long: written
    static constexpr Millis kRetryMs = 1000;  // an incomplete file is read again after this
    static constexpr Millis kGiveUpMs =
        10000;  // incomplete this long after its last event: damaged

    // bookName: the book's file name ("vintora.txt"); stat: a file's stamp by name.
    BookWatch(std::string bookName, std::function<FileStamp(const std::string&)> stat);

    // Which watched kind name is, if any.
    std::optional<WatchedKind> KindOf(const std::string& name) const;

    // The folder reported something about name (written, renamed into place,
    // touched, created, removed). Names of no watched kind are ignored.
    void Event(const std::string& name, Millis now);

    // The files due to be read now, each with its kind: quiet for kQuietMs and
    // still as they were at their last event (a file whose stamp moved without
    // an event counts as a new event). A file that no longer exists is dropped.
    // No conflict copy is due while the book waits to be read.
    std::vector<std::pair<std::string, WatchedKind>> Due(Millis now);
    // What reading a due file found. Returns false when it is incomplete and
    // has been so too long: it is forgotten until its next event (a damaged
    // book, a copy that is no book).
    bool Read(const std::string& name, ReadOutcome outcome, Millis now);

    // When Due may next have something, if ever.
    std::optional<Millis> NextDue() const;
    // Whether the book has changed and is not yet read or given up: a
    // background save waits for it.
    bool BookSettling() const;

private:
    struct Pending {
        FileStamp stamp;   // at the last event
        Millis lastEvent;  // the time of the last event
        Millis due;        // when to read it
        bool reading = false;
    };

    std::string FBookName;
    std::function<FileStamp(const std::string&)> FStat;
    std::map<std::string, Pending> FPending;
};

}  // namespace vintora
