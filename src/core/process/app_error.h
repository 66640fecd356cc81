// The one exception type of the program: a failure of a library or system
// service (a file that cannot be created, a settings value that cannot be
// written, a floating-point fault). The message is shown to the user as it
// stands, in UTF-8, by the application's standard exception box.
#pragma once

#include <stdexcept>
#include <string>

namespace vintora {

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vintora
