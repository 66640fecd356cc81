// The C library's math-error report. A power beyond the range of a double is no error of the
// expression: it is reported (the window shows the report in a box, with the program file's
// name as caption) and the calculation goes on with an infinity of the result's sign.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vintora {

// Called with the function's name and the kind of error: "pow", "OVERFLOW".
using MathErrorReport = std::function<void(std::string_view function, std::string_view kind)>;

// The report's text, "%s: %s error": "pow: OVERFLOW error".
inline std::string MathErrorText(std::string_view function, std::string_view kind) {
    return std::string(function) + ": " + std::string(kind) + " error";
}

}  // namespace vintora
