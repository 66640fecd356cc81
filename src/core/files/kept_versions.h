// Versions of the book that VinTora replaced or removed, kept in this
// machine's state folder: the book's history, and a net under every merge.
// Each is a whole file named KIND-YYYYMMDD-HHMMSS (local time; -2, -3, ...
// when that name is taken), a hard link where the file system allows one,
// else a copy. A version whose bytes equal an older one of its kind is kept
// once, under the newer name; the rest are thinned by VersionsThatStay, and
// the version kept last always stays.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_ops.h"
#include "files/version_thinning.h"

namespace vintora {

class KeptVersions {
public:
    // folder ends in "/"; it is made (MakePrivateFolder) when first needed.
    explicit KeptVersions(
        std::string folder, KeepBounds bounds = {}, FileOps& ops = RealFileOps(),
        std::function<std::time_t()> now = [] { return std::time(nullptr); });

    const std::string& Folder() const { return FFolder; }

    // Keeps the file at path as KIND-stamp, then tidies. Returns the kept
    // file's path. Throws AppError as KeepCopyBeside does, and
    // "ﾌｧｲﾙ %s を作成できません" (%s: the folder) when the folder cannot be made.
    std::string Keep(const std::string& path, std::string_view kind);
    // The cheap half of Keep, for a save about to replace the file: a hard
    // link only, nullopt where none can be made; nothing is tidied. A file
    // kept already (the same file, linked) is not kept again.
    std::optional<std::string> Link(const std::string& path, std::string_view kind);
    // The other half: bytes, which were replaced at made, written as a copy.
    std::string Write(std::string_view bytes, std::string_view kind, std::time_t made);
    // Drops the older of equal versions and thins the rest; kept stays.
    void Tidy(const std::string& kept);

    // The versions in the folder, newest first; none when there is no folder.
    std::vector<KeptVersion> List() const;

private:
    std::string NameFor(std::string_view kind, std::time_t made) const;
    void DropEqualTo(const KeptVersion& kept, const std::vector<KeptVersion>& versions);

    std::string FFolder;
    KeepBounds FBounds;
    FileOps& FOps;
    std::function<std::time_t()> FNow;
};

}  // namespace vintora
