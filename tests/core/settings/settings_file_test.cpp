/*
 * Checks how window settings are read from an INI-style file and written back, using real files in
 * a temporary folder. Read results are flattened to one string by Describe, so a table row can
 * state its expectation as plain text, while written files are compared byte for byte. The write
 * tests also cover foreign lines that must survive and, through file calls made to fail, errors
 * that must leave the old bytes in place. Each test makes its own TempFolder, so no settings file
 * carries over from one test to the next.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "../support/faulty_file_ops.h"
#include "../support/scratch_file.h"
#include "process/app_error.h"

namespace vintora {
namespace {

using testing::FaultyFileOps;
using testing::FileBytes;
using testing::PutFile;
using testing::TempFolder;

// The designed window position, the default of every position key.
constexpr WindowPosition kDesigned{.top = 100, .left = 286};

// Gives the four positions first, then the two window switches, then suffixes for whatever is set
// beyond that. The size suffix appears only when textSize differs from kDesignedTextSize, so a row
// without it asserts the default size. A set visibleTaskBar prints as "hidden", which is why rows
// with VisibleTaskBar=1 expect that word.
std::string Describe(const std::optional<WindowSettings>& s) {
    if (!s) return "nothing read";
    return std::to_string(s->barTop) + "," + std::to_string(s->barLeft) + "," +
           std::to_string(s->norTop) + "," + std::to_string(s->norLeft) + "," +
           (s->visibleTaskBar ? "hidden" : "shown") + "," + (s->memoStayOnTop ? "top" : "normal") +
           (s->findMatchWidth ? ",width" : "") + (s->findMatchCase ? ",case" : "") +
           (s->textSize != kDesignedTextSize ? ",size " + std::to_string(s->textSize) : "");
}

// The rows separate two outcomes: no key at all under [Options] gives nullopt, while a single key
// there, even an unusable one, gives a full set with defaults for the rest. Positions are read as
// floating point and cut toward zero, so 120.9 gives 120 and -120.9 gives -120. Switches are read
// as integers, where any nonzero number tried here is on, but 1.0 is no number and leaves the
// switch off.
TEST(ReadSettingsTest, ReadsEachKeyOrItsDefault) {
    TempFolder folder;
    struct Row {
        const char* name;
        const char* contents;  // nullptr: no file
        char decimalSeparator;
        const char* expected;
    };
    // Text size takes the integer forms too, so $82 is 8 * 16 + 2 = 130. Sizes outside the bounds,
    // such as 301 and -150, fall back to the default rather than to the nearest bound, and
    // Describe then prints no size suffix.
    const Row rows[] = {
        {"no file", nullptr, '.', "nothing read"},
        {"empty file", "", '.', "nothing read"},
        {"empty section", "[Options]\r\n[Other]\r\nBarTop=5\r\n", '.', "nothing read"},
        {"only comments", "[Options]\r\n; BarTop=5\r\n", '.', "nothing read"},
        {"other section only", "[Window]\r\nBarTop=5\r\n", '.', "nothing read"},
        {"the six keys of an older file",
         "[Options]\r\nBarTop=1\r\nBarLeft=2\r\nNorTop=3\r\nNorLeft=-4\r\n"
         "VisibleTaskBar=1\r\nMemoStayOnTop=1\r\n",
         '.', "1,2,3,-4,hidden,top"},
        {"only MemoStayOnTop=1", "[Options]\r\nMemoStayOnTop=1\r\n", '.',
         "100,286,100,286,shown,top"},
        {"tops and lefts default apart", "[Options]\r\nVisibleTaskBar=0\r\n", '.',
         "100,286,100,286,shown,normal"},
        {"fraction truncated", "[Options]\r\nNorTop=120.9\r\n", '.',
         "100,286,120,286,shown,normal"},
        {"negative fraction truncated toward zero", "[Options]\r\nNorLeft=-120.9\r\n", '.',
         "100,286,100,-120,shown,normal"},
        {"exponent", "[Options]\r\nBarLeft=1.5e2\r\n", '.', "100,150,100,286,shown,normal"},
        {"comma locale", "[Options]\r\nBarTop=120,9\r\nBarLeft=7.5\r\n", ',',
         "120,286,100,286,shown,normal"},
        {"empty and unparsable positions keep defaults",
         "[Options]\r\nBarTop=\r\nBarLeft=left\r\nNorTop=12px\r\nNorLeft=$10\r\n", '.',
         "100,286,100,286,shown,normal"},
        {"position beyond int keeps its default", "[Options]\r\nBarTop=1e12\r\nNorTop=-3e9\r\n",
         '.', "100,286,100,286,shown,normal"},
        {"dollar hexadecimal", "[Options]\r\nVisibleTaskBar=$1\r\n", '.',
         "100,286,100,286,hidden,normal"},
        {"0x hexadecimal", "[Options]\r\nVisibleTaskBar=0x10\r\nMemoStayOnTop=0X0\r\n", '.',
         "100,286,100,286,hidden,normal"},
        {"negative switch is on", "[Options]\r\nMemoStayOnTop=-1\r\n", '.',
         "100,286,100,286,shown,top"},
        {"yes is no number", "[Options]\r\nVisibleTaskBar=yes\r\nMemoStayOnTop=true\r\n", '.',
         "100,286,100,286,shown,normal"},
        {"switch written as a fraction is no number", "[Options]\r\nMemoStayOnTop=1.0\r\n", '.',
         "100,286,100,286,shown,normal"},
        {"mixed-case names",
         "[OPTIONS]\r\nbartop=1\r\nBARLEFT=2\r\nnorTop=3\r\nNorleft=4\r\n"
         "visibletaskbar=1\r\nMEMOSTAYONTOP=1\r\n",
         '.', "1,2,3,4,hidden,top"},
        {"blanks and quotes around values", "[Options]\r\nBarTop = 5 \r\nNorTop=\"6\"\r\n", '.',
         "5,286,6,286,shown,normal"},
        {"LF line breaks", "[Options]\nBarTop=5\nMemoStayOnTop=1\n", '.',
         "5,286,100,286,shown,top"},
        {"find switches", "[Options]\r\nFindMatchWidth=1\r\nFindMatchCase=0\r\n", '.',
         "100,286,100,286,shown,normal,width"},
        {"find switch alone", "[Options]\r\nFindMatchCase=1\r\n", '.',
         "100,286,100,286,shown,normal,case"},
        {"text size", "[Options]\r\nTextSize=150\r\n", '.',
         "100,286,100,286,shown,normal,size 150"},
        {"text size at its bounds", "[Options]\r\nTextSize=50\r\n", '.',
         "100,286,100,286,shown,normal,size 50"},
        {"text size between the steps", "[Options]\r\nTextSize=$82\r\n", '.',
         "100,286,100,286,shown,normal,size 130"},
        {"text size beyond its bounds", "[Options]\r\nTextSize=301\r\n", '.',
         "100,286,100,286,shown,normal"},
        {"text size below its bounds", "[Options]\r\nTextSize=-150\r\n", '.',
         "100,286,100,286,shown,normal"},
        {"text size no number", "[Options]\r\nTextSize=large\r\nMemoStayOnTop=1\r\n", '.',
         "100,286,100,286,shown,top"},
    };
    for (const Row& row : rows) {
        std::string path = folder / kSettingsFileName;
        // The rows share one path, so the previous row's file has to go first; otherwise a row
        // with null contents would read that file instead of finding none.
        std::filesystem::remove(path);
        // An empty string still creates a file, of zero bytes, which is a different case from
        // nullptr.
        if (row.contents) PutFile(folder, kSettingsFileName, row.contents);
        EXPECT_EQ(Describe(ReadSettings(path, kDesigned, row.decimalSeparator)), row.expected)
            << row.name;
    }
}

// Fixes the exact bytes of a file created from nothing: section header, key order, CRLF line ends,
// and switches as 0 or 1.
TEST(WriteSettingsTest, WritesEveryKeyInOrder) {
    TempFolder folder;
    std::string path = folder / kSettingsFileName;
    // norTop and norLeft equal kDesigned here, so reading them back could not tell a written key
    // from a defaulted one; the byte comparison below does.
    const WindowSettings settings{.barTop = 12,
                                  .barLeft = -3,
                                  .norTop = 100,
                                  .norLeft = 286,
                                  .visibleTaskBar = true,
                                  .memoStayOnTop = false,
                                  .findMatchWidth = false,
                                  .findMatchCase = true,
                                  .textSize = 175};
    WriteSettings(path, settings);
    EXPECT_EQ(FileBytes(folder / kSettingsFileName),
              "[Options]\r\nBarTop=12\r\nBarLeft=-3\r\nNorTop=100\r\nNorLeft=286\r\n"
              "VisibleTaskBar=1\r\nMemoStayOnTop=0\r\nFindMatchWidth=0\r\nFindMatchCase=1\r\n"
              "TextSize=175\r\n");
    // Comparing two Describe strings covers all nine fields, because the function prints or
    // implies each of them.
    EXPECT_EQ(Describe(ReadSettings(path, kDesigned, '.')), Describe(settings));
}

// Keys already present are changed where they stand and keep their spelling, so memostayontop
// stays in lower case and NorTop=120.9 becomes NorTop=3. Missing keys go after the last key of the
// section, before the blank line, in the usual writing order. The BarTop under [Other] must not be
// mistaken for the one under [Options].
TEST(WriteSettingsTest, KeepsOtherSectionsKeysAndComments) {
    TempFolder folder;
    std::string path = PutFile(folder, kSettingsFileName,
                               "; my window\r\n"
                               "[options]\r\n"
                               "memostayontop=1\r\n"
                               "Font=IPAGothic\r\n"
                               "NorTop=120.9\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "BarTop=keep\r\n");
    // The members left out take their defaults, which show up in the expected text as zeros for
    // the switches and 100 for the text size.
    WriteSettings(path, WindowSettings{.barTop = 1, .barLeft = 2, .norTop = 3, .norLeft = 4});
    EXPECT_EQ(FileBytes(folder / kSettingsFileName),
              "; my window\r\n"
              "[options]\r\n"
              "memostayontop=0\r\n"
              "Font=IPAGothic\r\n"
              "NorTop=3\r\n"
              "BarTop=1\r\n"
              "BarLeft=2\r\n"
              "NorLeft=4\r\n"
              "VisibleTaskBar=0\r\n"
              "FindMatchWidth=0\r\n"
              "FindMatchCase=0\r\n"
              "TextSize=100\r\n"
              "\r\n"
              "[Other]\r\n"
              "BarTop=keep\r\n");
}

// A failed write must surface as one AppError naming the path, with the old contents intact. When
// the cause is that the file could not be read, the message carries a second line saying so.
TEST(WriteSettingsTest, FailureStopsAtTheFailingKeyAndChangesNothing) {
    TempFolder folder;
    const std::string before = "[Options]\r\nBarTop=5\r\nMemoStayOnTop=1\r\n";
    const WindowSettings settings{.barTop = 1, .barLeft = 2, .norTop = 3, .norLeft = 4};
    struct Row {
        const char* name;
        int openErrno;
        int renameErrno;
        mode_t mode = 0644;
        bool unread = false;  // the message says why it was not read
    };
    // Rows that leave out mode and unread use 0644 and false. An errno of 0 means FaultyFileOps
    // passes that call on to the real one, so the last row injects no fault and relies on the
    // file's mode alone.
    const Row rows[] = {
        {"file cannot be read, so the first key cannot be written", EACCES, 0, 0644, true},
        {"file cannot be replaced", 0, ENOSPC},
        {"file made read-only", 0, 0, 0444},
    };
    for (const Row& row : rows) {
        std::string path = PutFile(folder, kSettingsFileName, before);
        chmod(path.c_str(), row.mode);
        FaultyFileOps ops;
        // Applies only to opens with neither O_CREAT nor O_TMPFILE, so it hits opening the
        // existing file and not creating a new one.
        ops.open_errno = row.openErrno;
        ops.rename_errno = row.renameErrno;
        try {
            WriteSettings(path, settings, ops);
            // Reached only when WriteSettings returns normally; without it a missing exception
            // would pass unnoticed.
            ADD_FAILURE() << row.name << ": no error";
        } catch (const AppError& error) {
            EXPECT_EQ(
                std::string(error.what()),
                path + " に書き込めません" + (row.unread ? "\nﾌｧｲﾙ " + path + " は開けません" : ""))
                << row.name;
        }
        EXPECT_EQ(FileBytes(folder / kSettingsFileName), before) << row.name;
        // Write permission has to come back before the next row, whose PutFile opens this same
        // file for writing.
        chmod(path.c_str(), 0644);
    }
}

// A folder at the settings path reads like a missing file, without an exception, but writing to it
// must throw and leave the folder standing.
TEST(WriteSettingsTest, FolderInPlaceOfTheFileIsReported) {
    TempFolder folder;
    std::string path = folder / kSettingsFileName;
    std::filesystem::create_directory(path);
    EXPECT_EQ(ReadSettings(path, kDesigned, '.'), std::nullopt);
    EXPECT_THROW(WriteSettings(path, WindowSettings{}), AppError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace vintora
