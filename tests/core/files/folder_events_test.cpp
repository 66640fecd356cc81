/*
 * Watches a real folder and compares the names reported with the changes just made in it. Changes
 * are made first and collected afterwards through the descriptor, so one Take may have to return
 * several names, in the order they occurred.
 */
#include "files/folder_events.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "../support/temp_folder.h"

namespace vintora {
namespace {

using testing::TempFolder;
using testing::WriteFile;
using Names = std::vector<std::string>;

// The names of the events that came within a second.
Names Waiting(FolderEvents& events) {
    pollfd p{events.Fd(), POLLIN, 0};
    // A timeout and a failed poll both give an empty list, which then shows up as a mismatch in
    // the test.
    if (poll(&p, 1, 1000) <= 0) return {};
    return events.Take();
}

TEST(FolderEvents, NamesTheFilesWrittenRenamedInAndRemoved) {
    TempFolder folder;
    WriteFile(folder / "vintora.txt", "book");
    std::optional<FolderEvents> events = FolderEvents::Watch(folder.path());
    ASSERT_TRUE(events);
    EXPECT_EQ(events->Take(), Names{}) << "nothing yet, and no wait";

    WriteFile(folder / ".sync.tmp", "new book");
    rename((folder / ".sync.tmp").c_str(), (folder / "vintora.txt").c_str());
    // Each name is expected once: the temporary one for its writing, not again for being renamed
    // away, and the book for being renamed into place.
    EXPECT_EQ(Waiting(*events), (Names{".sync.tmp", "vintora.txt"}));

    // The watch outlives the file it was first about.
    WriteFile(folder / "vintora.txt", "rewritten in place");
    EXPECT_EQ(Waiting(*events), Names{"vintora.txt"});
    unlink((folder / "vintora.txt").c_str());
    EXPECT_EQ(Waiting(*events), Names{"vintora.txt"});
}

TEST(FolderEvents, AFolderThatIsNoneCannotBeWatched) {
    TempFolder folder;
    WriteFile(folder / "file", "");
    EXPECT_FALSE(FolderEvents::Watch(folder / "file"));
    EXPECT_FALSE(FolderEvents::Watch(folder / "missing"));
}

}  // namespace
}  // namespace vintora
