// What an action reports as an AppError, as one string to compare.
#pragma once

#include <functional>
#include <string>

#include "process/app_error.h"

namespace vintora::testing {

// The AppError's text, or "(no error)" when the action throws none.
inline std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace vintora::testing
