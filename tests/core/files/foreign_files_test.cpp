// What another user of a shared folder can plant there: symbolic links of
// theirs, FIFOs, device nodes. None of them is read or written through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "../support/error_message.h"
#include "../support/faulty_file_ops.h"
#include "../support/other_user.h"
#include "../support/temp_folder.h"
#include "files/atomic_file.h"
#include "files/file_ops.h"
#include "process/app_error.h"

namespace vintora {
namespace {

using testing::FileBytes;
using testing::kNobody;
using testing::MessageOf;
using testing::TempFolder;
using testing::WriteFile;

// Reads fail once more than a few megabytes came, as memory would run out
// for a file that never ends.
struct BoundedReads : FileOps {
    size_t read = 0;
    ssize_t Read(int fd, void* buffer, size_t size) override {
        // Tested before the read, so the total can pass 8 MiB by up to one read before the next
        // call fails. Failure is reported as read(2) does it, by -1 and errno.
        if (read > (size_t(8) << 20)) {
            errno = EFBIG;
            return -1;
        }
        ssize_t n = FileOps::Read(fd, buffer, size);
        if (n > 0) read += size_t(n);
        return n;
    }
};

// action runs in a child that a FIFO opened for blocking cannot hold up.
void ExpectPromptly(const std::function<void()>& action) {
    // After five seconds SIGALRM kills a child that still hangs, which is not an exit with code 0.
    // Expectations that fail inside the child are recorded in its own memory only, so HasFailure
    // turns them into exit code 1 for the parent to see.
    EXPECT_EXIT(
        {
            alarm(5);
            action();
            exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ForeignFiles, OnlyRegularFilesAreRead) {
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;  // false: cannot be made here
    } cases[] = {
        {"FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"own link to an endless device",
         [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }},
        {"device node",
         [](const std::string& p) {
             return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;  // as /dev/zero
         }},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = folder / "vintora.txt";
        if (!row.make(path)) {
            // For root, a row that cannot be made fails the test instead of being passed over.
            if (geteuid() == 0) ADD_FAILURE() << row.name << " could not be made";
            continue;  // device nodes are root's
        }
        ExpectPromptly([&] {
            BoundedReads ops;
            EXPECT_EQ(MessageOf([&] { ReadWholeFile(path, ops); }),
                      "ﾌｧｲﾙ " + path + " は開けません（通常のファイルではありません）")
                << row.name;
        });
    }
}

TEST(ForeignFiles, OnlyRegularFilesAreReplaced) {
    const struct {
        const char* name;
        mode_t kind;
    } cases[] = {{"FIFO", S_IFIFO}, {"device node", S_IFCHR}};
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = folder / "VINTORA.INI";
        // The device number matters for the device node only; mknod ignores it for a FIFO.
        if (mknod(path.c_str(), row.kind | 0600, makedev(1, 5)) != 0) {
            EXPECT_NE(row.kind, S_IFIFO) << "anyone may make a FIFO";
            continue;  // device nodes are root's
        }
        EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "[Options]\r\n"); }),
                  "ﾌｧｲﾙ " + path + " を作成できません（通常のファイルではありません）")
            << row.name;
        struct stat info {};
        // lstat looks at the path itself. Had a new file been renamed over it, the type here would
        // be S_IFREG.
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, row.kind) << row.name << ": still in place";
    }
}

TEST(ForeignFiles, AReadStopsAtItsBound) {
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    WriteFile(path, std::string(100'000, 'x'));
    // The bound is inclusive: 100'000 bytes pass with a bound of 100'000, and 99'999 is one too
    // few.
    EXPECT_EQ(ReadWholeFile(path, RealFileOps(), 100'000)->size(), 100'000u);
    EXPECT_EQ(MessageOf([&] { ReadWholeFile(path, RealFileOps(), 99'999); }),
              "ﾌｧｲﾙ " + path + " は開けません（大きすぎます）");
}

// The shared folder holds vintora.txt, a link another user made to a file of
// ours in a folder they cannot enter.
class ForeignLink : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests of this fixture can
        // rely on being root.
        if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
        mkdir((folder / "private").c_str(), 0700);
        WriteFile(secret, "ssh-ed25519 ours");
        ASSERT_EQ(symlink(secret.c_str(), path.c_str()), 0);
        // lchown changes the link itself; chown would follow it and give away the private file.
        ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped, and then there is no secret file to check.
        if (geteuid() != 0) return;
        EXPECT_EQ(FileBytes(secret), "ssh-ed25519 ours");
        struct stat info {};
        stat(secret.c_str(), &info);
        // A hard link made to the secret would raise its link count to 2.
        EXPECT_EQ(info.st_nlink, 1u) << "no second name for the private file";
    }

    // Has to stay the first member: members are initialised in order of declaration, and both
    // paths below are built from it.
    TempFolder folder;
    std::string secret = folder / "private/authorized_keys";
    std::string path = folder / "vintora.txt";
};

TEST_F(ForeignLink, IsNeitherReadNorWrittenThrough) {
    const std::string link = "（他のユーザーのシンボリックリンクです）";
    EXPECT_EQ(MessageOf([&] { ReadWholeFile(path); }), "ﾌｧｲﾙ " + path + " は開けません" + link);
    EXPECT_EQ(MessageOf([&] { ReplaceFileAtomically(path, "ssh-ed25519 theirs"); }),
              "ﾌｧｲﾙ " + path + " を作成できません" + link);
    // The message is the one for reading, because the link is refused as the source of the copy.
    EXPECT_EQ(MessageOf([&] { KeepCopyBeside(path, path + ".damaged"); }),
              "ﾌｧｲﾙ " + path + " は開けません" + link);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

TEST_F(ForeignLink, IsFollowedOnceItIsOurs) {
    // The tests run as root here, so owner 0 makes the link the reader's own.
    ASSERT_EQ(lchown(path.c_str(), 0, 0), 0);
    EXPECT_EQ(ReadWholeFile(path), "ssh-ed25519 ours");
}

// The link is the user's own and may be followed. A hard link to its target would keep mode 0644
// in a folder that everyone may enter, and so open up notes that the 0700 folder had kept closed.
// The copy therefore needs an inode of its own and mode 0600.
TEST(KeepCopyBeside, NeverLinksAFileIntoAFolderItWasNotIn) {
    TempFolder folder;
    chmod(folder.path().c_str(), 0755);  // shared
    mkdir((folder / "private").c_str(), 0700);
    const std::string real = folder / "private/notes.txt";
    WriteFile(real, "notes");
    chmod(real.c_str(), 0644);  // readable, but only by those who may enter private/
    const std::string path = folder / "vintora.txt";
    symlink(real.c_str(), path.c_str());
    const std::string kept = KeepCopyBeside(path, path + ".damaged");
    struct stat copy {
    }, original{};
    ASSERT_EQ(stat(kept.c_str(), &copy), 0);
    ASSERT_EQ(stat(real.c_str(), &original), 0);
    EXPECT_NE(copy.st_ino, original.st_ino) << "a copy, not a second name";
    EXPECT_EQ(copy.st_mode & 07777, 0600u) << "for its owner alone";
    EXPECT_EQ(FileBytes(kept), "notes");
}

// Root saving in a user's folder leaves every file that user's.
TEST(RootSaves, LeaveTheFilesTheFolderOwners) {
    if (geteuid() != 0) GTEST_SKIP() << "only root saves as another user";
    const struct {
        const char* name;
        // The path is returned because CreateFreeFile and KeepCopyBeside report the name of the
        // file they made.
        std::function<std::string(const std::string&)> save;  // returns the file made
        mode_t mode = 0;                                      // kept, when not 0
    } cases[] = {
        {"book replaced",
         [](const std::string& dir) {
             const std::string path = dir + "/vintora.txt";
             WriteFile(path, "old");
             // WriteFile runs as root, so the old book has to be handed over first. The
             // replacement is then expected to take on both this owner and the mode 0640.
             chown(path.c_str(), kNobody, kNobody);
             chmod(path.c_str(), 0640);
             ReplaceFileAtomically(path, "new");
             return path;
         },
         0640},
        {"new book",
         [](const std::string& dir) {
             ReplaceFileAtomically(dir + "/vintora.txt", "new");
             return dir + "/vintora.txt";
         }},
        {"new book without unnamed files",
         [](const std::string& dir) {
             testing::FaultyFileOps ops;
             // Imitates a file system that cannot create unnamed files, so the other way of making
             // the new file has to set the owner too.
             ops.tmpfile_errno = EOPNOTSUPP;
             ReplaceFileAtomically(dir + "/VINTORA.INI", "new", ops);
             return dir + "/VINTORA.INI";
         }},
        {"side file",
         [](const std::string& dir) { return CreateFreeFile(dir + "/vintora.txt.unsaved-1"); }},
        {"kept copy",
         [](const std::string& dir) {
             WriteFile(dir + "/vintora.txt", "old");
             chown((dir + "/vintora.txt").c_str(), kNobody, kNobody);
             testing::FaultyFileOps ops;
             // With linking refused, the bytes go into a new file, which would be root's unless
             // its owner is set. A hard link would share the original's owner and prove nothing.
             ops.link_errno = EXDEV;
             return KeepCopyBeside(dir + "/vintora.txt", dir + "/vintora.txt.damaged", ops);
         }},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        // A folder of its own is given to kNobody, so that an owner taken from it differs from
        // root, who does the saving.
        const std::string dir = folder / "users";
        mkdir(dir.c_str(), 0755);
        ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
        const std::string made = row.save(dir);
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0) << row.name;
        EXPECT_EQ(info.st_uid, kNobody) << row.name;
        EXPECT_EQ(info.st_gid, kNobody) << row.name;
        // Only the replaced book had an earlier mode to keep; the other rows leave this at 0 and
        // skip the check.
        if (row.mode) {
            EXPECT_EQ(info.st_mode & 07777, row.mode) << row.name;
        }
    }
}

}  // namespace
}  // namespace vintora
