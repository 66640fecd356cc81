/*
 * Holds an exclusive flock for the life of the process, so that a second copy can tell that one is
 * running. AcquireInstanceLock picks the folder, adds the encoded instance name and tries the lock
 * without waiting. The open descriptor is the only state kept, and no caller gets it.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vintora {

namespace {

bool IsUsableFolder(const char* path) {
    struct stat info;
    // The order matters: the null test covers an unset variable before path[0] is read, and info
    // is read only once stat has filled it.
    return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           access(path, W_OK | X_OK) == 0;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::optional<std::string> InstanceLockFolder(const char* runtime_dir,
                                              const std::string& tmp_root) {
    if (IsUsableFolder(runtime_dir)) return WithSlash(runtime_dir);

    const uid_t uid = geteuid();
    std::string folder = WithSlash(tmp_root) + "vintora-" + std::to_string(uid);
    // The result is ignored because the folder may be left from an earlier run; the checks below
    // judge whatever is there, new or old.
    mkdir(folder.c_str(), 0700);
    // Anyone may create folders in /tmp: use one only when nobody else can
    // have made it or can put files in it.
    struct stat info;
    // lstat does not follow a symbolic link, so a link fails S_ISDIR even when it leads to a
    // folder.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::nullopt;
    }
    return folder + "/";
}

std::string InstanceLockFileName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string file;
    for (char c : name) {
        auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '_') {
            file += c;
        } else {
            // '/' (0x2F) becomes "%2F". '%' itself becomes "%25", so two different names never
            // give the same file name.
            file += '%';
            file += kHex[b >> 4];
            file += kHex[b & 0xF];
        }
    }
    return file + ".lock";
}

bool AcquireInstanceLock(const std::string& name) {
    std::optional<std::string> folder = InstanceLockFolder(std::getenv("XDG_RUNTIME_DIR"));
    if (!folder) return true;
    const std::string path = *folder + InstanceLockFileName(name);
    // Never closed: the lock lasts until the process has ended.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) return true;
    // Read before close, which may change errno.
    bool held_elsewhere = errno == EWOULDBLOCK;
    close(fd);
    return !held_elsewhere;
}

}  // namespace vintora
