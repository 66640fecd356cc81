// One running copy per book and per login. Two locks, each an exclusive flock on
// a lock file in a folder nobody else may enter, so that no other user can hold
// one to keep VinTora from starting; each is held by a descriptor that stays
// open (close-on-exec) until the process has ended, so the locks also cover the
// save on the way out:
// - the book lock, named after the folder that holds the book, in this user's
//   lock folder, which no environment variable moves: two copies never share a
//   book, whichever program folders and runtime folders they started with.
//   Root, on a book in another user's folder, takes that user's book lock;
// - the session lock, named after the instance name, in the user's private
//   runtime folder ($XDG_RUNTIME_DIR): one copy per login, as the named mutex
//   on Windows.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vintora {

// Where lock folders may be.
struct LockPlaces {
    const char* runtimeDir = nullptr;   // $XDG_RUNTIME_DIR
    std::string runUser = "/run/user";  // where logins get their private runtime folder
    std::string tmp = "/tmp";
};

// What AcquireInstanceLock found.
struct InstanceLock {
    // False when another copy of this user's holds one of the locks.
    bool taken = false;
    // The show-request names (ShowRequestName) of the locks: when taken, one for
    // each lock held, for this copy to listen at; else the name of the lock
    // another copy holds.
    std::vector<std::string> showNames;
    // The lock files this copy holds; when not taken, the one another copy holds.
    std::vector<std::string> files;
    // A lock folder that belongs to another user or that others may enter, so
    // that it was not used and the locks it would have held were left out.
    std::string refusedFolder;
};

// Takes both locks for the rest of this process's life; the book is the file
// at bookPath. A lock that cannot be taken at all (no lock folder, a file
// system without flock) is left out: the program runs rather than not at all.
InstanceLock AcquireInstanceLock(const std::string& name, const std::string& bookPath,
                                 const LockPlaces& places);

// Removes the lock files of a lock that was taken, while still holding the
// locks: call it last, once nothing is written any more.
void RemoveLockFiles(const InstanceLock& lock);

// The lock folder of user (this user unless root asks), which depends on no
// environment variable: runUser/UID when it is a folder of that user that
// nobody else may enter (no group or other permission bits); else
// tmp/vintora-UID, made with mode 0700, when it is such a folder (no symbolic
// link). nullopt when there is none; *refused then names tmp/vintora-UID. The
// folder ends in "/".
std::optional<std::string> UserLockFolder(const LockPlaces& places, std::string* refused = nullptr,
                                          uid_t user = geteuid());

// The session lock's folder: runtimeDir when it is an absolute path to such a
// folder, else UserLockFolder.
std::optional<std::string> SessionLockFolder(const LockPlaces& places,
                                             std::string* refused = nullptr);

// The lock file's name for an instance name: ASCII letters, digits, '-' and
// '_' stay, every other byte becomes %XX, so no '/' or ".." gets through.
std::string InstanceLockFileName(std::string_view name);

struct BookFolderId {
    dev_t device;
    ino_t inode;
    uid_t owner;
};

// The folder that holds the book at bookPath: the folder a symbolic link there
// leads to when this user or root owns the link (a link anyone else owns is not
// followed, as the book is never read through one), else bookPath's own
// folder. nullopt when neither folder exists.
std::optional<BookFolderId> BookFolderIdentity(const std::string& bookPath);

}  // namespace vintora
