#include "process/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "../support/temp_folder.h"

namespace vintora {
namespace {

using testing::TempFolder;

constexpr const char* kName = "quibrel-Vorlax!OriginalAppClass:vintora";

// Runs body in a child process; returns its exit code.
int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Takes the locks in this (child) process, with runtime as its runtime folder.
int TryLock(const std::string& name, const std::string& programDir,
            const std::string& runtime = "") {
    if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    return AcquireInstanceLock(name, programDir) ? 0 : 1;
}

// A process that has taken the locks and keeps running until Release().
class Holder {
public:
    Holder(const char* name, const std::string& programDir) {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            char taken = AcquireInstanceLock(name, programDir) ? 1 : 0;
            (void)!write(ready[1], &taken, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1);  // until the parent lets go
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char taken = 0;
        EXPECT_EQ(read(ready[0], &taken, 1), 1);
        EXPECT_EQ(taken, 1);
        close(ready[0]);
        release_ = release[1];
    }
    ~Holder() { Release(); }

    void Release() {
        if (pid_ <= 0) return;
        close(release_);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int release_ = -1;
};

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
    TempFolder runtime_, program_, other_program_;
};

TEST_F(InstanceLockTest, ASecondCopyIsRefusedUntilTheFirstHasEnded) {
    Holder first(kName, program_.path());
    EXPECT_EQ(InChild([&] { return TryLock(kName, other_program_.path()); }), 1);
    EXPECT_EQ(InChild([&] { return TryLock("another name", other_program_.path()); }), 0);
    EXPECT_TRUE(std::filesystem::exists(runtime_ / InstanceLockFileName(kName)));
    EXPECT_EQ(program_.Names(), std::set<std::string>{}) << "nothing is written beside the book";
    first.Release();
    EXPECT_EQ(InChild([&] { return TryLock(kName, program_.path()); }), 0);
}

TEST_F(InstanceLockTest, TwoCopiesNeverShareABookWhateverTheirRuntimeFolder) {
    Holder first(kName, program_.path());
    TempFolder elsewhere;
    EXPECT_EQ(InChild([&] { return TryLock(kName, program_.path(), elsewhere.path()); }), 1);
    EXPECT_EQ(InChild([&] { return TryLock(kName, other_program_.path(), elsewhere.path()); }), 0);
}

TEST_F(InstanceLockTest, NobodyElseCanHoldTheLockFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file for another user";
    const std::string lock_file = runtime_ / InstanceLockFileName(kName);
    int fd = open(lock_file.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);
    pid_t squatter = fork();
    if (squatter == 0) {
        flock(fd, LOCK_EX);
        pause();
        _exit(0);
    }
    close(fd);
    while (InChild([&] {  // until the squatter holds it
               int probe = open(lock_file.c_str(), O_RDWR);
               return flock(probe, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
           }) == 0) {
        usleep(1000);
    }
    EXPECT_EQ(InChild([&] { return TryLock(kName, program_.path()); }), 0);
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
}

TEST_F(InstanceLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
    int exec_done[2];
    ASSERT_EQ(pipe2(exec_done, O_CLOEXEC), 0);
    pid_t holder = fork();
    if (holder == 0) {
        if (!AcquireInstanceLock(kName, program_.path())) _exit(1);
        execl("/bin/sleep", "sleep", "30", nullptr);
        _exit(2);
    }
    close(exec_done[1]);
    char ignored;
    EXPECT_EQ(read(exec_done[0], &ignored, 1), 0);  // end of file: the child has run exec
    close(exec_done[0]);
    // exec may release the locks just after the pipe: wait for them, boundedly.
    bool free = false;
    for (int i = 0; i < 2000 && !free; ++i) {
        free = InChild([&] { return TryLock(kName, program_.path()); }) == 0;
        if (!free) usleep(1000);
    }
    EXPECT_TRUE(free);
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
}

TEST(InstanceLockFileName, KeepsTheNameInsideItsFolder) {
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

TEST(InstanceLockFolder, UsesAUsableRuntimeFolder) {
    TempFolder runtime, tmp;
    const std::string own = tmp / ("vintora-" + std::to_string(geteuid())) + "/";
    const std::string relative = "relative";
    const std::string missing = runtime / "missing";
    TempFolder shared;
    chmod(shared.path().c_str(), 01777);
    const struct {
        const char* name;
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
        EXPECT_EQ(InstanceLockFolder(row.runtime_dir, tmp.path()), row.folder) << row.name;
    }
}

TEST(InstanceLockFolder, MakesAPrivateFolderInTmp) {
    TempFolder tmp;
    const std::string own = tmp / ("vintora-" + std::to_string(geteuid()));
    EXPECT_EQ(InstanceLockFolder(nullptr, tmp.path()), own + "/");
    EXPECT_EQ(testing::PermissionBits(own), 0700u);
}

TEST(InstanceLockFolder, RefusesAFolderOthersCouldHavePrepared) {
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
             symlink("elsewhere", own.c_str());
         }},
        {"a file", [](const std::string& own, const TempFolder&) { testing::WriteFile(own, ""); }},
    };
    for (const auto& row : cases) {
        TempFolder tmp;
        const std::string own = tmp / ("vintora-" + std::to_string(geteuid()));
        row.prepare(own, tmp);
        EXPECT_EQ(InstanceLockFolder(nullptr, tmp.path()), std::nullopt) << row.name;
    }
}

TEST(InstanceLockFolder, RefusesAnotherUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    TempFolder tmp;
    const std::string own = tmp / "vintora-0";
    mkdir(own.c_str(), 0700);
    ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
    EXPECT_EQ(InstanceLockFolder(nullptr, tmp.path()), std::nullopt);
    ASSERT_EQ(chown(tmp.path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(InstanceLockFolder(tmp.path().c_str(), tmp.path()), std::nullopt)
        << "another user's runtime folder";
}

}  // namespace
}  // namespace vintora
