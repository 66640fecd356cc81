/*
 * Carries a "show yourself" signal between two processes of one user, with the connection itself
 * as the message. The running copy binds a name built by ShowRequestName and later drains its
 * queue with TakeShowRequests; a second copy connects to the same name with RequestShow. Both ends
 * check the peer's user id through FromThisUser.
 */
#include "process/show_request.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace vintora {

namespace {

// An address in the abstract namespace: a NUL byte, then the name.
bool Address(const std::string& name, sockaddr_un& address, socklen_t& size) {
    address = {};
    address.sun_family = AF_UNIX;
    // The extra byte is the leading NUL, which takes one place in sun_path.
    if (name.empty() || name.size() + 1 > sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // The size is part of an abstract address, since the name is not NUL-terminated: "ab" counts 3
    // bytes after the family field, and any padding would make a different name.
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

bool FromThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

// User 1000 with device 2049 and inode 77 gives "vintora/1000/2049-77".
std::string ShowRequestName(dev_t device, ino_t inode) {
    return "vintora/" + std::to_string(geteuid()) + "/" + std::to_string(device) + "-" +
           std::to_string(inode);
}

int ListenForShowRequests(const std::string& name) {
    sockaddr_un address;
    socklen_t size;
    if (!Address(name, address, size)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool RequestShow(const std::string& name) {
    sockaddr_un address;
    socklen_t size;
    if (!Address(name, address, size)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A full backlog fails at once (EAGAIN) instead of waiting.
    int connected;
    do connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), size);
    while (connected != 0 && errno == EINTR);
    // Anyone may take a name in the abstract namespace: only our own copy counts.
    const bool asked = connected == 0 && FromThisUser(fd);
    // The connection stays in the listener's queue after this close, so the request is not lost.
    close(fd);
    return asked;
}

bool TakeShowRequests(int listener) {
    bool asked = false;
    for (;;) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            // The listener is non-blocking, so an empty queue ends the loop here with EAGAIN;
            // other errors end it too.
            return asked;
        }
        // One matching peer is enough: a later connection from another user does not reset asked.
        asked = FromThisUser(fd) || asked;
        close(fd);
    }
}

}  // namespace vintora
