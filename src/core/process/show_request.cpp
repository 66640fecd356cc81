#include "process/show_request.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "process/instance_lock.h"

namespace vintora {

namespace {

bool Address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

std::string ShowRequestPathIn(const std::string& folder, std::string_view name) {
    std::string path = folder + InstanceLockFileName(name);
    path.replace(path.size() - std::strlen(".lock"), std::string::npos, ".show");
    sockaddr_un address;
    return Address(path, address) ? path : std::string();
}

std::string ShowRequestPath(std::string_view name) {
    const std::optional<std::string> folder = InstanceLockFolder(std::getenv("XDG_RUNTIME_DIR"));
    return folder ? ShowRequestPathIn(*folder, name) : std::string();
}

int ListenForShowRequests(const std::string& path) {
    sockaddr_un address;
    if (!Address(path, address)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    unlink(path.c_str());
    // Made without any permission and opened up to the owner only, so nobody
    // else can connect in between.
    const mode_t mask = umask(0777);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(mask);
    if (!bound || chmod(path.c_str(), 0600) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool RequestShow(const std::string& path) {
    sockaddr_un address;
    if (!Address(path, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A full backlog fails at once (EAGAIN) instead of waiting.
    int connected;
    do connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    close(fd);
    return connected == 0;
}

bool TakeShowRequests(int listener) {
    bool asked = false;
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return asked;
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid())
            asked = true;
        close(fd);
    }
}

}  // namespace vintora
