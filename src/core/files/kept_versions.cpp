/*
 * Keeps old copies of a file in one folder, with the file names as the only record of kind and
 * time. NameFor writes the stamp and StampOf parses it back, so the two must change together. List
 * rebuilds the versions from the folder on each call, and Link and Tidy work from that list. Keep
 * tidies after adding; Link and Write leave that to the caller.
 */
#include "files/kept_versions.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_errors.h"
#include "files/state_folder.h"

namespace vintora {

namespace {

// What a file name tells about a version; number is 1 when the name has no counter.
struct Stamp {
    std::string kind;
    std::time_t made;
    int number;
};

// False for empty text, so that std::stoi is not given a piece without digits.
bool Digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit((unsigned char)c); });
}

// When the version named name was kept, from its "-YYYYMMDD-HHMMSS[-N]" tail
// after a kind of lower-case letters and hyphens; nullopt for another name.
std::optional<Stamp> StampOf(std::string_view name) {
    int number = 1;
    size_t last = name.rfind('-');
    // Six digits after the last hyphen are the time, not a counter. "auto-20240305-070809" keeps
    // its tail and number 1; "auto-20240305-070809-2" gives number 2 and loses the "-2".
    if (last != std::string_view::npos && last + 7 != name.size() &&
        Digits(name.substr(last + 1))) {
        number = std::stoi(std::string(name.substr(last + 1)));
        name = name.substr(0, last);
    }
    // The stamp takes 16 characters and the kind at least one.
    if (name.size() < 17) return std::nullopt;
    std::string_view kind = name.substr(0, name.size() - 16), stamp = name.substr(kind.size());
    if (kind.empty() || !std::all_of(kind.begin(), kind.end(), [](char c) {
            return std::islower((unsigned char)c) || c == '-';
        }))
        return std::nullopt;
    if (stamp[0] != '-' || !Digits(stamp.substr(1, 8)) || stamp[9] != '-' ||
        !Digits(stamp.substr(10, 6)))
        return std::nullopt;
    auto number2 = [&](size_t at, size_t n) { return std::stoi(std::string(stamp.substr(at, n))); };
    std::tm local{};
    // tm counts years from 1900 and months from 0, so 20240305 gives 124 and 2.
    local.tm_year = number2(1, 4) - 1900;
    local.tm_mon = number2(5, 2) - 1;
    local.tm_mday = number2(7, 2);
    local.tm_hour = number2(10, 2);
    local.tm_min = number2(12, 2);
    local.tm_sec = number2(14, 2);
    // Lets mktime work out whether daylight saving time applied; a fixed 0 would shift summer
    // stamps by an hour.
    local.tm_isdst = -1;
    return Stamp{std::string(kind), std::mktime(&local), number};
}

}  // namespace

// Only a reference to ops is kept, so it must outlive this object.
KeptVersions::KeptVersions(std::string folder, KeepBounds bounds, FileOps& ops,
                           std::function<std::time_t()> now)
    : FFolder(std::move(folder)), FBounds(bounds), FOps(ops), FNow(std::move(now)) {}

std::string KeptVersions::NameFor(std::string_view kind, std::time_t made) const {
    std::tm local{};
    localtime_r(&made, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    // Done for each name, so the folder exists before anything is put in it.
    if (!MakePrivateFolder(FFolder)) throw CannotCreateError(FFolder);
    return FFolder + std::string(kind) + stamp;
}

std::string KeptVersions::Keep(const std::string& path, std::string_view kind) {
    std::string kept = KeepCopyBeside(path, NameFor(kind, FNow()), FOps);
    // Takes the path that KeepCopyBeside returned, not the one asked for, since a counter may have
    // been added to a taken name.
    Tidy(kept);
    return kept;
}

std::optional<std::string> KeptVersions::Link(const std::string& path, std::string_view kind) {
    // A save that failed after keeping the file keeps it once.
    struct stat book, kept;
    // Equal device and inode numbers mean the same file under two names. If path cannot be
    // examined, the search is skipped and the link is tried anyway.
    if (FOps.Stat(path, &book) == 0)
        for (const KeptVersion& v : List())
            if (FOps.Stat(v.path, &kept) == 0 && kept.st_dev == book.st_dev &&
                kept.st_ino == book.st_ino)
                return v.path;
    return LinkBeside(path, NameFor(kind, FNow()), FOps);
}

std::string KeptVersions::Write(std::string_view bytes, std::string_view kind,
                                std::time_t made) {
    return WriteBeside(bytes, NameFor(kind, made), FOps);
}

std::vector<KeptVersion> KeptVersions::List() const {
    std::vector<KeptVersion> versions;
    if (DIR* dir = opendir(FFolder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            auto stamp = StampOf(entry->d_name);
            struct stat info;
            std::string path = FFolder + entry->d_name;
            // Lstat does not follow symbolic links, so a link in the folder is not listed as a
            // version, even with a fitting name.
            if (stamp && FOps.Lstat(path, &info) == 0 && S_ISREG(info.st_mode))
                versions.push_back({path, stamp->kind, stamp->made, stamp->number,
                                    std::uintmax_t(info.st_size)});
        }
        closedir(dir);
    }
    std::sort(versions.begin(), versions.end(), NewerVersion);
    return versions;
}

// Sizes first: bytes are compared only when they could be equal.
void KeptVersions::DropEqualTo(const KeptVersion& kept, const std::vector<KeptVersion>& versions) {
    std::optional<std::string> bytes;
    for (const KeptVersion& v : versions) {
        if (v.path == kept.path || v.kind != kept.kind || v.size != kept.size) continue;
        // Read at the first candidate of equal kind and size, then reused for the others; with no
        // candidate nothing is read.
        if (!bytes) bytes = ReadWholeFile(kept.path, FOps);
        if (!bytes) return;
        // A version that has vanished reads as nullopt, which never equals bytes that are present,
        // so it is passed over.
        if (ReadWholeFile(v.path, FOps) == bytes) FOps.Unlink(v.path);
    }
}

void KeptVersions::Tidy(const std::string& kept) {
    std::vector<KeptVersion> versions = List();
    auto last = std::find_if(versions.begin(), versions.end(),
                             [&](const KeptVersion& v) { return v.path == kept; });
    if (last != versions.end()) {
        DropEqualTo(*last, versions);
        // Listed afresh because versions may just have been unlinked, which also makes the old
        // position of kept useless.
        versions = List();
        last = std::find_if(versions.begin(), versions.end(),
                            [&](const KeptVersion& v) { return v.path == kept; });
    }
    // Holds one flag per version in the order of the list. If kept is not in the list, the index
    // passed is versions.size().
    const std::vector<bool> stays =
        VersionsThatStay(versions, FNow(), FBounds, size_t(last - versions.begin()));
    for (size_t i = 0; i < versions.size(); ++i)
        if (!stays[i]) FOps.Unlink(versions[i].path);
}

}  // namespace vintora
