/*
 * Resolves the symbolic links at the end of a path by hand, checking who owns each one, and lets
 * only a regular file through. OpenRegularFile and MayReadAndReplace both start with
 * FollowOwnLinks and then look at the name it returns. Errors carry the path the caller gave, not
 * the place a link led to.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_errors.h"

namespace vintora {

namespace {

constexpr const char* kForeignLink = "他のユーザーのシンボリックリンクです";
constexpr const char* kNotRegular = "通常のファイルではありません";

AppError UseError(FileUse use, const std::string& path, const std::string& reason = "") {
    return use == FileUse::Read ? CannotOpenError(path, reason) : CannotCreateError(path, reason);
}

// As the kernel's protected-symlinks rule: our own links and root's.
bool IsOwnLink(const struct stat& link) { return link.st_uid == geteuid() || link.st_uid == 0; }

}  // namespace

std::string FollowOwnLinks(const std::string& path, FileUse use, FileOps& ops) {
    constexpr int kMostLinks = 40;  // as the system's own limit
    std::string target = path;
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat info;
        // A failing lstat ends the walk as well: the name is returned as it stands, since a file
        // still to be created is a valid answer.
        if (ops.Lstat(target, &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        if (!IsOwnLink(info)) throw UseError(use, path, kForeignLink);
        std::optional<std::string> link = ops.ReadLink(target);
        if (!link) return target;
        // A relative link replaces the last component: "/a/b" linking to "c" gives "/a/c". Without
        // a slash rfind gives npos, npos + 1 is 0, and the link's text stands alone.
        target = link->front() == '/' ? *link : target.substr(0, target.rfind('/') + 1) + *link;
    }
    throw UseError(use, path);
}

void RequireRegular(const std::string& path, const struct stat& info, FileUse use) {
    if (S_ISDIR(info.st_mode)) throw UseError(use, path);
    if (!S_ISREG(info.st_mode)) throw UseError(use, path, kNotRegular);
}

bool MayReadAndReplace(const std::string& path, FileOps& ops) {
    std::string target;
    try {
        target = FollowOwnLinks(path, FileUse::Read, ops);
    } catch (const AppError&) {
        return false;
    }
    struct stat info;
    return ops.Lstat(target, &info) != 0 || S_ISREG(info.st_mode);
}

std::optional<OpenFile> OpenRegularFile(const std::string& path, FileOps& ops) {
    const std::string target = FollowOwnLinks(path, FileUse::Read, ops);
    OpenFile file{};
    // Looked at before it is opened: opening a device may already do something.
    if (ops.Lstat(target, &file.info) == 0) RequireRegular(path, file.info, FileUse::Read);
    file.fd = ops.Open(target, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (file.fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw CannotOpenError(path);  // a link put there meanwhile fails with ELOOP
    }
    try {
        // Checked again on the descriptor, because the name may have come to mean another file
        // between Lstat and Open. From here info describes the file that was really opened.
        if (ops.Fstat(file.fd, &file.info) != 0) throw CannotOpenError(path);
        RequireRegular(path, file.info, FileUse::Read);
    } catch (...) {
        // The caller owns the descriptor only once it is returned, so a throw before that has to
        // close it here.
        ops.Close(file.fd);
        throw;
    }
    return file;
}

}  // namespace vintora
