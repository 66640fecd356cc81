/*
 * Runs a function on a new thread with a chosen stack size while the calling thread serves it. The
 * two take turns through one Handover: the worker posts a task and sleeps, the caller runs it,
 * stores the outcome and wakes the worker. Exceptions cross in both directions as exception_ptr,
 * and the caller leaves its loop once workDone is set.
 */
#include "process/own_stack.h"

#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

namespace vintora {

namespace {

// What the two threads share; every field is guarded by mutex.
struct Handover {
    // Set before the thread starts and not changed afterwards, so RunWork reads it without the
    // mutex.
    const std::function<void(const OnCallingThread&)>* work = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* task = nullptr;  // handed to the calling thread
    bool taskDone = false;
    std::exception_ptr taskError;
    bool workDone = false;
    std::exception_ptr workError;
};

void* RunWork(void* argument) {
    Handover& h = *static_cast<Handover*>(argument);
    OnCallingThread onCallingThread = [&h](const std::function<void()>& task) {
        std::unique_lock lock(h.mutex);
        h.task = &task;
        h.taskDone = false;
        h.changed.notify_all();
        // Waiting releases the mutex so that the caller can pick up the task. The pointer stays
        // valid because this function does not return before taskDone.
        h.changed.wait(lock, [&h] { return h.taskDone; });
        h.task = nullptr;
        // Thrown on the worker's stack. If work does not catch it, it ends up in workError and
        // reaches the caller of RunOnOwnStack.
        if (h.taskError) std::rethrow_exception(std::exchange(h.taskError, nullptr));
    };
    std::exception_ptr error;
    try {
        (*h.work)(onCallingThread);
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(h.mutex);
    h.workError = error;
    h.workDone = true;
    h.changed.notify_all();
    return nullptr;
}

}  // namespace

void RunOnOwnStack(std::size_t stackBytes,
                   const std::function<void(const OnCallingThread&)>& work) {
    Handover h;
    h.work = &work;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int failed = pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    if (failed == 0) failed = pthread_create(&thread, &attributes, RunWork, &h);
    pthread_attr_destroy(&attributes);
    if (failed != 0) throw std::system_error(failed, std::generic_category(), "pthread_create");

    std::unique_lock lock(h.mutex);
    for (;;) {
        // task stays set until the worker wakes, so without the taskDone test a finished task
        // could run a second time.
        h.changed.wait(lock, [&h] { return h.workDone || (h.task && !h.taskDone); });
        if (h.workDone) break;
        const std::function<void()>& task = *h.task;
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        h.taskError = error;
        h.taskDone = true;
        h.changed.notify_all();
    }
    lock.unlock();
    // The worker uses h, which lives on this stack, so it must have ended before this function
    // returns or throws.
    pthread_join(thread, nullptr);
    if (h.workError) std::rethrow_exception(h.workError);
}

}  // namespace vintora
