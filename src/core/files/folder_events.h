// The names of the files that something happened to in one folder (written,
// created, renamed in or out, removed, touched), from the kernel's inotify.
// A watch on the folder, not on the file: a file replaced by a rename, as
// sync services save, would end a watch on the file itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vintora {

class FolderEvents {
public:
    // nullopt when the folder cannot be watched (no inotify, no watches left).
    static std::optional<FolderEvents> Watch(const std::string& folder);
    FolderEvents(FolderEvents&& other) noexcept;
    FolderEvents& operator=(FolderEvents&&) = delete;
    ~FolderEvents();

    // Readable when events wait; it never blocks.
    int Fd() const { return FFd; }
    // The names of the events waiting now, each once, in the order of their
    // first event; none when nothing waits.
    std::vector<std::string> Take();

private:
    explicit FolderEvents(int fd) : FFd(fd) {}
    int FFd;
};

}  // namespace vintora
