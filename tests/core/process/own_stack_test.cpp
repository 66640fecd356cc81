#include "process/own_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace vintora {
namespace {

constexpr std::size_t kStack = std::size_t{32} << 20;

std::size_t OwnStackSize() {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

TEST(OwnStack, WorkRunsOnItsStackAndTasksOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    std::size_t stack = 0;
    std::vector<std::thread::id> taskThreads;
    RunOnOwnStack(kStack, [&](const OnCallingThread& onCallingThread) {
        worker = std::this_thread::get_id();
        stack = OwnStackSize();
        for (int i = 0; i < 3; ++i)
            onCallingThread([&] { taskThreads.push_back(std::this_thread::get_id()); });
    });
    EXPECT_NE(worker, caller);
    EXPECT_GE(stack, kStack);
    EXPECT_EQ(taskThreads, std::vector<std::thread::id>(3, caller));
}

TEST(OwnStack, ExceptionsReachTheirCaller) {
    // A task's exception comes out of onCallingThread inside the work.
    std::string caught;
    RunOnOwnStack(kStack, [&](const OnCallingThread& onCallingThread) {
        try {
            onCallingThread([] { throw std::runtime_error("task"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, "task");

    // The work's own, and a task's it lets pass, come out of RunOnOwnStack.
    EXPECT_THROW(RunOnOwnStack(kStack, [](const OnCallingThread&) { throw std::logic_error(""); }),
                 std::logic_error);
    EXPECT_THROW(RunOnOwnStack(kStack,
                               [](const OnCallingThread& onCallingThread) {
                                   onCallingThread([] { throw std::range_error(""); });
                               }),
                 std::range_error);
}

}  // namespace
}  // namespace vintora
