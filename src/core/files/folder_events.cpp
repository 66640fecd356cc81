/*
 * Turns inotify events for one folder into a list of file names without repeats. Watch makes the
 * descriptor, the object owns it until destruction, and Take empties the queue.
 */
#include "files/folder_events.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vintora {

std::optional<FolderEvents> FolderEvents::Watch(const std::string& folder) {
    // IN_NONBLOCK is what ends the loop in Take: once the queue is empty, read fails instead of
    // waiting.
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return std::nullopt;
    constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                               IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    if (inotify_add_watch(fd, folder.c_str(), kMask) < 0) {
        close(fd);
        return std::nullopt;
    }
    return FolderEvents(fd);
}

// The -1 keeps the moved-from object from closing the descriptor.
FolderEvents::FolderEvents(FolderEvents&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }

FolderEvents::~FolderEvents() {
    if (FFd >= 0) close(FFd);
}

std::vector<std::string> FolderEvents::Take() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        ssize_t n = read(FFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Events on the watched folder itself carry no name and are skipped.
            if (event->len > 0) {
                std::string name(event->name);
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
            }
            // len counts the padding after the name as well, so a len of 16 moves on by 32 bytes
            // with the 16-byte header.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

}  // namespace vintora
