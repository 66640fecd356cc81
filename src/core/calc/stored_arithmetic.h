// The evaluator's arithmetic steps, with the answers the program has always given:
// each + - * / is computed with a 64-bit significand and rounded again to a double when
// stored. Faults are read from the floating-point status flags; the fault flags (overflow,
// invalid operation, division by zero) are clear when these return or throw.
#pragma once

#include "calc/math_error.h"

namespace vintora {

// Lowers the fault flags that a step may have raised; cheap when none is raised.
void ClearFloatFaults();

// op is '+', '-', '*' or '/' (a zero divisor is the caller's to refuse). Throws
// AppError(kFloatOverflowMessage) when the stored result is beyond the range of a double, and
// AppError(kFloatInvalidMessage) for an operation on infinities without a defined result
// (infinity minus infinity, zero times infinity, infinity divided by infinity).
double StoredOperation(int op, double a, double b);

// pow(base, exponent). A result beyond the range of a double is reported as ("pow",
// "OVERFLOW") and returned as the infinity of its sign; a result too small becomes a denormal
// or zero silently.
double StoredPower(double base, double exponent, const MathErrorReport& report);

}  // namespace vintora
