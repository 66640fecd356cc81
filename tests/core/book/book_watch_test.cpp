/*
 * Checks when a changed book file or conflict copy is ready to be read. Event reports a change,
 * Due hands out the files that have been quiet for long enough, and Read tells the watch how the
 * reading went, which settles whether the file comes up again. The tests pass in the time and use
 * made-up file stamps, so nothing waits and no disk is touched. Times must move forward within a
 * test, as they would on a clock.
 */
#include "book/book_watch.h"

#include <gtest/gtest.h>

#include <map>

namespace vintora {
namespace {

using Due = std::vector<std::pair<std::string, WatchedKind>>;
constexpr auto kBook = WatchedKind::Book;
constexpr auto kCopy = WatchedKind::ConflictCopy;

// A folder that exists only as stamps, written to by the test.
struct Folder {
    std::map<std::string, FileStamp> files;
    // Size and time both change, so each write gives a stamp unlike the one before it.
    void Write(const std::string& name) {
        FileStamp& s = files[name];
        s.exists = true;
        s.size += 10;
        s.modifiedNs += 1;
    }
    // The watch calls back into this Folder for stamps, so the Folder must outlive it; each test
    // declares it first. A name not in the map yields a default FileStamp.
    BookWatch Watch() {
        return BookWatch("vintora.txt", [this](const std::string& name) {
            auto it = files.find(name);
            return it == files.end() ? FileStamp{} : it->second;
        });
    }
};

constexpr BookWatch::Millis kQuiet = BookWatch::kQuietMs;

TEST(BookWatch, AFileIsDueOnceNothingHappenedToItForAWhile) {
    Folder folder;
    BookWatch watch = folder.Watch();
    EXPECT_FALSE(watch.NextDue());
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", 1000);
    // Neither this name nor the next is the book or a conflict copy, so neither may show up in Due
    // below.
    watch.Event("VINTORA.INI", 1000);
    watch.Event(".vintora.txt.AbC123", 1000);
    EXPECT_TRUE(watch.BookSettling());
    EXPECT_EQ(watch.NextDue(), 1000 + kQuiet);
    EXPECT_EQ(watch.Due(1000 + kQuiet - 1), Due{});

    // A writer still at work: each write puts it off.
    folder.Write("vintora.txt");
    // This must come before the first due time to count as a delay, so the numbers rely on kQuiet
    // being longer than 200 ms.
    watch.Event("vintora.txt", 1200);
    EXPECT_EQ(watch.Due(1000 + kQuiet), Due{});
    EXPECT_EQ(watch.NextDue(), 1200 + kQuiet);
    EXPECT_EQ(watch.Due(1200 + kQuiet), (Due{{"vintora.txt", kBook}}));
    EXPECT_EQ(watch.Due(1200 + kQuiet), Due{}) << "due once";
    EXPECT_FALSE(watch.NextDue()) << "being read";
    watch.Read("vintora.txt", ReadOutcome::Done, 1600);
    EXPECT_FALSE(watch.BookSettling());
    EXPECT_FALSE(watch.NextDue());
}

// Due compares the file's stamp with the one last seen instead of relying on events alone. At
// kQuiet it finds the unreported write and starts a new wait, which ends at 2 * kQuiet.
TEST(BookWatch, AFileThatChangedWithoutAnEventIsPutOff) {
    Folder folder;
    BookWatch watch = folder.Watch();
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", 0);
    folder.Write("vintora.txt");  // the event of this write is still on its way
    EXPECT_EQ(watch.Due(kQuiet), Due{});
    EXPECT_EQ(watch.Due(2 * kQuiet), (Due{{"vintora.txt", kBook}}));
}

TEST(BookWatch, AnIncompleteBookIsReadAgainUntilItHasBeenSoTooLong) {
    Folder folder;
    BookWatch watch = folder.Watch();
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", 0);
    BookWatch::Millis now = kQuiet;
    int reads = 0;
    // Read returns false once it gives up, which ends the loop; the limit of 100 reads stops a
    // watch that never does.
    for (;;) {
        ASSERT_EQ(watch.Due(now), (Due{{"vintora.txt", kBook}})) << now;
        ++reads;
        if (!watch.Read("vintora.txt", ReadOutcome::Incomplete, now)) break;
        EXPECT_TRUE(watch.BookSettling());
        EXPECT_EQ(watch.NextDue(), now + BookWatch::kRetryMs);
        now += BookWatch::kRetryMs;
        ASSERT_LT(reads, 100);
    }
    EXPECT_GE(now, BookWatch::kGiveUpMs);
    // The last try is the first one at or after kGiveUpMs, so it comes less than one retry step
    // late.
    EXPECT_LT(now, BookWatch::kGiveUpMs + BookWatch::kRetryMs);
    EXPECT_FALSE(watch.BookSettling()) << "given up: damaged, left to the save";
    EXPECT_FALSE(watch.NextDue());

    folder.Write("vintora.txt");  // written again: looked at again
    watch.Event("vintora.txt", now);
    EXPECT_EQ(watch.Due(now + kQuiet), (Due{{"vintora.txt", kBook}}));
}

// A save in flight keeps the window from reading; however long that lasts,
// the book is read once the window can.
TEST(BookWatch, ABookNotReadForABusyWindowIsDueAgainSoonAndNeverGivenUp) {
    Folder folder;
    BookWatch watch = folder.Watch();
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", 0);
    BookWatch::Millis now = kQuiet;
    // Running to twice kGiveUpMs shows that NotNow, unlike Incomplete, doesn't count towards
    // giving up. The next try also comes after kQuiet, not kRetryMs.
    for (; now < 2 * BookWatch::kGiveUpMs; now += kQuiet) {
        ASSERT_EQ(watch.Due(now), (Due{{"vintora.txt", kBook}})) << now;
        ASSERT_TRUE(watch.Read("vintora.txt", ReadOutcome::NotNow, now));
        ASSERT_EQ(watch.NextDue(), now + kQuiet);
        ASSERT_TRUE(watch.BookSettling());
    }
    ASSERT_EQ(watch.Due(now), (Due{{"vintora.txt", kBook}}));
    watch.Read("vintora.txt", ReadOutcome::Done, now);
    EXPECT_FALSE(watch.BookSettling());
}

TEST(BookWatch, AnEventWhileAFileIsReadMakesItDueAgain) {
    Folder folder;
    BookWatch watch = folder.Watch();
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", 0);
    ASSERT_EQ(watch.Due(kQuiet).size(), 1u);
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", kQuiet + 5);
    // Done covers only what was there when the read began. The event at kQuiet + 5 came later, so
    // it survives and falls due a full kQuiet after it.
    watch.Read("vintora.txt", ReadOutcome::Done, kQuiet + 10);
    EXPECT_EQ(watch.Due(2 * kQuiet + 5), (Due{{"vintora.txt", kBook}}));
}

const std::string copy = "vintora.sync-conflict-20261216-093000-ABCDEF7.txt";

// A conflict copy written at 0, then the book at bookAt.
void CopyThenBook(Folder& folder, BookWatch& watch, BookWatch::Millis bookAt) {
    folder.Write(copy);
    watch.Event(copy, 0);
    folder.Write("vintora.txt");
    watch.Event("vintora.txt", bookAt);
}

// A sync service leaves the loser beside the book as it puts the winner in
// place: the winner is merged first, then the loser's union.
TEST(BookWatch, AConflictCopyWaitsForTheBook) {
    Folder folder;
    BookWatch watch = folder.Watch();
    CopyThenBook(folder, watch, 100);
    // The copy has been quiet since 0 and would be due by now, but the book's event at 100 still
    // holds it back.
    EXPECT_EQ(watch.Due(kQuiet), Due{});
    EXPECT_EQ(watch.Due(100 + kQuiet), (Due{{"vintora.txt", kBook}}));
    // The book is now being read, and that holds the copy back as well; only Read with Done
    // releases it, at the same moment.
    EXPECT_EQ(watch.Due(100 + kQuiet), Due{});
    watch.Read("vintora.txt", ReadOutcome::Done, 100 + kQuiet);
    EXPECT_EQ(watch.Due(100 + kQuiet), (Due{{copy, kCopy}}));
}

TEST(BookWatch, ConflictCopiesAreWatchedAndRemovedFilesForgotten) {
    Folder folder;
    BookWatch watch = folder.Watch();
    CopyThenBook(folder, watch, 0);
    // With the book gone from the folder, its event makes the watch drop it, so the copy no longer
    // has anything to wait for.
    folder.files.erase("vintora.txt");  // replaced while we waited
    watch.Event("vintora.txt", 10);
    EXPECT_EQ(watch.Due(10 + kQuiet), (Due{{copy, kCopy}}));
    EXPECT_FALSE(watch.BookSettling());
    EXPECT_FALSE(watch.Read(copy, ReadOutcome::Incomplete, BookWatch::kGiveUpMs))
        << "a copy that is no book is left alone";
    EXPECT_FALSE(watch.NextDue());
}

}  // namespace
}  // namespace vintora
