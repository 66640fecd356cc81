/*
 * Checks how a path is cut to its folder, separator included, and that the running program finds
 * its own folder in that form.
 */
#include "files/program_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vintora {
namespace {

// In Shift_JIS a backslash can be the second byte of a character, so the scan must step over whole
// characters. A colon or a slash is never such a second byte, so it counts as a separator even
// right after a lead byte.
TEST(ExtractFileDir, CutsAfterTheLastSeparatorThatIsNoTrailByte) {
    const struct {
        const char* name;
        std::string path;
        const char* separators;
        std::string folder;
    } cases[] = {
        // ソ is 83 5C and 表 is 95 5C: their second byte is a backslash.
        {"so in a folder name", "C:\\\x83\x5C\x83\x74\x83\x67\\vintora.exe",
         "\\:", "C:\\\x83\x5C\x83\x74\x83\x67\\"},
        {"hyou ending a folder name", "C:\\\x95\x5C\\a.exe", "\\:", "C:\\\x95\x5C\\"},
        {"hyou ending the file name", "C:\\dir\\\x95\x5C", "\\:", "C:\\dir\\"},
        {"drive and colon", "C:vintora.exe", "\\:", "C:"},
        {"lead byte before a colon", "a\x83:b", "\\:", "a\x83:"},
        {"lead byte takes a backslash as its trail", "a\x83\\b", "\\", ""},
        {"half-width kana is one byte", "\xB6\\b", "\\", "\xB6\\"},
        {"utf-8 path", "/home/\xE3\x81\x81/vintora", "/", "/home/\xE3\x81\x81/"},
        {"root", "/vintora", "/", "/"},
        {"folder only", "/opt/vintora/", "/", "/opt/vintora/"},
        {"no separator", "vintora", "/", ""},
        {"empty", "", "/", ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ExtractFileDir(row.path, row.separators), row.folder) << row.name;
    }
}

TEST(ProgramDirectory, IsTheFolderOfTheRunningProgram) {
    const std::string folder = ProgramDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // Names this test program itself, so renaming its build target breaks the check. The final
    // slash lets the name be appended directly.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "core_files_tests")) << folder;
}

}  // namespace
}  // namespace vintora
