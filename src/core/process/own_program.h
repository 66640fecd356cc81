// Where the running program's file is. /proc/self/exe says so, but a container
// or a chroot may not mount /proc: then the path the program was started by
// (the kernel's AT_EXECFN, which needs no /proc) stands in for it.
#pragma once

#include <string>

namespace vintora {

// The running program's own file, even when it has been moved or replaced on
// disk since it started.
inline constexpr char kOwnProgramFile[] = "/proc/self/exe";

// A name to read the running program's file by: selfExe when it can be read,
// else the path the program was started by.
std::string OwnProgramFile(const std::string& selfExe = kOwnProgramFile);

// The running program's full path with every link resolved: where selfExe
// leads, else the path it was started by, resolved against the current
// folder. Throws AppError when neither is known.
std::string OwnProgramPath(const std::string& selfExe = kOwnProgramFile);

}  // namespace vintora
