#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "files/file_errors.h"
#include "files/regular_file.h"

namespace vintora {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kOwnerOnlyMode = 0600;

// A file this code created and has not finished: closed and removed unless
// Keep() is called. It may have no name yet (O_TMPFILE).
class PendingFile {
public:
    PendingFile(FileOps& ops, std::string path, int fd)
        : ops_(ops), path_(std::move(path)), fd_(fd) {}
    ~PendingFile() {
        if (fd_ >= 0) ops_.Close(fd_);
        if (!path_.empty()) ops_.Unlink(path_);
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Writes bytes and flushes them to disk.
    WrittenFile Write(std::string_view bytes) {
        WrittenFile file{};
        bool written = WriteAll(fd_, bytes, ops_) && SyncRetrying(fd_);
        file.seenAt = ClockNow();
        if (!written || ops_.Fstat(fd_, &file.info) != 0) throw WriteError();
        return file;
    }
    void Close() {
        int closed = ops_.Close(fd_);
        fd_ = -1;
        if (closed != 0) throw WriteError();
    }
    WrittenFile WriteAndClose(std::string_view bytes) {
        WrittenFile file = Write(bytes);
        Close();
        return file;
    }

    // The file has the name path now.
    void Named(std::string path) { path_ = std::move(path); }
    void Keep() { path_.clear(); }

private:
    bool SyncRetrying(int fd) {
        int result;
        do result = ops_.Fsync(fd);
        while (result != 0 && errno == EINTR);
        return result == 0;
    }

    FileOps& ops_;
    std::string path_;
    int fd_;
};

// The folder part of path (ending in "/", or empty) and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    size_t name_start = path.rfind('/') + 1;  // 0 without a slash
    return {path.substr(0, name_start), path.substr(name_start)};
}

// The folder that holds path, for opening.
std::string FolderOf(const std::string& path) {
    std::string folder = SplitPath(path).first;
    return folder.empty() ? "." : folder;
}

// Opening the file for writing would fail: the effective ids may not write
// it, or its mode has no write bit at all, which protects it from root too.
bool IsProtected(const std::string& path, const struct stat& info, FileOps& ops) {
    return (info.st_mode & 0222) == 0 || ops.Access(path, W_OK) != 0;
}

constexpr std::string_view kTemporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTemporaryTail = 6;

// ".NAME.XXXXXX" beside path; created with O_EXCL, so a name in use is never
// taken over.
std::string TemporaryName(const std::string& path) {
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, kTemporaryLetters.size() - 1);
    auto [folder, name] = SplitPath(path);
    std::string temporary = folder + "." + name + ".";
    for (size_t i = 0; i < kTemporaryTail; ++i) temporary += kTemporaryLetters[pick(random)];
    return temporary;
}

bool IsTemporaryNameOf(std::string_view entry, const std::string& name) {
    const size_t head = name.size() + 2;  // "." + name + "."
    return entry.size() == head + kTemporaryTail && entry[0] == '.' &&
           entry.substr(1, name.size()) == name && entry[head - 1] == '.' &&
           entry.substr(head).find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

// Gives the new file fd the old file's permission bits, and when root saves,
// its owner. It was created without group bits: they follow only once it
// belongs to the old file's group, so a group the old file kept out never
// reads it, not for a moment.
bool TakeOverPermissions(int fd, const struct stat& old, FileOps& ops) {
    struct stat made;
    if (ops.Fstat(fd, &made) != 0) return false;
    mode_t mode = old.st_mode & 07777;
    const uid_t owner = made.st_uid != old.st_uid && geteuid() == 0 ? old.st_uid : uid_t(-1);
    if ((made.st_gid != old.st_gid || owner != uid_t(-1)) && ops.Fchown(fd, owner, old.st_gid) != 0)
        mode &= ~070;
    return ops.Fchmod(fd, mode) == 0;
}

// A file root makes in a user's folder (sudo on the user's own copy) is the
// folder owner's, so that the user's later saves may replace it.
bool GiveToFolderOwner(int fd, const std::string& path, FileOps& ops) {
    if (geteuid() != 0) return true;
    struct stat folder;
    return ops.Stat(FolderOf(path), &folder) == 0 &&
           ops.Fchown(fd, folder.st_uid, folder.st_gid) == 0;
}

// Whether a second name for the regular file source at copy reaches nobody
// the file did not reach: it stays in its own folder, or goes into one that
// only the effective user may enter.
bool SharesItsReaders(const std::string& source, const std::string& copy, FileOps& ops) {
    struct stat file, from, to;
    if (ops.Lstat(source, &file) != 0 || !S_ISREG(file.st_mode) ||
        ops.Stat(FolderOf(source), &from) != 0 || ops.Stat(FolderOf(copy), &to) != 0)
        return false;
    const bool same = from.st_dev == to.st_dev && from.st_ino == to.st_ino;
    return same || (to.st_uid == geteuid() && (to.st_mode & 077) == 0);
}

void SyncFolder(const std::string& path, FileOps& ops) {
    int fd = ops.Open(FolderOf(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    ops.Fsync(fd);
    ops.Close(fd);
}

// Calls make with base, then base-2, base-3, ... until it returns true: it
// made that name. false means the name is taken. Returns the name made.
std::string MakeUnderFreeName(const std::string& base, FileOps& ops,
                              const std::function<bool(const std::string&)>& make) {
    constexpr int kMostNames = 1000;
    for (int n = 1; n <= kMostNames; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (make(name)) {
            SyncFolder(name, ops);
            return name;
        }
    }
    throw CannotCreateError(base);
}

// A new file at path, or nullopt when that name is taken.
std::optional<PendingFile> CreateNew(const std::string& path, FileOps& ops,
                                     mode_t mode = kNewFileMode) {
    int fd = ops.Open(path, kCreateFlags, mode);
    if (fd < 0 && errno == EEXIST) return std::nullopt;
    if (fd < 0) throw CannotCreateError(path);
    if (!GiveToFolderOwner(fd, path, ops)) {
        PendingFile removed(ops, path, fd);
        throw CannotCreateError(path);
    }
    return std::optional<PendingFile>(std::in_place, ops, path, fd);
}

// A new file with no name in target's folder, or nullopt where the file
// system makes none (O_TMPFILE is not everywhere).
std::optional<PendingFile> CreateUnnamed(const std::string& path, const std::string& target,
                                         mode_t mode, FileOps& ops) {
    int fd = ops.Open(FolderOf(target), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) return std::optional<PendingFile>(std::in_place, ops, "", fd);
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    throw CannotCreateError(path);
}

// Links the unnamed file to a free temporary name beside target; false
// where that cannot be done (no /proc).
bool NameBeside(PendingFile& file, const std::string& target, FileOps& ops) {
    constexpr int kAttempts = 100;
    for (int i = 0; i < kAttempts; ++i) {
        std::string temporary = TemporaryName(target);
        if (ops.LinkOpenFile(file.Fd(), temporary) == 0) {
            file.Named(temporary);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// A new named file beside target.
PendingFile CreateNamed(const std::string& path, const std::string& target, mode_t mode,
                        FileOps& ops) {
    constexpr int kAttempts = 100;
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kAttempts && fd < 0; ++i) {
        temporary = TemporaryName(target);
        fd = ops.Open(temporary, kCreateFlags, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw CannotCreateError(path);
    return PendingFile(ops, temporary, fd);
}

}  // namespace

WrittenFile ReplaceFileAtomically(const std::string& path, std::string_view bytes, FileOps& ops) {
    return *ReplaceFileAtomicallyIf(path, bytes, nullptr, ops);
}

std::optional<WrittenFile> ReplaceFileAtomicallyIf(const std::string& path, std::string_view bytes,
                                                   const std::function<bool()>& stillYours,
                                                   FileOps& ops) {
    const std::string target = FollowOwnLinks(path, FileUse::Write, ops);
    struct stat old;
    const bool existed = ops.Lstat(target, &old) == 0;
    if (existed) RequireRegular(path, old, FileUse::Write);
    if (existed && IsProtected(target, old, ops)) throw CannotCreateError(path);
    // The old file's owner and permissions, or a new file's.
    auto takeOver = [&](int fd) {
        if (!(existed ? TakeOverPermissions(fd, old, ops) : GiveToFolderOwner(fd, target, ops)))
            throw CannotCreateError(path);
    };

    // The umask can only narrow these bits, never widen them.
    const mode_t create_mode = existed ? old.st_mode & 0707 : kNewFileMode;
    // Whether it went into place; the temporary goes when it did not.
    auto putInPlace = [&](PendingFile& file) {
        if (stillYours && !stillYours()) return false;
        if (ops.Rename(file.Path(), target) != 0) throw CannotCreateError(path);
        file.Keep();
        SyncFolder(target, ops);
        return true;
    };

    // Written without a name and named only once whole, an instant before the
    // rename: a sync service watching the folder never sees a temporary.
    if (std::optional<PendingFile> unnamed = CreateUnnamed(path, target, create_mode, ops)) {
        takeOver(unnamed->Fd());
        WrittenFile written = unnamed->Write(bytes);
        if (NameBeside(*unnamed, target, ops)) {
            unnamed->Close();
            if (!putInPlace(*unnamed)) return std::nullopt;
            return written;
        }
    }

    PendingFile file = CreateNamed(path, target, create_mode, ops);
    takeOver(file.Fd());
    WrittenFile written = file.WriteAndClose(bytes);
    if (!putInPlace(file)) return std::nullopt;
    return written;
}

void RemoveLeftoverTemporaries(const std::string& path, FileOps& ops) {
    std::string target;
    try {
        target = FollowOwnLinks(path, FileUse::Write, ops);
    } catch (const AppError&) {
        return;  // a loop of links, or another user's: no file of ours
    }
    auto [folder, name] = SplitPath(target);
    DIR* dir = opendir(FolderOf(target).c_str());
    if (!dir) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir)) {
        if (IsTemporaryNameOf(entry->d_name, name)) leftovers.push_back(folder + entry->d_name);
    }
    closedir(dir);
    for (const std::string& leftover : leftovers) {
        struct stat info;
        if (ops.Lstat(leftover, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
            ops.Unlink(leftover);
    }
}

std::optional<std::string> LinkBeside(const std::string& path, const std::string& copy_path,
                                      FileOps& ops) {
    const std::string source = FollowOwnLinks(path, FileUse::Read, ops);
    if (!SharesItsReaders(source, copy_path, ops)) return std::nullopt;
    bool linked = true;
    std::string name = MakeUnderFreeName(copy_path, ops, [&](const std::string& name) {
        if (ops.Link(source, name) == 0) return true;
        if (errno == EEXIST) return false;
        linked = false;  // no hard links here (another file system, FAT, too many links)
        return true;
    });
    if (!linked) return std::nullopt;
    return name;
}

// A copy is for the owner alone: the file it copies may have had fewer readers.
std::string WriteBeside(std::string_view bytes, const std::string& copy_path, FileOps& ops) {
    return MakeUnderFreeName(copy_path, ops, [&](const std::string& name) {
        std::optional<PendingFile> copy = CreateNew(name, ops, kOwnerOnlyMode);
        if (!copy) return false;
        copy->WriteAndClose(bytes);
        copy->Keep();
        return true;
    });
}

std::string KeepCopyBeside(const std::string& path, const std::string& copy_path, FileOps& ops) {
    if (std::optional<std::string> linked = LinkBeside(path, copy_path, ops)) return *linked;
    std::optional<std::string> bytes = ReadWholeFile(path, ops);
    if (!bytes) throw CannotOpenError(path);
    return WriteBeside(*bytes, copy_path, ops);
}

std::string CreateFreeFile(const std::string& path, FileOps& ops) {
    return MakeUnderFreeName(path, ops, [&](const std::string& name) {
        std::optional<PendingFile> file = CreateNew(name, ops);
        if (!file) return false;
        file->WriteAndClose("");
        file->Keep();
        return true;
    });
}

}  // namespace vintora
