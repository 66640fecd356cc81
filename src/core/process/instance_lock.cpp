#include "process/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "process/show_request.h"

namespace vintora {

namespace {

// Owned by user, and no group or other bits: nobody else (but root) can open
// it or put anything in it.
bool IsPrivate(const struct stat& info, uid_t user) {
    return info.st_uid == user && (info.st_mode & 077) == 0;
}

bool IsPrivateFolder(const std::string& path, uid_t user) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && IsPrivate(info, user) &&
           access(path.c_str(), W_OK | X_OK) == 0;
}

// Root makes what it makes for another user as that user's own.
bool ForAnotherUser(uid_t user) { return geteuid() == 0 && user != 0; }

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class Lock { Taken, HeldElsewhere, Impossible };

// An exclusive flock on the lock file at path, which belongs to user, for the
// rest of the process. The descriptor stays open when the lock is taken and is
// closed otherwise; *identity is the file's, also when another copy holds it.
Lock LockFile(const std::string& path, uid_t user, struct stat* identity) {
    // A copy ending meanwhile removes the file it holds: a lock on that file
    // would keep out nobody who comes later, so then take the new one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return Lock::Impossible;
        if (ForAnotherUser(user)) fchown(fd, user, static_cast<gid_t>(-1));
        // A lock file someone else could open is one they could hold to keep
        // this program from starting.
        if (fstat(fd, identity) != 0 || !S_ISREG(identity->st_mode) ||
            !IsPrivate(*identity, user)) {
            close(fd);
            return Lock::Impossible;
        }
        int locked;
        do locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const Lock result = errno == EWOULDBLOCK ? Lock::HeldElsewhere : Lock::Impossible;
            close(fd);
            return result;
        }
        struct stat now;
        if (stat(path.c_str(), &now) == 0 && now.st_dev == identity->st_dev &&
            now.st_ino == identity->st_ino)
            return Lock::Taken;
        close(fd);
    }
    return Lock::Impossible;
}

// Takes the lock file at path, which belongs to user, into lock; false when
// another copy holds it.
bool Take(const std::string& path, uid_t user, InstanceLock& lock) {
    struct stat identity;
    switch (LockFile(path, user, &identity)) {
        case Lock::Taken:
            lock.files.push_back(path);
            lock.showNames.push_back(ShowRequestName(identity.st_dev, identity.st_ino));
            return true;
        case Lock::HeldElsewhere:
            lock.files = {path};
            lock.showNames = {ShowRequestName(identity.st_dev, identity.st_ino)};
            return false;
        case Lock::Impossible:
            return true;
    }
    return true;
}

}  // namespace

std::optional<std::string> UserLockFolder(const LockPlaces& places, std::string* refused,
                                          uid_t user) {
    const std::string uid = std::to_string(user);
    const std::string login = WithSlash(places.runUser) + uid;
    if (IsPrivateFolder(login, user)) return login + "/";

    const std::string own = WithSlash(places.tmp) + "vintora-" + uid;
    if (mkdir(own.c_str(), 0700) == 0 && ForAnotherUser(user))
        lchown(own.c_str(), user, static_cast<gid_t>(-1));
    // Anyone may make folders in /tmp: use one only when nobody else can have
    // made it or can enter it.
    if (IsPrivateFolder(own, user)) return own + "/";
    if (refused != nullptr) *refused = own;
    return std::nullopt;
}

std::optional<std::string> SessionLockFolder(const LockPlaces& places, std::string* refused) {
    if (places.runtimeDir != nullptr && places.runtimeDir[0] == '/' &&
        IsPrivateFolder(places.runtimeDir, geteuid()))
        return WithSlash(places.runtimeDir);
    return UserLockFolder(places, refused);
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

std::optional<BookFolderId> BookFolderIdentity(const std::string& bookPath) {
    std::string path = bookPath;
    struct stat info;
    for (int links = 0; links < 40 && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
                        (info.st_uid == geteuid() || info.st_uid == 0);
         ++links) {
        std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) break;  // changed meanwhile
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    for (const std::string& folder : {FolderOf(path), FolderOf(bookPath)}) {
        if (stat(folder.c_str(), &info) == 0)
            return BookFolderId{info.st_dev, info.st_ino, info.st_uid};
    }
    return std::nullopt;
}

InstanceLock AcquireInstanceLock(const std::string& name, const std::string& bookPath,
                                 const LockPlaces& places) {
    InstanceLock lock;
    if (const std::optional<BookFolderId> book = BookFolderIdentity(bookPath)) {
        // Root, on a user's book, locks it where that user's own copies do.
        const uid_t user = geteuid() == 0 ? book->owner : geteuid();
        const std::optional<std::string> folder = UserLockFolder(places, &lock.refusedFolder, user);
        const std::string file =
            "book-" + std::to_string(book->device) + "-" + std::to_string(book->inode) + ".lock";
        if (folder && !Take(*folder + file, user, lock)) return lock;
    }
    const std::optional<std::string> session = SessionLockFolder(places, &lock.refusedFolder);
    if (session && !Take(*session + InstanceLockFileName(name), geteuid(), lock)) return lock;
    lock.taken = true;
    return lock;
}

void RemoveLockFiles(const InstanceLock& lock) {
    if (!lock.taken) return;
    for (const std::string& file : lock.files) unlink(file.c_str());
}

}  // namespace vintora
