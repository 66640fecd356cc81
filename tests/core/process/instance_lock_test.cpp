/*
 * Checks that copies of the program keep each other out, both by instance name within a login and
 * by the book they would write, and that the lock files land in private folders. The rivals are
 * separate processes: a Holder forks a child that takes the locks and keeps them until released,
 * and TryLock forks another that tries and reports through its exit code. LockPlaces points the
 * lock code at temporary folders, so the choice of folder can be tested as well. Tests that need a
 * second user skip themselves unless run as root.
 */
#include "process/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "../support/other_user.h"
#include "../support/temp_folder.h"

namespace vintora {
namespace {

using testing::AsNobody;
using testing::kNobody;
using testing::NobodysProcess;
using testing::TempFolder;

// Holds "!" and ":", which the lock file's name carries as %21 and %3A.
constexpr const char* kName = "quibrel-Vorlax!OriginalAppClass:vintora";

// Runs body in a child process; returns its exit code.
int InChild(const std::function<int()>& body) {
    // The child leaves by _exit, so it neither runs on into the remaining tests nor flushes output
    // buffers copied from the parent. A child ended by a signal gives -1, which cannot be taken
    // for the 0 or 1 that the bodies return.
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> NamesIn(const std::string& folder) {
    // A set makes comparisons independent of the order in which the directory lists its entries.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Waits (boundedly) until check holds.
bool Eventually(const std::function<bool()>& check) {
    // Up to 5000 rounds with a pause of a millisecond, so about five seconds plus the time the
    // checks take. The last check covers a change during the final pause.
    for (int i = 0; i < 5000; ++i) {
        if (check()) return true;
        usleep(1000);
    }
    return check();
}

class InstanceLockTest : public ::testing::Test {
protected:
    // The places of a copy started with runtime as its runtime folder.
    LockPlaces Places(const TempFolder& runtime) const {
        // A null first place stands for a login without a runtime folder; tests that need it build
        // LockPlaces themselves.
        return {runtime.path().c_str(), run_user_.path(), tmp_.path()};
    }
    // Takes the locks in a child process for the book in programDir: 0 when taken.
    int TryLock(const std::string& name, const std::string& programDir,
                const TempFolder& runtime) const {
        // The child is gone when InChild returns, and with it any lock it took, so one attempt
        // does not stand in the way of the next.
        return InChild([&] {
            return AcquireInstanceLock(name, programDir + "/vintora.txt", Places(runtime)).taken
                       ? 0
                       : 1;
        });
    }
    int TryLock(const std::string& name, const std::string& programDir) const {
        return TryLock(name, programDir, runtime_);
    }

    // A process that has taken the locks and keeps running until Release().
    class Holder {
    public:
        // One pipe carries the child's answers and the other the parent's orders. The constructor
        // returns after the child has reported its locks, so a rival started next cannot get there
        // first. The checks are EXPECTs because a constructor cannot use ASSERT.
        Holder(const InstanceLockTest& test, const char* name, const std::string& programDir) {
            int ready[2], release[2];
            EXPECT_EQ(pipe(ready), 0);
            EXPECT_EQ(pipe(release), 0);
            pid_ = fork();
            if (pid_ == 0) {
                close(ready[0]);
                // If the child kept its copy of the write end, its read on release[0] would never
                // see end of file, and Release() would wait for it forever.
                close(release[1]);
                InstanceLock lock = AcquireInstanceLock(name, programDir + "/vintora.txt",
                                                        test.Places(test.runtime_));
                char taken = lock.taken ? 1 : 0;
                (void)!write(ready[1], &taken, 1);
                // Stays 0 when the read meets end of file, which is Release(), and becomes 1 on
                // the byte sent by RemoveFiles(). One read thus tells the two orders apart.
                char removeFiles = 0;
                (void)!read(release[0], &removeFiles, 1);  // until the parent lets go
                if (removeFiles) {
                    // The byte written next tells the parent that the files are gone. The second
                    // read then blocks until the pipe closes, which keeps the process and its
                    // locks alive.
                    RemoveLockFiles(lock);
                    (void)!write(ready[1], &taken, 1);
                    (void)!read(release[0], &removeFiles, 1);
                }
                _exit(0);
            }
            // With the parent's write end closed, the read below returns 0 if the child dies early
            // instead of blocking.
            close(ready[1]);
            close(release[0]);
            char taken = 0;
            EXPECT_EQ(read(ready[0], &taken, 1), 1);
            EXPECT_EQ(taken, 1);
            ready_ = ready[0];
            release_ = release[1];
        }
        ~Holder() { Release(); }

        // The holder removes its lock files, and goes on holding the locks.
        void RemoveFiles() {
            // Waits for the answer, so the files are gone when this returns. It works once per
            // Holder: a second byte would satisfy the child's last read and end it.
            char yes = 1, done;
            EXPECT_EQ(write(release_, &yes, 1), 1);
            EXPECT_EQ(read(ready_, &done, 1), 1);
        }
        void Release() {
            // The destructor calls this again after an explicit Release(), and the zeroed pid_
            // makes that call do nothing.
            if (pid_ <= 0) return;
            // Closing the pipe is the order to end, and waitpid makes sure the locks are gone on
            // return. A process forked while the Holder lives inherits this write end and has to
            // end first, or the child sees no end of file.
            close(release_);
            close(ready_);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }

    private:
        pid_t pid_ = 0;
        int ready_ = -1, release_ = -1;
    };

    // New folders for each test, so no lock of a running program or of another test is met.
    // program_ and other_program_ stand for two installed copies; the first three take the place
    // of the system's folders.
    TempFolder runtime_, run_user_, tmp_, program_, other_program_;
};

TEST_F(InstanceLockTest, ASecondCopyIsRefusedUntilTheFirstHasEnded) {
    Holder first(*this, kName, program_.path());
    // The second copy has a different book, so the shared name alone refuses it. The next attempt,
    // with the same folder and another name, gets through.
    EXPECT_EQ(TryLock(kName, other_program_.path()), 1) << "one copy in a login";
    EXPECT_EQ(TryLock("another name", other_program_.path()), 0);
    EXPECT_TRUE(std::filesystem::exists(runtime_ / InstanceLockFileName(kName)));
    EXPECT_EQ(program_.Names(), std::set<std::string>{}) << "nothing is written beside the book";
    first.Release();
    EXPECT_EQ(TryLock(kName, program_.path()), 0);
}

// A copy started from another program folder, or with another runtime folder or none,
// while the first copy runs (and after it has replaced its book by saving).
TEST_F(InstanceLockTest, TwoCopiesNeverShareABookWhateverTheirRuntimeFolder) {
    const std::string book = program_ / "vintora.txt";
    // Every attempt below uses a runtime folder other than the first copy's, or none, so the lock
    // by name cannot refuse it. What is left to tell the rows apart is whether both paths lead to
    // the same book.
    const struct {
        const char* name;
        std::function<std::string()> prepare;  // the second copy's program folder
        int expected;
    } cases[] = {
        {"the same program folder", [&] { return program_.path(); }, 1},
        {"the book is a link to the first copy's book",
         [&] {
             // When there is no book yet this link dangles, and the copies must still be kept
             // apart. The lock therefore has to follow from where the link points and not from a
             // book that can be opened.
             symlink(book.c_str(), (other_program_ / "vintora.txt").c_str());
             return other_program_.path();
         },
         1},
        {"a relative link",
         [&] {
             // A relative target is resolved from the folder that holds the link, so this counts
             // on the two temporary folders having the same parent.
             const std::string target = "../" +
                                        std::filesystem::path(program_.path()).filename().string() +
                                        "/vintora.txt";
             symlink(target.c_str(), (other_program_ / "vintora.txt").c_str());
             return other_program_.path();
         },
         1},
        {"a link to a link",
         [&] {
             symlink(book.c_str(), (other_program_ / "link").c_str());
             symlink((other_program_ / "link").c_str(), (other_program_ / "vintora.txt").c_str());
             return other_program_.path();
         },
         1},
        {"another program folder with a book of its own",
         [&] {
             testing::WriteFile(other_program_ / "vintora.txt", "VintoraText=0\r\n");
             return other_program_.path();
         },
         0},
    };
    for (bool bookExists : {false, true}) {
        for (const auto& row : cases) {
            std::filesystem::remove(book);
            // Clears the links of the row before; symlink fails on a name that exists, and its
            // result is not looked at.
            for (const std::string& name : other_program_.Names())
                std::filesystem::remove(other_program_ / name);
            if (bookExists) testing::WriteFile(book, "VintoraText=0\r\n");
            Holder first(*this, kName, program_.path());
            if (bookExists) {  // a save replaces the book with a new file
                testing::WriteFile(program_ / "new", "VintoraText=1\r\n");
                // The rename puts a different file at the book's path while the first copy runs. A
                // lock tied to the old file itself would no longer be met by a copy that opens the
                // path.
                std::filesystem::rename(program_ / "new", book);
            }
            const std::string folder = row.prepare();
            TempFolder elsewhere;
            EXPECT_EQ(TryLock(kName, folder, elsewhere), row.expected)
                << row.name << (bookExists ? "" : ", no book yet");
            EXPECT_EQ(
                InChild([&] {
                    LockPlaces none{nullptr, run_user_.path(), tmp_.path()};
                    return AcquireInstanceLock(kName, folder + "/vintora.txt", none).taken ? 0 : 1;
                }),
                row.expected)
                << row.name << ", no runtime folder" << (bookExists ? "" : ", no book yet");
        }
    }
}

// Anyone who may enter the program folder may open it and lock it.
TEST_F(InstanceLockTest, AnotherUserCannotKeepItFromStarting) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // These modes let the other user enter and open the program folder, and write in tmp_ as in a
    // system's /tmp.
    ASSERT_EQ(chmod(program_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(tmp_.path().c_str(), 01777), 0);
    const NobodysProcess other([&] {
        // The descriptor stays open, since closing it would drop the flock. An exclusive lock
        // needs no more than read access to the folder, which is why the program must not depend
        // on locking the folder itself.
        const int fd = open(program_.path().c_str(), O_RDONLY | O_DIRECTORY);
        return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(other.Ready()) << "nobody holds a lock on the program folder";
    EXPECT_EQ(TryLock(kName, program_.path()), 0);
    // Nor can it open the lock files.
    Holder first(*this, kName, program_.path());
    for (const std::string& folder : {*UserLockFolder(Places(runtime_)), runtime_.path()}) {
        for (const std::string& name : NamesIn(folder)) {
            // The body gives 1 when the open fails. Read access would be enough to flock the file
            // and so block the next start.
            EXPECT_EQ(AsNobody([&] { return open((folder + "/" + name).c_str(), O_RDONLY) < 0; }),
                      1)
                << name;
        }
    }
}

// sudo vintora on a user's copy and the user's own copy keep each other out, and
// what root makes in the user's lock folder stays the user's.
TEST_F(InstanceLockTest, RootAndTheBooksOwnerShareTheBookLock) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // No book is written in this test. Giving away the program folder is enough for root's lock to
    // go to the folder of that user, as the checks at the end confirm.
    ASSERT_EQ(chown(program_.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(tmp_.path().c_str(), 01777), 0);
    const std::string book = program_ / "vintora.txt";
    // The owner has no runtime folder and root uses others, so the lock on the book is the one
    // place where the two can meet.
    const LockPlaces owners{nullptr, run_user_.path(), tmp_.path()};
    const auto ownerTakes = [&] { return AcquireInstanceLock(kName, book, owners).taken; };
    TempFolder elsewhere;
    {
        const NobodysProcess owner(ownerTakes);
        ASSERT_TRUE(owner.Ready());
        EXPECT_EQ(TryLock(kName, program_.path(), elsewhere), 1) << "root after the owner";
    }
    // Removes what the owner's process made, so that root has to create the folder itself.
    // Otherwise the ownership checks below would look at the owner's own leftovers.
    std::filesystem::remove_all(tmp_ / ("vintora-" + std::to_string(kNobody)));
    Holder root(*this, kName, program_.path());
    EXPECT_EQ(AsNobody([&] { return ownerTakes() ? 0 : 1; }), 1) << "the owner after root";
    const std::string ownersFolder = tmp_ / ("vintora-" + std::to_string(kNobody));
    struct stat info;
    ASSERT_EQ(stat(ownersFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    // A lock file left in root's name could shut the owner out of a later start.
    for (const std::string& name : NamesIn(ownersFolder)) {
        ASSERT_EQ(stat((ownersFolder + "/" + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kNobody) << name;
    }
}

// A link owned by anyone but this user or root leads nowhere: the book is never read
// through one.
TEST_F(InstanceLockTest, ALinkSomeoneElseOwnsIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link away";
    Holder first(*this, kName, program_.path());
    const std::string link = other_program_ / "vintora.txt";
    ASSERT_EQ(symlink((program_ / "vintora.txt").c_str(), link.c_str()), 0);
    TempFolder elsewhere;
    // The control: through a link of its own, root reaches the first copy's book and is refused.
    // The link's owner is the single thing changed before the next attempt.
    EXPECT_EQ(TryLock(kName, other_program_.path(), elsewhere), 1) << "root's own link";
    // lchown changes the link itself, where chown would follow it to the book.
    ASSERT_EQ(lchown(link.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(TryLock(kName, other_program_.path(), elsewhere), 0);
}

TEST_F(InstanceLockTest, NobodyElseCanHoldTheLockFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file for another user";
    // Puts a file of another user, open to all, at the very name the program will use.
    const std::string lock_file = runtime_ / InstanceLockFileName(kName);
    int fd = open(lock_file.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, kNobody, kNobody), 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    // An flock belongs to the open file description, which parent and child share after fork. The
    // parent can therefore close its descriptor and the child goes on holding the lock.
    pid_t squatter = fork();
    if (squatter == 0) {
        flock(fd, LOCK_EX);
        pause();
        _exit(0);
    }
    close(fd);
    // The probe opens the file anew, so it has a description of its own and conflicts with the
    // child's lock. A result of 1 shows that the lock is held; without this wait the attempt below
    // could come too early and prove nothing.
    ASSERT_TRUE(Eventually([&] {
        return InChild([&] {
                   int probe = open(lock_file.c_str(), O_RDWR);
                   return flock(probe, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
               }) == 1;
    }));
    EXPECT_EQ(TryLock(kName, program_.path()), 0);
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
}

TEST_F(InstanceLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    int exec_done[2];
    // O_CLOEXEC makes a successful exec close the child's write end, which the parent sees as end
    // of file. The parent has to close its own write end before reading, or that end would never
    // come.
    ASSERT_EQ(pipe2(exec_done, O_CLOEXEC), 0);
    pid_t holder = fork();
    if (holder == 0) {
        if (!AcquireInstanceLock(kName, program_ / "vintora.txt", Places(runtime_)).taken) _exit(1);
        // Should a lock descriptor survive exec, sleep would go on holding the lock, and that is
        // what the attempts below would run into.
        execl("/bin/sleep", "sleep", "30", nullptr);
        _exit(2);
    }
    close(exec_done[1]);
    char ignored;
    EXPECT_EQ(read(exec_done[0], &ignored, 1), 0);  // end of file: the child has run exec
    close(exec_done[0]);
    // exec may release the locks just after the pipe: wait for them, boundedly.
    EXPECT_TRUE(Eventually([&] { return TryLock(kName, program_.path()) == 0; }));
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
}

TEST_F(InstanceLockTest, LockFilesGoAtTheEndAndStillKeepTheNextCopyOutTillThen) {
    Holder first(*this, kName, program_.path());
    const std::string userFolder = *UserLockFolder(Places(runtime_));
    // The book lock lies in the user's folder and the lock by name in the runtime folder, so the
    // two are counted separately.
    EXPECT_EQ(NamesIn(userFolder).size(), 1u) << "the book lock";
    EXPECT_EQ(runtime_.Names(), std::set<std::string>{InstanceLockFileName(kName)});
    first.RemoveFiles();
    EXPECT_EQ(NamesIn(userFolder), std::set<std::string>{});
    EXPECT_EQ(runtime_.Names(), std::set<std::string>{});
    // A lock stays with its file even after the name is removed. The first copy still holds its
    // locks, but the next one creates new files under the same names and finds those free.
    EXPECT_EQ(TryLock(kName, program_.path()), 0) << "the first copy has nothing left to write";
    first.Release();
    EXPECT_EQ(TryLock(kName, program_.path()), 0);
}

TEST(InstanceLockFileName, KeepsTheNameInsideItsFolder) {
    // Letters, digits, "-" and "_" stay as they are in these rows, and the other bytes become %
    // and two hex digits. Since "%" is escaped too, the name "a%3A" gives a%253A.lock and cannot
    // fall together with "a:", which gives a%3A.lock.
    const struct {
        const char* name;
        std::string instance;
        std::string file;
    } cases[] = {
        {"the program's name", kName, "quibrel-Vorlax%21OriginalAppClass%3Avintora.lock"},
        {"slashes and dots", "../x/..", "%2E%2E%2Fx%2F%2E%2E.lock"},
        {"a percent sign stays distinct", "a%3A", "a%253A.lock"},
        {"bytes beyond ascii", "\xE3\x81\x81_1", "%E3%81%81_1.lock"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(InstanceLockFileName(row.instance), row.file) << row.name;
}

TEST(LockFolders, TheUserFolderIsTheLoginsOrAPrivateOneInTmp) {
    const std::string uid = std::to_string(geteuid());
    const struct {
        const char* name;
        mode_t loginMode;  // 0: no login folder
        bool login;        // the login folder is the one
    } cases[] = {
        {"the login's runtime folder", 0700, true},
        {"no login folder", 0, false},
        {"a login folder open to others", 0755, false},
    };
    for (const auto& row : cases) {
        TempFolder runUser, tmp;
        if (row.loginMode != 0) {
            mkdir((runUser / uid).c_str(), 0700);
            // chmod sets the mode exactly, because the umask takes bits away from what mkdir is
            // given.
            chmod((runUser / uid).c_str(), row.loginMode);
        }
        TempFolder runtime;
        const LockPlaces places{runtime.path().c_str(), runUser.path(), tmp.path()};
        // Either folder is returned with a slash at its end. When the login folder is absent or
        // open to others, the call itself has to create the one in tmp with mode 0700, which the
        // last check reads back.
        const std::string expected = (row.login ? runUser / uid : tmp / ("vintora-" + uid)) + "/";
        EXPECT_EQ(UserLockFolder(places), expected) << row.name;
        EXPECT_EQ(testing::PermissionBits(expected), row.login ? row.loginMode : 0700u) << row.name;
    }
}

TEST(LockFolders, TheSessionFolderIsAPrivateRuntimeFolder) {
    TempFolder runtime, runUser, tmp;
    // runUser stays empty, so there is no login folder to prefer, and any runtime folder that is
    // turned down leads to this one.
    const std::string own = tmp / ("vintora-" + std::to_string(geteuid())) + "/";
    const std::string relative = "relative";
    const std::string missing = runtime / "missing";
    TempFolder shared;
    chmod(shared.path().c_str(), 01777);
    const struct {
        const char* name;
        // Borrowed from the strings and folders declared above, which have to outlive the loop.
        const char* runtime_dir;
        std::string folder;
    } cases[] = {
        {"runtime folder", runtime.path().c_str(), runtime.path() + "/"},
        {"no runtime folder", nullptr, own},
        {"empty", "", own},
        {"relative", relative.c_str(), own},
        {"missing", missing.c_str(), own},
        {"shared with others", shared.path().c_str(), own},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(SessionLockFolder({row.runtime_dir, runUser.path(), tmp.path()}), row.folder)
            << row.name;
    }
}

TEST(LockFolders, RefusesAFolderInTmpOthersCouldHavePrepared) {
    const struct {
        const char* name;
        std::function<void(const std::string& own, const TempFolder& tmp)> prepare;
    } cases[] = {
        {"group-writable",
         [](const std::string& own, const TempFolder&) {
             mkdir(own.c_str(), 0700);
             chmod(own.c_str(), 0770);
         }},
        {"open to others",
         [](const std::string& own, const TempFolder&) {
             mkdir(own.c_str(), 0700);
             chmod(own.c_str(), 0755);
         }},
        {"world-writable",
         [](const std::string& own, const TempFolder&) {
             mkdir(own.c_str(), 0700);
             chmod(own.c_str(), 01777);
         }},
        {"symbolic link to a private folder",
         [](const std::string& own, const TempFolder& tmp) {
             mkdir((tmp / "elsewhere").c_str(), 0700);
             // The target is relative to tmp and is a folder of this user with mode 0700, so being
             // a link is the one ground for refusing it.
             symlink("elsewhere", own.c_str());
         }},
        {"a file", [](const std::string& own, const TempFolder&) { testing::WriteFile(own, ""); }},
    };
    for (const auto& row : cases) {
        TempFolder runUser, tmp;
        const std::string own = tmp / ("vintora-" + std::to_string(geteuid()));
        row.prepare(own, tmp);
        std::string refused;
        EXPECT_EQ(UserLockFolder({nullptr, runUser.path(), tmp.path()}, &refused), std::nullopt)
            << row.name;
        // The refused path is reported without the slash that an accepted folder has.
        EXPECT_EQ(refused, own) << row.name;
        // With no runtime folder the session lock falls back on the same folder, so it has to be
        // refused as well and not placed elsewhere.
        EXPECT_EQ(SessionLockFolder({nullptr, runUser.path(), tmp.path()}), std::nullopt)
            << row.name;
    }
}

TEST(LockFolders, RefusesAnotherUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    TempFolder runUser, tmp;
    const std::string own = tmp / "vintora-0";
    mkdir(own.c_str(), 0700);
    ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
    // The login folder is given away too, so neither candidate is left. The fixed names rest on
    // root's user id being 0.
    mkdir((runUser / "0").c_str(), 0700);
    ASSERT_EQ(chown((runUser / "0").c_str(), kNobody, kNobody), 0);
    std::string refused;
    EXPECT_EQ(UserLockFolder({nullptr, runUser.path(), tmp.path()}, &refused), std::nullopt);
    EXPECT_EQ(refused, own);
    ASSERT_EQ(chown(tmp.path().c_str(), kNobody, kNobody), 0);
    // Two refusals are needed here: the runtime folder now belongs to the other user, and so does
    // vintora-0, on which the call would fall back.
    EXPECT_EQ(SessionLockFolder({tmp.path().c_str(), runUser.path(), tmp.path()}), std::nullopt)
        << "another user's runtime folder";
}

}  // namespace
}  // namespace vintora
