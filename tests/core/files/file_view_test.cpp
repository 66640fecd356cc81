/*
 * Checks that a FileView shows a file's exact bytes, that an empty file still gives a view while a
 * missing one gives none, and that a folder raises an error.
 */
#include "files/file_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/scratch_file.h"
#include "process/app_error.h"

namespace vintora {
namespace {

using testing::PutFile;
using testing::TempFolder;

TEST(FileView, SeesTheWholeFileAndSurvivesAMove) {
    TempFolder folder;
    std::string bytes(300000, 'x');
    bytes[0] = '\0';
    bytes.back() = '\xff';
    std::optional<FileView> view = FileView::Open(PutFile(folder, "f", bytes));
    ASSERT_TRUE(view);
    // Both views are destroyed when the test ends, so the move must leave the old one with nothing
    // to release.
    FileView moved(std::move(*view));
    EXPECT_EQ(moved.Bytes(), bytes);
}

TEST(FileView, EmptyMissingAndUnreadable) {
    TempFolder folder;
    std::optional<FileView> empty = FileView::Open(PutFile(folder, "empty", ""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Bytes(), "");
    EXPECT_FALSE(FileView::Open(folder / "missing"));
    mkdir((folder / "dir").c_str(), 0700);
    try {
        FileView::Open(folder / "dir");
        FAIL() << "a folder cannot be read";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "ﾌｧｲﾙ " + folder / "dir" + " は開けません");
    }
}

}  // namespace
}  // namespace vintora
