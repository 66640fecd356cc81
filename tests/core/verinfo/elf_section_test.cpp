/*
 * Checks that ReadElfSection copies the bytes of a named section out of an ELF64 file and returns
 * 0, or returns an errno value when it cannot. Most inputs start as a well-formed file from
 * MinimalElf, have one header field changed by WithElfHeader or WithSectionHeader, and go through
 * a temporary folder to the reader. The remaining tests give it paths that do not lead to a
 * readable file, and the running test program itself.
 */
#include "verinfo/elf_section.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "../support/scratch_file.h"
#include "elf_test_file.h"

namespace vintora {
namespace {

using testing::MinimalElf;
using testing::PutFile;
using testing::TempFolder;
using testing::WithElfHeader;
using testing::WithSectionHeader;

const std::string kWanted = ".wanted";

// The wanted section comes second, so a reader that just takes the first one fails. The section
// headers are then 0 null, 1 name table, 2 ".other" and 3 ".wanted", four in all; the rows below
// rely on these numbers.
std::string TwoSections() {
    return MinimalElf({{".other", "other bytes"}, {kWanted, "wanted bytes"}});
}

TEST(ReadElfSectionTest, ReadsTheNamedSection) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::string file;
        std::string expected;
    };
    // Values with a zero byte are built with an explicit length of 7, since a plain literal would
    // end at its first NUL. In the last two rows the reader must go to section header 0: for the
    // count 4 in sh_size when e_shnum is 0, and for the name table index 1 in sh_link when
    // e_shstrndx is SHN_XINDEX.
    const Row rows[] = {
        {"second of two", TwoSections(), "wanted bytes"},
        {"bytes of every value", MinimalElf({{kWanted, std::string("\0\xff\x80VTVS", 7)}}),
         std::string("\0\xff\x80VTVS", 7)},
        {"names that only begin alike are passed over",
         MinimalElf({{kWanted + "_old", "old"}, {".want", "short"}, {kWanted, "right"}}), "right"},
        // Files with many sections keep their count in the first section header.
        {"count in the first section header",
         WithSectionHeader(WithElfHeader(TwoSections(), [](Elf64_Ehdr& h) { h.e_shnum = 0; }), 0,
                           [](Elf64_Shdr& s) { s.sh_size = 4; }),
         "wanted bytes"},
        {"name table index in the first section header",
         WithSectionHeader(
             WithElfHeader(TwoSections(), [](Elf64_Ehdr& h) { h.e_shstrndx = SHN_XINDEX; }), 0,
             [](Elf64_Shdr& s) { s.sh_link = 1; }),
         "wanted bytes"},
    };
    for (const Row& row : rows) {
        // A new string for each row, because several rows expect the same text and a leftover
        // would hide a read that stored nothing.
        std::string bytes;
        EXPECT_EQ(ReadElfSection(PutFile(folder, "file", row.file), kWanted, bytes), 0) << row.name;
        EXPECT_EQ(bytes, row.expected) << row.name;
    }
}

// ENODATA means that the headers could be followed but gave no bytes under that name. ENOEXEC
// means that the file is not a whole 64-bit little-endian ELF file, or that its offsets and sizes
// lead outside it.
TEST(ReadElfSectionTest, ReportsWhyThereIsNoSection) {
    TempFolder folder;
    const std::string good = TwoSections();
    // Copied out for the last row, which needs e_shoff: four headers of 64 bytes end the file at
    // e_shoff + 256, so e_shoff + 1000 lies past the end.
    Elf64_Ehdr header{};
    std::memcpy(&header, good.data(), sizeof header);
    struct Row {
        const char* name;
        std::string file;
        int expected;
    };
    // The huge values are picked so that a plain sum wraps round to a small number. With e_shoff
    // at UINT64_MAX - 8, adding the 256 bytes of headers gives 247, which is inside the file; a
    // section size of UINT64_MAX gives the section's offset minus 1. Bounds checks must therefore
    // compare without overflowing.
    const Row rows[] = {
        {"no such section", MinimalElf({{".other", "x"}}), ENODATA},
        {"empty section", MinimalElf({{kWanted, ""}}), ENODATA},
        {"section without file bytes",
         WithSectionHeader(good, 3, [](Elf64_Shdr& s) { s.sh_type = SHT_NOBITS; }), ENODATA},
        {"name offset outside the name table",
         WithSectionHeader(good, 3, [](Elf64_Shdr& s) { s.sh_name = 100000; }), ENODATA},
        {"empty file", "", ENOEXEC},
        {"text file", "BarTop=100\r\n", ENOEXEC},
        {"cut inside the file header", good.substr(0, 40), ENOEXEC},
        {"cut inside the section headers", good.substr(0, good.size() - 10), ENOEXEC},
        {"32-bit file",
         WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; }), ENOEXEC},
        {"big-endian file",
         WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; }), ENOEXEC},
        {"bad magic", WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_ident[1] = 'e'; }), ENOEXEC},
        {"no section headers", WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_shoff = 0; }), ENOEXEC},
        {"section headers past the end",
         WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_shoff = UINT64_MAX - 8; }), ENOEXEC},
        {"too many section headers", WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_shnum = 0xFF00; }),
         ENOEXEC},
        {"small section header size", WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_shentsize = 8; }),
         ENOEXEC},
        {"name table index out of range",
         WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_shstrndx = 9; }), ENOEXEC},
        {"huge count in the first section header",
         WithSectionHeader(WithElfHeader(good, [](Elf64_Ehdr& h) { h.e_shnum = 0; }), 0,
                           [](Elf64_Shdr& s) { s.sh_size = UINT64_MAX / 2; }),
         ENOEXEC},
        {"section contents past the end",
         WithSectionHeader(good, 3, [](Elf64_Shdr& s) { s.sh_offset = 1u << 30; }), ENOEXEC},
        {"section size past the end",
         WithSectionHeader(good, 3, [](Elf64_Shdr& s) { s.sh_size = UINT64_MAX; }), ENOEXEC},
        {"name table past the end",
         WithSectionHeader(good, 1, [&](Elf64_Shdr& s) { s.sh_offset = header.e_shoff + 1000; }),
         ENOEXEC},
    };
    for (const Row& row : rows) {
        // The marker text shows that a failed read leaves the caller's string as it was.
        std::string bytes = "untouched";
        EXPECT_EQ(ReadElfSection(PutFile(folder, "file", row.file), kWanted, bytes), row.expected)
            << row.name;
        EXPECT_EQ(bytes, "untouched") << row.name;
    }
}

TEST(ReadElfSectionTest, ReportsFilesThatCannotBeRead) {
    TempFolder folder;
    std::string bytes;
    EXPECT_EQ(ReadElfSection(folder / "missing", kWanted, bytes), ENOENT);
    EXPECT_EQ(ReadElfSection("", kWanted, bytes), ENOENT);
    // Linux lets a folder be opened for reading and fails only at the read, so this error comes
    // from a later step than ENOENT does.
    EXPECT_EQ(ReadElfSection(folder.path(), kWanted, bytes), EISDIR);
}

// These headers were written by a real linker, so a mistake shared by MinimalElf and the reader
// would show up here.
TEST(ReadElfSectionTest, FindsSectionsOfRealProgramFiles) {
    std::string bytes;
    EXPECT_EQ(ReadElfSection("/proc/self/exe", ".text", bytes), 0);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(ReadElfSection("/proc/self/exe", ".no_such_section", bytes), ENODATA);
}

}  // namespace
}  // namespace vintora
