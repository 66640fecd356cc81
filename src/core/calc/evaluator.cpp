#include "calc/evaluator.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/stored_arithmetic.h"
#include "process/own_stack.h"

namespace vintora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* SkipDigits(const char* p) {
    while (IsDigit(*p)) ++p;
    return p;
}

// The window sets the user's locale at start, and plain strtod would then take "," for the
// point; the "C" locale keeps "." and strtod's exact rounding.
double ParseDecimal(const std::string& digits) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    double value = strtod_l(digits.c_str(), nullptr, c_locale);
    // A number beyond the range is an infinity silently: its overflow flag is no fault.
    ClearFloatFaults();
    return value;
}

// Digits, at most one ".", an exponent only when a digit follows its "e" and optional sign.
// strtod itself would also read hexadecimal floats ("0x10"), so it only converts this run.
TCalcToken ReadDecimal(const char** cursor) {
    const char* start = *cursor;
    const char* p = SkipDigits(start);
    bool has_digit = p != start;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = SkipDigits(fraction);
        has_digit = has_digit || p != fraction;
    }
    if (!has_digit) return {TOKEN_NUMBER, 0};
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (IsDigit(*exponent)) p = SkipDigits(exponent);
    }
    *cursor = p;
    return {TOKEN_NUMBER, ParseDecimal(std::string(start, p))};
}

// What "%x" reads into a 32-bit unsigned: the digits modulo 2^32 while their value is below
// 2^64 (sixteen significant digits), all ones beyond, 0 without a digit.
TCalcToken ReadHexadecimal(const char** cursor) {
    const char* p = *cursor;
    while (*p == '0') ++p;
    const char* significant = p;
    while (HexDigitValue(*p) >= 0) ++p;
    *cursor = p;
    if (p - significant > 16) return {TOKEN_NUMBER, 4294967295.0};
    std::uint32_t value = 0;
    for (const char* digit = significant; digit != p; ++digit) {
        value = value << 4 | static_cast<std::uint32_t>(HexDigitValue(*digit));
    }
    return {TOKEN_NUMBER, static_cast<double>(value)};
}

void Advance(TCalcParser* parser) { parser->Token = CalcNextToken(parser->Cursor); }

double Fail(TCalcParser* parser) {
    parser->Failed = true;
    return 0;
}

bool TokenIs(const TCalcParser* parser, int kind) { return parser->Token.Kind == kind; }

double PowerRule(TCalcParser* parser) {
    if (TokenIs(parser, '+') || TokenIs(parser, '-')) {
        bool negate = TokenIs(parser, '-');
        Advance(parser);
        double operand = CalcPower(parser);
        return negate ? -operand : operand;
    }
    double base = CalcPrimary(parser);
    if (parser->Failed) return 0;
    if (TokenIs(parser, '^')) {
        Advance(parser);
        double exponent = CalcPower(parser);
        if (parser->Failed) return 0;
        if (base == 0 && exponent <= 0) return Fail(parser);
        if (base < 0 && std::floor(exponent) != exponent) return Fail(parser);
        base = StoredPower(base, exponent, *parser->Report);
    }
    return base;
}

}  // namespace

TCalcToken CalcNextToken(const char** cursor) {
    while (**cursor == ' ') ++*cursor;
    char c = **cursor;
    if (c == '\0') return {TOKEN_END, 0};
    if (std::strchr("+-*/^()", c) != nullptr) {
        ++*cursor;
        return {c, 0};
    }
    if (IsDigit(c) || c == '.') return ReadDecimal(cursor);
    if (c == '$') {
        ++*cursor;
        return ReadHexadecimal(cursor);
    }
    return {TOKEN_INVALID, 0};
}

double CalcWhole(TCalcParser* parser) {
    Advance(parser);
    double value = CalcSum(parser);
    if (!TokenIs(parser, TOKEN_END)) return Fail(parser);
    return value;
}

double CalcSum(TCalcParser* parser) {
    double value = CalcTerm(parser);
    if (parser->Failed) return 0;
    while (TokenIs(parser, '+') || TokenIs(parser, '-')) {
        int op = parser->Token.Kind;
        Advance(parser);
        double operand = CalcTerm(parser);
        if (parser->Failed) return 0;
        value = StoredOperation(op, value, operand);
    }
    return value;
}

double CalcTerm(TCalcParser* parser) {
    double value = CalcPower(parser);
    if (parser->Failed) return 0;
    while (TokenIs(parser, '*') || TokenIs(parser, '/')) {
        int op = parser->Token.Kind;
        Advance(parser);
        double operand = CalcPower(parser);
        if (parser->Failed) return 0;
        if (op == '/' && operand == 0) return Fail(parser);
        value = StoredOperation(op, value, operand);
    }
    return value;
}

// Every recursion of the grammar passes through here, so this one count bounds the stack.
double CalcPower(TCalcParser* parser) {
    if (parser->Depth == kCalcMaxDepth) return Fail(parser);
    ++parser->Depth;
    double value = PowerRule(parser);
    --parser->Depth;
    return value;
}

double CalcPrimary(TCalcParser* parser) {
    if (!TokenIs(parser, '(')) return CalcNumber(parser);
    Advance(parser);
    double value = CalcSum(parser);
    if (parser->Failed) return 0;
    if (!TokenIs(parser, ')')) return Fail(parser);
    Advance(parser);
    return value;
}

double CalcNumber(TCalcParser* parser) {
    if (!TokenIs(parser, TOKEN_NUMBER)) return Fail(parser);
    double value = parser->Token.Value;
    Advance(parser);
    return value;
}

namespace {

bool Evaluate(const char* text, double* value, const MathErrorReport& report) {
    const char* cursor = text;
    TCalcParser parser{&cursor, {TOKEN_INVALID, 0}, false, 0, &report};
    double result = CalcWhole(&parser);
    *value = parser.Failed ? 0 : result;
    return !parser.Failed;
}

}  // namespace

// The most a level was measured to take in any build is 800 bytes: keep four times that.
static_assert(kCalcStackBytes >= std::size_t{4} * 800 * kCalcMaxDepth);

// Every level consumes at least one byte of the text, so a short text stays shallow.
bool Calculate(const char* text, double* value, const MathErrorReport& report) {
    if (std::strlen(text) < kCalcLevelsOnCallerStack) return Evaluate(text, value, report);
    bool ok = false;
    RunOnOwnStack(kCalcStackBytes, [&](const OnCallingThread& onCallingThread) {
        // The report shows a box, which only the calling thread may do.
        MathErrorReport relayed = [&](std::string_view function, std::string_view kind) {
            onCallingThread([&] { report(function, kind); });
        };
        ok = Evaluate(text, value, relayed);
    });
    return ok;
}

}  // namespace vintora
