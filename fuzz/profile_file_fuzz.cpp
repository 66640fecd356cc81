// Any bytes as a settings file: writing back every key it reads keeps every section, key and
// value it read, and a key written reads back, leaving the other keys as they were.
//
// Input: the file's bytes, then optionally \x01 section \x01 key \x01 value for the key to
// write (else "Options", "A", "1").
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/profile_file.h"
#include "process/app_error.h"

namespace {

// Splits each input into a settings file's bytes and, optionally, a section, key and value, then
// runs two checks on it. Each check puts the bytes afresh into one scratch file, opens it and
// takes a Contents snapshot before writing anything. The first writes every value back over itself
// and compares whole snapshots; the second writes a single key and compares the other values. A
// mismatch aborts, which the fuzzer sees as a crash.
struct Contents {
    std::vector<std::string> sections;
    std::map<std::string, std::vector<std::string>> keys;
    std::map<std::pair<std::string, std::string>, std::string> values;
    bool operator==(const Contents&) const = default;
};

Contents Read(const vintora::ProfileFile& file) {
    Contents contents;
    contents.sections = file.SectionNames();
    for (const std::string& section : contents.sections) {
        contents.keys[section] = file.KeyNames(section);
        for (const std::string& key : contents.keys[section])
            contents.values[{section, key}] = file.ReadString(section, key);
    }
    return contents;
}

// Folds only ASCII capitals, byte by byte, so "Options" matches "OPTIONS"; bytes outside A to Z
// must be equal as they are.
bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// Every save syncs the file: in memory (/dev/shm) that costs nothing.
char gFolder[64];

void RemoveFolder() { std::filesystem::remove_all(gFolder); }

const std::string& Path() {
    // Runs once per process, so all inputs share one folder. mkdtemp fills in the X's inside
    // gFolder itself, which is how RemoveFolder knows the real name at exit.
    static const std::string path = [] {
        std::snprintf(gFolder, sizeof gFolder, "%s/vintora-profile-fuzz.XXXXXX",
                      access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        if (!mkdtemp(gFolder)) std::abort();
        std::atexit(RemoveFolder);
        return std::string(gFolder) + "/a.ini";
    }();
    return path;
}

void Put(std::string_view bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a ProfileFile opens it.
    std::ofstream(Path(), std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::vector<std::string_view> Parts(std::string_view input) {
    std::vector<std::string_view> parts;
    // At most three cuts: a fourth \x01 stays in the value, and input without one gives a single
    // part, so parts[0] always exists.
    for (int i = 0; i < 3; ++i) {
        std::size_t at = input.find('\x01');
        if (at == input.npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + 1);
    }
    parts.push_back(input);
    return parts;
}

void EveryKeyWrittenBackKeepsTheFile(std::string_view bytes) {
    Put(bytes);
    vintora::ProfileFile file(Path());
    const Contents before = Read(file);
    for (const auto& [name, value] : before.values)
        file.WriteString(name.first, name.second, value);
    file.Flush();
    // A new ProfileFile has to get its contents from the path, so this tests what Flush wrote, not
    // what the first object remembers.
    if (Read(vintora::ProfileFile(Path())) != before) std::abort();
}

void AWrittenKeyReadsBack(std::string_view bytes, std::string_view section, std::string_view key,
                          std::string_view value) {
    Put(bytes);
    vintora::ProfileFile file(Path());
    const Contents before = Read(file);
    try {
        file.WriteString(section, key, value);
    } catch (const vintora::AppError&) {
        return;  // refused: nothing changed
    }
    if (file.ReadString(section, key) != value) std::abort();
    file.Flush();
    vintora::ProfileFile again(Path());
    if (again.ReadString(section, key) != value) std::abort();
    for (const auto& [name, old] : before.values) {
        // The written key may already stand in the file in another letter case; its old value is
        // not expected to survive.
        if (SameName(name.first, section) && SameName(name.second, key)) continue;
        if (again.ReadString(name.first, name.second) != old) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string_view> parts =
        Parts(std::string_view(reinterpret_cast<const char*>(data), size));
    EveryKeyWrittenBackKeepsTheFile(parts[0]);
    // With two or three parts the key is incomplete, so the extra parts are ignored and the
    // default key is written.
    if (parts.size() == 4)
        AWrittenKeyReadsBack(parts[0], parts[1], parts[2], parts[3]);
    else
        AWrittenKeyReadsBack(parts[0], "Options", "A", "1");
    return 0;
}
