// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace vintora::testing {

// Owns one folder on disk from construction to destruction. Copying is disabled because two
// objects with the same path would both remove it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a modifiable string and not
        // a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vintora-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // Tests take permissions away; give them back so that everything can go.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            // The iterator enters a folder only when it advances, so the mode is restored before
            // the descent. Links are skipped because chmod would follow them and change a folder
            // elsewhere.
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                chmod(entry.path().c_str(), 0700);
        }
        chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // The names in the folder.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so a following read sees all
    // the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline mode_t PermissionBits(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    // Drops the file type but keeps setuid, setgid and sticky: 0100644 becomes 0644.
    return info.st_mode & 07777;
}

}  // namespace vintora::testing
