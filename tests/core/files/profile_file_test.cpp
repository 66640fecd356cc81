/*
 * Checks ProfileFile, which reads and edits INI files while leaving the bytes it does not change
 * alone. Reads look names up in any case and fall back on a default; WriteString changes only the
 * copy in memory, and Flush puts that copy on disk through a temporary file and a rename. Most
 * tests are tables of contents and expected results, run against real files in a temporary folder.
 * FaultyFileOps makes single system calls fail, to show that an error never costs the user the old
 * file.
 */
#include "files/profile_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/faulty_file_ops.h"
#include "../support/scratch_file.h"
#include "process/app_error.h"

namespace vintora {
namespace {

using testing::FaultyFileOps;
using testing::FileBytes;
using testing::PutFile;
using testing::TempFolder;

// One line for each reading rule: blanks around names and values, comments, paired and unpaired
// quotes, lines that yield no key, and a second section whose name differs from the first only in
// case.
const char* const kSample =
    "; written by hand\r\n"
    "[Other]\r\n"
    "BarTop=1\r\n"
    "\r\n"
    "[options]\r\n"
    "  barTop = 120 \r\n"
    ";NorTop=5\r\n"
    "Quoted=\" spaced \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Equals=a=b\r\n"
    "no equals sign\r\n"
    "=nameless\r\n"
    "\r\n"
    "[Options]\r\n"
    "Later=ignored\r\n";

TEST(ProfileFileTest, ReadsValuesLikeThePlatform) {
    TempFolder folder;
    ProfileFile file(PutFile(folder, "a.ini", kSample));
    struct Row {
        const char* name;
        const char* section;
        const char* key;
        std::string expected;
    };
    const Row rows[] = {
        {"names in any case, blanks dropped", "OPTIONS", "BarTop", "120"},
        {"same key in another section", "Other", "bartop", "1"},
        {"comment line is no key", "Options", "NorTop", "(default)"},
        {"matching double quotes dropped", "Options", "Quoted", " spaced "},
        {"matching single quotes dropped", "Options", "Single", "x"},
        {"a lone quote stays", "Options", "Half", "\"open"},
        {"empty value", "Options", "Empty", ""},
        {"value holds an equals sign", "Options", "Equals", "a=b"},
        {"the first of repeated sections counts", "Options", "Later", "(default)"},
        {"missing key", "Options", "Missing", "(default)"},
        {"missing section", "Nowhere", "BarTop", "(default)"},
    };
    for (const Row& row : rows) {
        // The default is a text that no line of the sample holds, so a missing key can be told
        // from an empty value, which reads as "".
        EXPECT_EQ(file.ReadString(row.section, row.key, "(default)"), row.expected) << row.name;
    }
    EXPECT_TRUE(file.SectionHasKeys("OTHER"));
    EXPECT_FALSE(file.SectionHasKeys("Nowhere"));
    // "[Options]" repeats "[options]", so it is listed once, in the first spelling, and its key
    // Later appears nowhere.
    EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"Other", "options"}));
    EXPECT_EQ(file.KeyNames("OPTIONS"),
              (std::vector<std::string>{"barTop", "Quoted", "Single", "Half", "Empty", "Equals"}));
}

TEST(ProfileFileTest, ALoneCarriageReturnEndsALine) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::string contents;
        const char* key;
        const char* expected;
    };
    // In the last row the first CR ends "A=1" and the following CR LF ends an empty line, so the
    // value is "1" with no CR attached.
    const Row rows[] = {
        {"last line", "[Options]\r\nA=1\r", "A", "1"},
        {"between lines", "[Options]\rA=1\rB=2\r\n", "B", "2"},
        {"before CR LF", "[Options]\r\nA=1\r\r\nB=2", "A", "1"},
    };
    for (const Row& row : rows) {
        ProfileFile file(PutFile(folder, "a.ini", row.contents));
        EXPECT_EQ(file.ReadString("Options", row.key), row.expected) << row.name;
    }
}

TEST(ProfileFileTest, SectionWithoutKeysHasNoKeys) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::string contents;
        bool hasKeys;
    };
    // A key needs a name and an equals sign, but no value. A header may have blanks both outside
    // and inside its brackets; without the closing bracket it opens no section, so the key after
    // it belongs to none.
    const Row rows[] = {
        {"empty section", "[Options]\r\n[Other]\r\nA=1\r\n", false},
        {"blank lines and comments only", "[Options]\r\n\r\n; BarTop=1\r\n  \r\n", false},
        {"lines without a key", "[Options]\r\nno equals\r\n=5\r\n", false},
        {"key with an empty value", "[Options]\r\nBarTop=\r\n", true},
        {"keys before any section", "BarTop=1\r\n[Options]\r\n", false},
        {"header with blanks", "  [ Options ]  \r\nA=1", true},
        {"header without its bracket", "[Options\r\nA=1\r\n", false},
        {"LF line breaks", "[Options]\nA=1\n", true},
    };
    for (const Row& row : rows) {
        ProfileFile file(PutFile(folder, "a.ini", row.contents));
        EXPECT_EQ(file.SectionHasKeys("Options"), row.hasKeys) << row.name;
    }
    // A file that does not exist reads as an empty one, without an error.
    ProfileFile missing(folder / "missing.ini");
    EXPECT_FALSE(missing.SectionHasKeys("Options"));
}

// The names a file holds, each once however often and in whatever case it is repeated, the
// first spelling kept: what ReadString finds, listed.
TEST(ProfileFileTest, RepeatedNamesAreListedOnceInTheirFirstSpelling) {
    TempFolder folder;
    ProfileFile file(PutFile(folder, "a.ini",
                             "[Options]\r\nbarTop=1\r\nBARTOP=2\r\nA=1\r\nb=2\r\na=3\r\n"
                             "[other]\r\nA=1\r\n[OPTIONS]\r\nLater=4\r\n[Other]\r\n[x]\r\n"
                             "[Empty]\r\n; no key\r\n"));
    EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"Options", "other", "x", "Empty"}));
    // BARTOP and a repeat earlier keys in another case, and Later stands in the second
    // "[OPTIONS]", which ReadString does not look into.
    EXPECT_EQ(file.KeyNames("options"), (std::vector<std::string>{"barTop", "A", "b"}));
    EXPECT_EQ(file.KeyNames("OTHER"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(file.KeyNames("Empty"), (std::vector<std::string>{}));
    EXPECT_TRUE(file.SectionHasKeys("Other"));
    EXPECT_FALSE(file.SectionHasKeys("X"));
    EXPECT_FALSE(file.SectionHasKeys("Empty"));
    // Ties the two methods together: each listed key must be one that ReadString finds, so the
    // default must never come back.
    for (const std::string& key : file.KeyNames("Options"))
        EXPECT_NE(file.ReadString("Options", key, "(none)"), "(none)") << key;
}

// Each row gives the whole file before and after, so an edit that disturbs another line, a line
// break or a byte outside the changed line fails. A changed line is written anew as key=value,
// which drops the blanks it had, while the key keeps the file's spelling.
TEST(ProfileFileTest, WritesKeepEverythingElse) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A new key goes after the section's last line that is not blank, so the gap before the next
    // header survives. Reading strips blanks and one matching pair of quotes, so a value such as "
    // 1 " or '1' is wrapped in double quotes to come back unchanged. A header ends at its last
    // bracket, which lets "Opt]ions" be a name, and "[A=1" is an ordinary key line because no
    // bracket closes it.
    const Row rows[] = {
        {"changed key rewritten in place, its spelling kept",
         "; c\r\n[options]\r\n  barTop = 120 \r\nX=1\r\n", "Options", "BarTop", "7",
         "; c\r\n[options]\r\nbarTop=7\r\nX=1\r\n"},
        {"new key after the section's last line, before its blank lines",
         "[Options]\r\nA=1\r\n; note\r\n\r\n[Other]\r\nB=2\r\n", "OPTIONS", "C", "3",
         "[Options]\r\nA=1\r\n; note\r\nC=3\r\n\r\n[Other]\r\nB=2\r\n"},
        {"new key in an empty section", "[Options]\r\n\r\n[Other]\r\n", "Options", "A", "1",
         "[Options]\r\nA=1\r\n\r\n[Other]\r\n"},
        {"new key in the last section", "[Other]\r\nB=2\r\n[Options]\r\nA=1\r\n", "Options", "C",
         "3", "[Other]\r\nB=2\r\n[Options]\r\nA=1\r\nC=3\r\n"},
        {"new section at the end", "[Other]\r\nB=2\r\n", "Options", "A", "1",
         "[Other]\r\nB=2\r\n[Options]\r\nA=1\r\n"},
        {"last line without a break", "[Other]\r\nB=2", "Options", "A", "1",
         "[Other]\r\nB=2\r\n[Options]\r\nA=1\r\n"},
        {"LF file gets LF lines", "[Options]\nA=1\n", "Options", "B", "2", "[Options]\nA=1\nB=2\n"},
        {"comment that looks like the key is left alone", "[Options]\r\n;A=1\r\n", "Options", "A",
         "2", "[Options]\r\n;A=1\r\nA=2\r\n"},
        {"only the first of repeated keys changes", "[Options]\r\nA=1\r\nA=2\r\n", "Options", "a",
         "3", "[Options]\r\nA=3\r\nA=2\r\n"},
        {"bytes of other lines kept", "[X]\r\nk=\x82\xA0\x81\x5C\r\n\x01\xFF\r\n", "X", "n",
         "\x83\x5C", "[X]\r\nk=\x82\xA0\x81\x5C\r\n\x01\xFF\r\nn=\x83\x5C\r\n"},
        {"new file", "", "Options", "A", "1", "[Options]\r\nA=1\r\n"},
        {"after a last line ending in a lone CR", "[Options]\r\nA=1\r", "Options", "B", "2",
         "[Options]\r\nA=1\rB=2\r\n"},
        {"blanks around the value kept by quotes", "[Options]\r\n", "Options", "A", " 1 ",
         "[Options]\r\nA=\" 1 \"\r\n"},
        {"quotes of the value's own kept by more quotes", "[Options]\r\n", "Options", "A", "'1'",
         "[Options]\r\nA=\"'1'\"\r\n"},
        {"bracket inside the section's name", "", "Opt]ions", "A", "1", "[Opt]ions]\r\nA=1\r\n"},
        {"section without a name", "", "", "A", "1", "[]\r\nA=1\r\n"},
        {"key beginning with a bracket that no bracket closes", "[X]\r\n", "X", "[A", "1",
         "[X]\r\n[A=1\r\n"},
    };
    for (const Row& row : rows) {
        std::string path = PutFile(folder, "a.ini", row.before);
        ProfileFile file(path);
        file.WriteString(row.section, row.key, row.value);
        file.Flush();
        EXPECT_EQ(FileBytes(folder / "a.ini"), row.after) << row.name;
        // A second object has to load the file from disk, so this proves the round trip and not
        // just what the first one holds in memory.
        EXPECT_EQ(ProfileFile(path).ReadString(row.section, row.key), row.value) << row.name;
    }
}

TEST(ProfileFileTest, WritesStayInMemoryUntilFlush) {
    TempFolder folder;
    std::string path = folder / "a.ini";
    ProfileFile file(path);
    file.WriteString("Options", "A", "1");
    file.WriteString("Options", "B", "2");
    // Replaces the pending A where it stands, so the file has A=3 before B=2 and no second A line.
    file.WriteString("Options", "A", "3");
    EXPECT_EQ(file.ReadString("Options", "A"), "3");
    EXPECT_FALSE(std::filesystem::exists(path));
    file.Flush();
    EXPECT_EQ(FileBytes(folder / "a.ini"), "[Options]\r\nA=3\r\nB=2\r\n");
}

TEST(ProfileFileTest, UnchangedContentsAreNotWritten) {
    TempFolder folder;
    std::string path = folder / "a.ini";
    ProfileFile empty(path);
    // Without any write there is nothing to save, so not even an empty file is created.
    empty.Flush();
    EXPECT_FALSE(std::filesystem::exists(path));

    PutFile(folder, "a.ini", "[Options]\r\nA=1\r\n");
    ProfileFile same(path);
    // The key matches A in any case and the value is equal, so the contents stay the same and the
    // spelling "A" is not replaced.
    same.WriteString("Options", "a", "1");
    // With the file gone, a needless write would show at once, because it would bring the file
    // back.
    std::filesystem::remove(path);
    same.Flush();  // nothing changed, so nothing is written back
    EXPECT_FALSE(std::filesystem::exists(path));
}

// WriteString must refuse anything that would come back as something else once written as a line.
// A line break would start a new line, an equals sign would cut the key short, and outer blanks
// would be stripped. The key "[B" with the value "]" would give "[B=]", which reads as a header,
// though neither part does so alone.
TEST(ProfileFileTest, RefusesWhatWouldNotReadBack) {
    TempFolder folder;
    struct Row {
        const char* name;
        std::string section, key, value;
    };
    const Row rows[] = {
        {"line break in the value", "Options", "A", "1\r\n[Evil]"},
        {"LF in the value", "Options", "A", "1\nB=2"},
        {"lone CR in the value", "Options", "A", "1\rB=2"},
        {"equals sign in the key", "Options", "A=B", "1"},
        {"line break in the section", "Options]\r\n[X", "A", "1"},
        {"line break in the key", "Options", "B\rC", "1"},
        {"empty key", "Options", "", "1"},
        {"blank before the key", "Options", " B", "1"},
        {"tab after the key", "Options", "B\t", "1"},
        {"key that reads as a comment", "Options", ";B", "1"},
        {"key line that reads as a header", "Options", "[B]", "1"},
        {"key and value that read as a header", "Options", "[B", "]"},
        {"blank around the section", "Options ", "A", "1"},
        {"tab before the section", "\tOptions", "A", "1"},
    };
    for (const Row& row : rows) {
        std::string path = PutFile(folder, "a.ini", "[Options]\r\nA=0\r\n");
        ProfileFile file(path);
        try {
            file.WriteString(row.section, row.key, row.value);
            ADD_FAILURE() << row.name << ": no error";
        } catch (const AppError& error) {
            EXPECT_EQ(std::string(error.what()), path + " に書き込めません") << row.name;
        }
        // The refused write must leave no trace in memory either, or this flush would carry it to
        // the disk.
        file.Flush();
        EXPECT_EQ(FileBytes(folder / "a.ini"), "[Options]\r\nA=0\r\n") << row.name;
    }
}

TEST(ProfileFileTest, FileThatCannotBeReadIsNeverReplaced) {
    TempFolder folder;
    std::string path = PutFile(folder, "a.ini", "[Options]\r\nA=1\r\n");
    FaultyFileOps ops;
    // The file exists but cannot be opened. Reads give defaults as for a missing file, but a write
    // must fail: saving from contents that were never loaded would wipe out A=1.
    ops.open_errno = EACCES;
    ProfileFile file(path, ops);
    EXPECT_FALSE(file.SectionHasKeys("Options"));
    EXPECT_EQ(file.ReadString("Options", "A", "none"), "none");
    EXPECT_THROW(file.WriteString("Options", "A", "2"), AppError);
    EXPECT_EQ(FileBytes(folder / "a.ini"), "[Options]\r\nA=1\r\n");

    // A directory in the file's place is another path that exists but cannot be read as a file,
    // here with the real operations instead of an injected error.
    std::filesystem::create_directory(folder / "dir.ini");
    ProfileFile directory(folder / "dir.ini");
    EXPECT_FALSE(directory.SectionHasKeys("Options"));
    EXPECT_THROW(directory.WriteString("Options", "A", "2"), AppError);
}

TEST(ProfileFileTest, FailedFlushLeavesTheFileAsItWas) {
    TempFolder folder;
    std::string path = PutFile(folder, "a.ini", "[Options]\r\nA=1\r\n");
    FaultyFileOps ops;
    // Rename is the last step of a save, so the new contents are already in a temporary file when
    // it fails.
    ops.rename_errno = EROFS;
    ProfileFile file(path, ops);
    file.WriteString("Options", "A", "2");
    try {
        file.Flush();
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(std::string(error.what()), path + " に書き込めません");
    }
    EXPECT_EQ(FileBytes(folder / "a.ini"), "[Options]\r\nA=1\r\n");
    // The folder must hold only the original, which shows that the temporary file is removed on
    // failure.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"a.ini"}) << "a temporary file was left";

    // The same object tries again: a failed flush keeps the change marked as unsaved, so the
    // caller need not repeat WriteString.
    ops.rename_errno = 0;
    file.Flush();  // the change is still there to be written
    EXPECT_EQ(FileBytes(folder / "a.ini"), "[Options]\r\nA=2\r\n");
}

}  // namespace
}  // namespace vintora
