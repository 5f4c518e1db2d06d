#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TextLines.h"
#include "scan/CheckContext.h"
#include "scan/FtpClient.h"
#include "scan/TreeWalk.h"

namespace orlith {

// Why the automatic method walked the tree after asking for one recursive listing.
// Remembered: it walked at once, the recursive listing having failed earlier that day.
enum class TListingFallback : std::uint8_t { None, Refused, Ignored, Truncated, Remembered };

struct TListingReport {
    // The listing ended with 226 and holds the whole tree: it is to be compared.
    bool Listed = false;
    TListingFallback Fallback = TListingFallback::None;
    // The status text of a walk that reached a bound; it stands for the server's reply.
    std::string BoundText;
    // The directories (relative to the check's) the walk could not enter or list: their
    // entries are carried over from the stored snapshot.
    std::vector<std::string> Unread;
};

// The listing of the check's directory (the current one) as the connection's method
// fetches it: "-la" alone without subdirectories; with them one "-laR", the walk, or
// "-laR" and the walk in the same session when the server refuses, ignores or cuts it.
TListingReport FetchListing(TFtpClient& client, const TCheckContext& context,
                            const TWalkLimits& limits, TTextLines& listing);

// Which way a recursive "-laR" listing went wrong, judged by its last reply and lines.
TListingFallback JudgeRecursiveListing(int replyCode, const std::string& replyText,
                                       const TTextLines& listing);

// The whole days of an instant, as a connection's RecursiveListingFailedDay counts them.
std::int32_t DayNumber(TDateTime instant);

// The connection's RecursiveListingFailedDay after a check on that day: set when the recursive
// listing failed, cleared when a whole listing came, kept when the check told nothing new.
std::int32_t RecursiveListingFailedDayAfter(std::int32_t remembered, const TListingReport& report,
                                            std::int32_t today);

// What an OK status text says after a fallback and about directories that could not be
// read, so that a longer or partial check explains itself.
std::string FallbackStatusText(const std::string& okText, const TListingReport& report);

}  // namespace orlith
