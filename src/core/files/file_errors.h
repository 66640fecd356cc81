// The messages of failed file operations, as the user sees them in the
// standard exception box.
#pragma once

#include <string>

#include "process/app_error.h"

namespace vintora {

// The file at path cannot be created or put in place; reason, when given,
// follows in brackets.
AppError CannotCreateError(const std::string& path, const std::string& reason = "");
// A write (or flushing it to disk) failed part-way, as on a full disk.
AppError WriteError();
// The file at path exists but cannot be read.
AppError CannotOpenError(const std::string& path, const std::string& reason = "");

}  // namespace vintora
