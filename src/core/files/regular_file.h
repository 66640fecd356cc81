// Which files the program reads and replaces: regular files only, reached
// through no symbolic link but the user's own (or root's), so that another
// user of a shared folder cannot point a save at a file of ours, nor stall a
// start with a FIFO or a device that never ends.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "files/file_ops.h"

namespace vintora {

enum class FileUse { Read, Write };

// The file path names once the symbolic links at its end are followed,
// whether or not that file exists. A link the effective user or root does not
// own is not followed: AppError, "ﾌｧｲﾙ %s は開けません（他のユーザーのシンボリック
// リンクです）" for a read, "ﾌｧｲﾙ %s を作成できません（…）" for a write, %s being
// path. A loop of links is the same error without a reason.
std::string FollowOwnLinks(const std::string& path, FileUse use, FileOps& ops = RealFileOps());

// Refuses a file at path (lstat's info) that is neither regular nor a folder,
// with "（通常のファイルではありません）" after the use's message.
void RequireRegular(const std::string& path, const struct stat& info, FileUse use);

// Whether the program may read and replace what is at path: nothing, or a
// regular file reached through no other user's link.
bool MayReadAndReplace(const std::string& path, FileOps& ops = RealFileOps());

struct OpenFile {
    int fd;
    struct stat info;  // its fstat
};

// The regular file at path, opened for reading without waiting for a writer
// (a FIFO): nullopt when nothing exists there; AppError "ﾌｧｲﾙ %s は開けません"
// when it cannot be opened, or with its reason when it is no regular file or
// lies behind another user's link.
std::optional<OpenFile> OpenRegularFile(const std::string& path, FileOps& ops = RealFileOps());

}  // namespace vintora
