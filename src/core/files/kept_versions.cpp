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

struct Version {
    std::string path;
    std::time_t made;
    int number;  // 1, or the N of a "-N" name
    std::uintmax_t size;
};

bool Digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit((unsigned char)c); });
}

// When the version named name was kept, from its "-YYYYMMDD-HHMMSS[-N]" tail
// after a kind of lower-case letters and hyphens; nullopt for another name.
std::optional<std::pair<std::time_t, int>> StampOf(std::string_view name) {
    int number = 1;
    size_t last = name.rfind('-');
    if (last != std::string_view::npos && last + 7 != name.size() &&
        Digits(name.substr(last + 1))) {
        number = std::stoi(std::string(name.substr(last + 1)));
        name = name.substr(0, last);
    }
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
    local.tm_year = number2(1, 4) - 1900;
    local.tm_mon = number2(5, 2) - 1;
    local.tm_mday = number2(7, 2);
    local.tm_hour = number2(10, 2);
    local.tm_min = number2(12, 2);
    local.tm_sec = number2(14, 2);
    local.tm_isdst = -1;
    return std::pair{std::mktime(&local), number};
}

}  // namespace

KeptVersions::KeptVersions(std::string folder, KeepBounds bounds, FileOps& ops,
                           std::function<std::time_t()> now)
    : FFolder(std::move(folder)), FBounds(bounds), FOps(ops), FNow(std::move(now)) {}

std::string KeptVersions::Keep(const std::string& path, std::string_view kind) {
    std::time_t t = FNow();
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    if (!MakePrivateFolder(FFolder)) throw CannotCreateError(FFolder);
    std::string kept = KeepCopyBeside(path, FFolder + std::string(kind) + stamp, FOps);
    Prune(kept);
    return kept;
}

void KeptVersions::Prune(const std::string& kept) {
    std::vector<Version> versions;
    if (DIR* dir = opendir(FFolder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            auto stamp = StampOf(entry->d_name);
            struct stat info;
            std::string path = FFolder + entry->d_name;
            if (stamp && FOps.Lstat(path, &info) == 0 && S_ISREG(info.st_mode))
                versions.push_back(
                    {path, stamp->first, stamp->second, std::uintmax_t(info.st_size)});
        }
        closedir(dir);
    }
    // Newest first.
    std::sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
        return a.made != b.made ? a.made > b.made : a.number > b.number;
    });
    const std::time_t oldest = FNow() - std::time_t(FBounds.mostDays) * 24 * 60 * 60;
    std::uintmax_t total = 0;
    for (const Version& v : versions) {
        total += v.size;
        if (v.path != kept && (v.made < oldest || total > FBounds.mostBytes)) FOps.Unlink(v.path);
    }
}

}  // namespace vintora
