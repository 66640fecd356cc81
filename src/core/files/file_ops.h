// The file-system calls the core makes, gathered in one class so that tests can
// fail chosen calls: each member does the POSIX call of the same name and
// returns what it returns (-1 with errno set on failure). RealFileOps() is the
// real thing; a test subclasses FileOps and overrides the calls it fails.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace vintora {

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int Open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Fstat(int fd, struct stat* info);
    virtual int Close(int fd);
    virtual int Stat(const std::string& path, struct stat* info);
    virtual int Lstat(const std::string& path, struct stat* info);
    // faccessat(2) with the effective ids, as opening the file would use.
    virtual int Access(const std::string& path, int mode);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Link(const std::string& from, const std::string& to);
    // linkat(2) of the open file fd, which may have no name yet (O_TMPFILE),
    // to the new name to, through /proc/self/fd.
    virtual int LinkOpenFile(int fd, const std::string& to);
    virtual int Unlink(const std::string& path);
    // readlink(2): what the symbolic link at path holds; nullopt when path is
    // no symbolic link or cannot be read.
    virtual std::optional<std::string> ReadLink(const std::string& path);
};

FileOps& RealFileOps();

// The most a file the program reads may hold.
inline constexpr size_t kMostFileBytes = size_t(1) << 30;

// The whole regular file at path (OpenRegularFile): nullopt when nothing
// exists there (ENOENT); throws AppError "ﾌｧｲﾙ %s は開けません" when something
// exists but cannot be read (no permission, a folder of that name), and with
// the reason when it is no regular file, lies behind another user's link or
// holds more than most bytes. It is read, not mapped: a file cut shorter
// meanwhile by another writer must not fault the reader.
std::optional<std::string> ReadWholeFile(const std::string& path, FileOps& ops = RealFileOps(),
                                         size_t most = kMostFileBytes);

// The same, with the file as fstat described it when it was opened.
struct FileRead {
    std::string bytes;
    struct stat info;
};
std::optional<FileRead> ReadFileAndStat(const std::string& path, FileOps& ops = RealFileOps(),
                                        size_t most = kMostFileBytes);

// Writes all of data, going on after short writes and EINTR. False, with errno
// set, when a write fails (or writes nothing).
bool WriteAll(int fd, std::string_view data, FileOps& ops);

}  // namespace vintora
