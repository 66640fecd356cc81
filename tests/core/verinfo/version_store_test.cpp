/*
 * Checks the byte format that keeps version values under their paths, from both sides:
 * WriteVersionStore and BuildVersionStore make the bytes, VersionStore takes them in through Parse
 * or Load and answers Query. Taking in new bytes replaces what the object held, even when they are
 * refused, so a failure must leave nothing to find. The last two tests cover the binary values
 * kept in such a store, which are encoded with the low byte first and refused when too short.
 */
#include "verinfo/version_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../support/scratch_file.h"
#include "elf_test_file.h"

namespace vintora {
namespace {

using testing::MinimalElf;
using testing::PutFile;
using testing::TempFolder;

std::string Store(const std::vector<VersionStoreEntry>& entries) {
    std::string bytes(VersionStoreSize(entries), '\0');
    WriteVersionStore(entries, bytes.data());
    return bytes;
}

// The damage test below patches these entries by offset: it needs "\\" to come first and the
// number of entries to be four. The other values cover a NUL inside the text and a value that is
// present but empty.
const std::vector<VersionStoreEntry> kEntries = {
    {"\\", "fixed"},
    {"\\StringFileInfo\\041103A4\\ProductName", "VinTora"},
    {"\\StringFileInfo\\041103A4\\Comments", std::string_view("a\0b", 3)},
    {"\\StringFileInfo\\041103A4\\Empty", ""},
};

TEST(VersionStoreTest, FindsEachValueByItsPath) {
    VersionStore store;
    // The bytes are a temporary that is gone before the first Query, so the store must hold its
    // own.
    ASSERT_TRUE(store.Parse(Store(kEntries)));
    for (const VersionStoreEntry& entry : kEntries) {
        EXPECT_EQ(store.Query(entry.path), entry.value) << entry.path;
    }
    // A path must match whole and in case. Neither a table's own path nor an empty one finds
    // anything, and std::nullopt keeps "absent" apart from the empty value above.
    EXPECT_EQ(store.Query("\\StringFileInfo\\041103A4\\productname"), std::nullopt);
    EXPECT_EQ(store.Query("\\StringFileInfo\\041103A4"), std::nullopt);
    EXPECT_EQ(store.Query(""), std::nullopt);
}

TEST(VersionStoreTest, BuildsTheSameBytesAtCompileTime) {
    static constexpr VersionStoreEntry entries[] = {{"\\a", "xy"}, {"\\b", ""}};
    constexpr auto built = BuildVersionStore<VersionStoreSize(entries)>(entries);
    // The magic, then format 1 and count 2 in two bytes each; then per entry the path length, the
    // value length, the path and the value, with no terminators. That is 8 + (4 + 2 + 2) + (4 + 2
    // + 0) = 22 bytes.
    EXPECT_EQ(std::string(built.begin(), built.end()), std::string("VTVS\1\0\2\0"
                                                                   "\2\0\2\0\\axy"
                                                                   "\2\0\0\0\\b",
                                                                   22));
}

TEST(VersionStoreTest, RefusesDamagedStores) {
    const std::string good = Store(kEntries);
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The patched offsets follow the layout above: format at 4, count at 6, and the first entry's
    // path length at 8 and value length at 10.
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badFormat = good;
    badFormat[4] = 2;
    std::string moreEntries = good;
    moreEntries[6] = 5;
    // The first value starts at byte 13 and the store is 139 bytes long, so a length of 127 ends
    // at 140, just one byte too far. With longer entries it would fit, and this number would have
    // to grow.
    std::string longValue = good;
    longValue[10] = 0x7F;  // first entry's value length
    const Row rows[] = {
        {"empty", ""},
        {"magic only", "VTVS"},
        {"bad magic", badMagic},
        {"unknown format", badFormat},
        {"cut inside an entry", good.substr(0, good.size() - 1)},
        {"cut inside an entry header", good.substr(0, 10)},
        {"count beyond the entries", moreEntries},
        {"value length beyond the end", longValue},
    };
    for (const Row& row : rows) {
        VersionStore store;
        // A good store goes in first, so that the refused one has something to clear.
        ASSERT_TRUE(store.Parse(good));
        EXPECT_FALSE(store.Parse(row.bytes)) << row.name;
        EXPECT_EQ(store.Query("\\"), std::nullopt) << row.name << ": an old store survived";
    }
}

// The count in the header ends the reading, so padding behind the store is not taken for another
// entry.
TEST(VersionStoreTest, IgnoresBytesAfterTheLastEntry) {
    VersionStore store;
    ASSERT_TRUE(store.Parse(Store(kEntries) + std::string(5, '\0')));
    EXPECT_EQ(store.Query("\\"), "fixed");
}

TEST(VersionStoreTest, RefusesOversizedEntries) {
    // 65536 is one more than a two-byte length can hold. The buffer is large enough, so the
    // refusal comes from the length field and not from lack of room.
    const std::string huge(0x10000, 'x');
    std::string out(VersionStoreSize(std::vector<VersionStoreEntry>{{"\\", huge}}), '\0');
    EXPECT_THROW(WriteVersionStore(std::vector<VersionStoreEntry>{{"\\", huge}}, out.data()),
                 std::length_error);
}

TEST(VersionStoreTest, LoadsTheStoreSectionOfAFile) {
    TempFolder folder;
    VersionStore store;
    EXPECT_EQ(
        store.Load(PutFile(folder, "good", MinimalElf({{kVersionStoreSection, Store(kEntries)}}))),
        0);
    EXPECT_EQ(store.Query("\\"), "fixed");

    EXPECT_EQ(store.Load(PutFile(folder, "damaged", MinimalElf({{kVersionStoreSection, "VTVS"}}))),
              EBADMSG);
    EXPECT_EQ(store.Query("\\"), std::nullopt);

    // Loads the good file again, since the failure before emptied the store and the next one needs
    // old values to drop. Its bytes are a good store too, but under another section name.
    ASSERT_EQ(store.Load(folder / "good"), 0);
    EXPECT_EQ(store.Load(PutFile(folder, "none", MinimalElf({{".data", Store(kEntries)}}))),
              ENODATA);
    EXPECT_EQ(store.Query("\\"), std::nullopt);
    EXPECT_EQ(store.Load(folder / "missing"), ENOENT);
}

TEST(FixedFileInfoTest, RoundTripsThroughItsBytes) {
    FixedFileInfo info{};
    // Each field gets a different value, 0x01020304, then 0x12131415 and so on, so a field decoded
    // from another one's place shows up as a mismatch.
    std::uint32_t value = 0x01020304;
    for (std::uint32_t* word = &info.signature; word <= &info.fileDateLow; ++word) {
        *word = value;
        value += 0x11111111;
    }
    auto bytes = EncodeFixedFileInfo(info);
    EXPECT_EQ(bytes[0], 0x04);  // little-endian
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(DecodeFixedFileInfo(std::string_view(bytes.data(), bytes.size())), info);
    EXPECT_EQ(DecodeFixedFileInfo(std::string_view(bytes.data(), 51)), std::nullopt);
}

TEST(TranslationTest, RoundTripsThroughItsBytes) {
    auto bytes = EncodeTranslation({.language = 0x0411, .codePage = 0x03A4});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\x11\x04\xA4\x03");
    // Bytes after the first four are ignored, which is how the first entry of a longer translation
    // list can be read.
    std::optional<Translation> read =
        DecodeTranslation(std::string(bytes.begin(), bytes.end()) + "xx");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->language, 0x0411);
    EXPECT_EQ(read->codePage, 0x03A4);
    EXPECT_EQ(DecodeTranslation("\x11\x04\xA4"), std::nullopt);
}

}  // namespace
}  // namespace vintora
