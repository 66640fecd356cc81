#include "process/show_request.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "../support/temp_folder.h"

namespace vintora {
namespace {

using testing::PermissionBits;
using testing::TempFolder;

constexpr const char* kName = "quibrel-Vorlax!OriginalAppClass:vintora";

class ShowRequestTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (listener_ >= 0) close(listener_);
    }
    int Listen() { return listener_ = ListenForShowRequests(path_); }

    TempFolder folder_;
    std::string path_ = ShowRequestPathIn(folder_.path() + "/", kName);
    int listener_ = -1;
};

// Runs body in a child process as user nobody; returns its exit code.
int AsNobody(const std::function<bool()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 ? body() : 2);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ShowRequestTest, EachRequestIsTakenOnce) {
    ASSERT_GE(Listen(), 0);
    EXPECT_FALSE(TakeShowRequests(listener_)) << "nothing asked yet";
    EXPECT_TRUE(RequestShow(path_));
    EXPECT_TRUE(RequestShow(path_));
    EXPECT_TRUE(TakeShowRequests(listener_)) << "two requests";
    EXPECT_FALSE(TakeShowRequests(listener_)) << "both were taken at once";
    EXPECT_EQ(PermissionBits(path_), 0600u);
}

TEST_F(ShowRequestTest, NobodyListeningIsNoRequest) {
    EXPECT_FALSE(RequestShow(path_)) << "no socket";
    // A socket left by a copy that was killed: nobody listens on it.
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path_.c_str());
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(dead);
    EXPECT_FALSE(RequestShow(path_)) << "stale socket";

    ASSERT_GE(Listen(), 0) << "the stale socket is replaced";
    EXPECT_TRUE(RequestShow(path_));
    EXPECT_TRUE(TakeShowRequests(listener_));
}

// A copy that never takes its requests must not hang the second start.
TEST_F(ShowRequestTest, AFullQueueFailsAtOnce) {
    ASSERT_GE(Listen(), 0);
    bool refused = false;
    for (int i = 0; i < 64 && !refused; ++i) refused = !RequestShow(path_);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(TakeShowRequests(listener_));
}

TEST_F(ShowRequestTest, OnlyThisUserCanAsk) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(chmod(folder_.path().c_str(), 0755), 0);
    ASSERT_GE(Listen(), 0);
    EXPECT_EQ(AsNobody([this] { return RequestShow(path_); }), 0) << "the socket is the owner's";
    // Were the socket open to all, the request would still be ignored.
    ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
    EXPECT_EQ(AsNobody([this] { return RequestShow(path_); }), 1);
    EXPECT_FALSE(TakeShowRequests(listener_));
}

TEST(ShowRequestPathTest, APathTooLongForASocketIsNone) {
    const std::string folder = "/" + std::string(100, 'f') + "/";
    EXPECT_EQ(ShowRequestPathIn(folder, kName), "");
    EXPECT_EQ(ListenForShowRequests(""), -1);
    EXPECT_FALSE(RequestShow(""));
}

}  // namespace
}  // namespace vintora
