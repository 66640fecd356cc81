// The class library's date-time formatting, for the patterns the program
// uses ("yyyy/mm/dd" for the date stamp, "yy-mm-dd(ddd) hh:nn.ss" for the
// clock caption). The locale is passed in, so the core makes no locale calls.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace vintora {

struct DateTimeLocale {
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    // Abbreviated weekday names in UTF-8, Sunday first.
    std::array<std::string, 7> shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
};

// Formats the broken-down time `time` (tm_year, tm_mon, tm_mday, tm_wday,
// tm_hour, tm_min, tm_sec are read) by `pattern`, whose letters are read
// without regard to case:
//   y, yy    year modulo 100, two digits     yyy, yyyy  year, four digits
//   m / mm   month, without / with a leading zero
//   d / dd   day, without / with a leading zero      ddd  abbreviated weekday
//   h / hh   hour 0..23     n / nn  minute     s / ss  second (likewise)
//   /        the date separator                :   the time separator
//   "text" or 'text'  copied without the quotes
// A run of one letter longer than its longest form is read as that form
// followed by the rest of the run. Every other character is copied unchanged.
std::string FormatDateTime(std::string_view pattern, const std::tm& time,
                           const DateTimeLocale& locale);

}  // namespace vintora
