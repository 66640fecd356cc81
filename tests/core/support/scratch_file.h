// Writing a test's input file in one expression.
#pragma once

#include <string>

#include "temp_folder.h"

namespace vintora::testing {

// Writes bytes to the file `name` in folder; returns the file's path.
inline std::string PutFile(const TempFolder& folder, const std::string& name,
                           const std::string& bytes) {
    std::string path = folder / name;
    WriteFile(path, bytes);
    return path;
}

}  // namespace vintora::testing
