#include "book/memo_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "../support/faulty_file_ops.h"
#include "book/memo_file_writer.h"
#include "process/app_error.h"

namespace vintora {
namespace {

namespace fs = std::filesystem;

struct RecordedBoxes : MessageBoxes {
    std::vector<std::string> seen;
    void ShowMessage(const std::string& text, const std::string& caption, BoxIcon icon) override {
        seen.push_back(caption + "|" + text + (icon == BoxIcon::Error ? "|error" : ""));
    }
};

// Reading the memo file fails as it does for a file without read permission.
struct UnreadableOps : FileOps {
    std::string unreadable;
    int Open(const std::string& path, int flags, mode_t mode) override {
        if (path == unreadable) {
            errno = EACCES;
            return -1;
        }
        return FileOps::Open(path, flags, mode);
    }
};

class MemoStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        dir = fs::temp_directory_path() /
              ("memo_store_test_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "vintora.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    MemoStore Store(FileOps& ops = RealFileOps()) {
        return MemoStore(path, ops, [] { return std::time_t(1797413400); });  // 2026-12-16 09:30:00
    }

    fs::path dir;
    std::string path;
    RecordedBoxes boxes;
    PageBook book;
};

TEST_F(MemoStoreTest, NoFileIsTheFirstRun) {
    MemoStore store = Store();
    MemoLoad loaded = store.Load(book, boxes);
    EXPECT_EQ(loaded.page, 9);
    EXPECT_FALSE(loaded.readSettings);
    EXPECT_EQ(book.Page(9).size(), 7u);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(store.NeedsSave(MemoFileBytes(book)));
}

TEST_F(MemoStoreTest, AnIntactFileNeedsNoSaveUntilTheBookChanges) {
    PageBook original;
    original.Page(4) = {"note"};
    Write(path, MemoFileBytes(original));
    MemoStore store = Store();
    MemoLoad loaded = store.Load(book, boxes);
    EXPECT_TRUE(loaded.readSettings);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book)));
    book.Page(4).push_back("more");
    EXPECT_TRUE(store.NeedsSave(MemoFileBytes(book)));
    EXPECT_TRUE(store.Save(MemoFileBytes(book)));
    EXPECT_EQ(Read(path), MemoFileBytes(book));
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book)));
}

TEST_F(MemoStoreTest, ADamagedFileIsKeptOnceBeforeTheFirstSaveReplacesIt) {
    const std::string damaged = "\r\nVintoraText=1\r\n\f\r\nP1\r\nyears of notes\r\n";
    Write(path, damaged);
    Write(path + ".damaged-20261216-093000", "an earlier copy");
    MemoStore store = Store();
    MemoLoad loaded = store.Load(book, boxes);
    EXPECT_FALSE(loaded.readSettings);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0],
              "警告|ヴィントラファイルが破損しています。\nファイルは破棄されます|error");

    EXPECT_TRUE(store.Save(MemoFileBytes(book)));
    EXPECT_EQ(Read(path + ".damaged-20261216-093000"), "an earlier copy");
    EXPECT_EQ(Read(path + ".damaged-20261216-093000-2"), damaged);
    EXPECT_EQ(Read(path), MemoFileBytes(book));

    book.Page(0) = {"new"};
    EXPECT_TRUE(store.Save(MemoFileBytes(book)));
    EXPECT_FALSE(fs::exists(path + ".damaged-20261216-093000-3")) << "kept only once";
}

TEST_F(MemoStoreTest, AFileCutShortOrHoldingBytesAfterANulIsKeptAfterItsWarning) {
    PageBook full;
    full.Page(9) = {"last page"};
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
    try {
        store.Load(book, boxes);
        FAIL() << "an unreadable file must be reported";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + path + " は開けません");
    }
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book))) << "nothing typed, nothing to rescue";
    EXPECT_FALSE(store.Save(MemoFileBytes(book)));
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_FALSE(fs::exists(unsaved + "-2"));

    book.Page(0) = {"typed"};
    EXPECT_TRUE(store.NeedsSave(MemoFileBytes(book)));
    EXPECT_FALSE(store.Save(MemoFileBytes(book))) << "not the memo file";
    EXPECT_EQ(Read(unsaved + "-2"), MemoFileBytes(book));
    EXPECT_EQ(store.TakeNotice(), path + " を読み込めなかったため、上書きしません。\nこのメモは " +
                                      unsaved + "-2 に保存しました。");
    EXPECT_EQ(store.TakeNotice(), "") << "told once";

    book.Page(0).push_back("more");
    EXPECT_FALSE(store.Save(MemoFileBytes(book)));
    EXPECT_EQ(Read(unsaved + "-2"), MemoFileBytes(book)) << "replaced by later saves";
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_FALSE(store.NeedsSave(MemoFileBytes(book)));

    EXPECT_EQ(Read(path), unreadable);
    EXPECT_EQ(Read(unsaved), "an earlier run's notes");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().string());
    EXPECT_EQ(names, (std::set<std::string>{path, unsaved, unsaved + "-2"}));
}

void SetModified(const std::string& path, timespec time) {
    const timespec times[2] = {time, time};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

timespec ModifiedOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
}

timespec SecondsLater(timespec t, int seconds) { return {t.tv_sec + seconds, t.tv_nsec}; }

// What another program or a sync service does to the memo file meanwhile.
struct OutsideChange {
    const char* name;
    std::function<void(const std::string& path)> act;
    std::optional<std::string> kept;  // what must be kept beside, if anything
};

std::string OriginalBook() {
    PageBook original;
    original.Page(2) = {"written here"};
    return MemoFileBytes(original);
}

std::string OtherBook() {
    PageBook other;
    other.Page(2) = {"written on the other machine"};
    return MemoFileBytes(other);
}

// OriginalBook with one byte changed: the same size.
std::string SameSizeBook() {
    std::string bytes = OriginalBook();
    bytes[bytes.find("here")] = 'H';
    return bytes;
}

void ReplaceByRename(const std::string& path, const std::string& bytes) {
    std::ofstream(path + ".sync-tmp", std::ios::binary) << bytes;
    fs::rename(path + ".sync-tmp", path);
}

void RewriteInPlace(const std::string& path, const std::string& bytes) {
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
}

TEST_F(MemoStoreTest, AFileChangedElsewhereIsKeptBeforeTheSaveReplacesIt) {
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
    const std::string kept = path + ".changed-20261216-093000";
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
        loaded.Page(2).push_back("typed");
        store.Save(MemoFileBytes(loaded));

        EXPECT_EQ(Read(path), MemoFileBytes(loaded)) << row.name;
        if (row.kept) {
            EXPECT_EQ(Read(kept), *row.kept) << row.name;
            EXPECT_EQ(store.TakeNotice(),
                      path + " はほかで変更されていました。\n上書きする前に、変更された内容を " +
                          kept + " として残しました。")
                << row.name;
        } else {
            EXPECT_FALSE(fs::exists(kept)) << row.name;
            EXPECT_EQ(store.TakeNotice(), "") << row.name;
        }
        loaded.Page(2).push_back("typed on");
        store.Save(MemoFileBytes(loaded));
        EXPECT_FALSE(fs::exists(kept + "-2")) << row.name << ": its own write is no change";
    }
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(MemoStoreTest, OnlyTheFirstKeepInARunIsTold) {
    Write(path, OriginalBook());
    MemoStore store = Store();
    store.Load(book, boxes);
    ReplaceByRename(path, OtherBook());
    store.Save(MemoFileBytes(book));
    EXPECT_NE(store.TakeNotice(), "");
    ReplaceByRename(path, "a third book");
    store.Save(MemoFileBytes(book));
    EXPECT_EQ(store.TakeNotice(), "");
    EXPECT_EQ(Read(path + ".changed-20261216-093000"), OtherBook());
    EXPECT_EQ(Read(path + ".changed-20261216-093000-2"), "a third book");
}

TEST_F(MemoStoreTest, AFileMadeWhereNoneWasIsKept) {
    MemoStore store = Store();
    store.Load(book, boxes);  // the first run
    Write(path, OtherBook());
    store.Save(MemoFileBytes(book));
    EXPECT_EQ(Read(path + ".changed-20261216-093000"), OtherBook());
    EXPECT_EQ(Read(path), MemoFileBytes(book));
}

TEST_F(MemoStoreTest, AChangedFileIsKeptOnceThoughSavesFail) {
    Write(path, OriginalBook());
    testing::FaultyFileOps ops;
    MemoStore store = Store(ops);
    store.Load(book, boxes);
    ReplaceByRename(path, OtherBook());
    ops.write_budget = 10;  // a full disk
    EXPECT_THROW(store.Save(MemoFileBytes(book)), AppError);
    EXPECT_THROW(store.Save(MemoFileBytes(book)), AppError);
    ops.write_budget = SIZE_MAX;
    store.Save(MemoFileBytes(book));
    EXPECT_EQ(Read(path + ".changed-20261216-093000"), OtherBook());
    EXPECT_FALSE(fs::exists(path + ".changed-20261216-093000-2"));
    EXPECT_EQ(Read(path), MemoFileBytes(book));
}

}  // namespace
}  // namespace vintora
