#pragma once

#include <string>

#include "core/DateTime.h"

namespace orlith {

// The user's formats for dates, times and decimals, read once at start and passed to
// whatever shows or stores locale-dependent text. Date and time patterns use strftime's
// conversions, as the system locale hands them out.
struct TFormatSettings {
    char DecimalSeparator = '.';
    std::string ShortDateFormat = "%Y-%m-%d";
    std::string LongTimeFormat = "%H:%M:%S";
    std::string ShortTimeFormat = "%H:%M";

    static TFormatSettings FromSystemLocale();
};

std::string FormatDateTime(const std::string& pattern, TDateTime value);
std::string FormatShortDate(const TFormatSettings& fs, TDateTime value);
std::string FormatLongTime(const TFormatSettings& fs, TDateTime value);

// FormatDateTime that remembers its last text: the records of a day mostly repeat the
// same date and minute, and strftime is the costliest step of showing them.
class TDateTimeFormatter {
public:
    const std::string& Format(const std::string& pattern, TDateTime value);

private:
    std::string Pattern;
    TDateParts Parts;
    std::string Text;
    bool Filled = false;
};

}  // namespace orlith
