// One running copy per user: an exclusive flock on a lock file named after the
// instance name. The lock file stays open (close-on-exec) until the process
// has ended, so the lock also covers the save on the way out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vintora {

// Takes the lock called name for the rest of this process's life. False only
// when another process holds it. When no lock file can be made at all, the
// program runs unguarded rather than not at all: true.
// The lock file lives in InstanceLockFolder(getenv("XDG_RUNTIME_DIR")).
bool AcquireInstanceLock(const std::string& name);

// Where lock files go: runtime_dir when it is an absolute path to a folder this
// user may write in; else the private folder tmp_root/vintora-UID, created with
// mode 0700. nullopt when that folder is a symbolic link, belongs to another
// user or others may write in it. The folder ends in "/".
std::optional<std::string> InstanceLockFolder(const char* runtime_dir,
                                              const std::string& tmp_root = "/tmp");

// The lock file's name for an instance name: ASCII letters, digits, '-' and
// '_' stay, every other byte becomes %XX, so no '/' or ".." gets through.
std::string InstanceLockFileName(std::string_view name);

}  // namespace vintora
