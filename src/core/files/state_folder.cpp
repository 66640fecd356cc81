#include "files/state_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vintora {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMostReadable = 160;  // bytes of the path kept in the key

// FNV-1a: the same key on every run and every build.
uint64_t StableHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The path with the links of its folders that exist followed.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    return fs::weakly_canonical(path, error);
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

bool MakeFolder(const fs::path& folder) {
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string StateFolderKey(const std::string& bookRealPath) {
    std::string readable;
    for (char c : bookRealPath) {
        if (c == '/') {
            if (!readable.empty()) readable += '-';
        } else {
            readable += c;
        }
    }
    if (readable.size() > kMostReadable) readable.erase(0, readable.size() - kMostReadable);
    char hash[24];
    std::snprintf(hash, sizeof hash, "-%08x", unsigned(StableHash(bookRealPath) & 0xffffffffu));
    return readable + hash;
}

std::optional<std::string> MachineStateFolder(const std::string& bookPath, const char* xdgStateHome,
                                              const char* home) {
    fs::path state;
    if (xdgStateHome && xdgStateHome[0] == '/')
        state = xdgStateHome;
    else if (home && home[0] == '/')
        state = fs::path(home) / ".local" / "state";
    else
        return std::nullopt;

    const fs::path book = Resolved(bookPath);
    const fs::path folder = Resolved(state / "vintora" / StateFolderKey(book.string()));
    if (IsInside(folder, book.parent_path())) return std::nullopt;
    return folder.string() + "/";
}

bool MakePrivateFolder(const std::string& folder) {
    // Made one by one, so that each folder this makes is private.
    fs::path made;
    for (const fs::path& part : fs::path(folder)) {
        if (part.empty()) continue;  // the trailing "/"
        made /= part;
        if (!MakeFolder(made)) return false;
    }
    std::error_code error;
    return fs::is_directory(folder, error);
}

}  // namespace vintora
