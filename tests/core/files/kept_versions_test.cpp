/*
 * Checks how KeptVersions stores old versions of a file, using a real temporary folder and a clock
 * passed in as a callback so that the expected names can be written out. Keep names a version from
 * its kind and the time, then drops what the bounds no longer allow. Link and Write add a version
 * by hard link and from bytes in memory, and the tests read the folder back to see what remains.
 */
#include "files/kept_versions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/faulty_file_ops.h"
#include "../support/temp_folder.h"

namespace vintora {
namespace {

using testing::FileBytes;
using testing::TempFolder;
using testing::WriteFile;
using Names = std::set<std::string>;

class KeptVersionsTest : public ::testing::Test {
protected:
    // The expected names spell the time as a date, so the zone is pinned to UTC before any name is
    // made; tzset makes the changed TZ take effect.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // Kept() iterates over this folder, and directory_iterator throws if it is missing.
        mkdir((folder / "kept").c_str(), 0700);
    }
    Names Kept() {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "kept"))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempFolder folder;
    std::time_t now = 1797413400;  // 2026-12-16 09:30:00
};

TEST_F(KeptVersionsTest, KeepsEachVersionUnderAFreeNameWithItsTime) {
    KeptVersions versions(folder / "kept/", {}, RealFileOps(), [this] { return now; });
    WriteFile(folder / "vintora.txt", "first");
    EXPECT_EQ(versions.Keep(folder / "vintora.txt", "replaced"),
              folder / "kept/replaced-20261216-093000");
    WriteFile(folder / "vintora.txt.new", "second");
    // Renaming gives the book a new inode instead of overwriting the old one, so a version that
    // shares the old inode through a hard link still reads "first".
    rename((folder / "vintora.txt.new").c_str(), (folder / "vintora.txt").c_str());
    // The clock has not moved, so this name is taken and gets -2, while the other kind finds its
    // plain name free.
    versions.Keep(folder / "vintora.txt", "replaced");
    versions.Keep(folder / "vintora.txt", "conflict-copy");
    EXPECT_EQ(Kept(), (Names{"replaced-20261216-093000", "replaced-20261216-093000-2",
                             "conflict-copy-20261216-093000"}));
    EXPECT_EQ(FileBytes(folder / "kept/replaced-20261216-093000"), "first");
    EXPECT_EQ(FileBytes(folder / "kept/replaced-20261216-093000-2"), "second");
}

TEST_F(KeptVersionsTest, DropsTheOldestPastTheBoundsButNeverTheLastKept) {
    WriteFile(folder / "kept/replaced-20261101-080000", std::string(40, 'o'));  // 45 days old
    WriteFile(folder / "kept/replaced-20261210-080000", std::string(40, 'a'));
    WriteFile(folder / "kept/conflict-copy-20261215-080000", std::string(40, 'b'));
    WriteFile(folder / "kept/replaced-20261215-080000-2", std::string(40, 'c'));
    // Not a name of the kept form, so it is neither deleted nor counted: its 400 bytes alone would
    // break the bound.
    WriteFile(folder / "kept/notes of mine.txt", std::string(400, 'n'));
    WriteFile(folder / "vintora.txt", std::string(50, 'v'));
    // At most 130 bytes and 30 days: the new 50 bytes and the two 40s of 15 December make exactly
    // 130, so the version of 10 December goes.
    KeptVersions versions(folder / "kept/", {130, 30}, RealFileOps(), [this] { return now; });
    versions.Keep(folder / "vintora.txt", "replaced");
    EXPECT_EQ(Kept(), (Names{"replaced-20261216-093000", "replaced-20261215-080000-2",
                             "conflict-copy-20261215-080000", "notes of mine.txt"}));

    WriteFile(folder / "big", std::string(500, 'B'));
    versions.Keep(folder / "big", "replaced");
    EXPECT_EQ(Kept(), (Names{"replaced-20261216-093000-2", "notes of mine.txt"}))
        << "the last kept stays, however big";
}

TEST_F(KeptVersionsTest, EqualBytesAreKeptOnceUnderTheNewerName) {
    std::time_t t = now;
    KeptVersions versions(folder / "kept/", {}, RealFileOps(), [&] { return t; });
    for (const char* bytes : {"first", "other", "first"}) {
        WriteFile(folder / "vintora.txt.new", bytes);  // a save renames its book into place
        rename((folder / "vintora.txt.new").c_str(), (folder / "vintora.txt").c_str());
        versions.Keep(folder / "vintora.txt", "replaced");
        // The versions fall at 09:30, 09:31 and 09:32; the third has the bytes of the first, whose
        // name disappears in its favour.
        t += 60;
    }
    versions.Keep(folder / "vintora.txt", "conflict-copy");
    EXPECT_EQ(Kept(), (Names{"replaced-20261216-093100", "replaced-20261216-093200",
                             "conflict-copy-20261216-093300"}))
        << "another kind is another history";
    EXPECT_EQ(FileBytes(folder / "kept/replaced-20261216-093200"), "first");
}

TEST_F(KeptVersionsTest, ALinkOrACopyFromMemoryAndTheListNewestFirst) {
    testing::FaultyFileOps ops;
    KeptVersions versions(folder / "kept/", {}, ops, [this] { return now; });
    WriteFile(folder / "vintora.txt", "linked");
    const std::optional<std::string> linked = versions.Link(folder / "vintora.txt", "replaced");
    ASSERT_TRUE(linked);
    struct stat book, kept;
    stat((folder / "vintora.txt").c_str(), &book);
    stat(linked->c_str(), &kept);
    // The same inode proves a hard link rather than a copy.
    EXPECT_EQ(kept.st_ino, book.st_ino);

    EXPECT_EQ(versions.Link(folder / "vintora.txt", "replaced"), linked) << "kept once";

    WriteFile(folder / "vintora.txt.new", "next");
    rename((folder / "vintora.txt.new").c_str(), (folder / "vintora.txt").c_str());
    // link fails with EXDEV across file systems; Link then returns no value and the caller can
    // fall back on Write.
    ops.link_errno = EXDEV;
    EXPECT_FALSE(versions.Link(folder / "vintora.txt", "replaced"));
    EXPECT_EQ(Kept(), Names{"replaced-20261216-093000"}) << "no name is left behind";
    // Write takes the version's own time: 90 seconds before 09:30:00 is 09:28:30, so List puts it
    // second although it was added last.
    versions.Write("copied", "replaced", now - 90);
    EXPECT_EQ(FileBytes(folder / "kept/replaced-20261216-092830"), "copied");

    std::vector<std::string> listed;
    for (const KeptVersion& v : versions.List()) listed.push_back(v.kind + " " + v.path);
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "replaced " + (folder / "kept/replaced-20261216-093000"),
                          "replaced " + (folder / "kept/replaced-20261216-092830")}));
}

}  // namespace
}  // namespace vintora
