#include "process/show_request.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vintora {
namespace {

// Runs body in a child process as user nobody; returns its exit code.
int AsNobody(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(setgid(65534) == 0 && setuid(65534) == 0 ? body() : 99);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ShowRequestTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (listener_ >= 0) close(listener_);
    }
    int Listen() { return listener_ = ListenForShowRequests(name_); }

    // A name no lock file has: no device is numbered like this process.
    std::string name_ = ShowRequestName(static_cast<dev_t>(getpid()), 0);
    int listener_ = -1;
};

TEST_F(ShowRequestTest, EachRequestIsTakenOnce) {
    ASSERT_GE(Listen(), 0);
    EXPECT_FALSE(TakeShowRequests(listener_)) << "nothing asked yet";
    EXPECT_TRUE(RequestShow(name_));
    EXPECT_TRUE(RequestShow(name_));
    EXPECT_TRUE(TakeShowRequests(listener_)) << "two requests";
    EXPECT_FALSE(TakeShowRequests(listener_)) << "both were taken at once";
}

TEST_F(ShowRequestTest, NobodyListeningIsNoRequest) {
    EXPECT_FALSE(RequestShow(name_)) << "nobody there";
    ASSERT_GE(Listen(), 0);
    close(listener_);
    listener_ = -1;
    EXPECT_FALSE(RequestShow(name_)) << "a copy that has ended leaves nothing behind";
    ASSERT_GE(Listen(), 0) << "the next copy listens at the same name";
    EXPECT_TRUE(RequestShow(name_));
    EXPECT_TRUE(TakeShowRequests(listener_));
}

// A copy that never takes its requests must not hang the second start.
TEST_F(ShowRequestTest, AFullQueueFailsAtOnce) {
    ASSERT_GE(Listen(), 0);
    bool refused = false;
    for (int i = 0; i < 64 && !refused; ++i) refused = !RequestShow(name_);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(TakeShowRequests(listener_));
}

TEST_F(ShowRequestTest, TheNameAlwaysFitsAndIsThisUsers) {
    const std::string name = ShowRequestName(~dev_t{0}, ~ino_t{0});
    EXPECT_EQ(name.find("/" + std::to_string(geteuid()) + "/"), std::string("vintora").size());
    EXPECT_LT(name.size() + 1, sizeof(sockaddr_un::sun_path));
    EXPECT_NE(ShowRequestName(1, 2), ShowRequestName(2, 1));
    EXPECT_EQ(ListenForShowRequests(""), -1);
    EXPECT_FALSE(RequestShow(""));
}

TEST_F(ShowRequestTest, OnlyThisUserCounts) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_GE(Listen(), 0);
    EXPECT_EQ(AsNobody([this] { return RequestShow(name_) ? 1 : 0; }), 0)
        << "another user's process is not asked to show anything";
    EXPECT_FALSE(TakeShowRequests(listener_)) << "another user's request is ignored";
    close(listener_);
    listener_ = -1;

    // Another user listening at the name is nobody to ask.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t squatter = fork();
    if (squatter == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        char listening = ListenForShowRequests(name_) >= 0 ? 1 : 0;
        (void)!write(ready[1], &listening, 1);
        pause();
        _exit(0);
    }
    char listening = 0;
    ASSERT_EQ(read(ready[0], &listening, 1), 1);
    ASSERT_EQ(listening, 1);
    EXPECT_FALSE(RequestShow(name_));
    EXPECT_EQ(ListenForShowRequests(name_), -1);
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
}

}  // namespace
}  // namespace vintora
