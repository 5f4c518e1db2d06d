#include "scan/CheckOutcome.h"

#include <algorithm>

#include "core/Text.h"
#include "scan/ListingParser.h"

namespace orlith {

std::string ListingTooLargeText() {
    return "Listing too large: a path over " + std::to_string(kMaxSnapshotPathBytes) +
           " bytes or a snapshot over " + std::to_string(kMaxSnapshotBytes >> 20) + " MiB.";
}

std::int32_t CheckTimeLimitMinutes(const TPreferences& preferences) {
    return std::clamp(preferences.CheckTimeLimit, 1, kLongestCheckMinutes);
}

std::string CheckTimeLimitText(std::int32_t minutes) {
    return "The check took longer than its limit of " + std::to_string(minutes) +
           (minutes == 1 ? " minute" : " minutes") + " and was ended.";
}

TCheckResult ResultOfComparison(TCompareOutcome outcome) {
    switch (outcome) {
        case coEventLimit:
            return crMaxEvents;
        case coInvalidSignature:
            return crInvalidSignature;
        case coIOError:
            return crIOError;
        case coUnknownStructure:
            return crUnknownStructure;
        case coListingTooLarge:
        case coStoredSnapshotTooLarge:
            return crListFailed;  // stored codes stay those earlier versions know
        case coChanged:
        case coUnchanged:
            return crOK;
    }
    return crOK;
}

std::string OutcomeStatusText(TCheckResult result, std::uint8_t storedErrorCode,
                              const std::string& replyText, TCompareOutcome compared) {
    if (compared == coListingTooLarge) return ListingTooLargeText();
    if (compared == coStoredSnapshotTooLarge)
        return "The stored snapshot is larger than " +
               std::to_string(kMaxSignatureFileBytes >> 20) + " MiB; it was not read.";
    switch (result) {
        case crOK:
            return storedErrorCode != crOK ? "No longer in error." : "OK.";
        case crNoResponse:
            return "No response from the FTP server.";
        case crConnectFailed:
        case crDirectoryFailed:
            return CutAtCharacter(CollapseReplyText(replyText), kMaxReplyStatusBytes);
        case crListFailed: {
            std::string text = CutAtCharacter(CollapseReplyText(replyText), kMaxReplyStatusBytes);
            if (text.starts_with("Opening ASCII mode data"))
                return "Error receiving data or connection timeout";
            return text;
        }
        case crUnknownStructure:
            return "Unknown directory server structure!";
        case crIOError:
            return "I/O Error!";
        case crMaxEvents:
            return "Maximum number of events reached!";
        case crInvalidSignature:
            return "Invalid Signature File!";
    }
    return {};
}

std::uint8_t OutcomeIconID(TCheckResult result) {
    switch (result) {
        case crOK:
            return 1;
        case crNoResponse:
            return 2;
        case crConnectFailed:
            return 3;
        case crDirectoryFailed:
        case crListFailed:
            return 4;
        default:
            return 5;
    }
}

TErrorAlert DecideErrorAlert(const TCheckContext& context, TCheckResult result,
                             std::uint8_t storedErrorCode, const std::string& storedErrorText,
                             const std::string& newStatusText) {
    if (!context.AlertOnErrorRaising) return eaNone;
    if (result != crOK && storedErrorText != newStatusText) return eaRaised;
    if (context.AlertOnErrorFixing && result == crOK && storedErrorCode != crOK &&
        storedErrorText != newStatusText)
        return eaFixed;
    return eaNone;
}

std::optional<TSeriousOutcomeMessage> SeriousOutcomeMessage(std::uint8_t errorCode,
                                                            const std::string& name,
                                                            const std::string& dataFolder,
                                                            const std::string& dataVolume) {
    switch (errorCode) {
        case crUnknownStructure:
            return TSeriousOutcomeMessage{"Unknown directory server structure!",
                                          "Sorry, the server directory structure for connection " +
                                              name + " is unknown.\rPlease contact support."};
        case crIOError: {
            std::string folder = dataFolder;
            if (!folder.empty() && folder.back() == '/') folder.pop_back();
            return TSeriousOutcomeMessage{
                "I/O Error!", "An I/O error occurred while checking connection " + name +
                                  "!\rPlease check the free space on drive " + dataVolume +
                                  " and make sure that you have read/write access to folder \r" +
                                  folder};
        }
        case crMaxEvents:
            return TSeriousOutcomeMessage{
                "Maximum number of events reached!",
                "The maximum number of events (" + std::to_string(kMaxEventsPerDay) +
                    ") for connection " + name + " is reached!\rConnection will be disabled."};
        case crInvalidSignature:
            return TSeriousOutcomeMessage{"Invalid signature file!",
                                          "The signature file for connection " + name +
                                              " is corrupted!\rPlease contact support."};
        default:
            return std::nullopt;
    }
}

}  // namespace orlith
