/*
 * Checks the formatting of a date and time by a pattern of letters such as yyyy, mm and nn.
 * MakeTime supplies the time with its matching weekday, and Japanese and German supply the
 * separators and day names. One table runs the two fixed patterns under different locales, and the
 * other tries the rules of the pattern language itself, each comparing the result with an exact
 * string.
 */
#include "text/date_time_format.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace vintora {
namespace {

// Here mm is the month and nn the minute. The slash and colon stand for the locale's separators,
// while the hyphen and point are copied as they are; with "." as time separator, 06:25.28 becomes
// 06.25.28.
const char* const kClock = "yy-mm-dd(ddd) hh:nn.ss";
const char* const kStamp = "yyyy/mm/dd";

std::tm MakeTime(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0, so May 1999 is stored as 99 and 4.
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    // Normalising fills in the weekday, so each row's weekday is the calendar's.
    std::tm copy = time;
    // timegm works in UTC, so the machine's time zone cannot shift the date. It runs on a copy so
    // that only the weekday is taken over and the other fields stay as given.
    timegm(&copy);
    time.tm_wday = copy.tm_wday;
    return time;
}

DateTimeLocale Japanese() {
    DateTimeLocale locale;
    // The list starts with Sunday to match tm_wday, where Sunday is 0. The separators keep the
    // defaults of DateTimeLocale, which the expected strings show to be "/" and ":".
    locale.shortDayNames = {"日", "月", "火", "水", "木", "金", "土"};
    return locale;
}

DateTimeLocale German() {
    DateTimeLocale locale;
    locale.dateSeparator = ".";
    locale.timeSeparator = ":";
    locale.shortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return locale;
}

struct Row {
    const char* name;
    const char* pattern;
    std::tm time;
    DateTimeLocale locale;
    const char* expected;
};

TEST(FormatDateTimeTest, FormatsTheProgramsPatterns) {
    DateTimeLocale dotted = Japanese();
    dotted.timeSeparator = ".";
    const Row rows[] = {
        {"clock on a Saturday", kClock, MakeTime(1999, 5, 29, 6, 25, 28), Japanese(),
         "99-05-29(土) 06:25.28"},
        {"clock on a Sunday", kClock, MakeTime(1999, 5, 30, 0, 0, 0), Japanese(),
         "99-05-30(日) 00:00.00"},
        {"year 2000 is 00", kClock, MakeTime(2000, 1, 1, 23, 59, 59), Japanese(),
         "00-01-01(土) 23:59.59"},
        {"year 2009 keeps its zero", kClock, MakeTime(2009, 12, 31, 12, 5, 9), Japanese(),
         "09-12-31(木) 12:05.09"},
        {"other time separator", kClock, MakeTime(1999, 5, 29, 6, 25, 28), dotted,
         "99-05-29(土) 06.25.28"},
        {"other weekday names", kClock, MakeTime(2026, 3, 2, 18, 7, 3), German(),
         "26-03-02(Mo) 18:07.03"},
        {"date stamp", kStamp, MakeTime(1999, 5, 29, 6, 25, 28), Japanese(), "1999/05/29"},
        {"date stamp, other separator", kStamp, MakeTime(1999, 5, 29, 6, 25, 28), German(),
         "1999.05.29"},
        {"date stamp, multi-byte separator", kStamp, MakeTime(2026, 1, 2, 0, 0, 0),
         [] {
             // The fullwidth slash takes three bytes in UTF-8, so this row fails if a separator is
             // treated as a single char.
             DateTimeLocale locale = Japanese();
             locale.dateSeparator = "／";
             return locale;
         }(),
         "2026／01／02"},
        {"date stamp, early year padded", kStamp, MakeTime(987, 6, 5, 0, 0, 0), Japanese(),
         "0987/06/05"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatDateTime(row.pattern, row.time, row.locale), row.expected) << row.name;
    }
}

TEST(FormatDateTimeTest, ReadsThePatternLanguage) {
    // Day, month, hour, minute and second are all below 10, so the short and padded forms give
    // different text.
    const std::tm time = MakeTime(2026, 3, 2, 8, 7, 3);
    // A run of letters is cut into the longest known form first: yyyyyy is read as yyyy and then
    // yy, which gives 2026 followed by 26.
    const Row rows[] = {
        {"short forms drop leading zeros", "d.m h:n:s", time, Japanese(), "2.3 8:7:3"},
        {"letters in any case", "YYYY-MM-DD HH:NN:SS", time, Japanese(), "2026-03-02 08:07:03"},
        {"three y are four digits", "yyy", time, Japanese(), "2026"},
        {"one y is two digits", "y", time, Japanese(), "26"},
        {"a long run continues after the longest form", "yyyyyy", time, Japanese(), "202626"},
        {"quoted text copied without quotes", "'dd/mm' \"hh:nn\"", time, Japanese(), "dd/mm hh:nn"},
        {"an open quote runs to the end", "dd'mm", time, Japanese(), "02mm"},
        {"other characters copied", "x-(ok) 日付", time, Japanese(), "x-(ok) 日付"},
        {"empty pattern", "", time, Japanese(), ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatDateTime(row.pattern, row.time, row.locale), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace vintora
