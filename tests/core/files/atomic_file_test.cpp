/*
 * Exercises saving a file by building a temporary and renaming it over the old one, clearing
 * temporaries that a killed save left, and keeping a copy of a file beside it. The tests work in
 * real temporary folders and pass a FaultyFileOps whose fields make chosen system calls fail; its
 * subclasses here watch or disable single calls and hand the rest to the base. Faults must be set
 * before the call under test. Afterwards the tests compare bytes, permissions and the names in the
 * folder, so that a forgotten temporary shows up as an extra name.
 */
#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

#include "../support/error_message.h"
#include "../support/faulty_file_ops.h"
#include "../support/temp_folder.h"
#include "process/app_error.h"

namespace vintora {
namespace {

using testing::FaultyFileOps;
using testing::FileBytes;
using testing::MessageOf;
using testing::PermissionBits;
using testing::TempFolder;
using testing::WriteFile;
using Names = std::set<std::string>;

TEST(ReplaceFileAtomically, ReplacesTheFileAndKeepsItsPermissions) {
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    WriteFile(path, "old book, longer than the new one");
    chmod(path.c_str(), 0640);
    // The explicit length carries the NUL inside the literal. The new bytes are shorter than the
    // old ones, so a file overwritten in place without truncation would show a leftover tail.
    ReplaceFileAtomically(path, std::string("new\0book\r\n", 10));
    EXPECT_EQ(FileBytes(path), std::string("new\0book\r\n", 10));
    EXPECT_EQ(PermissionBits(path), 0640u);
    EXPECT_EQ(folder.Names(), Names{"vintora.txt"});
}

TEST(ReplaceFileAtomically, CreatesAMissingFileWithTheUsualPermissions) {
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    // The mask belongs to the whole process, so it is fixed for a predictable result and put back
    // at once for the tests that follow. The usual 0666 less 022 gives 0644.
    mode_t old_mask = umask(022);
    ReplaceFileAtomically(path, "book");
    umask(old_mask);
    EXPECT_EQ(FileBytes(path), "book");
    EXPECT_EQ(PermissionBits(path), 0644u);
    EXPECT_EQ(folder.Names(), Names{"vintora.txt"});
}

// Records who could open each file the moment it was created.
struct CreationWatch : FaultyFileOps {
    struct Made {
        mode_t mode;
        gid_t group;
    };
    std::vector<Made> made;
    int Open(const std::string& path, int flags, mode_t mode) override {
        int fd = FaultyFileOps::Open(path, flags, mode);
        struct stat info {};
        // O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask is compared; a plain bit test
        // would also take the opening of a folder for a creation.
        const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
        // Asks through the descriptor, because an unnamed file has no path, and before the caller
        // can tighten the mode or change the group.
        if (fd >= 0 && creates && fstat(fd, &info) == 0)
            made.push_back({mode_t(info.st_mode & 07777), info.st_gid});
        return fd;
    }
};

TEST(ReplaceFileAtomically, TheNewFileIsNeverOpenToMoreThanTheOldOne) {
    const bool root = geteuid() == 0;
    const gid_t mine = getegid();
    const gid_t other = mine == 65534 ? 0 : 65534;  // needs root to be given away
    const struct {
        const char* name;
        mode_t old_mode;
        gid_t old_group;
        // With a umask of 077 the book must still end at 0664, so the final mode has to be set
        // explicitly and not left to the creating open.
        mode_t umask;
        bool fchown_fails;
        mode_t final_mode;
    } cases[] = {
        {"private book, no umask", 0600, mine, 0, false, 0600},
        {"group book, no umask", 0660, mine, 0, false, 0660},
        {"umask narrower than the book", 0664, mine, 077, false, 0664},
        {"book of another group", 0640, other, 0, false, 0640},
        {"group that cannot be carried over", 0640, other, 0, true, 0600},
    };
    for (const auto& row : cases) {
        // Giving a file to a group one does not belong to takes root, so other users run just the
        // rows with their own group.
        if (row.old_group != mine && !root) continue;
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        WriteFile(path, "old book");
        // An owner of -1 tells chown to leave the owner alone and change the group.
        ASSERT_EQ(chown(path.c_str(), uid_t(-1), row.old_group), 0) << row.name;
        chmod(path.c_str(), row.old_mode);
        CreationWatch ops;
        // Zero stands for no fault, so the real call goes ahead.
        ops.fchown_errno = row.fchown_fails ? EPERM : 0;
        mode_t old_mask = umask(row.umask);
        ReplaceFileAtomically(path, "new book", ops);
        umask(old_mask);
        // A single creation per save is expected; made[0] below relies on it.
        ASSERT_EQ(ops.made.size(), 1u) << row.name;
        // Group bits are safe only while the file belongs to the old group.
        const mode_t allowed = row.old_mode & (ops.made[0].group == row.old_group ? 0777 : 0707);
        // For a 0640 book of another group, a temporary still in the saver's group may have at
        // most 0600, since 0640 & 0707 drops the group's read bit. Once in the old group it may
        // have the full 0640.
        EXPECT_EQ(ops.made[0].mode & ~allowed, 0u)
            << row.name << ": created " << std::oct << ops.made[0].mode;
        EXPECT_EQ(PermissionBits(path), row.final_mode) << row.name;
        struct stat info {};
        stat(path.c_str(), &info);
        // When the group cannot be carried over, the file keeps the one it was created with, and
        // the expected mode falls from 0640 to 0600 so that this group gains no access.
        EXPECT_EQ(info.st_gid, row.fchown_fails ? ops.made[0].group : row.old_group) << row.name;
        EXPECT_EQ(FileBytes(path), "new book") << row.name;
    }
}

// Looks at the folder at every step of a save: which names were there.
struct FolderWatch : FaultyFileOps {
    // Borrowed from the test and must be set before the save, as Look follows it without a check.
    const TempFolder* folder = nullptr;
    std::vector<std::pair<std::string, Names>> steps;
    // Called ahead of the real operation, so a "rename" step shows the folder while the old book
    // and the temporary are both there.
    void Look(const char* step) { steps.push_back({step, folder->Names()}); }
    ssize_t Write(int fd, const void* data, size_t size) override {
        Look("write");
        return FaultyFileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        Look("fsync");
        return FaultyFileOps::Fsync(fd);
    }
    int Rename(const std::string& from, const std::string& to) override {
        Look("rename");
        return FaultyFileOps::Rename(from, to);
    }
};

// A sync service carries whatever name it finds in the folder: a temporary
// must have none until it holds the whole book, and then only for an instant.
TEST(ReplaceFileAtomically, TheTemporaryIsNamedOnlyWholeJustBeforeTheRename) {
    const struct {
        const char* name;
        int tmpfile_errno, link_open_errno;
        // When false, the names seen during write and fsync are not checked, because the fallback
        // may need a named temporary from the start. The state at the rename is checked for all
        // rows.
        bool unnamed;
    } cases[] = {
        {"unnamed while written", 0, 0, true},
        {"a file system without unnamed files", EOPNOTSUPP, 0, false},
        {"no /proc to name it by", 0, ENOENT, false},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        WriteFile(path, "old book");
        FolderWatch ops;
        ops.folder = &folder;
        ops.tmpfile_errno = row.tmpfile_errno;
        ops.link_open_errno = row.link_open_errno;
        ReplaceFileAtomically(path, "new book", ops);
        EXPECT_EQ(FileBytes(path), "new book") << row.name;
        EXPECT_EQ(folder.Names(), Names{"vintora.txt"}) << row.name;
        // A save takes at least one write, one fsync and one rename; fewer steps would let the
        // loop below pass without having looked at anything.
        ASSERT_GE(ops.steps.size(), 3u) << row.name;
        for (const auto& [step, names] : ops.steps) {
            if (step == "rename") {
                EXPECT_EQ(names.size(), 2u) << row.name << ": the book and the temporary";
            } else if (row.unnamed) {
                EXPECT_EQ(names, Names{"vintora.txt"}) << row.name << ": " << step;
            }
        }
    }
}

TEST(ReplaceFileAtomically, WritesEverythingThroughShortAndInterruptedWrites) {
    TempFolder folder;
    FaultyFileOps ops;
    // At 7 bytes a time, the 1000 bytes take at least 143 writes, so the save must carry on from
    // where a short write stopped and repeat an interrupted one.
    ops.most_per_write = 7;
    ops.interrupt_writes = true;
    const std::string book(1000, 'b');
    ReplaceFileAtomically(folder / "vintora.txt", book, ops);
    EXPECT_EQ(FileBytes(folder / "vintora.txt"), book);
}

TEST(ReplaceFileAtomically, SavesThroughLinksToTheFileTheyName) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it holds
        bool target_exists;
        std::string target;  // the file that must hold the new bytes
    } cases[] = {
        {"live link", {{"vintora.txt", "notes/real.txt"}}, true, "notes/real.txt"},
        {"dangling link", {{"vintora.txt", "notes/real.txt"}}, false, "notes/real.txt"},
        {"chain ending nowhere",
         {{"vintora.txt", "notes/hop"}, {"notes/hop", "real.txt"}},
         false,
         "notes/real.txt"},
        {"absolute link", {{"vintora.txt", "@/notes/real.txt"}}, false, "notes/real.txt"},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        mkdir((folder / "notes").c_str(), 0700);
        if (row.target_exists) WriteFile(folder / row.target, "old");
        for (const auto& [name, holds] : row.links) {
            // An absolute target can be spelled out only once the temporary folder exists, so a
            // leading @ stands for its path. Relative targets count from the folder holding the
            // link: "real.txt" in notes/hop means notes/real.txt.
            std::string text = holds[0] == '@' ? folder.path() + holds.substr(1) : holds;
            symlink(text.c_str(), (folder / name).c_str());
        }
        ReplaceFileAtomically(folder / "vintora.txt", "new");
        // is_symlink examines the link itself. A rename onto the link's own path would replace it
        // with a plain file and leave the target with its old bytes.
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "vintora.txt")) << row.name;
        EXPECT_EQ(FileBytes(folder / row.target), "new") << row.name;
        EXPECT_EQ(FileBytes(folder / "vintora.txt"), "new") << row.name;
    }
}

TEST(ReplaceFileAtomically, ALoopOfLinksIsAFileThatCannotBeCreated) {
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    // Two links that name each other never reach a file. The message must give the path the caller
    // asked for, not a hop on the way.
    symlink("other", path.c_str());
    symlink("vintora.txt", (folder / "other").c_str());
    EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "new"); }),
              "ﾌｧｲﾙ " + path + " を作成できません");
    EXPECT_EQ(folder.Names(), (Names{"other", "vintora.txt"}));
}

TEST(ReplaceFileAtomically, AFailureLeavesTheOldFileWholeAndNoTemporaryFile) {
    const char* kWriteError = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
    const struct {
        const char* name;
        // The fault decides the message: failures to write, sync or close count as write errors,
        // while failures to create, set permissions or rename are reported as a file that cannot
        // be created.
        std::function<void(FaultyFileOps&)> fault;
        bool cannot_create;  // else a write error
    } cases[] = {
        {"read-only folder", [](FaultyFileOps& ops) { ops.create_errno = EACCES; }, true},
        {"disk full part-way", [](FaultyFileOps& ops) { ops.write_budget = 5; }, false},
        {"disk full at once", [](FaultyFileOps& ops) { ops.write_budget = 0; }, false},
        {"fsync fails", [](FaultyFileOps& ops) { ops.fsync_errno = EIO; }, false},
        {"close fails", [](FaultyFileOps& ops) { ops.close_errno = EIO; }, false},
        {"rename fails", [](FaultyFileOps& ops) { ops.rename_errno = EBUSY; }, true},
        {"permissions cannot be set", [](FaultyFileOps& ops) { ops.fchmod_errno = EPERM; }, true},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        WriteFile(path, "old book");
        chmod(path.c_str(), 0600);
        FaultyFileOps ops;
        row.fault(ops);
        const std::string expected =
            row.cannot_create ? "ﾌｧｲﾙ " + path + " を作成できません" : kWriteError;
        // The new text has 10 bytes, so a budget of 5 runs out half-way and a budget of 0 before
        // the first byte.
        EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "a new book", ops); }), expected)
            << row.name;
        EXPECT_EQ(FileBytes(path), "old book") << row.name;
        EXPECT_EQ(PermissionBits(path), 0600u) << row.name;
        EXPECT_EQ(folder.Names(), Names{"vintora.txt"}) << row.name;
    }
}

TEST(ReplaceFileAtomically, AProtectedFileStaysAsItIs) {
    const struct {
        const char* name;
        // A rename needs write permission on the folder, not on the file, so a read-only book
        // would be replaced unless its own mode is looked at. Root passes ordinary access checks,
        // which is why the mode bits must count by themselves.
        mode_t mode;
        // Simulates the refusal, so the row needs no second user on the machine.
        int access_errno;  // the effective ids may not write it
        bool through_link;
    } cases[] = {
        {"read-only for everyone, root too", 0444, 0, false},
        {"readable by its owner only", 0400, 0, false},
        {"another user's file", 0644, EACCES, false},
        {"read-only file behind a link", 0444, 0, true},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string file = folder / (row.through_link ? "real.txt" : "vintora.txt");
        const std::string path = folder / "vintora.txt";
        WriteFile(file, "protected book");
        chmod(file.c_str(), row.mode);
        if (row.through_link) symlink("real.txt", path.c_str());
        FaultyFileOps ops;
        ops.access_errno = row.access_errno;
        // Behind a link the message still names the link, while the protection comes from the file
        // it leads to.
        EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "new", ops); }),
                  "ﾌｧｲﾙ " + path + " を作成できません")
            << row.name;
        EXPECT_EQ(FileBytes(file), "protected book") << row.name;
        EXPECT_EQ(PermissionBits(file), row.mode) << row.name;
        EXPECT_EQ(folder.Names().size(), row.through_link ? 2u : 1u) << row.name;
    }
}

TEST(ReplaceFileAtomically, AReadOnlyFolderCannotTakeTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes in read-only folders";
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    WriteFile(path, "old book");
    // Takes away write permission on the folder, which both creating the temporary and renaming it
    // need.
    chmod(folder.path().c_str(), 0555);
    EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "new"); }),
              "ﾌｧｲﾙ " + path + " を作成できません");
    EXPECT_EQ(FileBytes(path), "old book");
}

TEST(ReplaceFileAtomically, AFolderOfThatNameStays) {
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    // A file cannot be renamed over a folder, so the save must fail with the usual message and
    // leave no temporary beside it.
    mkdir(path.c_str(), 0700);
    EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "new"); }),
              "ﾌｧｲﾙ " + path + " を作成できません");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(folder.Names(), Names{"vintora.txt"});
}

// Gives bare names, so a subfolder's contents can be compared with a set of literals.
Names NamesIn(const std::string& folder) {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A save killed before it could remove its temporary file.
struct KilledWhileSaving : FaultyFileOps {
    // Reports success without removing anything, so the save's own cleanup has no effect and the
    // temporary stays.
    int Unlink(const std::string&) override { return 0; }
};

TEST(RemoveLeftoverTemporaries, RemovesWhatKilledSavesLeftAndNothingElse) {
    TempFolder folder;
    mkdir((folder / "notes").c_str(), 0700);
    symlink("notes/real.txt", (folder / "vintora.txt").c_str());
    WriteFile(folder / "notes/real.txt", "book");
    KilledWhileSaving killed;
    // The failure comes at the rename, when the temporary already has a name in the folder; with
    // Unlink disabled, that name is what the killed save leaves.
    killed.rename_errno = EIO;
    EXPECT_THROW(ReplaceFileAtomically(folder / "vintora.txt", "new book", killed), AppError);
    ASSERT_EQ(NamesIn(folder / "notes").size(), 2u) << "the book and what the killed save left";

    // A leftover is named with a dot, the book's name, a dot and six letters or digits. These
    // names miss that by length, by a dash, by the dots or by belonging to another file; the last
    // two fit it but are made as a link and a folder, which must stay too.
    const Names kept = {"real.txt",          ".real.txt.AbC12",  ".real.txt.AbC1234",
                        ".real.txt.Ab-123",  "real.txt.AbC123",  ".other.txt.AbC123",
                        "..real.txt.AbC123", ".real.txt.Link12", ".real.txt.Fold12"};
    for (const std::string& name : kept) {
        if (name == ".real.txt.Link12") {
            symlink("real.txt", (folder / ("notes/" + name)).c_str());
        } else if (name == ".real.txt.Fold12") {
            mkdir((folder / ("notes/" + name)).c_str(), 0700);
        } else if (name != "real.txt") {
            WriteFile(folder / ("notes/" + name), "not ours");
        }
    }
    Names expected = kept;
    // Creating a file that belongs to someone else needs root, so this case joins the expectation
    // only then. Its name fits the pattern, leaving the owner as the reason to keep it.
    if (geteuid() == 0) {  // a file of another user with the name a save makes
        WriteFile(folder / "notes/.real.txt.Oth123", "theirs");
        ASSERT_EQ(chown((folder / "notes/.real.txt.Oth123").c_str(), 65534, 65534), 0);
        expected.insert(".real.txt.Oth123");
    }
    // Fits the pattern and belongs to the current user, so it must go along with the one the
    // killed save left.
    WriteFile(folder / "notes/.real.txt.zZ09aB", "another leftover");

    // The path is a link, so the leftovers have to be looked for beside the file it names, in
    // notes.
    RemoveLeftoverTemporaries(folder / "vintora.txt");
    EXPECT_EQ(NamesIn(folder / "notes"), expected);
    EXPECT_EQ(FileBytes(folder / "notes/real.txt"), "book");
}

TEST(KeepCopyBeside, KeepsTheOldBytesThroughAReplace) {
    const struct {
        const char* name;
        // EPERM and EXDEV are the errors after which the bytes must be copied instead of linked.
        int link_errno;  // the file system has no hard links
        bool through_symlink;
    } cases[] = {
        {"hard link", 0, false},
        {"copy", EPERM, false},
        {"copy across file systems", EXDEV, false},
        {"hard link to a linked file", 0, true},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        WriteFile(folder / "real.txt", "damaged");
        if (row.through_symlink) {
            symlink("real.txt", path.c_str());
        } else {
            std::filesystem::rename(folder / "real.txt", path);
        }
        FaultyFileOps ops;
        ops.link_errno = row.link_errno;
        const std::string kept = KeepCopyBeside(path, path + ".damaged-1", ops);
        EXPECT_EQ(kept, path + ".damaged-1") << row.name;
        // A hard link shares its contents with the original. It keeps the old bytes because the
        // save puts a new file in place and does not write into the old one.
        ReplaceFileAtomically(path, "new book");
        // With a symbolic link, the copy must be tied to the file behind it; a copy of the link
        // itself would now read "new book".
        EXPECT_EQ(FileBytes(kept), "damaged") << row.name;
        EXPECT_EQ(FileBytes(path), "new book") << row.name;
    }
}

TEST(KeepCopyBeside, NeverOverwritesAFile) {
    // Both ways of keeping a copy, linking and copying, must refuse a name that is taken.
    for (int link_errno : {0, EPERM}) {
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        WriteFile(path, "damaged");
        WriteFile(path + ".damaged", "first");
        WriteFile(path + ".damaged-2", "second");
        FaultyFileOps ops;
        ops.link_errno = link_errno;
        // The bare name and -2 are taken, so the first call gets -3; that name is then taken as
        // well, and the second call gets -4.
        EXPECT_EQ(KeepCopyBeside(path, path + ".damaged", ops), path + ".damaged-3") << link_errno;
        EXPECT_EQ(KeepCopyBeside(path, path + ".damaged", ops), path + ".damaged-4") << link_errno;
        EXPECT_EQ(FileBytes(path + ".damaged"), "first") << link_errno;
        EXPECT_EQ(FileBytes(path + ".damaged-2"), "second") << link_errno;
        EXPECT_EQ(FileBytes(path + ".damaged-3"), "damaged") << link_errno;
    }
}

TEST(KeepCopyBeside, FailuresLeaveNoHalfCopy) {
    const struct {
        const char* name;
        std::function<void(FaultyFileOps&)> fault;
        bool file_exists;
        const char* expected;  // %s: the copy's name, %p: the file's path
    } cases[] = {
        {"read-only folder",
         [](FaultyFileOps& ops) { ops.link_errno = EACCES, ops.create_errno = EACCES; }, true,
         "ﾌｧｲﾙ %s を作成できません"},
        {"disk full while copying",
         [](FaultyFileOps& ops) { ops.link_errno = EPERM, ops.write_budget = 3; }, true,
         "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"},
        {"file gone", [](FaultyFileOps&) {}, false, "ﾌｧｲﾙ %p は開けません"},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        const std::string copy = path + ".damaged";
        if (row.file_exists) WriteFile(path, "damaged");
        FaultyFileOps ops;
        row.fault(ops);
        std::string expected = row.expected;
        // The paths are known only at run time, so they are filled in here. A failed creation
        // names the copy, whereas a vanished original names the file itself.
        if (size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, copy);
        if (size_t at = expected.find("%p"); at != std::string::npos) expected.replace(at, 2, path);
        EXPECT_EQ(MessageOf([&] { KeepCopyBeside(path, copy, ops); }), expected) << row.name;
        // With a budget of 3 of the 7 bytes, a partial copy has been started and must be removed
        // again, or it could later pass for a complete one.
        EXPECT_FALSE(std::filesystem::exists(copy)) << row.name;
    }
}

}  // namespace
}  // namespace vintora
