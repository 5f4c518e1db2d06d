/*
 * Decides how a check's directory listing is fetched, and how a recursive listing's failure is
 * recorded and explained. FetchListing either walks the tree through WalkTree, or sends one LIST
 * with "-la" or "-laR". In the automatic method, a "-laR" answer is judged by
 * JudgeRecursiveListing, and a bad one leads to the walk in the same session. The resulting report
 * feeds RecursiveListingFailedDayAfter, which gives the day to remember, and FallbackStatusText,
 * which adds the explanations to an OK status.
 */
#include "scan/ListingFetch.h"

#include <cmath>

#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

// The search ignores case and position, so "226 Listing TRUNCATED" matches.
bool SaysTruncated(const std::string& text) {
    return AsciiLower(text).find("truncated") != std::string::npos;
}

TListingReport Walk(TFtpClient& client, const TCheckContext& context, const TWalkLimits& limits,
                    TTextLines& listing, TListingFallback fallback) {
    // The fields are Listed, Fallback, BoundText and Unread, in that order. WalkTree fills Unread
    // with the directories it could not read.
    TListingReport report{false, fallback, {}, {}};
    const TWalkEnd end = WalkTree(client, context.RemoteDirectory, limits, listing, report.Unread);
    report.Listed = end == TWalkEnd::Listed;
    report.BoundText = WalkBoundText(end, limits);
    // Nothing of a cut-short walk may reach the comparison.
    if (!report.Listed) listing.Clear();
    return report;
}

}  // namespace

TListingFallback JudgeRecursiveListing(int replyCode, const std::string& replyText,
                                       const TTextLines& listing) {
    // Any 5xx answer counts as a refusal of "-laR". Any other code but 226, such as 450, is no
    // fallback, and FetchListing then reports Listed false.
    if (replyCode >= 500 && replyCode < 600) return TListingFallback::Refused;
    if (replyCode != 226) return TListingFallback::None;
    // A 226 whose text mentions truncation means the tree arrived only in part.
    if (SaysTruncated(replyText)) return TListingFallback::Truncated;
    // A 226 that names subdirectories but holds no section header shows that the server listed
    // only the top directory and ignored -R. A directory without subdirectories counts as whole.
    if (!HoldsSectionHeader(listing) && !SubdirectoryNames(listing).empty())
        return TListingFallback::Ignored;
    return TListingFallback::None;
}

TListingReport FetchListing(TFtpClient& client, const TCheckContext& context,
                            const TWalkLimits& limits, TTextLines& listing) {
    // An explicit walk method never sends "-laR". The automatic method skips it only when it
    // failed earlier on the same day.
    if (context.ScanRecursive && context.ListingMethod == TListingMethod::Walk)
        return Walk(client, context, limits, listing, TListingFallback::None);
    // Asking again before the day is out would pay for the same failure at every check.
    if (context.ScanRecursive && context.ListingMethod == TListingMethod::Automatic &&
        context.RecursiveListingFailedToday)
        return Walk(client, context, limits, listing, TListingFallback::Remembered);
    // List's own result is not used; the last reply code decides below. For non-recursive checks
    // the "-la" listing is final, whatever the method.
    client.List(context.ScanRecursive ? "-laR" : "-la", listing);
    // A failed PASV or data connection is the session's fault, not the option's.
    if (context.ScanRecursive && context.ListingMethod == TListingMethod::Automatic &&
        client.Connected() && client.ListAnswered()) {
        const TListingFallback fallback =
            JudgeRecursiveListing(client.LastReplyCode(), client.LastReply().Text(), listing);
        if (fallback != TListingFallback::None)
            return Walk(client, context, limits, listing, fallback);
    }
    // Only a 226 makes the listing count as whole. This is also reached after "-laR" when the
    // session dropped, or when LIST itself got no answer.
    return {client.LastReplyCode() == 226, TListingFallback::None, {}, {}};
}

std::int32_t DayNumber(TDateTime instant) {
    // The whole part of the instant is its day. floor rounds down, so 2.75 gives 2 and -0.25 gives
    // -1.
    return static_cast<std::int32_t>(std::floor(instant));
}

std::int32_t RecursiveListingFailedDayAfter(std::int32_t remembered, const TListingReport& report,
                                            std::int32_t today) {
    // A fresh refusal, ignored listing or cut listing stamps today. Remembered keeps the stored
    // day, because that check never asked for "-laR".
    switch (report.Fallback) {
        case TListingFallback::Refused:
        case TListingFallback::Ignored:
        case TListingFallback::Truncated:
            return today;
        case TListingFallback::None:
            // 0 is the cleared value, set whenever a whole listing came, whether from "-laR",
            // "-la" or a walk. A failed check without a fallback keeps what was stored.
            return report.Listed ? 0 : remembered;
        case TListingFallback::Remembered:
            break;
    }
    return remembered;
}

std::string FallbackStatusText(const std::string& okText, const TListingReport& report) {
    // The fallback's explanation comes first, then the count of unread directories. With no
    // fallback and nothing unread, okText is returned unchanged.
    std::string text = okText;
    switch (report.Fallback) {
        case TListingFallback::Refused:
            text += " " +
                    ComposeStatus(QT_TRANSLATE_NOOP(
                        "orlith::TStatusTexts",
                        "The server refused one recursive listing, so each directory was listed on "
                        "its own."));
            break;
        case TListingFallback::Ignored:
            text += " " +
                    ComposeStatus(QT_TRANSLATE_NOOP(
                        "orlith::TStatusTexts",
                        "The server ignored the recursive listing, so each directory was listed on "
                        "its own."));
            break;
        case TListingFallback::Truncated:
            text += " " +
                    ComposeStatus(QT_TRANSLATE_NOOP(
                        "orlith::TStatusTexts",
                        "The server cut the recursive listing short, so each directory was listed "
                        "on its own."));
            break;
        case TListingFallback::Remembered:
            text +=
                " " +
                ComposeStatus(QT_TRANSLATE_NOOP(
                    "orlith::TStatusTexts",
                    "The server did not give the whole recursive listing earlier today, so each "
                    "directory was listed on its own."));
            break;
        case TListingFallback::None:
            break;
    }
    const std::size_t unread = report.Unread.size();
    // One directory gets its own sentence, because only the plural text takes the count as %1.
    if (unread == 1) {
        text += " " + ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                      "1 directory could not be read; what it held "
                                                      "was kept from the last check."));
    } else if (unread > 1) {
        text += " " + ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                      "%1 directories could not be read; what they "
                                                      "held was kept from the last check."),
                                    {std::to_string(unread)});
    }
    return text;
}

}  // namespace orlith
