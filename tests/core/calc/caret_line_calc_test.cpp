/*
 * Tests CalculateCaretLine, which takes a line in code page 932 that ends in an equals sign, or in
 * an equals sign and a dollar for a hexadecimal answer, and returns that line with the answer
 * appended. A line without such an ending gives a suffix error; one whose expression cannot be
 * evaluated gives an expression error together with the expression text. Overflowing powers go to
 * the recorder while the calculation runs, and floating-point faults leave as an AppError instead
 * of a status. Most tests run a table of rows whose names appear in the failure messages.
 */
#include "calc/caret_line_calc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calc_messages.h"
#include "calc_test_support.h"
#include "text/cp932_codec.h"

namespace vintora {
namespace {

struct CalculatedRow {
    const char* name;
    std::string line;
    std::string expected;
    // Empty by default, so a row that names no reports also demands that none came.
    std::vector<std::string> reports = {};
};

// Gives each row a recorder of its own, so a report from one row cannot satisfy or spoil the check
// of the next.
void ExpectCalculated(const std::vector<CalculatedRow>& rows) {
    for (const CalculatedRow& row : rows) {
        MathErrorRecorder recorder;
        CaretLineResult result = CalculateCaretLine(row.line, recorder.Report());
        EXPECT_EQ(result.status, CaretLineStatus::kCalculated) << row.name;
        EXPECT_EQ(result.line, row.expected) << row.name;
        EXPECT_EQ(recorder.texts, row.reports) << row.name;
    }
}

TEST(CaretLineCalc, ExamplesOfTheHelpAndTheManual) {
    ExpectCalculated({
        {"sum", "1+2=", "1+2=3"},
        {"quotient", "10/4=", "10/4=2.5"},
        {"product", "12*3=", "12*3=36"},
        {"hexadecimal operands", "$12+$45=$", "$12+$45=$57"},
        {"hexadecimal answer", "255=$", "255=$ff"},
        {"negative hexadecimal answer", "1-2=$", "1-2=$ffffffff"},
        {"hexadecimal answer truncated", "7/2=$", "7/2=$3"},
        {"negative decimal answer", "-7/2=", "-7/2=-3.5"},
        {"zeros before the point stay", "100=", "100=100"},
        {"help sample", "123+456*(2/256-3)^2=", "123+456*(2/256-3)^2=4205.65283203125"},
        {"spaces stay in the line", " 1 + 2 =", " 1 + 2 =3"},
    });
}

// The answer is rounded to fifteen decimals, then trailing zeros and a bare point are dropped. 2/3
// ends in 7 after rounding; 0.1+0.2 is off from 0.3 only in the seventeenth decimal and is written
// as 0.3; 1e-16 has nothing left to show and becomes 0. Zeros before the point or between digits
// must survive the trimming.
TEST(CaretLineCalc, DecimalFormattingAndTrimming) {
    ExpectCalculated({
        {"fifteen decimals, no trailing zero", "2^0.5=", "2^0.5=1.414213562373095"},
        {"rounded at fifteen decimals", "2/3=", "2/3=0.666666666666667"},
        {"rounding back to a whole number", "1/3*3=", "1/3*3=1"},
        {"binary noise below fifteen decimals", "0.1+0.2=", "0.1+0.2=0.3"},
        {"inner zeros stay", "1/1024=", "1/1024=0.0009765625"},
        {"inner zeros of the whole part stay", "100.5=", "100.5=100.5"},
        {"smallest shown decimal", "1e-15=", "1e-15=0.000000000000001"},
        {"below the shown decimals", "1e-16=", "1e-16=0"},
        {"zero", "0=", "0=0"},
        {"twenty digits, every one exact", "2^64=", "2^64=18446744073709551616"},
        {"never an exponent form", "2^70=", "2^70=1180591620717411303424"},
        {"largest double in full", "2^1023*(2-2^-52)=",
         "2^1023*(2-2^-52)="
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853"
         "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
         "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
         "332123348274797826204144723168738177180919299881250404026184124858368"},
    });
}

// The sign outlives the rounding: -1e-20 has no digit within fifteen decimals, yet is written as
// -0. A hexadecimal answer goes through an integer, which has no negative zero, so the sign is
// lost there.
TEST(CaretLineCalc, NegativeZeroKeepsItsSign) {
    ExpectCalculated({
        {"negated zero", "-0=", "-0=-0"},
        {"zero times minus one", "0*-1=", "0*-1=-0"},
        {"negative answer that rounds to zero", "-1e-20=", "-1e-20=-0"},
        {"positive answer that rounds to zero", "1e-20=", "1e-20=0"},
        {"negated zero in hexadecimal", "-0=$", "-0=$0"},
    });
}

// The value is truncated toward zero to a signed 64-bit integer, and its low 32 bits are written
// without leading zeros. -7/2 is -3.5, truncates to -3 and gives fffffffd; 2^32+5 keeps only the
// 5. Doubles just below 2^63 lie 1024 apart, so 2^63-1024 is the largest that still fits, and its
// low half is fffffc00.
TEST(CaretLineCalc, HexadecimalAnswers) {
    ExpectCalculated({
        {"carry beyond 32 bits", "$FFFFFFFF+1=$", "$FFFFFFFF+1=$0"},
        {"only the low 32 bits", "2^32+5=$", "2^32+5=$5"},
        {"2^62 keeps no low bits", "2^62=$", "2^62=$0"},
        {"top bit", "2^31=$", "2^31=$80000000"},
        {"largest truncatable value", "2^63-1024=$", "2^63-1024=$fffffc00"},
        {"smallest truncatable value", "-2^63=$", "-2^63=$0"},
        {"negative beyond 32 bits", "-(2^32+1)=$", "-(2^32+1)=$ffffffff"},
        {"truncated toward zero", "-7/2=$", "-7/2=$fffffffd"},
        {"fraction below one", "0.999=$", "0.999=$0"},
        {"negative fraction", "-0.5=$", "-0.5=$0"},
        {"empty hexadecimal number", "$=$", "$=$0"},
    });
}

// A number too large to read becomes an infinity silently, while a power that overflows is
// reported first. Both are then written the same way, padded with spaces on the left.
TEST(CaretLineCalc, InfinityIsWrittenRightAligned) {
    ExpectCalculated({
        {"number beyond the range", "1e400=", "1e400=           +INF"},
        {"negative", "-1e400=", "-1e400=           -INF"},
        {"after the math-error report", "10^400=", "10^400=           +INF", {kPowOverflow}},
        {"square beyond the range", "1e200^2=", "1e200^2=           +INF", {kPowOverflow}},
        {"negative power", "(-10)^401=", "(-10)^401=           -INF", {kPowOverflow}},
    });
}

struct ErrorRow {
    const char* name;
    std::string line;
    CaretLineStatus status;
    std::string expression;  // for kExpressionError
};

// The ending is judged before the expression: "1+2= " fails because the equals sign is not last,
// "1+2$" because no equals sign stands before the dollar. Only one suffix is taken off, so "1+2=="
// passes that check and fails as the expression "1+2=". A bare "=" also has a valid suffix, but an
// empty expression.
TEST(CaretLineCalc, MalformedLinesAndSuffixes) {
    using enum CaretLineStatus;
    const ErrorRow rows[] = {
        {"empty line", "", kSuffixError, ""},
        {"no equals sign", "1+2", kSuffixError, ""},
        {"space after the equals sign", "1+2= ", kSuffixError, ""},
        {"space after the dollar", "1+2=$ ", kSuffixError, ""},
        {"dollar alone", "$", kSuffixError, ""},
        {"dollar without equals sign", "1+2$", kSuffixError, ""},
        {"two dollars", "1=$$", kSuffixError, ""},
        {"answer already written", "1+2=3", kSuffixError, ""},
        {"carriage return after the equals sign", "1+2=\r", kSuffixError, ""},
        {"equals sign alone", "=", kExpressionError, ""},
        {"equals and dollar alone", "=$", kExpressionError, ""},
        {"letter before the expression", "x=5=", kExpressionError, "x=5"},
        {"second equals sign", "1+2==", kExpressionError, "1+2="},
        {"missing operand", "1+=", kExpressionError, "1+"},
        {"division by zero", "1/0=$", kExpressionError, "1/0"},
        {"text before the expression", "\x8d\x87\x8c\x76 1+2=", kExpressionError,
         "\x8d\x87\x8c\x76 1+2"},
        {"double-byte letter", "\x82\xa0+1=", kExpressionError, "\x82\xa0+1"},
        {"zero byte inside", std::string("1\0+2=", 5), kExpressionError, std::string("1\0+2", 4)},
        {"answer written behind the equals sign", "1+2=3=", kExpressionError, "1+2=3"},
        // Lines in full-width forms, given in UTF-8 and passed as code page 932.
        {"full-width, no equals sign", Utf8ToCp932("１＋２"), kSuffixError, ""},
        {"ideographic space after the equals sign", Utf8ToCp932("１＋２＝　"), kSuffixError, ""},
        // 83 81 is メ, whose trail byte and the stray lead byte after it are no ＝ (81 81).
        {"equals sign's bytes across two characters", "1\x83\x81\x81", kSuffixError, ""},
        {"no twin in the expression", Utf8ToCp932("あ＋１＝"), kExpressionError,
         Utf8ToCp932("あ＋１")},
        {"long sound mark in a word", Utf8ToCp932("コーヒー＝"), kExpressionError,
         Utf8ToCp932("コーヒー")},
    };
    for (const ErrorRow& row : rows) {
        MathErrorRecorder recorder;
        CaretLineResult result = CalculateCaretLine(row.line, recorder.Report());
        EXPECT_EQ(result.status, row.status) << row.name;
        EXPECT_EQ(result.expression, row.expression) << row.name;
        // A line that fails returns no text at all, for either kind of error, so the status has to
        // be looked at before the line is used.
        EXPECT_EQ(result.line, "") << row.name;
        EXPECT_TRUE(recorder.texts.empty()) << row.name;
    }
}

// What a Japanese input method types, given here in UTF-8 and passed as code page 932.
TEST(CaretLineCalc, FullWidthFormsCountAsTheirAsciiTwins) {
    // The equals sign decides the form of the answer, whatever form the operands or the dollar
    // have. "１＋２=" ends in an ASCII sign and gets an ASCII 3, "1+2＝" gets a full-width one, and
    // "255=＄" gets ASCII digits although its dollar is full-width.
    const struct {
        const char* name;
        const char* line;
        const char* expected;
    } rows[] = {
        {"all full-width", "１＋２＝", "１＋２＝３"},
        {"full-width equals sign, ASCII expression", "1+2＝", "1+2＝３"},
        {"ASCII equals sign, full-width expression", "１＋２=", "１＋２=3"},
        {"point and sign in the answer", "１－１０／４＝", "１－１０／４＝－１．５"},
        {"long sound mark of the minus key", "３ー１ー２＝", "３ー１ー２＝０"},
        {"times and divided-by signs", "３×４÷８＝", "３×４÷８＝１．５"},
        {"parentheses, asterisk and caret", "（１＋２）＊３＾２＝", "（１＋２）＊３＾２＝２７"},
        {"full-width point and exponent", "１．５Ｅ２＝", "１．５Ｅ２＝１５０"},
        {"ideographic spaces", "　１　＋　２　＝", "　１　＋　２　＝３"},
        {"hexadecimal answer", "２５５＝＄", "２５５＝＄ｆｆ"},
        {"full-width hexadecimal operand", "＄ｆＦ＋１=$", "＄ｆＦ＋１=$100"},
        {"ASCII equals sign before a full-width dollar", "255=＄", "255=＄ff"},
        {"infinity padded with ideographic spaces", "１ｅ４００＝",
         "１ｅ４００＝　　　　　　　　　　　＋ＩＮＦ"},
    };
    for (const auto& row : rows) {
        MathErrorRecorder recorder;
        CaretLineResult result = CalculateCaretLine(Utf8ToCp932(row.line), recorder.Report());
        EXPECT_EQ(result.status, CaretLineStatus::kCalculated) << row.name;
        EXPECT_EQ(Cp932ToUtf8(result.line), row.expected) << row.name;
    }
}

// The power is worked out while the text is still being read from left to right, so its report is
// already out when the stray x makes the expression fail.
TEST(CaretLineCalc, ReportComesBeforeTheExpressionError) {
    MathErrorRecorder recorder;
    CaretLineResult result = CalculateCaretLine("10^400 x=", recorder.Report());
    EXPECT_EQ(result.status, CaretLineStatus::kExpressionError);
    EXPECT_EQ(result.expression, "10^400 x");
    EXPECT_EQ(recorder.texts, std::vector<std::string>{kPowOverflow});
}

struct ExceptionRow {
    const char* name;
    const char* line;
    const char* message;
};

// Truncation needs a value that fits a signed 64-bit integer. -2^63 still does, but 2^63 does not,
// and neither does -2^63-2048, the next double below -2^63. An infinity that decimal mode writes
// as INF therefore throws in hexadecimal mode. Overflowing products and infinity minus infinity
// throw during the calculation, before the answer's form matters.
TEST(CaretLineCalc, FloatingPointFaultsPropagate) {
    const ExceptionRow rows[] = {
        {"2^63 cannot be truncated", "2^63=$", kFloatInvalidMessage},
        {"below the signed range", "-2^63-2048=$", kFloatInvalidMessage},
        {"infinity cannot be truncated", "1e400=$", kFloatInvalidMessage},
        {"negative infinity cannot be truncated", "-1e400=$", kFloatInvalidMessage},
        {"overflowing product", "1e200*1e200=", kFloatOverflowMessage},
        {"overflowing product in hexadecimal mode", "1e200*1e200=$", kFloatOverflowMessage},
        {"infinity minus infinity", "1e400-1e400=", kFloatInvalidMessage},
    };
    for (const ExceptionRow& row : rows) {
        MathErrorRecorder recorder;
        ExpectFloatFault([&] { CalculateCaretLine(row.line, recorder.Report()); }, row.message,
                         row.name);
        // Only powers are reported; these faults must show up as the exception alone.
        EXPECT_TRUE(recorder.texts.empty()) << row.name;
    }
}

}  // namespace
}  // namespace vintora
