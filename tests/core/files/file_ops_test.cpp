/*
 * Exercises reading a whole file and writing a whole buffer, on real files and with file
 * operations that fail or fall short on demand. Reading has three outcomes to keep apart: no value
 * when nothing is there, the bytes, which may be empty, and an AppError naming the path when
 * something is there but cannot be read. Writing reports success as a bool and leaves the cause of
 * a failure in errno.
 */
#include "files/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/faulty_file_ops.h"
#include "../support/temp_folder.h"
#include "process/app_error.h"

namespace vintora {
namespace {

using testing::FaultyFileOps;
using testing::TempFolder;

TEST(ReadWholeFile, NothingThereIsNoFile) {
    TempFolder folder;
    EXPECT_EQ(ReadWholeFile(folder / "vintora.txt"), std::nullopt);
}

TEST(ReadWholeFile, ReadsEveryByte) {
    TempFolder folder;
    // Longer than one read, with NUL and CR bytes that must pass untouched.
    std::string bytes(200'000, 'x');
    bytes[0] = '\0';
    bytes[70'000] = '\r';
    bytes.back() = '\x82';
    testing::WriteFile(folder / "vintora.txt", bytes);
    EXPECT_EQ(ReadWholeFile(folder / "vintora.txt"), bytes);
    // An empty file must give an empty string, not the nullopt that stands for a missing one.
    testing::WriteFile(folder / "empty", "");
    EXPECT_EQ(ReadWholeFile(folder / "empty"), "");
}

TEST(ReadWholeFile, SomethingUnreadableIsAnError) {
    TempFolder folder;
    const std::string path = folder / "vintora.txt";
    const std::string expected = "ﾌｧｲﾙ " + path + " は開けません";
    const struct {
        const char* name;
        bool folder_of_that_name;
        int open_errno;
        int read_errno;
    } cases[] = {
        {"a folder of that name", true, 0, 0},
        {"no permission", false, EACCES, 0},
        {"read fails", false, 0, EIO},
    };
    for (const auto& row : cases) {
        // The rows share one path, so the folder made by the first must go before the second can
        // write a file there.
        std::filesystem::remove_all(path);
        if (row.folder_of_that_name) {
            mkdir(path.c_str(), 0700);
        } else {
            testing::WriteFile(path, "bytes");
        }
        FaultyFileOps ops;
        ops.open_errno = row.open_errno;
        ops.read_errno = row.read_errno;
        try {
            ReadWholeFile(path, ops);
            // ADD_FAILURE does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << row.name << ": no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.what(), expected) << row.name;
        }
    }
}

TEST(ReadWholeFile, RealPermissionsAreHonoured) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempFolder folder;
    testing::WriteFile(folder / "vintora.txt", "bytes");
    chmod((folder / "vintora.txt").c_str(), 0);
    EXPECT_THROW(ReadWholeFile(folder / "vintora.txt"), AppError);
}

TEST(WriteAll, GoesOnAfterShortAndInterruptedWrites) {
    TempFolder folder;
    FaultyFileOps ops;
    // At three bytes a write, the ten bytes need at least four writes: 3, 3, 3 and 1.
    ops.most_per_write = 3;
    ops.interrupt_writes = true;
    int fd = ops.Open(folder / "out", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteAll(fd, "0123456789", ops));
    ops.Close(fd);
    EXPECT_EQ(testing::FileBytes(folder / "out"), "0123456789");
}

TEST(WriteAll, StopsAtAFullDisk) {
    TempFolder folder;
    FaultyFileOps ops;
    ops.write_budget = 4;
    int fd = ops.Open(folder / "out", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(WriteAll(fd, "0123456789", ops));
    // Checked before Close, since a later call may overwrite errno.
    EXPECT_EQ(errno, ENOSPC);
    ops.Close(fd);
}

}  // namespace
}  // namespace vintora
