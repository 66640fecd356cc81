/*
 * Checks the conversion between one text and the list of its lines, in both directions.
 */
#include "book/string_list.h"

#include <gtest/gtest.h>

namespace vintora {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    StringList lines;
};

TEST(StringList, SplitsAtEveryKindOfBreakAndStopsAtNul) {
    // The NUL row passes its length, 9, because a plain literal would already end at the zero byte
    // and leave nothing to cut off.
    const SplitCase cases[] = {
        {"empty", "", {}},
        {"no break", "abc", {"abc"}},
        {"final break adds no line", "abc\r\n", {"abc"}},
        {"only a break", "\r\n", {""}},
        {"crlf", "a\r\nb", {"a", "b"}},
        {"lone lf", "a\nb\n", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}},
        {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
        {"blank lines", "\r\n\r\nx", {"", "", "x"}},
        {"nul ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"form feed is text", "\f\r\nP1", {"\f", "P1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.name;
        // Normalizing must equal splitting and joining again: "a\nb\n" becomes "a\r\nb\r\n", and
        // "abc" gains a final break.
        EXPECT_EQ(NormalizedText(c.text), JoinLines(c.lines)) << c.name;
    }
}

TEST(StringList, JoinPutsCrLfAfterEveryLine) {
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
    EXPECT_EQ(JoinLines({"abc", "", "d"}), "abc\r\n\r\nd\r\n");
}

}  // namespace
}  // namespace vintora
