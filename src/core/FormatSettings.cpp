/*
 * Reads the user's locale formats into TFormatSettings and formats TDateTime values through
 * strftime. The locale's time pattern supplies both the long time and the short one without
 * seconds. TDateTimeFormatter keeps its last pattern, parts and text, and reruns strftime only
 * when one of them changes.
 */
#include "core/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>

namespace orlith {
namespace {

std::string WithoutSeconds(std::string pattern) {
    // Drops only the first seconds field with its separator: "%H:%M:%S" becomes "%H:%M", "%I:%M:%S
    // %p" becomes "%I:%M %p"; a pattern with neither stays as it is.
    for (const char* seconds : {":%S", ".%S"}) {
        if (const auto at = pattern.find(seconds); at != std::string::npos) {
            pattern.erase(at, 3);
            return pattern;
        }
    }
    return pattern;
}

std::string Expanded(std::string pattern) {
    // %r, %T and %D are shorthands some locales use; spell them out so seconds can be dropped.
    if (pattern == "%r") return "%I:%M:%S %p";
    if (pattern == "%T") return "%H:%M:%S";
    if (pattern == "%D") return "%m/%d/%y";
    return pattern;
}

}  // namespace

TFormatSettings TFormatSettings::FromSystemLocale() {
    TFormatSettings fs;
    // A private locale object leaves the process-wide C locale (and so number parsing) alone.
    const locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    // When the user's locale cannot be made, the built-in defaults stay.
    if (user == static_cast<locale_t>(nullptr)) return fs;
    const std::string radix = nl_langinfo_l(RADIXCHAR, user);
    // A separator longer than one byte cannot fit the char, so '.' stays.
    if (radix.size() == 1) fs.DecimalSeparator = radix[0];
    const std::string date = Expanded(nl_langinfo_l(D_FMT, user));
    if (!date.empty()) fs.ShortDateFormat = date;
    const std::string time = Expanded(nl_langinfo_l(T_FMT, user));
    if (!time.empty()) {
        fs.LongTimeFormat = time;
        fs.ShortTimeFormat = WithoutSeconds(time);
    }
    // The patterns are already copied into strings, since nl_langinfo_l's text belongs to the
    // locale object freed here.
    freelocale(user);
    return fs;
}

namespace {

std::string FormatDateParts(const std::string& pattern, const TDateParts& p) {
    std::tm tm{};
    tm.tm_year = p.Year - 1900;
    tm.tm_mon = p.Month - 1;
    tm.tm_mday = p.Day;
    tm.tm_hour = p.Hour;
    tm.tm_min = p.Minute;
    tm.tm_sec = p.Second;
    char text[128];
    // strftime returns 0 when the text would not fit 128 bytes, and the result is then empty.
    const std::size_t n = std::strftime(text, sizeof text, pattern.c_str(), &tm);
    return std::string(text, n);
}

}  // namespace

std::string FormatDateTime(const std::string& pattern, TDateTime value) {
    return FormatDateParts(pattern, DecodeDateTime(value));
}

std::string FormatShortDate(const TFormatSettings& fs, TDateTime value) {
    return FormatDateTime(fs.ShortDateFormat, value);
}

std::string FormatLongTime(const TFormatSettings& fs, TDateTime value) {
    return FormatDateTime(fs.LongTimeFormat, value);
}

// The returned reference is to Text and changes with the next call.
const std::string& TDateTimeFormatter::Format(const std::string& pattern, TDateTime value) {
    TDateParts parts = DecodeDateTime(value);
    // Values within one second then compare equal and reuse the text.
    parts.Millisecond = 0;  // no pattern shows it
    if (!Filled || parts != Parts || pattern != Pattern) {
        Text = FormatDateParts(pattern, parts);
        Pattern = pattern;
        Parts = parts;
        Filled = true;
    }
    return Text;
}

}  // namespace orlith
