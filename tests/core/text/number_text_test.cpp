/*
 * Checks the two parsers that turn text into a double or a 32-bit integer. Both must use up the
 * whole text or return nullopt, so a number followed by letters is refused and never read in part.
 * They differ in what they allow: the float parser takes a caller-chosen decimal separator and
 * blanks on both sides, the integer parser takes hexadecimal and blanks only in front.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vintora {
namespace {

// Only the given separator counts, so a point is refused under a comma locale. A value too large
// for a double gives nullopt and not infinity, and the word "inf" is refused too.
TEST(TextToFloatTest, ReadsNumbersWithTheGivenSeparator) {
    struct Row {
        const char* name;
        const char* text;
        char separator;
        std::optional<double> expected;
    };
    const Row rows[] = {
        {"integer", "286", '.', 286},
        {"fraction", "120.9", '.', 120.9},
        {"negative", "-120.9", '.', -120.9},
        {"plus sign", "+7", '.', 7},
        {"blanks around", " \t100 ", '.', 100},
        {"no digits before the separator", ".5", '.', 0.5},
        {"no digits after the separator", "5.", '.', 5},
        {"exponent", "1.5e2", '.', 150},
        {"exponent with sign", "15E-1", '.', 1.5},
        {"comma separator", "120,9", ',', 120.9},
        {"point under a comma locale", "120.9", ',', std::nullopt},
        {"comma under a point locale", "120,9", '.', std::nullopt},
        {"empty", "", '.', std::nullopt},
        {"blanks only", "  ", '.', std::nullopt},
        {"separator alone", ".", '.', std::nullopt},
        {"sign alone", "-", '.', std::nullopt},
        {"word", "yes", '.', std::nullopt},
        {"trailing letters", "12px", '.', std::nullopt},
        {"blank inside", "1 2", '.', std::nullopt},
        {"two separators", "1.2.3", '.', std::nullopt},
        {"exponent without digits", "1e", '.', std::nullopt},
        {"hexadecimal", "$10", '.', std::nullopt},
        {"infinity", "inf", '.', std::nullopt},
        {"beyond double", "1e400", '.', std::nullopt},
        {"largest double", "1.7976931348623157e308", '.', std::numeric_limits<double>::max()},
        {"many digits", "0000000000000000000000000123.25000000000000000000", '.', 123.25},
    };
    for (const Row& row : rows) {
        // The doubles are compared exactly, so 120.9 must parse to the same double that the
        // compiler makes of the literal.
        EXPECT_EQ(TextToFloat(row.text, row.separator), row.expected) << row.name;
    }
}

// Decimal text must lie within the signed 32-bit range, but hexadecimal may fill all 32 bits and
// is taken as a bit pattern. So $FFFFFFFF is -1 although 4294967295 would overflow, and $100000000
// needs a 33rd bit and fails. A sign goes before the prefix, making -$10 equal to -16.
TEST(TextToIntTest, ReadsDecimalAndHexadecimal) {
    struct Row {
        const char* name;
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const Row rows[] = {
        {"one", "1", 1},
        {"zero", "0", 0},
        {"negative", "-5", -5},
        {"plus sign", "+5", 5},
        {"leading spaces", "  42", 42},
        {"dollar hexadecimal", "$1", 1},
        {"0x hexadecimal", "0x10", 16},
        {"0X hexadecimal", "0XfF", 255},
        {"signed hexadecimal", "-$10", -16},
        {"sign before 0x", "-0x10", -16},
        {"hexadecimal bit pattern", "$FFFFFFFF", -1},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"leading zeros", "000000000000007", 7},
        {"decimal overflow", "2147483648", std::nullopt},
        {"negative overflow", "-2147483649", std::nullopt},
        {"hexadecimal overflow", "$100000000", std::nullopt},
        {"word", "yes", std::nullopt},
        {"empty", "", std::nullopt},
        {"dollar alone", "$", std::nullopt},
        {"0x alone", "0x", std::nullopt},
        {"hex digits without a prefix", "1F", std::nullopt},
        {"fraction", "1.0", std::nullopt},
        {"trailing space", "1 ", std::nullopt},
        {"two signs", "--1", std::nullopt},
        {"dollar then 0x", "$0x1", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TextToInt(row.text), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace vintora
