/*
 * Runs MemoStore on real files in a temporary folder and checks when it writes the book, leaves it
 * alone or saves under another name. The usual path is Load into a PageBook, an edit,
 * MemoFileBytes to make the bytes, then Save; ReadOutside reports what others wrote, and Adopt
 * makes that the new base. File operations go through FileOps, whose subclasses fail or swap the
 * file at a chosen moment. A fixed clock makes the dated names of kept copies predictable, and
 * KeptVersions holds replaced versions in a separate state folder.
 */
#include "book/memo_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "../support/added_line.h"
#include "../support/faulty_file_ops.h"
#include "book/memo_file_writer.h"
#include "fake_memo.h"
#include "process/app_error.h"

namespace vintora {
namespace {

namespace fs = std::filesystem;

// Keeps each message as one string, caption|text and then |error for the error icon, so a single
// comparison covers all three.
struct RecordedBoxes : MessageBoxes {
    std::vector<std::string> seen;
    void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) override {
        seen.push_back(caption + "|" + text + (icon == BoxIcon::Error ? "|error" : ""));
    }
};

// Reading the memo file fails as it does for a file without read permission.
struct UnreadableOps : FileOps {
    // Every other path still reaches the real Open, so files beside the book can be written.
    // Failing here rather than by permission bits also works for root, whom those bits do not
    // stop.
    std::string unreadable;
    int Open(const std::string& path, int flags, mode_t mode) override {
        if (path == unreadable) {
            errno = EACCES;
            return -1;
        }
        return FileOps::Open(path, flags, mode);
    }
};

// GoogleTest builds a new fixture for each test, so boxes and book start empty. The state folder
// is a sibling of dir, not inside it, so a listing of dir shows only the book and what was put
// beside it.
class MemoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dated names are expected in UTC: the fixed clock's 1797413400 then reads
        // 20261216-093000 on any machine. tzset makes the new zone take effect.
        setenv("TZ", "UTC", 1);
        tzset();
        dir = fs::temp_directory_path() /
              ("memo_store_test_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run may have left a folder of the same name, whose files would upset the
        // expected names.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "vintora.txt").string();
        state = dir.string() + "-state/";
        fs::remove_all(state);
        fs::create_directories(state);
        fs::permissions(state, fs::perms::owner_all);  // private, as the program makes it
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(state);
    }

    void Write(const std::string& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next step looks at it.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& p) {
        // A missing file reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Tests declare their ops and versions before the store, so both outlive it.
    MemoStore Store(FileOps& ops = RealFileOps(), KeptVersions* versions = nullptr) {
        return MemoStore(path, ops, Now, versions);
    }
    static std::time_t Now() { return 1797413400; }  // 2026-12-16 09:30:00
    // The versions kept in the state folder, by name.
    std::map<std::string, std::string> KeptInState() {
        // A missing state folder gives an empty map. With names and contents together, one
        // comparison shows that nothing else was kept.
        std::map<std::string, std::string> kept;
        if (fs::exists(state))
            for (const auto& entry : fs::directory_iterator(state))
                kept[entry.path().filename().string()] = Read(entry.path().string());
        return kept;
    }

    fs::path dir;
    std::string path;
    std::string state;  // this machine's state folder, outside dir
    RecordedBoxes boxes;
    PageBook book;
};

TEST_F(MemoStoreTest, ABookCutShortWhileItLoadsIsDamaged) {
    testing::ShortenedWhileRead ops;
    ops.path = path;
    book.SetPage(0, {std::string(1 << 20, 'x')});
    const std::string bytes = MemoFileBytes(book);
    Write(path, bytes);
    // The load runs in a child process, so a crash when the file shrinks under it fails this test
    // alone instead of ending the run. The child exits with 0 only if the file really was
    // shortened and exactly one warning came; its boxes are a copy the parent never sees.
    EXPECT_EXIT(
        {
            PageBook loaded;
            MemoStore store = Store(ops);
            store.Load(loaded, boxes);
            exit(ops.shortened && boxes.seen.size() == 1 ? 0 : 1);  // what is left is damaged
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(MemoStoreTest, ABookSwappedForAForeignFileMidRunIsNeverWrittenThrough) {
    const std::string secret = (dir / "secret").string();
    const struct {
        const char* name;
        std::function<bool()> swap;  // false: cannot be done here
    } cases[] = {
        {"FIFO", [&] { return mkfifo(path.c_str(), 0600) == 0; }},
        {"another user's link",
         [&] {
             // The link leads to a real file with content, so a save that followed it would show
             // there. lchown changes the owner of the link itself, not of its target.
             return symlink(secret.c_str(), path.c_str()) == 0 &&
                    lchown(path.c_str(), 65534, 65534) == 0;  // only root may
         }},
    };
    for (const auto& row : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(secret, "private");
        Write(path, MemoFileBytes(book));
        MemoStore store = Store();
        PageBook loaded;
        store.Load(loaded, boxes);
        // The book is loaded while it is still a regular file, so the store has to notice the swap
        // at the next read or save.
        fs::remove(path);
        if (!row.swap()) {
            // Without root the link cannot be given away and the row is skipped; as root a failed
            // swap is an error, so the row cannot drop out unnoticed.
            if (geteuid() == 0) ADD_FAILURE() << row.name << " could not be made";
            continue;
        }
        loaded.SetPage(0, {"typed"});
        // A foreign file is not offered as an outside change, so nothing of it can be merged.
        EXPECT_FALSE(store.ReadOutside()) << row.name;
        EXPECT_EQ(store.Save(MemoFileBytes(loaded)), SaveResult::Beside) << row.name;
        EXPECT_EQ(Read(path + ".unsaved-20261216-093000"), MemoFileBytes(loaded)) << row.name;
        EXPECT_EQ(Read(secret), "private") << row.name;
        EXPECT_TRUE(fs::is_fifo(path) || fs::is_symlink(path)) << row.name << ": still in place";
    }
}

TEST_F(MemoStoreTest, AnUnsavedFileSwappedForAFifoIsLeftForANewOne) {
    Write(path, "VintoraText=0\r\nprecious");
    UnreadableOps ops;
    ops.unreadable = path;
    MemoStore store = Store(ops);
    // The failed load leaves the store usable but turns its saves away from the memo file, to a
    // dated name beside it.
    EXPECT_THROW(store.Load(book, boxes), AppError);
    book.SetPage(0, {"typed"});
    const std::string unsaved = path + ".unsaved-20261216-093000";
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Beside);
    // Clears the first notice, so that the one checked at the end must come from the second save.
    store.TakeNotice();
    fs::remove(unsaved);
    ASSERT_EQ(mkfifo(unsaved.c_str(), 0600), 0);
    // The bytes equal those saved last, yet the file that held them is gone, so they must be
    // written again. The FIFO occupies the name, and the next one, ending in -2, is taken.
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Beside) << "nothing new, but lost";
    EXPECT_EQ(Read(unsaved + "-2"), MemoFileBytes(book));
    EXPECT_TRUE(fs::is_fifo(unsaved));
    EXPECT_NE(store.TakeNotice().find(unsaved + "-2"), std::string::npos);
}

TEST_F(MemoStoreTest, NoFileIsTheFirstRun) {
    MemoStore store = Store();
    MemoLoad loaded = store.Load(book, boxes);
    // A first run opens on the last page, which comes filled with seven lines. No file holds them
    // yet, so the book needs a save although nobody has typed.
    EXPECT_EQ(loaded.page, 9);
    EXPECT_FALSE(loaded.readSettings);
    EXPECT_EQ(book.Page(9).size(), 7u);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(store.NeedsSave(MemoFileBytes(book)));
}

TEST_F(MemoStoreTest, AnIntactFileNeedsNoSaveUntilTheBookChanges) {
    PageBook original;
    original.SetPage(4, {"note"});
    Write(path, MemoFileBytes(original));
    MemoStore store = Store();
    MemoLoad loaded = store.Load(book, boxes);
    EXPECT_TRUE(loaded.readSettings);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book)));
    testing::AddLine(book, 4, "more");
    EXPECT_TRUE(store.NeedsSave(MemoFileBytes(book)));
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Written);
    EXPECT_EQ(Read(path), MemoFileBytes(book));
    // A save makes its own bytes the new point of comparison, so nothing is left to save.
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book)));
}

TEST_F(MemoStoreTest, ADamagedFileIsKeptOnceBeforeTheFirstSaveReplacesIt) {
    const std::string damaged = "\r\nVintoraText=1\r\n\f\r\nP1\r\nyears of notes\r\n";
    Write(path, damaged);
    // The plain dated name is already taken, so the copy made by this run must go to the one
    // ending in -2 and leave the earlier copy alone.
    Write(path + ".damaged-20261216-093000", "an earlier copy");
    MemoStore store = Store();
    MemoLoad loaded = store.Load(book, boxes);
    EXPECT_FALSE(loaded.readSettings);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0],
              "警告|ヴィントラファイルが破損しています。\nファイルは破棄されます|error");

    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Written);
    EXPECT_EQ(Read(path + ".damaged-20261216-093000"), "an earlier copy");
    EXPECT_EQ(Read(path + ".damaged-20261216-093000-2"), damaged);
    EXPECT_EQ(Read(path), MemoFileBytes(book));

    // By now the file on disk is the store's own intact book, so a second save has nothing damaged
    // to keep.
    book.SetPage(0, {"new"});
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Written);
    EXPECT_FALSE(fs::exists(path + ".damaged-20261216-093000-3")) << "kept only once";
}

TEST_F(MemoStoreTest, AFileCutShortOrHoldingBytesAfterANulIsKeptAfterItsWarning) {
    PageBook full;
    full.SetPage(9, {"last page"});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", "VintoraText=0\r\n\f\r\nP1\r\nfirst page\r\n"},
        {"notes after a nul", MemoFileBytes(full) + std::string("\0more notes\r\n", 13)},
    };
    for (const auto& row : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(path, row.bytes);
        PageBook loaded;
        // Its own boxes for each row, so that a warning from the row before is not counted.
        RecordedBoxes seen;
        MemoStore store = Store();
        EXPECT_TRUE(store.Load(loaded, seen).readSettings) << row.name;
        EXPECT_EQ(
            seen.seen,
            std::vector<std::string>{
                "警告|ヴィントラファイルが破損しています。\nファイルは途中で破棄されました|error"})
            << row.name;
        store.Save(MemoFileBytes(loaded));
        EXPECT_EQ(Read(path + ".damaged-20261216-093000"), row.bytes) << row.name;
    }
}

TEST_F(MemoStoreTest, AnUnreadableFileIsNeverTouchedAndItsRunSavesBesideIt) {
    const std::string unreadable = "VintoraText=0\r\nprecious";
    Write(path, unreadable);
    const std::string unsaved = path + ".unsaved-20261216-093000";
    Write(unsaved, "an earlier run's notes");
    UnreadableOps ops;
    ops.unreadable = path;
    MemoStore store = Store(ops);
    // An unreadable file is reported by an exception, not by a box, and the same store goes on
    // being used after it.
    try {
        store.Load(book, boxes);
        FAIL() << "an unreadable file must be reported";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + path + " は開けません");
    }
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book))) << "nothing typed, nothing to rescue";
    // Beside names where this run's saves go, not that something was written: with nothing typed
    // there is neither a file nor a notice.
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Beside);
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_FALSE(fs::exists(unsaved + "-2"));

    book.SetPage(0, {"typed"});
    EXPECT_TRUE(store.NeedsSave(MemoFileBytes(book)));
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Beside) << "not the memo file";
    EXPECT_EQ(Read(unsaved + "-2"), MemoFileBytes(book));
    EXPECT_EQ(store.TakeNotice(), path + " を読み込めなかったため、上書きしません。\nこのメモは " +
                                      unsaved + "-2 に保存しました。");
    EXPECT_EQ(store.TakeNotice(), "") << "told once";

    // The run now has its file beside the book, so later saves replace that one instead of taking
    // a new name, and the user is not told again.
    testing::AddLine(book, 0, "more");
    EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Beside);
    EXPECT_EQ(Read(unsaved + "-2"), MemoFileBytes(book)) << "replaced by later saves";
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book)));

    EXPECT_EQ(Read(path), unreadable);
    EXPECT_EQ(Read(unsaved), "an earlier run's notes");
    // The complete listing also rules out a third unsaved file and any leftover temporary.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().string());
    EXPECT_EQ(names, (std::set<std::string>{path, unsaved, unsaved + "-2"}));
}

void SetModified(const std::string& path, timespec time) {
    // The same time is set for access and modification.
    const timespec times[2] = {time, time};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

timespec ModifiedOf(const std::string& path) {
    // Zeroed first, so a file that cannot be examined gives time zero instead of stray values.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
}

timespec SecondsLater(timespec t, int seconds) { return {t.tv_sec + seconds, t.tv_nsec}; }

// What another program or a sync service does to the memo file meanwhile.
struct OutsideChange {
    const char* name;
    std::function<void(const std::string& path)> act;
    std::optional<std::string> changed;  // what the file holds then, when it is news
};

std::string OriginalBook() {
    PageBook original;
    original.SetPage(2, {"written here"});
    return MemoFileBytes(original);
}

std::string OtherBook() {
    PageBook other;
    other.SetPage(2, {"written on the other machine"});
    return MemoFileBytes(other);
}

// OriginalBook with one byte changed: the same size.
std::string SameSizeBook() {
    std::string bytes = OriginalBook();
    // Turns "written here" into "written Here", so a comparison of sizes cannot tell the two books
    // apart.
    bytes[bytes.find("here")] = 'H';
    return bytes;
}

void ReplaceByRename(const std::string& path, const std::string& bytes) {
    // The path gets a new file in one step, as sync services do it, and the temporary name is gone
    // afterwards.
    std::ofstream(path + ".sync-tmp", std::ios::binary) << bytes;
    fs::rename(path + ".sync-tmp", path);
}

void RewriteInPlace(const std::string& path, const std::string& bytes) {
    // Opening for both reading and writing does not truncate, so the file stays the same one and
    // bytes past the end of the new text would remain. It is used only with a book of equal size.
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
}

TEST_F(MemoStoreTest, AFileChangedElsewhereIsToldAndNeverReplacedUnseen) {
    // The rows separate what the file system shows from what the file holds: a new file or a new
    // time with the same bytes is no news, while other bytes are news even when size and time are
    // as before.
    const OutsideChange cases[] = {
        {"nobody touched it", [](const std::string&) {}, std::nullopt},
        {"replaced by rename", [](const std::string& p) { ReplaceByRename(p, OtherBook()); },
         OtherBook()},
        {"replaced by rename with the same bytes",
         [](const std::string& p) { ReplaceByRename(p, OriginalBook()); }, std::nullopt},
        {"rewritten in place with the same size",
         [](const std::string& p) {
             timespec before = ModifiedOf(p);
             RewriteInPlace(p, SameSizeBook());
             SetModified(p, SecondsLater(before, 1));  // as a later write stamps it
         },
         SameSizeBook()},
        {"rewritten in place within the same clock tick",
         [](const std::string& p) {
             timespec before = ModifiedOf(p);
             RewriteInPlace(p, SameSizeBook());
             SetModified(p, before);
         },
         SameSizeBook()},
        {"touched without a change",
         [](const std::string& p) { SetModified(p, SecondsLater(ModifiedOf(p), 5)); },
         std::nullopt},
        {"removed", [](const std::string& p) { fs::remove(p); }, std::nullopt},
    };
    for (const auto& row : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(path, OriginalBook());
        // A time still to come: loaded "in the same tick" as the file was
        // written, the case where only the bytes can tell.
        SetModified(path, SecondsLater(ModifiedOf(path), 1));
        PageBook loaded;
        MemoStore store = Store();
        store.Load(loaded, boxes);
        row.act(path);
        // Taken before the store acts, so that it can prove afterwards that a refused save left
        // the other book untouched.
        const std::string onDisk = fs::exists(path) ? Read(path) : "";

        std::optional<OutsideBook> outside = store.ReadOutside();
        EXPECT_EQ(outside.has_value(), row.changed.has_value()) << row.name;
        if (outside) {
            EXPECT_EQ(outside->bytes, *row.changed) << row.name;
            EXPECT_TRUE(outside->complete) << row.name;
            EXPECT_EQ(MemoFileBytes(outside->book), *row.changed) << row.name;
        }
        // Gives the save something to write; without an edit an Unchanged result would not show
        // whether the outside change was noticed.
        testing::AddLine(loaded, 2, "typed");
        // In this mode Save gives way to a changed file by returning ChangedOnDisk, and the caller
        // has to merge first.
        const SaveResult result = store.Save(MemoFileBytes(loaded), SaveMode::UnlessChanged);
        if (row.changed) {
            EXPECT_EQ(result, SaveResult::ChangedOnDisk) << row.name;
            EXPECT_EQ(Read(path), onDisk) << row.name << ": replaced unseen";
        } else {
            EXPECT_EQ(result, SaveResult::Written) << row.name;
            EXPECT_EQ(Read(path), MemoFileBytes(loaded)) << row.name;
            EXPECT_FALSE(store.ReadOutside()) << row.name << ": its own write is no change";
        }
        EXPECT_EQ(fs::directory_iterator(dir)->path(), path) << row.name << ": nothing beside";
    }
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(MemoStoreTest, NothingIsWrittenThatChangesNothing) {
    book.SetPage(4, {"note"});
    book.SetCaption(4, "Shopping");
    const std::string bytes = MemoFileBytes(book);
    Write(path, bytes);
    struct stat before {};
    stat(path.c_str(), &before);
    PageBook loaded;
    MemoStore store = Store();
    store.Load(loaded, boxes);
    EXPECT_EQ(store.Save(MemoFileBytes(loaded)), SaveResult::Unchanged);
    struct stat after {};
    stat(path.c_str(), &after);
    // The same inode and modification time show that the file was neither replaced nor rewritten
    // with equal bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // Another shown page is no reason for a background save, but Save writes it.
    FakeMemo memo;
    // Showing a page alters only the index in the header. NeedsSave looks past that, while Save
    // compares the whole file and writes.
    loaded.ShowPage(memo, 4);
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(loaded)));
    EXPECT_EQ(store.Save(MemoFileBytes(loaded)), SaveResult::Written);
    EXPECT_TRUE(Read(path).starts_with("VintoraText=4"));

    // The bytes equal the last save, but Unchanged would leave the user without a file.
    fs::remove(path);  // removed elsewhere: written again
    EXPECT_EQ(store.Save(MemoFileBytes(loaded)), SaveResult::Written);
    EXPECT_EQ(Read(path), MemoFileBytes(loaded));
}

TEST_F(MemoStoreTest, AnAdoptedBookIsTheBaseAndIsKeptInTheStateFolderBeforeItIsReplaced) {
    Write(path, OriginalBook());
    KeptVersions versions(state, {}, RealFileOps(), Now);
    MemoStore store = Store(RealFileOps(), &versions);
    PageBook loaded;
    store.Load(loaded, boxes);
    EXPECT_EQ(MemoFileBytes(store.Base()), OriginalBook());

    ReplaceByRename(path, OtherBook());
    std::optional<OutsideBook> outside = store.ReadOutside();
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->modified, ModifiedOf(path).tv_sec);
    // Adopting moves the base to the other machine's book, so the same file is not reported again
    // and saving the same bytes writes nothing and keeps nothing.
    store.Adopt(*outside);
    EXPECT_EQ(MemoFileBytes(store.Base()), OtherBook());
    EXPECT_FALSE(store.ReadOutside()) << "adopted: no longer news";
    EXPECT_EQ(store.Save(OtherBook(), SaveMode::UnlessChanged), SaveResult::Unchanged)
        << "a merge that ends as the file on disk writes nothing";
    EXPECT_TRUE(KeptInState().empty());

    // Merged from the adopted book and so different from the disk: this write replaces the other
    // machine's version, which must be in the state folder afterwards.
    PageBook merged = outside->book;
    testing::AddLine(merged, 2, "typed");
    EXPECT_EQ(store.Save(MemoFileBytes(merged), SaveMode::UnlessChanged), SaveResult::Written);
    EXPECT_EQ(KeptInState(),
              (std::map<std::string, std::string>{{"replaced-20261216-093000", OtherBook()}}));
    EXPECT_EQ(MemoFileBytes(store.Base()), MemoFileBytes(merged));
    testing::AddLine(merged, 2, "typed on");
    store.Save(MemoFileBytes(merged));
    // Keeping a version may be left to the tidy, so it has to run before the kept ones are
    // counted. The clock stands still, so the two versions also need names of their own.
    store.TidyHistory();
    EXPECT_EQ(KeptInState().size(), 2u) << "its own write is history too";
    EXPECT_EQ(fs::directory_iterator(dir)->path(), path) << "nothing beside the book";
}

TEST_F(MemoStoreTest, EveryWriteKeepsTheVersionItReplacesInTheHistory) {
    // With 0 the hard link into the state folder works; EXDEV makes it fail as between two file
    // systems, where the version has to be copied instead.
    for (int linkErrno : {0, EXDEV}) {
        fs::remove_all(state);
        Write(path, OriginalBook());
        testing::FaultyFileOps ops;
        ops.link_errno = linkErrno;
        KeptVersions versions(state, {}, ops, Now);
        MemoStore store = Store(ops, &versions);
        store.Load(book, boxes);
        book.SetPage(0, {"typed"});
        ASSERT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Written);
        if (linkErrno) {
            EXPECT_TRUE(KeptInState().empty()) << "the copy waits for the tidy, off the UI thread";
        }
        store.TidyHistory();
        EXPECT_EQ(KeptInState(),
                  (std::map<std::string, std::string>{{"replaced-20261216-093000", OriginalBook()}}))
            << linkErrno;
        EXPECT_EQ(MemoFileBytes(store.Base()), MemoFileBytes(book)) << linkErrno;
        // A save that writes nothing replaces nothing, so the tidy after it must not add a second
        // version.
        EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Unchanged);
        store.TidyHistory();
        EXPECT_EQ(KeptInState().size(), 1u) << "nothing written, nothing kept";
        EXPECT_EQ(store.TakeHistoryNotice(), "");
    }
}

TEST_F(MemoStoreTest, AHistoryThatCannotBeKeptNeverStopsASaveAndIsToldOnce) {
    Write(path, OriginalBook());
    // A regular file stands where a parent folder of the history would have to be, so the folder
    // cannot be created, not even by root.
    Write(dir.string() + "-a-file", "");
    KeptVersions versions(dir.string() + "-a-file/state/", {}, RealFileOps(), Now);
    MemoStore store = Store(RealFileOps(), &versions);
    store.Load(book, boxes);
    std::vector<std::string> told;
    for (const char* typed : {"typed", "typed on"}) {
        book.SetPage(0, {typed});
        EXPECT_EQ(store.Save(MemoFileBytes(book)), SaveResult::Written) << typed;
        store.TidyHistory();
        EXPECT_EQ(Read(path), MemoFileBytes(book)) << typed;
        // Taken after each save, so the first round must name the folder and the second, failing
        // in the same way, must stay silent.
        told.push_back(store.TakeHistoryNotice());
    }
    // It lies outside dir and state, so TearDown would leave it behind.
    fs::remove(dir.string() + "-a-file");
    EXPECT_NE(told[0].find("-a-file/state/"), std::string::npos) << told[0];
    EXPECT_EQ(told[1], "") << "once in a run";
}

TEST_F(MemoStoreTest, AForcedSaveKeepsTheVersionItReplacesUnseen) {
    const struct {
        const char* name;
        std::string outside;
        bool stateFolder;
        std::string keptBeside;  // the name beside the book, if any
    } cases[] = {
        {"complete, with a state folder", OtherBook(), true, ""},
        {"complete, without one", OtherBook(), false, ".changed-20261216-093000"},
        {"damaged", "VintoraText=0\r\n\f\r\nP1\r\ncut", true, ".damaged-20261216-093000"},
    };
    for (const auto& row : cases) {
        fs::remove_all(dir);
        fs::remove_all(state);
        fs::create_directories(dir);
        fs::create_directories(state);
        Write(path, OriginalBook());
        KeptVersions versions(state, {}, RealFileOps(), Now);
        MemoStore store = Store(RealFileOps(), row.stateFolder ? &versions : nullptr);
        PageBook loaded;
        store.Load(loaded, boxes);
        // The store never reads this version before the save, so the copy is the only trace the
        // user has of it.
        ReplaceByRename(path, row.outside);
        loaded.SetPage(0, {"typed"});
        // Force replaces the outside version where UnlessChanged would have refused, which is why
        // keeping it first matters.
        EXPECT_EQ(store.Save(MemoFileBytes(loaded), SaveMode::Force), SaveResult::Written)
            << row.name;
        EXPECT_EQ(Read(path), MemoFileBytes(loaded)) << row.name;
        if (row.keptBeside.empty()) {
            EXPECT_EQ(
                KeptInState(),
                (std::map<std::string, std::string>{{"replaced-20261216-093000", row.outside}}))
                << row.name;
        } else {
            EXPECT_EQ(Read(path + row.keptBeside), row.outside) << row.name;
            EXPECT_TRUE(KeptInState().empty()) << row.name;
        }
    }
}

TEST_F(MemoStoreTest, ABookDamagedElsewhereIsNeverMergedAndKeptBesideOnce) {
    Write(path, OriginalBook());
    MemoStore store = Store();
    PageBook loaded;
    store.Load(loaded, boxes);
    const std::string cut = "VintoraText=0\r\n\f\r\nP1\r\nhalf a bo";
    ReplaceByRename(path, cut);
    std::optional<OutsideBook> outside = store.ReadOutside();
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->complete);
    // Marks the damaged version as dealt with, so it is no longer news, but leaves the base alone:
    // half a book as base would make its missing lines look removed.
    store.TakeDamaged(*outside);
    EXPECT_FALSE(store.ReadOutside());
    // The bytes equal the base, and comparing with the base alone would give Unchanged and leave
    // the damaged file in place.
    EXPECT_EQ(store.Save(MemoFileBytes(loaded), SaveMode::UnlessChanged), SaveResult::Written)
        << "the same book as before is still worth writing over a damaged one";
    EXPECT_EQ(Read(path + ".damaged-20261216-093000"), cut);
    EXPECT_EQ(MemoFileBytes(store.Base()), OriginalBook());
}

// Another machine's book, put in place while a background save writes.
struct ArrivesWhileWriting : FileOps {
    std::string path;
    bool arrived = false;
    int Fsync(int fd) override {
        if (!arrived) {
            arrived = true;
            ReplaceByRename(path, OtherBook());
        }
        return FileOps::Fsync(fd);
    }
};

TEST_F(MemoStoreTest, ABookThatArrivesWhileASaveWritesIsNotReplaced) {
    Write(path, OriginalBook());
    ArrivesWhileWriting ops;
    ops.path = path;
    MemoStore store = Store(ops);
    store.Load(book, boxes);
    book.SetPage(0, {"typed"});
    EXPECT_EQ(store.Save(MemoFileBytes(book), SaveMode::UnlessChanged), SaveResult::ChangedOnDisk);
    EXPECT_EQ(Read(path), OtherBook());
    EXPECT_EQ(fs::directory_iterator(dir)->path(), path) << "no temporary left";
    // The refused save has not used up the news: the other book can still be read and merged.
    ASSERT_TRUE(store.ReadOutside());
}

TEST_F(MemoStoreTest, AChangedFileIsKeptOnceThoughSavesFail) {
    Write(path, OriginalBook());
    testing::FaultyFileOps ops;
    KeptVersions versions(state, {}, ops, Now);
    MemoStore store = Store(ops, &versions);
    store.Load(book, boxes);
    ReplaceByRename(path, OtherBook());
    // Ten bytes are too few for any book, so the saves below fail while writing.
    ops.write_budget = 10;  // a full disk
    EXPECT_THROW(store.Save(MemoFileBytes(book)), AppError);
    EXPECT_THROW(store.Save(MemoFileBytes(book)), AppError);
    ops.write_budget = SIZE_MAX;
    // Without a mode Save replaces the changed file but keeps it first. Three attempts must leave
    // exactly one kept version, or a full disk would collect a copy at each retry.
    store.Save(MemoFileBytes(book));
    EXPECT_EQ(KeptInState(),
              (std::map<std::string, std::string>{{"replaced-20261216-093000", OtherBook()}}));
    EXPECT_EQ(Read(path), MemoFileBytes(book));
}

}  // namespace
}  // namespace vintora
