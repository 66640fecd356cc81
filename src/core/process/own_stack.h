// Running deep recursion on a stack of a known size, whatever the caller's stack and however
// large the build makes each frame.
#pragma once

#include <cstddef>
#include <functional>

namespace vintora {

// Runs a task on the thread that called RunOnOwnStack and returns when it is done; what the
// task throws is thrown here.
using OnCallingThread = std::function<void(const std::function<void()>& task)>;

// Runs work on a thread of its own whose stack holds stackBytes, and returns when work has
// returned; what work throws is thrown here. The calling thread waits meanwhile, except to
// run the tasks that work hands to the OnCallingThread it is given, one at a time: whatever
// must happen on the calling thread (a window's message box) goes through it. Throws
// std::system_error when no thread can be started.
void RunOnOwnStack(std::size_t stackBytes, const std::function<void(const OnCallingThread&)>& work);

}  // namespace vintora
