#include "files/program_dir.h"

#include <unistd.h>

#include "process/app_error.h"
#include "text/cp932_bytes.h"

namespace vintora {

std::string ExtractFileDir(std::string_view path, std::string_view separators) {
    size_t end = 0;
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

std::string ProgramDirectory() {
    std::string path(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) throw AppError("プログラムの場所が分かりません: /proc/self/exe");
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(n);
            return ExtractFileDir(path, "/");
        }
        path.resize(path.size() * 2);  // readlink cuts a longer path short without saying so
    }
}

}  // namespace vintora
