// The inline calculator's expression evaluator, written as plain routines over a parser
// record, one routine per grammar rule:
//
//   whole   := sum END
//   sum     := term (("+" | "-") term)*
//   term    := power (("*" | "/") power)*
//   power   := ("+" | "-") power | primary ("^" power)?
//   primary := "(" sum ")" | number
//
// So "^" is right-associative and binds tighter than "*" and "/", and a unary sign applies to
// a whole power: "-2^2" is -4, "2^3^2" is 512.
//
// The text is a zero-terminated byte string. Only spaces (0x20) separate tokens. A decimal
// number is digits with at most one "." and an optional exponent ("e" or "E", an optional
// sign, digits), always with "." as its point whatever the process locale. "$" and the
// hexadecimal digits directly after it are a 32-bit unsigned number as "%x" reads it: the low
// 32 bits, 0xFFFFFFFF beyond sixteen significant digits, 0 without a digit. Any other byte (a
// tab, a double-byte character, a "0x" prefix's "x") makes the expression fail.
//
// Failures of the expression (a bad character, a missing operand or ")", text left over,
// division by zero, zero to a power <= 0, a negative number to a non-integral power, more than
// kCalcMaxDepth nested levels) only make Calculate return false. Floating-point faults are no
// failures of the expression: see stored_arithmetic.h for the AppError exceptions that leave
// Calculate and for the math-error report.
#pragma once

#include <cstddef>

#include "calc/math_error.h"

namespace vintora {

// Token kinds besides the operators, whose kind is their character code.
constexpr int TOKEN_END = 0;
constexpr int TOKEN_INVALID = 256;
constexpr int TOKEN_NUMBER = 257;

struct TCalcToken {
    int Kind;
    double Value;  // the number for TOKEN_NUMBER, else 0
};

// Open "(", unary signs and "^" together: how deep the grammar routines may call one another
// before the expression fails.
constexpr int kCalcMaxDepth = 10000;

// Where they run: a text shorter than kCalcLevelsOnCallerStack bytes on the caller's own stack,
// a longer one on a thread of its own with a stack of kCalcStackBytes, 6.7 KB a level at the
// bound. Measured at the bound: 130 bytes a level optimised, 370 to 800 with sanitizers (800
// for g++ -O2 with address and undefined-behaviour sanitizers, 470 for the clang fuzz build).
constexpr std::size_t kCalcLevelsOnCallerStack = 256;
constexpr std::size_t kCalcStackBytes = std::size_t{64} << 20;

struct TCalcParser {
    const char** Cursor;  // the text pointer the lexer advances
    TCalcToken Token;     // the current (look-ahead) token
    bool Failed;          // set by the first error; nothing is consumed after it
    int Depth;            // power levels now open
    const MathErrorReport* Report;
};

// Evaluates the whole text. Stores the value (0 on failure) and returns true when the text is
// one complete expression. A power beyond the range of a double goes to report, which must be
// callable and is called on the caller's thread, and the evaluation goes on with an infinity;
// a number of 2^1024 or more in the text is an infinity silently. Throws AppError for an
// overflowing + - * / and for an invalid operation on infinities (and std::system_error when
// a long text finds no thread to run on).
bool Calculate(const char* text, double* value, const MathErrorReport& report);

// Reads the token at *cursor and moves *cursor past it. The end and a character that starts no
// token leave *cursor where it is; so does a "." that starts no number, which reads as the
// number 0.
TCalcToken CalcNextToken(const char** cursor);

// The grammar routines: each starts at the parser's current token and returns 0 on failure.
double CalcWhole(TCalcParser* parser);
double CalcSum(TCalcParser* parser);
double CalcTerm(TCalcParser* parser);
double CalcPower(TCalcParser* parser);
double CalcPrimary(TCalcParser* parser);
double CalcNumber(TCalcParser* parser);

}  // namespace vintora
