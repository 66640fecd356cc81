#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include "text/cp932_codec.h"

namespace vintora {
namespace {

TEST(TerminalText, EncodingOfTheLocalesCodeset) {
    using enum TerminalEncoding;
    const struct {
        const char* codeset;
        TerminalEncoding encoding;
    } rows[] = {
        {"UTF-8", kUtf8}, {"utf8", kUtf8},    {"SHIFT_JIS", kCp932},   {"Shift-JIS", kCp932},
        {"SJIS", kCp932}, {"CP932", kCp932},  {"WINDOWS-31J", kCp932}, {"ANSI_X3.4-1968", kBytes},
        {"", kBytes},     {"EUC-JP", kBytes}, {"UTF-16", kBytes},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TerminalEncodingOf(row.codeset), row.encoding) << row.codeset;
}

TEST(TerminalText, LinesAndMessagesInEachEncoding) {
    using enum TerminalEncoding;
    const std::string utf8 = "１＋２=3";
    const std::string cp932 = Utf8ToCp932(utf8);
    const struct {
        TerminalEncoding encoding;
        std::string typed;    // a line as the terminal gives it
        std::string message;  // a UTF-8 message as the terminal gets it
    } rows[] = {
        {kUtf8, utf8, utf8},
        {kCp932, cp932, cp932},
        {kBytes, cp932, utf8},
    };
    for (const auto& row : rows) {
        const int n = static_cast<int>(row.encoding);
        EXPECT_EQ(LineFromTerminal(row.typed, row.encoding), cp932) << n;
        EXPECT_EQ(LineToTerminal(cp932, row.encoding), row.typed) << n;
        EXPECT_EQ(MessageToTerminal(utf8, row.encoding), row.message) << n;
    }
    // What code page 932 cannot hold reads as "?", so the calculator refuses it.
    EXPECT_EQ(LineFromTerminal("1+\xF0\x9F\x98\x80=", kUtf8), "1+?=");
}

}  // namespace
}  // namespace vintora
