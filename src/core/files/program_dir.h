// The program directory: the folder of the running program's file, where the
// memo file and the settings file live.
#pragma once

#include <string>
#include <string_view>

#include "process/own_program.h"

namespace vintora {

// The memo file, the book, in the program directory.
inline constexpr char kMemoFileName[] = "vintora.txt";

// path up to and including its last separator byte ("" when it has none).
// The bytes are read as CP932 characters: a separator byte that is the trail
// byte of a double-byte character (0x5C in ソ, 83 5C) separates nothing.
std::string ExtractFileDir(std::string_view path, std::string_view separators);

// The folder of the running program's file (OwnProgramPath), ending in "/".
// Throws AppError when the system does not say where the program is.
std::string ProgramDirectory(const std::string& selfExe = kOwnProgramFile);

}  // namespace vintora
