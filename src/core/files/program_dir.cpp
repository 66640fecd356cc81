/*
 * Cuts the folder part off a path and applies that to the program's own path, with "/" as the only
 * separator.
 */
#include "files/program_dir.h"

#include "text/cp932_bytes.h"

namespace vintora {

std::string ExtractFileDir(std::string_view path, std::string_view separators) {
    size_t end = 0;
    // Runs forward because a byte alone does not tell whether it is a trail byte.
    for (size_t i = 0; i < path.size(); ++i) {
        auto b = static_cast<unsigned char>(path[i]);
        if (IsCp932LeadByte(b) && i + 1 < path.size() &&
            IsCp932TrailByte(static_cast<unsigned char>(path[i + 1]))) {
            ++i;
        } else if (separators.find(path[i]) != std::string_view::npos) {
            end = i + 1;
        }
    }
    return std::string(path.substr(0, end));
}

std::string ProgramDirectory(const std::string& selfExe) {
    return ExtractFileDir(OwnProgramPath(selfExe), "/");
}

}  // namespace vintora
