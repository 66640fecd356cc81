#include "process/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vintora {

namespace {

// Owned by this user, and no group or other bits: nobody else can open it or
// put anything in it.
bool IsPrivate(const struct stat& info) {
    return info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool IsPrivateFolder(const char* path) {
    struct stat info;
    return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           IsPrivate(info) && access(path, W_OK | X_OK) == 0;
}

enum class Lock { Taken, HeldElsewhere, Impossible };

// An exclusive flock on fd, which stays open when taken and is closed otherwise.
Lock LockForLife(int fd) {
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) return Lock::Taken;
    Lock result = errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Impossible;
    close(fd);
    return result;
}

Lock LockFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? Lock::Impossible : LockForLife(fd);
}

Lock LockUserFile(const std::string& name) {
    std::optional<std::string> folder = InstanceLockFolder(std::getenv("XDG_RUNTIME_DIR"));
    if (!folder) return Lock::Impossible;
    const std::string path = *folder + InstanceLockFileName(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Lock::Impossible;
    // A lock file someone else could open is one they could hold to keep this
    // program from starting.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !IsPrivate(info)) {
        close(fd);
        return Lock::Impossible;
    }
    return LockForLife(fd);
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::optional<std::string> InstanceLockFolder(const char* runtime_dir,
                                              const std::string& tmp_root) {
    if (IsPrivateFolder(runtime_dir)) return WithSlash(runtime_dir);

    const uid_t uid = geteuid();
    std::string folder = WithSlash(tmp_root) + "vintora-" + std::to_string(uid);
    mkdir(folder.c_str(), 0700);
    // Anyone may create folders in /tmp: use one only when nobody else can
    // have made it or can enter it.
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !IsPrivate(info))
        return std::nullopt;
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
            file += '%';
            file += kHex[b >> 4];
            file += kHex[b & 0xF];
        }
    }
    return file + ".lock";
}

bool AcquireInstanceLock(const std::string& name, const std::string& programDir) {
    return LockFolder(programDir) != Lock::HeldElsewhere &&
           LockUserFile(name) != Lock::HeldElsewhere;
}

}  // namespace vintora
