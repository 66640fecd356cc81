#include "calc/stored_arithmetic.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "calc/calc_messages.h"
#include "process/app_error.h"

namespace vintora {

// Every answer depends on this double rounding (a 64-bit significand, then stored as a
// double): long double must be the x87 format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the arithmetic needs long double with a 64-bit significand");

constexpr int kFaultFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

// Testing the flags is cheap, lowering them is not (the x87 environment is stored and
// reloaded), and most steps raise none.
void ClearFloatFaults() {
    if (std::fetestexcept(kFaultFlags) != 0) std::feclearexcept(kFaultFlags);
}

double StoredOperation(int op, double a, double b) {
    ClearFloatFaults();
    // volatile keeps the steps between the flag calls and in their two roundings.
    volatile long double wide = 0;
    switch (op) {
        case '+':
            wide = static_cast<long double>(a) + b;
            break;
        case '-':
            wide = static_cast<long double>(a) - b;
            break;
        case '*':
            wide = static_cast<long double>(a) * b;
            break;
        case '/':
            wide = static_cast<long double>(a) / b;
            break;
    }
    volatile double stored = wide;
    int raised = std::fetestexcept(FE_OVERFLOW | FE_INVALID);
    ClearFloatFaults();
    if (raised & FE_INVALID) throw AppError(kFloatInvalidMessage);
    if (raised & FE_OVERFLOW) throw AppError(kFloatOverflowMessage);
    return stored;
}

double StoredPower(double base, double exponent, const MathErrorReport& report) {
    ClearFloatFaults();
    volatile double result = std::pow(base, exponent);
    bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
    ClearFloatFaults();
    if (overflow) report("pow", "OVERFLOW");
    return result;
}

}  // namespace vintora
