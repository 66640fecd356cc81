#include "calc/caret_line_calc.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "calc/calc_messages.h"
#include "calc/evaluator.h"
#include "calc/narrow_line.h"
#include "process/app_error.h"
#include "text/full_width.h"

namespace vintora {
namespace {

// "%15.15f" with the trailing zeros (and a bare ".") trimmed; an infinity is its sign and
// "INF" right-aligned in the width.
std::string DecimalAnswer(double value) {
    constexpr size_t kWidth = 15;
    constexpr int kDecimals = 15;
    // Fixed point needs at most 309 + 1 + 1 + 15 characters for a double.
    char buffer[512];
    std::string number;
    if (std::isinf(value)) {
        number = value < 0 ? "-INF" : "+INF";
    } else {
        // to_chars writes "." whatever the locale, and every digit exactly.
        auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::fixed, kDecimals);
        number.assign(buffer, written.ptr);
    }
    if (number.size() < kWidth) number.insert(0, kWidth - number.size(), ' ');
    // Trailing zeros go, and the point with them when nothing is left behind it. The number
    // has a point or is an infinity, so the scan always stops inside it.
    size_t last = number.find_last_not_of('0');
    number.resize(number[last] == '.' ? last : last + 1);
    return number;
}

// "%x" of the low 32 bits of the value truncated to a signed 64-bit integer.
std::string HexAnswer(double value) {
    // Written so that NaN fails the test as well.
    if (!(value >= -0x1p63 && value < 0x1p63)) throw AppError(kFloatInvalidMessage);
    auto low = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    char buffer[8];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, low, 16);
    return std::string(buffer, written.ptr);
}

}  // namespace

CaretLineResult CalculateCaretLine(std::string_view line, const MathErrorReport& report) {
    const NarrowLine narrow = NarrowCalcLine(line);
    bool hexadecimal;
    if (narrow.text.ends_with('=')) {
        hexadecimal = false;
    } else if (narrow.text.ends_with("=$")) {
        hexadecimal = true;
    } else {
        return {CaretLineStatus::kSuffixError, {}, {}};
    }
    const size_t equals = narrow.text.size() - (hexadecimal ? 2 : 1);
    // The evaluator reads up to a zero byte, which would hide what follows it.
    double value;
    if (narrow.text.find('\0') != std::string::npos ||
        !Calculate(narrow.text.substr(0, equals).c_str(), &value, report)) {
        return {CaretLineStatus::kExpressionError,
                {},
                std::string(line.substr(0, narrow.source[equals]))};
    }
    const std::string answer = hexadecimal ? HexAnswer(value) : DecimalAnswer(value);
    return {CaretLineStatus::kCalculated,
            std::string(line) + (narrow.Wide(equals) ? FullWidthCp932(answer) : answer),
            {}};
}

}  // namespace vintora
