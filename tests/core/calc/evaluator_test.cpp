/*
 * Tests the expression evaluator at three levels: CalcNextToken on single tokens, CalcWhole on a
 * parser built by hand, and Calculate on a whole text. Calculate returns true with a value, or
 * false with the value set to 0 when the expression is malformed or undefined. An overflowing
 * power is reported and the calculation goes on with an infinity, whereas any other overflow or an
 * invalid operation throws AppError. ExpectRows checks returned values and reports,
 * ExpectFloatFault the exceptions, and both are fed each text twice, plain and padded, to cover
 * both stacks.
 */
#include "calc/evaluator.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_messages.h"
#include "calc_test_support.h"

namespace vintora {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::optional<double> kFails = std::nullopt;

struct Row {
    const char* name;
    std::string text;
    std::optional<double> value;  // kFails: Calculate returns false
    std::vector<std::string> reports = {};
};

// A long text runs on a stack of its own: trailing spaces send a row there too.
std::vector<std::pair<std::string, std::string>> ShortAndLong(const char* name,
                                                              const std::string& text) {
    // Spaces before the end of the text are skipped, so the padded copy must give the same value,
    // reports and failures as the plain one.
    return {{name, text},
            {std::string(name) + " (long)", text + std::string(kCalcLevelsOnCallerStack, ' ')}};
}

// Runs each row in both lengths and checks the return value, the number with its sign, the reports
// and the floating-point flags.
void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        for (const auto& [name, text] : ShortAndLong(row.name, row.text)) {
            MathErrorRecorder recorder;
            // No row expects this number, so it shows that Calculate writes the value even when it
            // fails.
            double value = 12345;
            bool ok = Calculate(text.c_str(), &value, recorder.Report());
            // A failed calculation must leave exactly 0 behind, and the sign check below makes
            // that a positive zero.
            double expected = row.value.value_or(0);
            EXPECT_EQ(ok, row.value.has_value()) << name;
            EXPECT_EQ(value, expected) << name;
            // -0.0 and 0.0 compare equal, so the comparison above cannot tell them apart.
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << name << ": sign of " << value;
            EXPECT_EQ(recorder.texts, row.reports) << name;
            // Flags must be down even after a reported overflow, or the caller's later arithmetic
            // would seem to have faulted.
            EXPECT_EQ(std::fetestexcept(kFaultFlags), 0) << name << ": flags left raised";
        }
    }
}

struct TokenRow {
    const char* name;
    const char* text;
    int kind;
    double value;
    int consumed;  // bytes the cursor moves
};

// A number takes as many bytes as still form one: "2e+x" yields 2 and moves one byte, since no
// digit follows the sign, while "$1e3" is wholly hexadecimal, 256+14*16+3 = 483. An operator's
// kind is its own character. An invalid character leaves the cursor in place. So does a lone
// point, which reads as the number 0; the next read meets it again, and a number after a number is
// what makes the expression fail.
TEST(EvaluatorLexing, ReadsOneTokenAndMovesPastIt) {
    const TokenRow rows[] = {
        {"end", "", TOKEN_END, 0, 0},
        {"spaces before the end", "   ", TOKEN_END, 0, 3},
        {"operator", "^2", '^', 0, 1},
        {"spaces before an operator", "  (", '(', 0, 3},
        {"integer", "42+", TOKEN_NUMBER, 42, 2},
        {"fraction", "2.50)", TOKEN_NUMBER, 2.5, 4},
        {"leading point", ".5", TOKEN_NUMBER, 0.5, 2},
        {"trailing point", "5.*", TOKEN_NUMBER, 5, 2},
        {"second point starts the next token", "1.2.3", TOKEN_NUMBER, 1.2, 3},
        {"exponent", "1e3+", TOKEN_NUMBER, 1000, 3},
        {"signed exponent", "1.5E-1", TOKEN_NUMBER, 0.15, 6},
        {"e without digits is not read", "2e", TOKEN_NUMBER, 2, 1},
        {"e and sign without digits are not read", "2e+x", TOKEN_NUMBER, 2, 1},
        {"no hexadecimal float", "0x10", TOKEN_NUMBER, 0, 1},
        {"no written infinity", "inf", TOKEN_INVALID, 0, 0},
        {"lone point reads 0 and stays", ".", TOKEN_NUMBER, 0, 0},
        {"point before a letter reads 0 and stays", ".e5", TOKEN_NUMBER, 0, 0},
        {"hexadecimal", "$1e3", TOKEN_NUMBER, 483, 4},
        {"hexadecimal stops at the first non-digit", "$fg", TOKEN_NUMBER, 15, 2},
        {"dollar without digits", "$ 1", TOKEN_NUMBER, 0, 1},
        {"tab", "\t1", TOKEN_INVALID, 0, 0},
        {"carriage return", "\r", TOKEN_INVALID, 0, 0},
        {"letter", "x", TOKEN_INVALID, 0, 0},
        {"comma", ",5", TOKEN_INVALID, 0, 0},
        {"double-byte digit", "\x82\x4f", TOKEN_INVALID, 0, 0},
        {"byte above 0x7f", "\xff", TOKEN_INVALID, 0, 0},
    };
    for (const TokenRow& row : rows) {
        const char* cursor = row.text;
        TCalcToken token = CalcNextToken(&cursor);
        EXPECT_EQ(token.Kind, row.kind) << row.name;
        EXPECT_EQ(token.Value, row.value) << row.name;
        EXPECT_EQ(cursor - row.text, row.consumed) << row.name;
    }
}

// The long mantissa spells out the double nearest to 0.1 and so must read back as that very
// double. A number too small for a denormal, such as 1e-400, becomes 0 without failing and without
// a report.
TEST(EvaluatorLexing, NumbersAndSpaces) {
    ExpectRows({
        {"spaces anywhere between tokens", " 1 +  2 ", 3},
        {"leading point", ".5*2", 1},
        {"trailing point", "5.*2", 10},
        {"exponent", "1e3+1", 1001},
        {"capital E and negative exponent", "1.5E-1", 0.15},
        {"explicit exponent sign", "2e+2", 200},
        {"leading zeros", "007", 7},
        {"long mantissa rounds once", "0.1000000000000000055511151231257827", 0.1},
        {"below the smallest denormal is 0", "1e-400", 0},
        {"denormal", "4.9406564584124654e-324", 4.9406564584124654e-324},
    });
}

TEST(EvaluatorLexing, RejectedText) {
    ExpectRows({
        {"empty text", "", kFails},
        {"only spaces", "   ", kFails},
        {"tab is no white space", "1\t+2", kFails},
        {"lone point", ".", kFails},
        {"point after an operator", "1+.", kFails},
        {"two points", "1.2.3", kFails},
        {"hexadecimal float", "0x10", kFails},
        {"e without digits", "2e", kFails},
        {"e with sign without digits", "2e-", kFails},
        {"decimal comma", "1,5", kFails},
        {"letter", "abc", kFails},
        {"double-byte digit", "\x82\x4f+1", kFails},
        {"byte above 0x7f after a number", "1\x81", kFails},
        {"equals sign", "1=1", kFails},
    });
}

// Power binds tighter than a sign before it and groups from the right: -2^2 is -(2^2) = -4, and
// 2^3^2 is 2^9 = 512. The exponent may carry a sign of its own, as in 2^-1. For the same reason
// -2^0.5 is the negated root of 2 and succeeds, while (-2)^0.5 fails.
TEST(EvaluatorGrammar, PrecedenceAndSigns) {
    ExpectRows({
        {"product before sum", "1+2*3", 7},
        {"parentheses first", "(1+2)*3", 9},
        {"sum is left-associative", "10-4-3", 3},
        {"quotient is left-associative", "8/2/2", 2},
        {"power before product", "2*3^2", 18},
        {"power before quotient", "2^3/2", 4},
        {"power is right-associative", "2^3^2", 512},
        {"sign applies to the whole power", "-2^2", -4},
        {"signed exponent", "2^-1", 0.5},
        {"two signs", "--3", 3},
        {"mixed signs", "+-+2", -2},
        {"sign after an operator", "2*-3", -6},
        {"sign before a negative base's root", "-2^0.5", -1.4142135623730951},
        {"odd power of a negative base", "(-2)^3", -8},
        {"nested parentheses", "((2))*(3)", 6},
        {"every step exact", "123+456*(2/256-3)^2", 4205.65283203125},
    });
}

// Anything left over after a complete expression fails it, so neither 2(3) nor (2)3 counts as a
// product.
TEST(EvaluatorGrammar, MalformedExpressions) {
    ExpectRows({
        {"missing close", "(1+2", kFails},
        {"extra close", "1+2)", kFails},
        {"empty parentheses", "()", kFails},
        {"trailing operator", "1+", kFails},
        {"lone operator", "*", kFails},
        {"two operators", "1*/2", kFails},
        {"number after number", "2 3", kFails},
        {"parenthesis after number", "2(3)", kFails},
        {"number after parenthesis", "(2)3", kFails},
        {"trailing sign", "-", kFails},
        {"power without exponent", "2^", kFails},
        {"root of a negative base", "(-2)^0.5", kFails},
    });
}

// Up to sixteen digits after the leading zeros are read, and the low 32 bits of the result are
// kept: $123456789 leaves 23456789 hexadecimal, which is 591751049. From the seventeenth digit on
// the number sticks at ffffffff instead, even where its low bits would be 5. Thirty zeros before a
// 1 do not reach that limit. A dollar without digits is 0, which makes "$-1" a subtraction.
TEST(EvaluatorHexadecimal, Values) {
    ExpectRows({
        {"sum", "$12+$45", 87},
        {"product", "$ff*2", 510},
        {"e is a digit", "$1e3", 483},
        {"mixed case", "$aB", 171},
        {"no digits", "$", 0},
        {"no digits before an operator", "$+1", 1},
        {"sign after the dollar is an operator", "$-1", -1},
        {"largest", "$FFFFFFFF", 4294967295.0},
        {"nine digits keep the low 32 bits", "$100000000", 0},
        {"low 32 bits", "$123456789", 591751049},
        {"sixteen digits keep the low 32 bits", "$1000000000000005", 5},
        {"seventeen digits saturate", "$10000000000000005", 4294967295.0},
        {"seventeen F saturate", "$" + std::string(17, 'F'), 4294967295.0},
        {"leading zeros do not count", "$" + std::string(30, '0') + "1", 1},
        {"spaces around", " $10 * $10 ", 256},
    });
}

// The dollar takes only the hexadecimal digits right behind it, and what follows starts a new
// token. "$ 1" is therefore 0 and then 1, and "$1.5" is 1 and then .5: two numbers in a row, which
// is an error.
TEST(EvaluatorHexadecimal, Malformed) {
    ExpectRows({
        {"space before the digits", "$ 1", kFails},
        {"0x prefix", "$0x10", kFails},
        {"letter beyond f", "$fg", kFails},
        {"fraction", "$1.5", kFails},
        {"number after dollar without digits", "$$1", kFails},
    });
}

// Dividing by a zero of either sign fails the expression instead of throwing. A zero base accepts
// only a positive exponent and a negative base only an integral one; 1/3 is not integral, so
// (-8)^(1/3) fails rather than giving -2. Powers too small for a double end as a denormal or 0,
// with no report.
TEST(EvaluatorFailures, DivisionAndPower) {
    ExpectRows({
        {"division by zero", "1/0", kFails},
        {"division by negative zero", "1/(0*-1)", kFails},
        {"division by a zero result", "1/(1-1)", kFails},
        {"zero to the zero", "0^0", kFails},
        {"zero to a negative power", "0^-1", kFails},
        {"negative zero to the zero", "(-0)^0", kFails},
        {"zero to a positive power", "0^2", 0},
        {"cube root of a negative base", "(-8)^(1/3)", kFails},
        {"negative base, integral exponent", "(-2)^2", 4},
        {"zero divided", "0/5", 0},
        {"anything to the zero", "7^0", 1},
        {"exact power", "(2/256-3)^2", 8.95318603515625},
        {"power too small is 0", "10^-400", 0},
        {"power too small is a denormal", "2^-1074", 4.9406564584124654e-324},
    });
}

TEST(EvaluatorFailures, NothingIsDoneAfterTheFirstError) {
    // A report or an exception after the error would show that the text went on being read.
    ExpectRows({
        {"division by zero, then an overflowing power", "1/0+10^400", kFails},
        {"invalid character, then an overflowing power", "(1+x)+10^400", kFails},
        {"missing operand, then an overflowing product", "(1+)*1e200*1e200", kFails},
        {"division by zero, then an overflowing product", "1/0*1e200*1e200", kFails},
    });
}

TEST(EvaluatorFailures, CursorStopsAtTheFirstError) {
    const char* text = "1/0+2";
    const char* cursor = text;
    MathErrorReport report = [](std::string_view, std::string_view) {};
    // The parser holds the addresses of cursor and report, so both must outlive it. Its current
    // token starts as TOKEN_INVALID, which leaves reading the first real token to CalcWhole.
    TCalcParser parser{&cursor, {TOKEN_INVALID, 0}, false, 0, &report};
    EXPECT_EQ(CalcWhole(&parser), 0);
    EXPECT_TRUE(parser.Failed);
    // The "+" after the divisor was read as the look-ahead; the "2" never was.
    EXPECT_EQ(parser.Token.Kind, '+');
    EXPECT_STREQ(cursor, "2");
}

// Zero signs follow the usual floating-point rules: a product takes its sign from both factors,
// even when it underflows as -1e-200*1e-200 does, while 0-0 and -0+0 are positive. The sign check
// in ExpectRows is what gives these rows their meaning.
TEST(EvaluatorNegativeZero, KeepsItsSign) {
    ExpectRows({
        {"negated zero", "-0", -0.0},
        {"zero times minus one", "0*-1", -0.0},
        {"negated zero product", "-(0*5)", -0.0},
        {"zero minus zero is positive", "0-0", 0.0},
        {"minus zero plus zero is positive", "-0+0", 0.0},
        {"negative underflow", "-1e-200*1e-200", -0.0},
    });
}

// An infinity that comes from reading a number is an ordinary operand: adding to it, doubling it
// or dividing by it is no overflow. Near the largest double, neighbours lie about 2e292 apart, so
// adding 1e291 is less than half a step and rounds back without overflowing.
TEST(EvaluatorInfinity, TakesPartInLaterSteps) {
    ExpectRows({
        {"number beyond the range", "1e400", kInfinity},
        {"negated", "-1e400", -kInfinity},
        {"plus one", "1e400+1", kInfinity},
        {"times two", "1e400*2", kInfinity},
        {"divides to zero", "1/1e400", 0},
        {"sums of the same sign", "1e400+1e400", kInfinity},
        {"largest double", "1.7976931348623157e308", 1.7976931348623157e308},
        {"rounds back to the largest double", "1.7976931348623157e308+1e291",
         1.7976931348623157e308},
        {"2^1024 is infinite",
         "179769313486231590772930519078902473361797697894230657273430081157"
         "732675805500963132708477322407536021120113879871393357658789768814"
         "416622492847430639474124377767893424865485276302219601246094119453"
         "082952085005768838150682342462881473913110540827237163350510684586"
         "298239947245938479716304835356329624224137216",
         kInfinity},
    });
}

// The infinity keeps the sign of the true result, so (-10)^401 gives the negative one. Reports
// follow the order of calculation, one for each power that overflows; in "10^400 x" the power is
// finished before the x is found to be wrong.
TEST(EvaluatorMathError, OverflowingPowerIsReportedAndGoesOn) {
    ExpectRows({
        {"ten to the 400th", "10^400", kInfinity, {kPowOverflow}},
        {"square beyond the range", "1e200^2", kInfinity, {kPowOverflow}},
        {"odd power of a negative base", "(-10)^401", -kInfinity, {kPowOverflow}},
        {"integral power near 1", "1.2^4000", kInfinity, {kPowOverflow}},
        {"goes on with the infinity", "1/10^400", 0, {kPowOverflow}},
        {"each power reported", "10^400+10^500", kInfinity, {kPowOverflow, kPowOverflow}},
        {"reported before the expression fails", "10^400 x", kFails, {kPowOverflow}},
        {"underflow is silent", "0.1^400", 0},
    });
}

struct ExceptionRow {
    const char* name;
    const char* text;
    const char* message;
    std::vector<std::string> reports = {};
};

// A sum, difference, product or quotient of finite numbers that leaves the range throws, and so do
// operations on infinities without a defined result, such as 0*1e400. In the last row both powers
// are reported and return infinities before their difference throws.
TEST(EvaluatorExceptions, OverflowAndInvalidOperationsThrow) {
    const ExceptionRow rows[] = {
        {"product", "1e200*1e200", kFloatOverflowMessage},
        {"sum", "1e308+1e308", kFloatOverflowMessage},
        {"negative difference", "-1e308-1e308", kFloatOverflowMessage},
        {"quotient", "1e308/1e-10", kFloatOverflowMessage},
        {"in a later step", "1+2*(3+1e300*1e300)", kFloatOverflowMessage},
        {"infinity minus infinity", "1e400-1e400", kFloatInvalidMessage},
        {"zero times infinity", "0*1e400", kFloatInvalidMessage},
        {"infinity divided by infinity", "1e400/1e400", kFloatInvalidMessage},
        {"after two reports", "10^400-10^400", kFloatInvalidMessage, {kPowOverflow, kPowOverflow}},
    };
    for (const ExceptionRow& row : rows) {
        for (const auto& [name, text] : ShortAndLong(row.name, row.text)) {
            MathErrorRecorder recorder;
            double value = 0;
            ExpectFloatFault([&] { Calculate(text.c_str(), &value, recorder.Report()); },
                             row.message, name.c_str());
            // Reports made before the exception must still have arrived, in the long run too.
            EXPECT_EQ(recorder.texts, row.reports) << name;
        }
    }
}

TEST(EvaluatorExceptions, StaleFlagsRaiseNothing) {
    // Stands for arithmetic done earlier on the same thread, which must not be taken for a fault
    // of the new calculation.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    MathErrorRecorder recorder;
    double value = 0;
    EXPECT_TRUE(Calculate("1+2*3", &value, recorder.Report()));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(recorder.texts.empty());
    // Lowers whatever may still be raised, so that later tests on this thread do not inherit it.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The operands stand here twice: in text for Calculate, and as op, a and b for PlainDouble.
struct RoundingRow {
    const char* name;
    const char* text;
    char op;
    double a;
    double b;
    double expected;  // the exact result rounded to 64 bits, then to 53
};

// Applies one operator in ordinary double arithmetic for comparison. The volatile operands keep
// the compiler from working out the result at build time. Any character but plus, minus and
// asterisk divides.
double PlainDouble(char op, double a, double b) {
    volatile double x = a;
    volatile double y = b;
    switch (op) {
        case '+':
            return x + y;
        case '-':
            return x - y;
        case '*':
            return x * y;
        default:
            return x / y;
    }
}

// Rounding to 64 bits first can turn a value near a halfway point into an exact tie. In the last
// row the second operand is slightly more than 2^-53, half the step above 1, so a single rounding
// would go up to the next double. The excess is too small for 64 bits, which leaves the exact tie
// 1+2^-53, and the second rounding sends that to the even neighbour, 1.
TEST(EvaluatorArithmetic, RoundsTwiceThroughA64BitSignificand) {
    const RoundingRow rows[] = {
        {"product", "0.011*0.945", '*', 0.011, 0.945, 0.010394999999999998},
        {"quotient", "0.03/0.577", '/', 0.03, 0.577, 0.051993067590987874},
        {"sum", "2+805e-11", '+', 2, 805e-11, 2.0000000080499998},
        {"difference", "1-507e-14", '-', 1, 507e-14, 0.99999999999493006},
        {"difference rounding up", "3-805e-11", '-', 3, 805e-11, 2.9999999919500002},
        {"sum onto a tie that goes to even", "1+1.110223024625157e-16", '+', 1,
         1.110223024625157e-16, 1},
    };
    for (const RoundingRow& row : rows) {
        MathErrorRecorder recorder;
        double value = 0;
        ASSERT_TRUE(Calculate(row.text, &value, recorder.Report())) << row.name;
        EXPECT_EQ(value, row.expected) << row.name;
        // Keeps the table meaningful: a row where plain arithmetic agrees would pass without the
        // 64-bit step and prove nothing about it.
        EXPECT_NE(PlainDouble(row.op, row.a, row.b), row.expected)
            << row.name << ": plain double arithmetic gives the same";
    }
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Each open parenthesis, sign or power takes one level and the innermost number one more, so limit
// - 1 of them fit and limit do not. A "(-" pair takes two levels. The rows expecting -1 need an
// odd number of signs, both for limit - 1 and for limit / 2 - 1, so they hold only while
// kCalcMaxDepth is a multiple of four. The million-fold rows must fail at the bound instead of
// exhausting the stack, whereas a flat sum adds no depth however long it is.
TEST(EvaluatorDepth, IsBounded) {
    const size_t limit = kCalcMaxDepth;
    ExpectRows({
        {"parentheses at the bound", Repeat("(", limit - 1) + "1" + Repeat(")", limit - 1), 1},
        {"parentheses beyond the bound", Repeat("(", limit) + "1" + Repeat(")", limit), kFails},
        {"signs at the bound", Repeat("-", limit - 1) + "1", -1},
        {"signs beyond the bound", Repeat("-", limit) + "1", kFails},
        {"powers at the bound", Repeat("1^", limit - 1) + "1", 1},
        {"powers beyond the bound", Repeat("1^", limit) + "1", kFails},
        {"mixed levels beyond the bound", Repeat("(-", limit / 2) + "1" + Repeat(")", limit / 2),
         kFails},
        {"mixed levels at the bound",
         Repeat("(-", limit / 2 - 1) + "1" + Repeat(")", limit / 2 - 1), -1},
        {"a million parentheses", Repeat("(", 1000000), kFails},
        {"a million signs", Repeat("-", 1000000) + "1", kFails},
        {"a million powers", Repeat("2^", 1000000) + "1", kFails},
        {"long flat sum is no depth", Repeat("1+", 1000000) + "1", 1000001},
    });
}

}  // namespace
}  // namespace vintora
