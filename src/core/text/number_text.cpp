/*
 * Parses numbers by consuming a string_view from the front and gives nullopt as soon as the text
 * leaves the grammar. The floating-point path checks the text piece by piece and rebuilds it for
 * std::from_chars, while the integer path accumulates the digits itself. Both insist that nothing
 * is left over at the end; only the floating-point path trims trailing blanks first.
 */
#include "text/number_text.h"

#include <charconv>
#include <string>
#include <system_error>

namespace vintora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves past the digits at the start of text; returns them.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<double> TextToFloat(std::string_view text, char decimalSeparator) {
    constexpr std::string_view kBlanks = " \t";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);

    // Rebuilt in the one form std::from_chars reads, whatever the separator.
    std::string number;
    if (text.front() == '-' || text.front() == '+') {
        // std::from_chars takes no leading plus sign, so only a minus is passed on.
        if (text.front() == '-') number += '-';
        text.remove_prefix(1);
    }
    std::string_view whole = TakeDigits(text);
    std::string_view fraction;
    if (!text.empty() && text.front() == decimalSeparator) {
        text.remove_prefix(1);
        fraction = TakeDigits(text);
    }
    // Either side may be empty but not both: "5." goes on as "5" and ".5" as ".5", while a lone
    // separator is refused.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    number.append(whole);
    if (!fraction.empty()) number.append(".").append(fraction);
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        number += 'e';
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            number += text.front();
            text.remove_prefix(1);
        }
        std::string_view exponent = TakeDigits(text);
        if (exponent.empty()) return std::nullopt;
        number.append(exponent);
    }
    if (!text.empty()) return std::nullopt;

    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // std::from_chars reports a number out of range through the error code, so value is not used
    // then.
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> TextToInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
        base = 16;
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    // The negative decimal limit is one above the positive one, so that -2147483648 can be read.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return std::nullopt;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        // Checking after each digit keeps the magnitude within 32 bits before the next
        // multiplication, so the 64-bit arithmetic cannot wrap however long the text is.
        if (magnitude > limit) return std::nullopt;
    }
    auto pattern = static_cast<std::uint32_t>(magnitude);
    // Unsigned negation wraps by definition: 0x80000000 stays itself and becomes the lowest int32,
    // and "-$1" gives 0xFFFFFFFF, which is -1.
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

}  // namespace vintora
