#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/CheckTypes.h"
#include "core/Connection.h"
#include "scan/CheckContext.h"
#include "store/Preferences.h"

namespace orlith {

inline constexpr std::int32_t kMaxEventsPerDay = 1'000'000;
// What is kept of a server's reply as the status text, so a huge reply cannot bloat the store.
inline constexpr std::size_t kMaxReplyStatusBytes = 300;

// The status text of a listing that holds a path or makes a snapshot beyond its bounds.
std::string ListingTooLargeText();

inline constexpr std::int32_t kLongestCheckMinutes = 1'440;
// The preference's minutes within the range the option takes.
std::int32_t CheckTimeLimitMinutes(const TPreferences& preferences);
// The status text of a check ended by the time limit.
std::string CheckTimeLimitText(std::int32_t minutes);

// The check result a comparison outcome leaves; crOK stands for "unchanged".
TCheckResult ResultOfComparison(TCompareOutcome outcome);

// The status text stored as ErrorText; replyText is the last reply's lines joined by CR LF,
// compared what the comparison of the check's listing gave.
std::string OutcomeStatusText(TCheckResult result, std::uint8_t storedErrorCode,
                              const std::string& replyText, TCompareOutcome compared = coUnchanged);
std::uint8_t OutcomeIconID(TCheckResult result);

// Compared with what the previous check left: a new failure text raises, a recovery fixes.
TErrorAlert DecideErrorAlert(const TCheckContext& context, TCheckResult result,
                             std::uint8_t storedErrorCode, const std::string& storedErrorText,
                             const std::string& newStatusText);

struct TSeriousOutcomeMessage {
    std::string Caption;
    std::string Text;
};

// The dialog for the four outcomes the user must hear of; dataFolder ends with "/".
std::optional<TSeriousOutcomeMessage> SeriousOutcomeMessage(std::uint8_t errorCode,
                                                            const std::string& name,
                                                            const std::string& dataFolder,
                                                            const std::string& dataVolume);

}  // namespace orlith
