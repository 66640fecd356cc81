/*
 * Checks where the state for a book is kept on this machine. StateFolderKey turns the book's path
 * into one folder name, MachineStateFolder joins it to XDG_STATE_HOME or HOME without creating
 * anything, and MakePrivateFolder then makes the folders. A place inside the program folder is
 * refused, also when links hide it.
 */
#include "files/state_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../support/temp_folder.h"

namespace vintora {
namespace {

using testing::PermissionBits;
using testing::TempFolder;

TEST(StateFolderKey, ReadsAsThePathAndTellsSimilarPathsApart) {
    const std::string key = StateFolderKey("/home/ann/.local/lib/vintora/vintora.txt");
    EXPECT_TRUE(key.starts_with("home-ann-.local-lib-vintora-vintora.txt-")) << key;
    // The readable part is followed by eight more characters. They are needed because "/a-b/c" and
    // "/a/b-c" both read as "a-b-c".
    EXPECT_EQ(key.size(), std::string("home-ann-.local-lib-vintora-vintora.txt-").size() + 8);
    EXPECT_EQ(key, StateFolderKey("/home/ann/.local/lib/vintora/vintora.txt")) << "stable";
    EXPECT_NE(StateFolderKey("/a-b/c"), StateFolderKey("/a/b-c"));
    // A folder name has a length limit, commonly 255 bytes, so the key of a long path is cut but
    // still starts with the path.
    const std::string deep = "/" + std::string(300, 'x') + "/vintora.txt";
    EXPECT_LE(StateFolderKey(deep).size(), 200u);
    EXPECT_TRUE(StateFolderKey(deep).starts_with(std::string(100, 'x')));
}

TEST(MachineStateFolder, LiesUnderXdgStateHomeOrHomeAndIsMadePrivate) {
    TempFolder root;
    const std::string book = root / "prog/vintora.txt";
    mkdir((root / "prog").c_str(), 0755);
    mkdir((root / "home").c_str(), 0755);
    const std::string key = StateFolderKey(root / "prog/vintora.txt");

    // The arguments are the book, XDG_STATE_HOME and HOME; nullptr stands for a variable that is
    // not set.
    auto underHome = MachineStateFolder(book, nullptr, (root / "home").c_str());
    ASSERT_TRUE(underHome);
    EXPECT_EQ(*underHome, root / ("home/.local/state/vintora/" + key + "/"));
    EXPECT_NE(access((root / "home/.local").c_str(), F_OK), 0) << "made only when needed";
    ASSERT_TRUE(MakePrivateFolder(*underHome));
    // The parents that had to be made are private too, not just the last folder.
    for (const char* made : {"home/.local", "home/.local/state", "home/.local/state/vintora"})
        EXPECT_EQ(PermissionBits(root / made), 0700u) << made;
    EXPECT_EQ(PermissionBits(*underHome), 0700u);

    EXPECT_EQ(MachineStateFolder(book, "relative/state", (root / "home").c_str()), underHome)
        << "a relative XDG_STATE_HOME is ignored";
    auto underXdg = MachineStateFolder(book, (root / "xdg").c_str(), (root / "home").c_str());
    EXPECT_EQ(underXdg, root / ("xdg/vintora/" + key + "/"));
    ASSERT_TRUE(MakePrivateFolder(*underXdg));
    EXPECT_EQ(PermissionBits(root / "xdg"), 0700u);
    // A plain file stands where a parent folder is needed, so creation fails and is reported as
    // false.
    testing::WriteFile(root / "blocker", "");
    EXPECT_FALSE(MakePrivateFolder(root / "blocker/state/"));

    EXPECT_FALSE(MachineStateFolder(book, nullptr, nullptr));
    EXPECT_FALSE(MachineStateFolder(book, (root / "prog/state").c_str(), nullptr))
        << "never inside the folder a sync service carries";
    // HOME is the program folder here, so even the default .local/state would lie inside it.
    EXPECT_FALSE(MachineStateFolder(book, nullptr, (root / "prog").c_str()));
}

TEST(MachineStateFolder, FollowsLinksToTheRealBook) {
    TempFolder root;
    mkdir((root / "real").c_str(), 0755);
    symlink((root / "real").c_str(), (root / "link").c_str());
    // The book itself does not exist; resolving its folder is enough to give both spellings the
    // same key.
    auto viaLink = MachineStateFolder(root / "link/vintora.txt", (root / "xdg").c_str(), nullptr);
    auto direct = MachineStateFolder(root / "real/vintora.txt", (root / "xdg").c_str(), nullptr);
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(viaLink, direct);
    // A state folder reached through a link into the program folder is inside it.
    symlink((root / "real").c_str(), (root / "state-link").c_str());
    EXPECT_FALSE(
        MachineStateFolder(root / "real/vintora.txt", (root / "state-link").c_str(), nullptr));
}

}  // namespace
}  // namespace vintora
