// Saving a file so that a failed or interrupted save never leaves it half
// written, and keeping a file under a second name before it is replaced.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_identity.h"
#include "files/file_ops.h"

namespace vintora {

// What a save wrote: the new file as fstat described it once its bytes were
// on disk, and a time read just before that fstat (see FileIdentity).
struct WrittenFile {
    struct stat info;
    timespec seenAt;
};

// Replaces the file at path with bytes: writes a new file beside it, flushes
// it to disk, renames it over path and flushes the folder, so that path holds
// either the old bytes or the new ones, whole. Returns what was written.
// A symbolic link at path that the effective user or root owns is followed
// and the file it names is replaced, or created when the link dangles;
// another user's link is not (FollowOwnLinks). Only a regular file is
// replaced: anything else there fails with the reason.
// When root saves, the file keeps its owner, and a new file is the owner's of
// its folder.
// The old file's permission bits and group carry over, and the new file is
// never open to anyone the old one kept out, at any moment (where the group
// cannot be carried over, the group loses its bits); a new file gets 0666
// less the umask.
// An existing file the user may not write is protected and never replaced:
// the save fails as opening it for writing would. It may not be written when
// the effective user and group may not write it (access(2) with W_OK), or
// when its mode has no write bit at all (0444), which holds even for root.
// On failure the old file is untouched, the new file is removed, and AppError
// says why: "ﾌｧｲﾙ %s を作成できません" (%s: path) when the file is protected or
// the new file cannot be created or renamed into place, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"
// when writing, flushing or closing it fails (a full disk). Flushing the
// folder after the rename is best effort: the file has been replaced by then.
WrittenFile ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                  FileOps& ops = RealFileOps());

// The same, but when stillYours, asked once the new file is whole, just
// before the rename, says the file at path is no longer the one the caller
// meant to replace (another program wrote it meanwhile), nothing is replaced
// and the result is nullopt.
std::optional<WrittenFile> ReplaceFileAtomicallyIf(const std::string& path, std::string_view bytes,
                                                   const std::function<bool()>& stillYours,
                                                   FileOps& ops = RealFileOps());

// Removes what saves of the file at path leave behind when the program is
// killed while saving: the regular files beside it (beside the file a link at
// path names) called "." + its name + "." + six ASCII letters or digits, owned
// by this effective user. Nothing else is touched, and failures are ignored.
// Only for a program that knows no save of that file is running (one that
// holds the single-instance lock).
void RemoveLeftoverTemporaries(const std::string& path, FileOps& ops = RealFileOps());

// Gives the file at path a second name that was free: copy_path, else
// copy_path + "-2", "-3", ... It never replaces an existing file. The second
// name is a hard link where the file system allows one (see below), else a copy. Returns
// the name used. Throws AppError: "ﾌｧｲﾙ %s を作成できません" (%s: the second
// name) when it cannot be made, "ﾌｧｲﾙ %s は開けません" (%s: path) when path
// cannot be read for a copy, "ｽﾄﾘｰﾑへの書き込みｴﾗｰ" when writing a copy fails.
// A hard link is made only where it reaches nobody the file did not: in the
// file's own folder, or in one only the effective user may enter; a copy is
// its owner's alone.
std::string KeepCopyBeside(const std::string& path, const std::string& copy_path,
                           FileOps& ops = RealFileOps());

// KeepCopyBeside's two ways: only the hard link, nullopt where the file
// system allows none; and a new file holding bytes, under a free name.
std::optional<std::string> LinkBeside(const std::string& path, const std::string& copy_path,
                                      FileOps& ops = RealFileOps());
std::string WriteBeside(std::string_view bytes, const std::string& copy_path,
                        FileOps& ops = RealFileOps());
// Creates an empty file at path or, when that name is taken, at path-2,
// path-3, ...: never an existing file. Returns the name used. Throws AppError
// "ﾌｧｲﾙ %s を作成できません" (%s: the name) when it cannot be made.
std::string CreateFreeFile(const std::string& path, FileOps& ops = RealFileOps());

}  // namespace vintora
