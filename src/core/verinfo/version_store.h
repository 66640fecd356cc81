// The version store: the program's version numbers and version strings, kept
// inside the program file in the ELF section ".vintora_version" so that any
// program file can be asked for them.
//
// Store format (all numbers little-endian):
//   "VTVS"                    magic
//   u16 format                1
//   u16 count                 number of entries
//   count x { u16 pathLength, u16 valueLength, path bytes, value bytes }
// Bytes after the last entry are ignored. Values are looked up by path (as
// C string literals here):
//   "\\"                                   the 52-byte fixed block (FixedFileInfo)
//   "\\VarFileInfo\\Translation"           u16 language, u16 code page (pairs)
//   "\\StringFileInfo\\041103A4\\Comments"  a string of that language and code
//                                          page, as bytes of that code page
// resources/version_store.cpp defines the program's own store with
// BuildVersionStore.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vintora {

inline constexpr char kVersionStoreSection[] = ".vintora_version";

inline constexpr std::size_t kFixedFileInfoSize = 52;

// The fixed version block: 13 little-endian 32-bit words, 52 bytes.
struct FixedFileInfo {
    std::uint32_t signature = 0;         // 0xFEEF04BD in a filled block
    std::uint32_t structureVersion = 0;  // 0x00010000
    std::uint32_t fileVersionHigh = 0;   // major << 16 | minor
    std::uint32_t fileVersionLow = 0;    // build << 16 | revision
    std::uint32_t productVersionHigh = 0;
    std::uint32_t productVersionLow = 0;
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOs = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::uint32_t fileDateHigh = 0;
    std::uint32_t fileDateLow = 0;

    friend bool operator==(const FixedFileInfo&, const FixedFileInfo&) = default;
};
static_assert(sizeof(FixedFileInfo) == kFixedFileInfoSize);

constexpr std::array<char, kFixedFileInfoSize> EncodeFixedFileInfo(const FixedFileInfo& info) {
    const std::uint32_t words[] = {
        info.signature,      info.structureVersion,   info.fileVersionHigh,
        info.fileVersionLow, info.productVersionHigh, info.productVersionLow,
        info.fileFlagsMask,  info.fileFlags,          info.fileOs,
        info.fileType,       info.fileSubtype,        info.fileDateHigh,
        info.fileDateLow};
    std::array<char, kFixedFileInfoSize> bytes{};
    for (std::size_t i = 0; i < kFixedFileInfoSize; ++i) {
        bytes[i] = static_cast<char>(words[i / 4] >> (8 * (i % 4)) & 0xFF);
    }
    return bytes;
}

// The fixed block at the start of a "\\" value; nullopt when the value is
// shorter than 52 bytes.
std::optional<FixedFileInfo> DecodeFixedFileInfo(std::string_view value);

// One entry of the translation list: a language and a code page.
struct Translation {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
};

constexpr std::array<char, 4> EncodeTranslation(Translation translation) {
    return {static_cast<char>(translation.language & 0xFF),
            static_cast<char>(translation.language >> 8),
            static_cast<char>(translation.codePage & 0xFF),
            static_cast<char>(translation.codePage >> 8)};
}

// The first entry of a "\\VarFileInfo\\Translation" value; nullopt when the
// value is shorter than one entry.
std::optional<Translation> DecodeTranslation(std::string_view value);

struct VersionStoreEntry {
    std::string_view path;
    std::string_view value;
};

// The size of the store holding `entries`.
constexpr std::size_t VersionStoreSize(std::span<const VersionStoreEntry> entries) {
    std::size_t size = 8;
    for (const VersionStoreEntry& entry : entries)
        size += 4 + entry.path.size() + entry.value.size();
    return size;
}

// Writes the store holding `entries` to out[0 .. VersionStoreSize(entries)).
// Throws std::length_error when a path, a value or the count exceeds 65535.
constexpr void WriteVersionStore(std::span<const VersionStoreEntry> entries, char* out) {
    auto put16 = [&out](std::size_t value) {
        if (value > 0xFFFF) throw std::length_error("version store entry too large");
        *out++ = static_cast<char>(value & 0xFF);
        *out++ = static_cast<char>(value >> 8);
    };
    auto putBytes = [&out](std::string_view bytes) {
        for (char c : bytes) *out++ = c;
    };
    putBytes("VTVS");
    put16(1);
    put16(entries.size());
    for (const VersionStoreEntry& entry : entries) {
        put16(entry.path.size());
        put16(entry.value.size());
        putBytes(entry.path);
        putBytes(entry.value);
    }
}

// The store as a constant, for a section of the program file.
template <std::size_t Size>
constexpr std::array<char, Size> BuildVersionStore(std::span<const VersionStoreEntry> entries) {
    std::array<char, Size> store{};
    WriteVersionStore(entries, store.data());
    return store;
}

class VersionStore {
public:
    // Reads the store of the program file at `path`, replacing what was read
    // before. Returns 0, or an errno value: ReadElfSection's errors (ENOENT,
    // ENOEXEC, ENODATA for a file without a store, ...), EBADMSG for a
    // damaged store. A failed read leaves the store empty.
    int Load(const std::string& path);
    // Reads a store from its bytes; false (and empty) when they are damaged.
    bool Parse(std::string bytes);

    // The value stored under `path`, or nullopt.
    std::optional<std::string_view> Query(std::string_view path) const;

private:
    struct Located {
        std::size_t pathAt, pathSize, valueAt, valueSize;
    };
    std::string FBytes;
    std::vector<Located> FEntries;  // where each entry lies in FBytes
};

}  // namespace vintora
