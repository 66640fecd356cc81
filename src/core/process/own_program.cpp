/*
 * Finds the running program's file by trying a link first and the path given at start second.
 * OwnProgramPath does the resolving and throws when both fail; OwnProgramFile calls it only when
 * selfExe cannot be read, and turns that exception back into selfExe.
 */
#include "process/own_program.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "process/app_error.h"

namespace vintora {

namespace {

std::optional<std::string> LinkTarget(const std::string& link) {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink(link.c_str(), path.data(), path.size());
        if (n < 0) return std::nullopt;
        // A result that fills the buffer may have been cut, so only a shorter one is accepted: 256
        // bytes read into 256 means another try with 512.
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);  // readlink cuts a longer path short without saying so
    }
}

const char* StartedAs() { return reinterpret_cast<const char*>(getauxval(AT_EXECFN)); }

}  // namespace

std::string OwnProgramFile(const std::string& selfExe) {
    if (access(selfExe.c_str(), R_OK) == 0) return selfExe;
    try {
        return OwnProgramPath(selfExe);
    } catch (const AppError&) {
        return selfExe;
    }
}

std::string OwnProgramPath(const std::string& selfExe) {
    if (std::optional<std::string> target = LinkTarget(selfExe)) return *target;
    if (const char* startedAs = StartedAs()) {
        if (char* resolved = realpath(startedAs, nullptr)) {
            std::string path(resolved);
            // realpath allocated this buffer with malloc, so it is freed here once the string has
            // its copy.
            std::free(resolved);
            return path;
        }
    }
    throw AppError("プログラムの場所が分かりません: " + selfExe);
}

}  // namespace vintora
