/*
 * Opens a file as a read-only run of bytes, mapped when possible and otherwise read into a string
 * the view owns. Bytes() points into one or the other, so it must not be used after the FileView
 * is gone.
 */
#include "files/file_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_errors.h"

namespace vintora {

// FBytes is pointed at this object's own FOwned when nothing is mapped, because a short string
// keeps its characters inside the object and they change address on a move.
FileView::FileView(FileView&& other) noexcept
    : FOwned(std::move(other.FOwned)),
      FMapping(other.FMapping),
      FMappedSize(other.FMappedSize),
      FBytes(FMapping ? other.FBytes : std::string_view(FOwned)),
      FInfo(other.FInfo) {
    // Leaves the mapping with one owner; otherwise both destructors would unmap it.
    other.FMapping = nullptr;
    other.FBytes = {};
}

FileView::~FileView() {
    if (FMapping) munmap(FMapping, FMappedSize);
}

std::optional<FileView> FileView::Open(const std::string& path, FileOps& ops) {
    int fd = ops.Open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw CannotOpenError(path);
    }
    FileView view;
    struct stat& info = view.FInfo;
    // An empty file goes to the reading path, since mmap refuses a length of zero.
    bool regular = ops.Fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (regular) {
        void* mapping = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            view.FMapping = mapping;
            view.FMappedSize = size_t(info.st_size);
            view.FBytes = std::string_view(static_cast<const char*>(mapping), view.FMappedSize);
        }
    }
    // A mapping stays valid after its descriptor is closed.
    ops.Close(fd);
    if (view.FMapping) return view;
    // Not mappable (a folder, an empty or special file, a test's fake): read it.
    std::optional<std::string> bytes = ReadWholeFile(path, ops);
    if (!bytes) return std::nullopt;
    view.FOwned = std::move(*bytes);
    view.FBytes = view.FOwned;
    return view;
}

}  // namespace vintora
