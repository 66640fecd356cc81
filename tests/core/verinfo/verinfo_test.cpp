/*
 * Checks how VerInfo fills its numbers, translation and strings from the version store in a
 * program file, and what AboutText makes of them. A VerInfo made without a path reads the test
 * program itself; the others read files put together by ProgramWithStore, or files with something
 * missing or damaged. LastError tells the outcome, but ENODATA can go with either an empty object
 * or one that has its numbers and no strings, so the tests compare the fields as well.
 */
#include "verinfo/verinfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "../support/scratch_file.h"
#include "elf_test_file.h"
#include "text/cp932_codec.h"
#include "verinfo/about_help.h"

namespace vintora {
namespace {

using testing::MinimalElf;
using testing::PutFile;
using testing::TempFolder;

// Fields not named here are zero, so comparing with the whole struct also checks that nothing
// stray was read into them.
const FixedFileInfo kFixed{.signature = 0xFEEF04BD, .fileVersionHigh = 0x00020001};
const auto kFixedBytes = EncodeFixedFileInfo(kFixed);
// A view into the array above, which must be declared before it: objects at this level are set up
// in the order they are written.
const std::string_view kFixedValue(kFixedBytes.data(), kFixedBytes.size());
// The two numbers, written as eight hex digits, name the string table they belong to: 0x0409 and
// 0x04B0 give "040904B0".
const auto kUsEnglish = EncodeTranslation({.language = 0x0409, .codePage = 0x04B0});
const std::string_view kUsEnglishValue(kUsEnglish.data(), kUsEnglish.size());

// A program file whose version store holds `entries`.
std::string ProgramWithStore(const std::vector<VersionStoreEntry>& entries) {
    // WriteVersionStore gets only a start pointer, so the buffer must already have the size
    // computed from the same entries.
    std::string store(VersionStoreSize(entries), '\0');
    WriteVersionStore(entries, store.data());
    return MinimalElf({{".text", "code"}, {kVersionStoreSection, store}});
}

// Looks at the fields themselves rather than through the getters. A string field added to VerInfo
// must be listed here too, or text left over in it goes unnoticed. `row` names the failing case.
void ExpectNoStrings(const VerInfo& info, const std::string& row) {
    for (const std::string* s :
         {&info.ProductName, &info.ProductVersion, &info.OriginalFilename, &info.FileDescription,
          &info.FileVersion, &info.CompanyName, &info.LegalCopyright, &info.LegalTrademarks,
          &info.InternalName, &info.PrivateBuild, &info.SpecialBuild, &info.Comments}) {
        EXPECT_EQ(*s, "") << row;
    }
}

// The expected values are those built into the test program, so a change to its version data must
// be repeated here.
TEST(VerInfoTest, ReadsTheProgramsOwnStore) {
    VerInfo info;
    EXPECT_EQ(info.FileName, kOwnProgramFile);
    EXPECT_EQ(info.LastError, 0u);
    EXPECT_EQ(info.FixedInfo.signature, 0xFEEF04BDu);
    EXPECT_EQ(info.FixedInfo.fileVersionHigh, 0x00010003u);
    EXPECT_EQ(info.FixedInfo.fileVersionLow, 0x00010000u);
    EXPECT_EQ(info.FixedInfo.productVersionHigh, 0x00010003u);
    EXPECT_EQ(info.FixedInfo.productVersionLow, 0x00010000u);
    EXPECT_EQ(info.FixedInfo.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(info.FixedInfo.fileFlags, 0u);
    EXPECT_EQ(info.FixedInfo.fileOs, 4u);
    EXPECT_EQ(info.FixedInfo.fileType, 1u);
    EXPECT_EQ(info.FixedInfo.fileDateHigh | info.FixedInfo.fileDateLow, 0u);
    // 0x0411 is Japanese and 0x03A4 is 932 in decimal. That is why the strings with Japanese text
    // go through Cp932ToUtf8 before they are compared.
    EXPECT_EQ(info.LanguageId, 0x0411);
    EXPECT_EQ(info.CodePageId, 0x03A4);

    EXPECT_EQ(info.GetProductName(), "VinTora");
    EXPECT_EQ(info.GetFileVersion(), "1.3.1.0");
    EXPECT_EQ(info.ProductVersion, "1.3.0.0");
    EXPECT_EQ(info.OriginalFilename, "vintora");
    EXPECT_EQ(Cp932ToUtf8(info.FileDescription), "ヴィントラ");
    EXPECT_EQ(Cp932ToUtf8(info.InternalName), "ヴィントラ");
    EXPECT_EQ(info.GetLegalCopyright(), "Copyright (C) 2026 The VinTora developers");
    EXPECT_EQ(Cp932ToUtf8(info.GetComments()), "問い合わせ vintora@example.org");
    EXPECT_EQ(info.CompanyName, "The VinTora developers");
    EXPECT_EQ(info.LegalTrademarks, "Free to use, copy and change.");
    EXPECT_EQ(info.PrivateBuild, "");
    EXPECT_EQ(info.SpecialBuild, "");

    // AboutText gives UTF-8, though the fields hold code page 932: the Comments text needs no
    // conversion here, unlike above.
    EXPECT_EQ(AboutText(info),
              "VinTora 1.3.1.0\r\nCopyright (C) 2026 The VinTora developers\r\n\r\n"
              "問い合わせ vintora@example.org");
}

TEST(VerInfoTest, FileWithoutAStoreLeavesEverythingEmpty) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::string file;
        std::uint32_t error;
    };
    // The files are all written while this table is built and exist side by side, so each needs
    // its own name. The store without a fixed block does hold a good translation, yet the ids are
    // expected to be 0: without that block nothing else is taken over. "VTVS\1" ends before the
    // store's header is complete, which makes it damaged rather than absent.
    const Row rows[] = {
        {"missing file", folder / "missing", ENOENT},
        {"no file name", "", ENOENT},
        {"a folder", folder.path(), EISDIR},
        {"text file", PutFile(folder, "notes.txt", "VinTora 1.3.1.0\r\n"), ENOEXEC},
        {"program without a store", PutFile(folder, "plain", MinimalElf({{".text", "code"}})),
         ENODATA},
        {"system program", "/bin/true", ENODATA},
        {"damaged store",
         PutFile(folder, "damaged", MinimalElf({{kVersionStoreSection, "VTVS\1"}})), EBADMSG},
        {"store without a fixed block",
         PutFile(folder, "nofixed",
                 ProgramWithStore({{"\\VarFileInfo\\Translation", kUsEnglishValue}})),
         ENODATA},
        {"fixed block cut short",
         PutFile(folder, "shortfixed", ProgramWithStore({{"\\", kFixedValue.substr(0, 51)}})),
         ENODATA},
    };
    for (const Row& row : rows) {
        VerInfo info;  // filled from the test program first, so Load must clear it
        info.SetFileName(row.file);
        EXPECT_EQ(info.FileName, row.file) << row.name;
        EXPECT_EQ(info.LastError, row.error) << row.name;
        EXPECT_EQ(info.FixedInfo, FixedFileInfo{}) << row.name;
        EXPECT_EQ(info.LanguageId, 0) << row.name;
        EXPECT_EQ(info.CodePageId, 0) << row.name;
        ExpectNoStrings(info, row.name);
        // The space between name and version and the three line breaks are there even when the
        // strings are empty.
        EXPECT_EQ(AboutText(info), " \r\n\r\n\r\n") << row.name;
    }
}

// ENODATA here goes with a filled FixedInfo: a missing string table does not undo the numbers read
// before it.
TEST(VerInfoTest, StoreWithoutMatchingStringsFillsOnlyTheNumbers) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::vector<VersionStoreEntry> store;
        std::uint16_t language, codePage;
    };
    // The first row has strings, but under 041103A4 while the translation says 040904B0; VerInfo
    // must not fall back to another table. Without a translation it must not pick the only table
    // there is either. Three of the four translation bytes count as no translation.
    const Row rows[] = {
        {"translation names a missing string table",
         {{"\\", kFixedValue},
          {"\\VarFileInfo\\Translation", kUsEnglishValue},
          {"\\StringFileInfo\\041103A4\\ProductName", "VinTora"}},
         0x0409,
         0x04B0},
        {"no translation",
         {{"\\", kFixedValue}, {"\\StringFileInfo\\041103A4\\ProductName", "VinTora"}},
         0,
         0},
        {"translation cut short",
         {{"\\", kFixedValue}, {"\\VarFileInfo\\Translation", kUsEnglishValue.substr(0, 3)}},
         0,
         0},
    };
    for (const Row& row : rows) {
        // The constructor with a path loads at once. Each row is read before the next one is
        // written, so one file name is enough.
        VerInfo info(PutFile(folder, "program", ProgramWithStore(row.store)));
        EXPECT_EQ(info.LastError, static_cast<std::uint32_t>(ENODATA)) << row.name;
        EXPECT_EQ(info.FixedInfo, kFixed) << row.name;
        EXPECT_EQ(info.LanguageId, row.language) << row.name;
        EXPECT_EQ(info.CodePageId, row.codePage) << row.name;
        ExpectNoStrings(info, row.name);
        EXPECT_EQ(AboutText(info), " \r\n\r\n\r\n") << row.name;
    }
}

TEST(VerInfoTest, ReadsTheTableOfTheFirstTranslation) {
    TempFolder folder;
    // The second translation is 0x0411, 0x03A4 with the low byte first. Its table stands earlier
    // in the store below, so a reader that goes by the order of the entries instead of the
    // translations gets "wrong table".
    const std::string bothTranslations = std::string(kUsEnglishValue) + "\x11\x04\xA4\x03";
    VerInfo info(PutFile(
        folder, "program",
        ProgramWithStore({{"\\", kFixedValue},
                          {"\\VarFileInfo\\Translation", bothTranslations},
                          {"\\StringFileInfo\\041103A4\\ProductName", "wrong table"},
                          {"\\StringFileInfo\\040904B0\\ProductName", "Tool"},
                          {"\\StringFileInfo\\040904B0\\Comments", std::string_view("cut\0off", 7)},
                          {"\\StringFileInfo\\040904B0\\FileVersion", ""}})));
    // Most strings are absent from this table, and that alone is no error; the rows above got
    // ENODATA because no string was found at all.
    EXPECT_EQ(info.LastError, 0u);
    EXPECT_EQ(info.GetProductName(), "Tool");
    // The stored value is seven bytes long, but the text ends at its first NUL.
    EXPECT_EQ(info.GetComments(), "cut");
    EXPECT_EQ(info.GetFileVersion(), "");
    EXPECT_EQ(AboutText(info), "Tool \r\n\r\n\r\ncut");
}

// The name has to outlive Clear, because the Load below takes the file from it and fills the
// object again.
TEST(VerInfoTest, ClearKeepsTheFileName) {
    VerInfo info;
    info.Clear();
    EXPECT_EQ(info.FileName, kOwnProgramFile);
    EXPECT_EQ(info.FixedInfo, FixedFileInfo{});
    EXPECT_EQ(info.LanguageId, 0);
    ExpectNoStrings(info, "after Clear");
    info.Load();
    EXPECT_EQ(info.GetProductName(), "VinTora");
}

}  // namespace
}  // namespace vintora
