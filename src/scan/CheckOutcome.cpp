/*
 * Turns the result of one check into what the program stores and shows. A comparison outcome
 * becomes a TCheckResult, and the result becomes a status text and an icon number. The stored
 * error code and text from the previous check decide whether an error alert is raised or a
 * recovery is reported. Status texts are built with ComposeStatus and dialog texts with
 * ComposeMessage, from translatable templates whose %1 and %2 are filled from the listed
 * arguments.
 */
#include "scan/CheckOutcome.h"

#include <algorithm>

#include "core/Text.h"
#include "core/Translation.h"
#include "scan/ListingParser.h"

namespace orlith {

// Both limits come from ListingParser. The snapshot size is shifted right by 20, which divides it
// by 1,048,576, so the text names whole MiB rounded down.
std::string ListingTooLargeText() {
    return ComposeStatus(
        QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                          "Listing too large: a path over %1 bytes or a "
                          "snapshot over %2 MiB."),
        {std::to_string(kMaxSnapshotPathBytes), std::to_string(kMaxSnapshotBytes >> 20)});
}

// Keeps the stored preference within 1..kLongestCheckMinutes: 0 or a negative value becomes 1, and
// 5000 becomes 1440.
std::int32_t CheckTimeLimitMinutes(const TPreferences& preferences) {
    return std::clamp(preferences.CheckTimeLimit, 1, kLongestCheckMinutes);
}

// Only exactly 1 takes the singular template; every other value reads as minutes.
std::string CheckTimeLimitText(std::int32_t minutes) {
    return ComposeStatus(
        minutes == 1
            ? QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                "The check took longer than its limit of %1 minute and was ended.")
            : QT_TRANSLATE_NOOP(
                  "orlith::TStatusTexts",
                  "The check took longer than its limit of %1 minutes and was ended."),
        {std::to_string(minutes)});
}

// Each failing outcome keeps a result code of its own, except the two size limits.
// OutcomeStatusText gets their specific text from its compared argument instead.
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
    // The two size outcomes are tested before the result because both arrive as crListFailed.
    // Otherwise the server's last reply would be shown for them.
    if (compared == coListingTooLarge) return ListingTooLargeText();
    if (compared == coStoredSnapshotTooLarge)
        return ComposeStatus(
            QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                              "The stored snapshot is larger than %1 MiB; it was not read."),
            {std::to_string(kMaxSignatureFileBytes >> 20)});
    switch (result) {
        case crOK:
            // A success right after a stored failure says so. That also makes its text differ from
            // the stored error text, which lets DecideErrorAlert report the fix.
            return ComposeStatus(
                storedErrorCode != crOK
                    ? QT_TRANSLATE_NOOP("orlith::TStatusTexts", "No longer in error.")
                    : QT_TRANSLATE_NOOP("orlith::TStatusTexts", "OK."));
        case crNoResponse:
            return ComposeStatus(
                QT_TRANSLATE_NOOP("orlith::TStatusTexts", "No response from the FTP server."));
        case crConnectFailed:
        case crDirectoryFailed:
            // These carry the server's own words: the reply's lines are collapsed to one text and
            // cut using kMaxReplyStatusBytes (300).
            return CutAtCharacter(CollapseReplyText(replyText), kMaxReplyStatusBytes);
        case crListFailed: {
            std::string text = CutAtCharacter(CollapseReplyText(replyText), kMaxReplyStatusBytes);
            // When the reply that opened the data transfer is still the last one, the listing
            // stopped after it began. TFtpClient::List leaves it that way for a cut-off or stalled
            // listing, so a fixed text replaces it here.
            if (text.starts_with("Opening ASCII mode data"))
                return ComposeStatus(QT_TRANSLATE_NOOP(
                    "orlith::TStatusTexts", "Error receiving data or connection timeout"));
            return text;
        }
        case crUnknownStructure:
            return ComposeStatus(
                QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Unknown directory server structure!"));
        case crIOError:
            return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "I/O Error!"));
        case crMaxEvents:
            return ComposeStatus(
                QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Maximum number of events reached!"));
        case crInvalidSignature:
            return ComposeStatus(
                QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Invalid Signature File!"));
    }
    return {};
}

// Directory and listing failures share an icon. Every result not named here, crUnknownStructure
// and crIOError among them, gets 5.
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
    // Without AlertOnErrorRaising no alert of either kind is given, even when AlertOnErrorFixing
    // is set.
    if (!context.AlertOnErrorRaising) return eaNone;
    // A failure raises only when its text differs from the stored one. The same failure on check
    // after check therefore alerts once, while a failure whose text changes alerts again.
    if (result != crOK && storedErrorText != newStatusText) return eaRaised;
    // A recovery also needs the fixing option, a stored failure code and a changed text.
    // OutcomeStatusText's "No longer in error." gives that change against a stored failure text.
    if (context.AlertOnErrorFixing && result == crOK && storedErrorCode != crOK &&
        storedErrorText != newStatusText)
        return eaFixed;
    return eaNone;
}

std::optional<TSeriousOutcomeMessage> SeriousOutcomeMessage(std::uint8_t errorCode,
                                                            const std::string& name,
                                                            const std::string& dataFolder,
                                                            const std::string& dataVolume) {
    // Only these four codes give a dialog; every other code, crOK and the connection failures
    // included, gives no message.
    switch (errorCode) {
        case crUnknownStructure:
            return TSeriousOutcomeMessage{
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Unknown directory server structure!"),
                ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                 "Sorry, the server directory structure for "
                                                 "connection %1 is unknown.\rPlease contact "
                                                 "support."),
                               {name})};
        case crIOError: {
            std::string folder = dataFolder;
            // Drops one trailing slash, so a/b/ is shown as a/b; an empty folder stays empty.
            if (!folder.empty() && folder.back() == '/') folder.pop_back();
            return TSeriousOutcomeMessage{
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "I/O Error!"),
                ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                 "An I/O error occurred while checking connection "
                                                 "%1!\rPlease check the free space on drive %2 "
                                                 "and make sure that you have read/write access "
                                                 "to folder \r%3"),
                               {name, dataVolume, folder})};
        }
        case crMaxEvents:
            return TSeriousOutcomeMessage{
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Maximum number of events reached!"),
                ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                 "The maximum number of events (%1) for connection "
                                                 "%2 is reached!\rConnection will be disabled."),
                               {std::to_string(kMaxEventsPerDay), name})};
        case crInvalidSignature:
            return TSeriousOutcomeMessage{
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Invalid signature file!"),
                ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                 "The signature file for connection %1 is "
                                                 "corrupted!\rPlease contact support."),
                               {name})};
        default:
            return std::nullopt;
    }
}

}  // namespace orlith
