// Versions of the book that VinTora replaced or removed, kept in this
// machine's state folder as a net under every merge: KIND-YYYYMMDD-HHMMSS
// (local time; -2, -3, ... when that name is taken), as a hard link where the
// file system allows one, else a copy. Bounded in age and in total size; the
// version kept last always stays.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "files/file_ops.h"

namespace vintora {

struct KeepBounds {
    std::uintmax_t mostBytes = std::uintmax_t(256) << 20;
    int mostDays = 30;
};

class KeptVersions {
public:
    // folder ends in "/"; it is made (MakePrivateFolder) when first needed.
    explicit KeptVersions(
        std::string folder, KeepBounds bounds = {}, FileOps& ops = RealFileOps(),
        std::function<std::time_t()> now = [] { return std::time(nullptr); });

    const std::string& Folder() const { return FFolder; }

    // Keeps the file at path as KIND-stamp, then removes the versions past the
    // bounds, oldest first. Returns the kept file's path. Throws AppError as
    // KeepCopyBeside does, and "ﾌｧｲﾙ %s を作成できません" (%s: the folder) when
    // the folder cannot be made.
    std::string Keep(const std::string& path, std::string_view kind);

private:
    void Prune(const std::string& kept);

    std::string FFolder;
    KeepBounds FBounds;
    FileOps& FOps;
    std::function<std::time_t()> FNow;
};

}  // namespace vintora
