/*
 * Checks when a remembered file may be judged by its stamp alone and when its bytes have to be
 * read again. The tests force a file's modification time to a chosen value, so the gap between
 * that time and the moment handed to Remember is exact and does not depend on the real clock.
 * ChangedOnDisk then gives its verdict on the file, and the file operations passed to it count
 * opens or cut the file short during the check.
 */
#include "files/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/faulty_file_ops.h"
#include "../support/scratch_file.h"

namespace vintora {
namespace {

using testing::PutFile;
using testing::TempFolder;

// Counts how often the file is opened for reading.
struct ReadCounter : FileOps {
    int reads = 0;
    int Open(const std::string& path, int flags, mode_t mode) override {
        if (!(flags & O_CREAT)) ++reads;
        return FileOps::Open(path, flags, mode);
    }
};

// Sets access and modification time alike. A failed ASSERT_EQ returns from this helper only, so
// the test is marked failed but its caller goes on.
void SetModified(const std::string& path, timespec time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

// Expects ms not to be negative. One carry is enough, because less than a second is added to
// nanoseconds that are already below a second.
timespec Later(timespec t, long ms) {
    t.tv_sec += ms / 1000;
    t.tv_nsec += (ms % 1000) * 1'000'000;
    if (t.tv_nsec >= 1'000'000'000) t.tv_sec += 1, t.tv_nsec -= 1'000'000'000;
    return t;
}

TEST(FileIdentity, ReadsTheBytesOnlyWhileARewriteCouldKeepTheStamp) {
    // The zeros at the end of the nanoseconds hint at how coarse the file's clock is. 120'000'000
    // may come from 10 ms steps, so 5 ms later a rewrite could still get the same stamp, but 10 ms
    // later it could not. With no nanoseconds at all, one second is still too soon and two are
    // enough.
    const struct {
        const char* name;
        long nanos;      // of the file's modification time
        long seenLater;  // ms after it that it was remembered
        int reads;       // by a check of the untouched file
    } cases[] = {
        {"nanosecond times, remembered before the clock moved on", 123'456'789, 0, 1},
        {"nanosecond times, remembered a tick later", 123'456'789, 4, 0},
        {"10 ms steps, remembered 5 ms later", 120'000'000, 5, 1},
        {"10 ms steps, remembered 10 ms later", 120'000'000, 10, 0},
        {"whole seconds, remembered a second later", 0, 1000, 1},
        {"whole seconds, remembered two seconds later", 0, 2000, 0},
    };
    for (const auto& row : cases) {
        TempFolder folder;
        const std::string path = PutFile(folder, "vintora.txt", "the book");
        const timespec modified{1'700'000'000, row.nanos};
        SetModified(path, modified);
        FileIdentity identity;
        identity.Remember(StatOf(path), FingerprintOf("the book"), Later(modified, row.seenLater));
        ReadCounter ops;
        EXPECT_FALSE(identity.ChangedOnDisk(path, ops)) << row.name;
        EXPECT_EQ(ops.reads, row.reads) << row.name;
        // The counter is not reset, so the same total as before means that this second check
        // opened nothing.
        EXPECT_FALSE(identity.ChangedOnDisk(path, ops)) << row.name;
        EXPECT_EQ(ops.reads, row.reads) << row.name << ": once read, the stamp is trusted";
    }
}

TEST(FileIdentity, ARewriteInPlaceWithinTheSameTickIsSeen) {
    TempFolder folder;
    const std::string path = PutFile(folder, "vintora.txt", "the book");
    const timespec modified{1'700'000'000, 123'456'789};
    SetModified(path, modified);
    FileIdentity identity;
    identity.Remember(StatOf(path), FingerprintOf("the book"), modified);
    testing::WriteFile(path, "THE BOOK");  // same inode, same size
    SetModified(path, modified);           // and the clock has not moved on
    EXPECT_TRUE(identity.ChangedOnDisk(path, RealFileOps()));
}

TEST(FileIdentity, AFileCutShortWhileReadIsAChange) {
    // The check runs in a child process, so a crash on the shortened file fails this test instead
    // of ending the whole run. Exit code 0 needs both a reported change and proof that the file
    // really was cut.
    EXPECT_EXIT(
        {
            TempFolder folder;
            const std::string book(1 << 20, 'x');
            const std::string path = PutFile(folder, "vintora.txt", book);
            FileIdentity identity;
            identity.Remember(StatOf(path), FingerprintOf(book), ClockNow());
            SetModified(path, {1'700'000'000, 0});  // another stamp: the bytes decide
            testing::ShortenedWhileRead ops;
            ops.path = path;
            exit(identity.ChangedOnDisk(path, ops) && ops.shortened ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vintora
