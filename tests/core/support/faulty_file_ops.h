// The real file calls, except those a test makes fail.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "files/file_ops.h"

namespace vintora::testing {

class FaultyFileOps : public FileOps {
public:
    int create_errno = 0;            // Open with O_CREAT or O_TMPFILE fails
    int tmpfile_errno = 0;           // Open with O_TMPFILE fails, as where it is not supported
    int open_errno = 0;              // Open without O_CREAT fails
    size_t write_budget = SIZE_MAX;  // bytes written before ENOSPC
    size_t most_per_write = SIZE_MAX;
    bool interrupt_writes = false;  // every other write fails with EINTR first
    int read_errno = 0;
    int fsync_errno = 0;
    int fchmod_errno = 0;
    int fchown_errno = 0;
    int close_errno = 0;   // after really closing, as a failed NFS flush does
    int access_errno = 0;  // Access fails
    int rename_errno = 0;
    int link_errno = 0;
    int link_open_errno = 0;  // LinkOpenFile fails, as without /proc

    int Open(const std::string& path, int flags, mode_t mode) override {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (unnamed && tmpfile_errno) return Fail(tmpfile_errno);
        int fault = (flags & O_CREAT) || unnamed ? create_errno : open_errno;
        return fault ? Fail(fault) : FileOps::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        interrupted_ = interrupt_writes && !interrupted_;
        if (interrupted_) return Fail(EINTR);
        if (write_budget == 0) return Fail(ENOSPC);
        ssize_t n = FileOps::Write(fd, data, std::min({size, most_per_write, write_budget}));
        if (n > 0) write_budget -= n;
        return n;
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        return read_errno ? Fail(read_errno) : FileOps::Read(fd, buffer, size);
    }
    int Fsync(int fd) override { return fsync_errno ? Fail(fsync_errno) : FileOps::Fsync(fd); }
    int Fchmod(int fd, mode_t mode) override {
        return fchmod_errno ? Fail(fchmod_errno) : FileOps::Fchmod(fd, mode);
    }
    int Fchown(int fd, uid_t owner, gid_t group) override {
        return fchown_errno ? Fail(fchown_errno) : FileOps::Fchown(fd, owner, group);
    }
    int Close(int fd) override {
        int result = FileOps::Close(fd);
        return close_errno ? Fail(close_errno) : result;
    }
    int Access(const std::string& path, int mode) override {
        return access_errno ? Fail(access_errno) : FileOps::Access(path, mode);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return rename_errno ? Fail(rename_errno) : FileOps::Rename(from, to);
    }
    int LinkOpenFile(int fd, const std::string& to) override {
        return link_open_errno ? Fail(link_open_errno) : FileOps::LinkOpenFile(fd, to);
    }
    int Link(const std::string& from, const std::string& to) override {
        return link_errno ? Fail(link_errno) : FileOps::Link(from, to);
    }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    bool interrupted_ = false;
};

// Another program cuts the file at path to 100 bytes between its size being
// read (fstat) and its bytes.
struct ShortenedWhileRead : FileOps {
    std::string path;
    int Fstat(int fd, struct stat* info) override {
        int result = FileOps::Fstat(fd, info);
        shortened = truncate(path.c_str(), 100) == 0;
        return result;
    }
    bool shortened = false;
};

}  // namespace vintora::testing
