/*
 * Turns the raw bytes of a version store section into values that can be looked up by path. Load
 * fetches the section and hands it to Parse, which checks the header and each entry's bounds and
 * records where paths and values lie. Query then compares paths through those offsets. The two
 * decoders take the bytes of a value and check its length themselves.
 */
#include "verinfo/version_store.h"

#include <cerrno>

#include "verinfo/elf_section.h"

namespace vintora {

namespace {

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Going through unsigned char keeps a byte such as 0xEF from being sign-extended over the
        // higher bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

std::size_t Get16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

std::optional<FixedFileInfo> DecodeFixedFileInfo(std::string_view value) {
    if (value.size() < kFixedFileInfoSize) return std::nullopt;
    std::uint32_t words[13];
    for (std::size_t i = 0; i < 13; ++i) words[i] = Get32(value, 4 * i);
    return FixedFileInfo{words[0], words[1], words[2], words[3],  words[4],  words[5], words[6],
                         words[7], words[8], words[9], words[10], words[11], words[12]};
}

std::optional<Translation> DecodeTranslation(std::string_view value) {
    if (value.size() < 4) return std::nullopt;
    return Translation{static_cast<std::uint16_t>(Get16(value, 0)),
                       static_cast<std::uint16_t>(Get16(value, 2))};
}

int VersionStore::Load(const std::string& path) {
    FBytes.clear();
    FEntries.clear();
    std::string bytes;
    if (int error = ReadElfSection(path, kVersionStoreSection, bytes)) return error;
    return Parse(std::move(bytes)) ? 0 : EBADMSG;
}

bool VersionStore::Parse(std::string bytes) {
    FBytes.clear();
    FEntries.clear();
    std::string_view in = bytes;
    if (in.size() < 8 || in.substr(0, 4) != "VTVS" || Get16(in, 4) != 1) return false;
    std::size_t count = Get16(in, 6);
    std::vector<Located> entries;
    std::size_t at = 8;
    for (std::size_t i = 0; i < count; ++i) {
        // The bounds check below keeps at from passing in.size(), so this subtraction cannot wrap.
        if (in.size() - at < 4) return false;
        Located entry{};
        entry.pathSize = Get16(in, at);
        entry.valueSize = Get16(in, at + 2);
        entry.pathAt = at + 4;
        entry.valueAt = entry.pathAt + entry.pathSize;
        // A first entry with a 1-byte path and a 52-byte value has pathAt 12 and valueAt 13; the
        // next starts at 65.
        at = entry.valueAt + entry.valueSize;
        if (at > in.size()) return false;
        entries.push_back(entry);
    }
    // Stored only after the last entry has passed, so damaged bytes leave the store empty.
    FBytes = std::move(bytes);
    FEntries = std::move(entries);
    return true;
}

// The first entry wins when a path occurs twice. The returned view points into FBytes, so it must
// not be used after the next Load or Parse.
std::optional<std::string_view> VersionStore::Query(std::string_view path) const {
    std::string_view bytes = FBytes;
    for (const Located& entry : FEntries) {
        if (bytes.substr(entry.pathAt, entry.pathSize) == path) {
            return bytes.substr(entry.valueAt, entry.valueSize);
        }
    }
    return std::nullopt;
}

}  // namespace vintora
