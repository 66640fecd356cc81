/*
 * Scans the pattern once from left to right. Each position starts a run of a pattern letter, a
 * quoted stretch or a single character. LongestForm decides whether a letter is a field and caps
 * its run, Field renders that run, and the pieces are appended to one output string. Separators
 * and weekday names come from the locale argument, so the calls share no state.
 */
#include "text/date_time_format.h"

#include <cctype>
#include <cstddef>

namespace vintora {

namespace {

// The width is a minimum: 7 at width 2 gives "07", while 123 stays "123".
std::string Padded(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

// C++ gives a negative remainder for a negative dividend; adding the divisor brings it into range:
// Modulo(-1, 7) is (-1 + 7) % 7 = 6.
int Modulo(int value, int divisor) { return (value % divisor + divisor) % divisor; }

// The longest form of each letter the pattern language knows; 0 for a letter
// that is copied.
std::size_t LongestForm(char letter) {
    switch (letter) {
        case 'y':
            return 4;
        case 'd':
            return 3;
        case 'm':
        case 'h':
        case 'n':
        case 's':
            return 2;
        default:
            return 0;
    }
}

// One pattern token: `letter` repeated `count` times (count within its forms).
std::string Field(char letter, std::size_t count, const std::tm& time,
                  const DateTimeLocale& locale) {
    int width = count == 1 ? 1 : 2;
    switch (letter) {
        case 'y':
            // tm_year counts from 1900: 126 is 2026, so one or two letters give "26", three or
            // four "2026".
            return count <= 2 ? Padded(Modulo(time.tm_year + 1900, 100), 2)
                              : Padded(time.tm_year + 1900, 4);
        case 'm':
            return Padded(time.tm_mon + 1, width);
        case 'd':
            return count == 3 ? locale.shortDayNames[Modulo(time.tm_wday, 7)]
                              : Padded(time.tm_mday, width);
        case 'h':
            return Padded(time.tm_hour, width);
        case 'n':
            return Padded(time.tm_min, width);
        default:  // 's'
            return Padded(time.tm_sec, width);
    }
}

}  // namespace

std::string FormatDateTime(std::string_view pattern, const std::tm& time,
                           const DateTimeLocale& locale) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::size_t longest = LongestForm(letter); longest > 0) {
            std::size_t count = 1;
            // Stopping at the longest form leaves the rest of the run to the next pass: "ddddd"
            // becomes the weekday name, then a two-digit day.
            while (count < longest && i + count < pattern.size() &&
                   std::tolower(static_cast<unsigned char>(pattern[i + count])) == letter) {
                ++count;
            }
            out += Field(letter, count, time, locale);
            i += count;
        } else if (c == '"' || c == '\'') {
            std::size_t close = pattern.find(c, i + 1);
            // An unclosed quote copies the rest of the pattern; end + 1 then lies past its size,
            // which ends the loop.
            std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            if (c == '/') {
                out += locale.dateSeparator;
            } else if (c == ':') {
                out += locale.timeSeparator;
            } else {
                out += c;
            }
            ++i;
        }
    }
    return out;
}

}  // namespace vintora
