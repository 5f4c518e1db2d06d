#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/FormatSettings.h"

namespace orlith {

// The six display texts of one event record.
struct TEventTexts {
    std::string EventTime;
    std::string ItemDate;
    std::string Size;
    std::string Path;
    std::string Kind;
    std::string Status;
    bool operator==(const TEventTexts&) const = default;
};

// The values of one event record, for output that programs read; each that is unreadable
// is left out.
struct TEventValues {
    std::optional<TDateTime> EventTime;
    std::string Status;
    std::string Kind;
    std::string Path;
    std::optional<std::uint64_t> Size;
    std::optional<TDateTime> ItemDate;
};

// Every word the Status and Item columns show.
inline constexpr std::array<std::string_view, 4> kEventStatusTexts{"Added", "Deleted", "Modified",
                                                                   "Unknown"};
inline constexpr std::array<std::string_view, 3> kEventKindTexts{"Directory", "Link", "File"};

// A record's time of day counts in these units; the day comes from the file name.
inline constexpr double kEventTimeUnitsPerDay = 100'000'000;

// ID + "~" + YYYYMMDD; empty for an empty ID.
std::string EventFileBaseName(const std::string& id, TDateTime date);
// The date of a base name; nothing when year (2000..2999), month or day is invalid.
std::optional<TDateParts> ParseEventFileBaseName(std::string_view base);

// The first field of every record of a check: the check's start as a time of day.
std::string EventTimeStampText(TDateTime checkStart);
// The five fields joined by tabs, no terminator.
std::string EventRecordText(std::string_view timeStamp, char status, std::string_view item,
                            std::string_view size, std::string_view date);
// Turns a record text into its display texts; nothing when it is not a valid record.
std::optional<TEventTexts> ParseEventRecord(std::string_view record, TDateTime shownDay,
                                            const TFormatSettings& fs);
// The same record as values; nothing when it is not a valid record.
std::optional<TEventValues> ParseEventValues(std::string_view record, TDateTime shownDay,
                                             const TFormatSettings& fs);

}  // namespace orlith
