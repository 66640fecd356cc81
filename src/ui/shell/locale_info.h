// The user's locale, as the core's formatting and parsing want it.
#pragma once

#include "text/date_time_format.h"

namespace vintora {

// Date and time separators and abbreviated weekday names of the system locale.
DateTimeLocale SystemDateTimeLocale();
// The system locale's decimal separator (for the settings file's positions).
char SystemDecimalSeparator();

}  // namespace vintora
