/*
 * Passes file calls through to the operating system by way of an overridable object, and builds
 * whole-file reading and complete writing on top of it. ReadWholeFile is ReadFileAndStat with the
 * stat result dropped, and WriteAll repeats short writes. These helpers reach the file through the
 * FileOps they are given, so an override sees their reads, writes and closes.
 */
#include "files/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "files/file_errors.h"
#include "files/regular_file.h"

namespace vintora {

int FileOps::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

ssize_t FileOps::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }

ssize_t FileOps::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileOps::Fsync(int fd) { return ::fsync(fd); }

int FileOps::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int FileOps::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int FileOps::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }

int FileOps::Close(int fd) { return ::close(fd); }

int FileOps::Stat(const std::string& path, struct stat* info) { return ::stat(path.c_str(), info); }

int FileOps::Lstat(const std::string& path, struct stat* info) {
    return ::lstat(path.c_str(), info);
}

int FileOps::Access(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS);
}

int FileOps::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileOps::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int FileOps::LinkOpenFile(int fd, const std::string& to) {
    const std::string open = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is itself a symbolic link; without AT_SYMLINK_FOLLOW the call would try to
    // link that entry instead of the open file.
    return ::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

int FileOps::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

std::optional<std::string> FileOps::ReadLink(const std::string& path) {
    char target[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    // readlink adds no terminator and cuts a long target without an error, so a completely filled
    // buffer counts as a failure.
    if (n <= 0 || size_t(n) == sizeof target) return std::nullopt;
    return std::string(target, size_t(n));
}

FileOps& RealFileOps() {
    static FileOps ops;
    return ops;
}

std::optional<std::string> ReadWholeFile(const std::string& path, FileOps& ops, size_t most) {
    std::optional<FileRead> read = ReadFileAndStat(path, ops, most);
    if (!read) return std::nullopt;
    // The move is spelled out because a member of a local is not moved from implicitly; without it
    // up to most bytes would be copied.
    return std::move(read->bytes);
}

std::optional<FileRead> ReadFileAndStat(const std::string& path, FileOps& ops, size_t most) {
    std::optional<OpenFile> file = OpenRegularFile(path, ops);
    if (!file) return std::nullopt;
    constexpr size_t kChunk = 64 * 1024;
    FileRead read{{}, file->info};
    std::string& bytes = read.bytes;
    // The extra chunk leaves room for the last read, which finds the end. A file of 100000 bytes
    // reserves 165536: after 65536 and 34464 bytes, growing by another 65536 still fits.
    bytes.reserve(std::min(size_t(read.info.st_size), most) + kChunk);
    for (;;) {
        size_t size = bytes.size();
        bytes.resize(size + kChunk);
        ssize_t n = ops.Read(file->fd, bytes.data() + size, kChunk);
        // Cuts the buffer back to what arrived; after an error or an interrupt it returns to its
        // former size, so the next round reads into the same place.
        bytes.resize(size + (n > 0 ? n : 0));
        if (n == 0) break;
        const bool failed = n < 0 && errno != EINTR;
        // The limit is checked against the bytes read, not st_size, so a file that grows meanwhile
        // is caught too. Exactly most bytes still pass.
        if (failed || bytes.size() > most) {
            ops.Close(file->fd);
            throw CannotOpenError(path, failed ? "" : "大きすぎます");
        }
    }
    ops.Close(file->fd);
    return read;
}

bool WriteAll(int fd, std::string_view data, FileOps& ops) {
    while (!data.empty()) {
        ssize_t n = ops.Write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, yet callers are promised one.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data.remove_prefix(n);
    }
    return true;
}

}  // namespace vintora
