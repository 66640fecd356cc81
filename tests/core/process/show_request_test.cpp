#include "process/show_request.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>


#include "../support/other_user.h"

namespace vintora {
namespace {

using testing::AsNobody;
using testing::NobodysProcess;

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
    const NobodysProcess squatter([this] { return ListenForShowRequests(name_) >= 0; });
    ASSERT_TRUE(squatter.Ready());
    EXPECT_FALSE(RequestShow(name_));
    EXPECT_EQ(ListenForShowRequests(name_), -1);
}

}  // namespace
}  // namespace vintora
