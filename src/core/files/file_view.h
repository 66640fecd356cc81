// A read-only view of a whole file, mapped into memory where the system
// allows it: reading a big memo file then costs neither a copy nor a buffer.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/file_ops.h"

namespace vintora {

class FileView {
public:
    FileView(FileView&& other) noexcept;
    FileView& operator=(FileView&&) = delete;
    ~FileView();

    std::string_view Bytes() const { return FBytes; }
    // The file as fstat described it when it was opened.
    const struct stat& Info() const { return FInfo; }

    // The file at path, as ReadWholeFile reads it: nullopt when nothing exists
    // there; AppError "ﾌｧｲﾙ %s は開けません" when it exists but cannot be read.
    static std::optional<FileView> Open(const std::string& path, FileOps& ops = RealFileOps());

private:
    FileView() = default;

    std::string FOwned;  // the bytes, when the file could not be mapped
    void* FMapping = nullptr;
    size_t FMappedSize = 0;
    std::string_view FBytes;
    struct stat FInfo {};
};

}  // namespace vintora
