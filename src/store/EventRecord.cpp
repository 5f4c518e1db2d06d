/*
 * Converts between the event-day files' names and records and what the program shows or exports.
 * Writers build a day's base name, a check's time-stamp field and a record's five tab-joined
 * fields. Readers split a record with RecordFields, then ParseEventRecord formats the fields
 * through per-thread formatters while ParseEventValues yields typed values. A record holds only a
 * time of day, so both readers add it to the day on show. An unreadable field is left empty or
 * unset rather than refusing the record.
 */
#include "store/EventRecord.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/RecordEscape.h"

namespace orlith {
namespace {

// The range TDateTime can show: 0001-01-01 to 9999-12-31; beyond it the calendar
// arithmetic would overflow.
constexpr double kFirstShowableDate = -693'593.0;
constexpr double kLastShowableDate = 2'958'466.0;

// Half-open: kLastShowableDate itself is refused, and so is NaN, which fails both comparisons.
bool Showable(double value) {
    return value >= kFirstShowableDate && value < kLastShowableDate;
}

std::string TwoDigitsAtLeast(int value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

// Exactly `length` decimal digits starting at `at`.
std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t length) {
    // Compares the remaining size rather than adding at + length, so no sum can wrap.
    if (at > text.size() || text.size() - at < length) return std::nullopt;
    int value = 0;
    for (const char c : text.substr(at, length)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    switch (month) {
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

// Empty text, a sign, spaces, trailing characters and values beyond 64 bits all give nothing.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A fixed-point number written with the given decimal separator: [-]digits[sep digits].
std::optional<double> ParseDecimal(std::string_view text, char separator) {
    // Rewrites the separator as '.' for the locale-independent from_chars: with ',' the text
    // "45123,5" becomes "45123.5". A second separator, a '-' past the first character or any other
    // character refuses the text, and at least one digit is required.
    std::string plain;
    plain.reserve(text.size());
    bool digits = false;
    bool separatorSeen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            plain += '.';
        } else if (c == '-' && i == 0) {
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

// One per thread: exports and the grid may parse records on different threads.
struct TRecordFormatters {
    TDateTimeFormatter EventDate;
    TDateTimeFormatter EventTime;
    TDateTimeFormatter ItemDate;
    TDateTimeFormatter ItemTime;
};
thread_local TRecordFormatters Formatters;

// Units of 1/100,000,000 day are added to the start of the shown day: 50,000,000 give noon, and
// 150,000,000 give noon of the next day. The date is shown alone when the time falls exactly on
// midnight.
std::string EventTimeText(std::string_view field, TDateTime shownDay, const TFormatSettings& fs) {
    const auto units = ParseUnsigned(field);
    if (!units) return {};
    const TDateTime time =
        std::floor(shownDay) + static_cast<double>(*units) / kEventTimeUnitsPerDay;
    if (!Showable(time)) return {};
    std::string text = Formatters.EventDate.Format(fs.ShortDateFormat, time);
    if (time != std::floor(time)) {
        text += ' ';
        text += Formatters.EventTime.Format(fs.LongTimeFormat, time);
    }
    return text;
}

// Unlike the event time, this always shows both the short date and the short time.
std::string ItemDateText(std::string_view field, const TFormatSettings& fs) {
    const auto date = ParseDecimal(field, fs.DecimalSeparator);
    if (!date || !Showable(*date)) return {};
    std::string text = Formatters.ItemDate.Format(fs.ShortDateFormat, *date);
    text += ' ';
    text += Formatters.ItemTime.Format(fs.ShortTimeFormat, *date);
    return text;
}

// Only the first character counts; an empty or unknown field reads as Unknown.
std::string_view StatusText(std::string_view field) {
    switch (field.empty() ? '\0' : field.front()) {
        case 'A':
            return kEventStatusTexts[0];
        case 'D':
            return kEventStatusTexts[1];
        case 'M':
            return kEventStatusTexts[2];
        default:
            return kEventStatusTexts[3];
    }
}

// An unknown or missing kind marker gives an empty kind, not Unknown.
std::string_view KindText(std::string_view item) {
    switch (item.empty() ? '\0' : item.front()) {
        case 'd':
            return kEventKindTexts[0];
        case 'l':
            return kEventKindTexts[1];
        case 'w':
            return kEventKindTexts[2];
        default:
            return "";
    }
}

// The five fields of a record. It ends with an implied tab; the first character never
// separates.
std::optional<std::array<std::string_view, 5>> RecordFields(std::string_view record) {
    // i starts at 1, so a leading tab stays in the first field, and i == size acts as the closing
    // tab: "12\tA\tfx\t3\t4.5" gives "12", "A", "fx", "3", "4.5". An empty record yields no field
    // and is refused.
    std::array<std::string_view, 5> fields;
    std::size_t found = 0;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= record.size(); ++i) {
        if (i < record.size() && record[i] != '\t') continue;
        // A sixth field, even an empty one after a trailing tab, refuses the record.
        if (found == fields.size()) return std::nullopt;
        fields[found++] = record.substr(start, i - start);
        start = i + 1;
    }
    if (found != fields.size()) return std::nullopt;
    return fields;
}

}  // namespace

// Month 3 and day 7 become "0307" after the full year. An empty ID gives an empty name, which the
// store's AppendEvent treats as a failure.
std::string EventFileBaseName(const std::string& id, TDateTime date) {
    if (id.empty()) return {};
    const TDateParts parts = DecodeDateTime(date);
    return id + "~" + TwoDigitsAtLeast(parts.Year) + TwoDigitsAtLeast(parts.Month) +
           TwoDigitsAtLeast(parts.Day);
}

std::optional<TDateParts> ParseEventFileBaseName(std::string_view base) {
    // Only the eight digits after the first '~' are read, and only years 2000 to 2999 pass, so a
    // name built for another year does not read back.
    const std::size_t tilde = base.find('~');
    if (tilde == std::string_view::npos) return std::nullopt;
    const std::size_t p = tilde + 1;
    const auto year = DigitsAt(base, p, 4);
    const auto month = DigitsAt(base, p + 4, 2);
    const auto day = DigitsAt(base, p + 6, 2);
    if (!year || *year < 2000 || *year > 2999) return std::nullopt;
    if (!month || *month < 1 || *month > 12) return std::nullopt;
    if (!day || *day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    TDateParts parts;
    parts.Year = *year;
    parts.Month = *month;
    parts.Day = *day;
    return parts;
}

// A start a quarter of the way into its day gives "25000000". For NaN or infinity the fraction
// fails the range test and "0" results.
std::string EventTimeStampText(TDateTime checkStart) {
    const double fraction = checkStart - std::floor(checkStart);
    if (!(fraction >= 0 && fraction < 1)) return "0";
    return std::to_string(static_cast<std::uint64_t>(fraction * kEventTimeUnitsPerDay));
}

// Item is stored as given; readers take its first character as the kind and unescape the rest.
std::string EventRecordText(std::string_view timeStamp, char status, std::string_view item,
                            std::string_view size, std::string_view date) {
    std::string record;
    record.reserve(timeStamp.size() + item.size() + size.size() + date.size() + 5);
    record.append(timeStamp);
    record += '\t';
    record += status;
    record += '\t';
    record.append(item);
    record += '\t';
    record.append(size);
    record += '\t';
    record.append(date);
    return record;
}

// Only a wrong field count refuses the record; Size is copied verbatim, unchecked.
std::optional<TEventTexts> ParseEventRecord(std::string_view record, TDateTime shownDay,
                                            const TFormatSettings& fs) {
    const auto fields = RecordFields(record);
    if (!fields) return std::nullopt;
    TEventTexts texts;
    texts.EventTime = EventTimeText((*fields)[0], shownDay, fs);
    texts.Status = StatusText((*fields)[1]);
    texts.Kind = KindText((*fields)[2]);
    // An empty item leaves both Kind and Path empty.
    if (!(*fields)[2].empty()) texts.Path = RecordUnescaped((*fields)[2].substr(1));
    texts.Size = std::string((*fields)[3]);
    texts.ItemDate = ItemDateText((*fields)[4], fs);
    return texts;
}

std::optional<TEventValues> ParseEventValues(std::string_view record, TDateTime shownDay,
                                             const TFormatSettings& fs) {
    const auto fields = RecordFields(record);
    if (!fields) return std::nullopt;
    TEventValues values;
    // An unparsable or unshowable time, a non-numeric Size and an unreadable date are each left
    // unset.
    if (const auto units = ParseUnsigned((*fields)[0])) {
        const TDateTime time =
            std::floor(shownDay) + static_cast<double>(*units) / kEventTimeUnitsPerDay;
        if (Showable(time)) values.EventTime = time;
    }
    values.Status = StatusText((*fields)[1]);
    values.Kind = KindText((*fields)[2]);
    if (!(*fields)[2].empty()) values.Path = RecordUnescaped((*fields)[2].substr(1));
    values.Size = ParseUnsigned((*fields)[3]);
    const auto date = ParseDecimal((*fields)[4], fs.DecimalSeparator);
    if (date && Showable(*date)) values.ItemDate = *date;
    return values;
}

}  // namespace orlith
