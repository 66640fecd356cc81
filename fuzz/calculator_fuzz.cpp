// Any line through Shift+Enter's calculation, at any depth or length: it ends, and every
// failure is one the window shows as designed: the suffix box, the expression boxes, or the
// standard exception box with the overflow or invalid-operation message; the math-error
// report only ever says "pow: OVERFLOW error".
//
// Input: A \x01 B \x01 C with a first byte n makes the line A*k B C*k, with k from n, so
// that short inputs reach nesting of thousands of levels.
#include <algorithm>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/calc_messages.h"
#include "calc/caret_line_calc.h"
#include "calc/evaluator.h"
#include "calc/narrow_line.h"
#include "process/app_error.h"

namespace {

using vintora::CaretLineStatus;

constexpr std::size_t kLongest = 3 * vintora::kCalcMaxDepth;

std::string LineOf(std::string_view input) {
    if (input.empty()) return {};
    const unsigned char n = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    std::size_t first = input.find('\x01');
    if (first == input.npos) return std::string(input);
    std::size_t second = input.find('\x01', first + 1);
    if (second == input.npos) second = input.size();
    std::string_view prefix = input.substr(0, first);
    std::string_view middle = input.substr(first + 1, second - first - 1);
    std::string_view suffix = second < input.size() ? input.substr(second + 1) : "";
    const std::size_t piece = prefix.size() + suffix.size();
    const std::size_t k = piece == 0 ? 0 : std::min<std::size_t>(kLongest / piece, n * 64u);
    std::string line;
    for (std::size_t i = 0; i < k; ++i) line += prefix;
    line += middle;
    for (std::size_t i = 0; i < k; ++i) line += suffix;
    return line;
}

const vintora::MathErrorReport kReport = [](std::string_view function, std::string_view kind) {
    if (function != "pow" || kind != "OVERFLOW") std::abort();
};

bool DesignedFault(const vintora::AppError& e) {
    return std::strcmp(e.what(), vintora::kFloatOverflowMessage) == 0 ||
           std::strcmp(e.what(), vintora::kFloatInvalidMessage) == 0;
}

void CheckLine(const std::string& line) {
    // Full-width forms count as their ASCII twins: the ending is read from the narrowed line,
    // the expression is the line's own bytes before it.
    const vintora::NarrowLine narrow = vintora::NarrowCalcLine(line);
    const bool decimal = narrow.text.ends_with('=');
    const bool hexadecimal = !decimal && narrow.text.ends_with("=$");
    const std::size_t ending = decimal ? 1 : 2;
    const std::string expression =
        narrow.text.size() < ending ? line : line.substr(0, narrow.source[narrow.text.size() - ending]);
    vintora::CaretLineResult result;
    try {
        result = vintora::CalculateCaretLine(line, kReport);
    } catch (const vintora::AppError& e) {
        if (!DesignedFault(e) || !(decimal || hexadecimal)) std::abort();
        return;
    }
    switch (result.status) {
        case CaretLineStatus::kSuffixError:
            if (decimal || hexadecimal) std::abort();
            break;
        case CaretLineStatus::kExpressionError:
            if (!(decimal || hexadecimal) || result.expression != expression) std::abort();
            break;
        case CaretLineStatus::kCalculated: {
            if (!(decimal || hexadecimal)) std::abort();
            if (!std::string_view(result.line).starts_with(expression)) std::abort();
            const std::string narrowAnswer =
                vintora::NarrowCalcLine(std::string_view(result.line).substr(expression.size())).text;
            std::string_view answer(narrowAnswer);
            const std::string_view allowed = hexadecimal ? "0123456789abcdef" : "0123456789.- +INF";
            if (!answer.starts_with(hexadecimal ? "=$" : "=")) std::abort();
            answer.remove_prefix(hexadecimal ? 2 : 1);
            if (answer.empty() || answer.find_first_not_of(allowed) != answer.npos) std::abort();
            break;
        }
    }
}

void CheckExpression(const std::string& text) {
    double value = 1;
    try {
        if (!vintora::Calculate(text.c_str(), &value, kReport) && value != 0) std::abort();
    } catch (const vintora::AppError& e) {
        if (!DesignedFault(e)) std::abort();
    }
    // The next calculation must start clean.
    if (std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = LineOf(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckLine(line);
    CheckExpression(line);
    return 0;
}
