// Shift+Enter's calculation on the caret's line, as a function of the line alone.
//
// A line ending in "=" gets a decimal answer, one ending in "=$" a hexadecimal one; the rest
// of the line must be one expression (evaluator.h). The line is code page 932 bytes, read with
// full-width forms as their ASCII twins (narrow_line.h); the answer written behind the "=" is
// ASCII, or full-width behind a full-width "＝" ("１＋２＝" -> "１＋２＝３"):
//   "1+2="  -> "1+2=3"        "10/4=" -> "10/4=2.5"       "-0=" -> "-0=-0"
//   "255=$" -> "255=$ff"      "1-2=$" -> "1-2=$ffffffff"  "1e400=" -> "1e400=           +INF"
//
// The window wires it like this:
//   CaretLineResult result = CalculateCaretLine(line, report);
//   kCalculated:      replace the caret's line with result.line; the caret goes to its end.
//   kSuffixError:     box kSuffixErrorText, caption kCalcErrorCaption, error icon.
//   kExpressionError: plain box result.expression (caption "VinTora", no icon), then box
//                     kExpressionErrorText, caption kCalcErrorCaption, error icon.
// report shows the math-error box (math_error.h) while the line is being calculated. AppError
// (floating-point overflow or invalid operation) propagates to the standard exception box;
// the line stays as it was in every case but kCalculated.
#pragma once

#include <string>
#include <string_view>

#include "calc/math_error.h"

namespace vintora {

enum class CaretLineStatus { kCalculated, kSuffixError, kExpressionError };

struct CaretLineResult {
    CaretLineStatus status;
    std::string line;        // kCalculated: the expression with "=" and the answer behind it
    std::string expression;  // kExpressionError: the text that failed, for the plain box
};

// Throws AppError(kFloatInvalidMessage) for a hexadecimal answer that is not finite or outside
// the signed 64-bit range, besides the evaluator's own exceptions.
CaretLineResult CalculateCaretLine(std::string_view line, const MathErrorReport& report);

}  // namespace vintora
