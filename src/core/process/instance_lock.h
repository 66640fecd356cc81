// One running copy per user and per book: an exclusive flock on the program
// folder itself and one on a lock file named after the instance name in the
// user's private runtime folder. Each lock is held by a descriptor that stays
// open (close-on-exec) until the process has ended, so the locks also cover
// the save on the way out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintora {

// Takes both locks for the rest of this process's life. False only when
// another process holds one of them:
// - programDir, the folder that holds the book: opened and locked, nothing is
//   written there, so two copies never share a book whatever their
//   environment says;
// - the lock file called name in InstanceLockFolder(getenv("XDG_RUNTIME_DIR")),
//   used only when it is a regular file of this user that nobody else may
//   open (no group or other permission bits), so nobody else can hold it.
// A lock that cannot be taken at all (no private runtime folder, a file
// system without flock) is skipped: the program runs rather than not at all.
bool AcquireInstanceLock(const std::string& name, const std::string& programDir);

// Where lock files go: runtime_dir when it is an absolute path to a folder of
// this user that nobody else may enter (no group or other permission bits);
// else the private folder tmp_root/vintora-UID, created with mode 0700 and
// used only when it is such a folder (no symbolic link). nullopt when there
// is none. The folder ends in "/".
std::optional<std::string> InstanceLockFolder(const char* runtime_dir,
                                              const std::string& tmp_root = "/tmp");

// The lock file's name for an instance name: ASCII letters, digits, '-' and
// '_' stay, every other byte becomes %XX, so no '/' or ".." gets through.
std::string InstanceLockFileName(std::string_view name);

}  // namespace vintora
