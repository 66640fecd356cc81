// Acting as another user, nobody, as only root may.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vintora::testing {

inline constexpr uid_t kNobody = 65534;

inline bool BecomeNobody() { return setgid(kNobody) == 0 && setuid(kNobody) == 0; }

// Runs body in a child process as nobody; returns its exit code (99: it could not
// become nobody).
inline int AsNobody(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(BecomeNobody() ? body() : 99);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process of nobody's that has run setup and keeps what it holds until this
// object is destroyed.
class NobodysProcess {
public:
    explicit NobodysProcess(const std::function<bool()>& setup) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            char done = BecomeNobody() && setup() ? 1 : 0;
            (void)!write(ready[1], &done, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char done = 0;
        ready_ = read(ready[0], &done, 1) == 1 && done == 1;
        close(ready[0]);
    }
    ~NobodysProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    NobodysProcess(const NobodysProcess&) = delete;
    NobodysProcess& operator=(const NobodysProcess&) = delete;

    // Whether setup succeeded.
    bool Ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace vintora::testing
