// What the calculator tests share: the math-error reports collected as texts, so a test sees
// both which reports came and that no other did, and the check of a floating-point fault.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "calc/math_error.h"
#include "process/app_error.h"

namespace vintora {

inline const std::string kPowOverflow = "pow: OVERFLOW error";

// The floating-point faults; the inexact and underflow flags may stay raised.
constexpr int kFaultFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

// Reports must come on the thread that asked for the calculation: the window shows them.
struct MathErrorRecorder {
    std::vector<std::string> texts;
    std::thread::id caller = std::this_thread::get_id();

    MathErrorReport Report() {
        return [this](std::string_view function, std::string_view kind) {
            EXPECT_EQ(std::this_thread::get_id(), caller) << "reported on another thread";
            texts.push_back(MathErrorText(function, kind));
        };
    }
};

// Expects calculate to throw AppError(message) and to leave no fault flag raised.
inline void ExpectFloatFault(const std::function<void()>& calculate, const char* message,
                             const char* name) {
    try {
        calculate();
        ADD_FAILURE() << name << ": no exception";
    } catch (const AppError& error) {
        EXPECT_STREQ(error.what(), message) << name;
    }
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0) << name << ": flags left raised";
}

}  // namespace vintora
