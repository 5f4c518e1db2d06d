#include "scan/ListingFetch.h"

#include "core/Text.h"

namespace orlith {
namespace {

bool SaysTruncated(const std::string& text) {
    return AsciiLower(text).find("truncated") != std::string::npos;
}

TListingReport Walk(TFtpClient& client, const TCheckContext& context, const TWalkLimits& limits,
                    TTextLines& listing, TListingFallback fallback) {
    const TWalkEnd end = WalkTree(client, context.RemoteDirectory, limits, listing);
    TListingReport report{end == TWalkEnd::Listed, fallback, WalkBoundText(end, limits)};
    // Nothing of a cut-short walk may reach the comparison.
    if (!report.Listed) listing.Clear();
    return report;
}

}  // namespace

TListingFallback JudgeRecursiveListing(int replyCode, const std::string& replyText,
                                       const TTextLines& listing) {
    if (replyCode >= 500 && replyCode < 600) return TListingFallback::Refused;
    if (replyCode != 226) return TListingFallback::None;
    if (SaysTruncated(replyText)) return TListingFallback::Truncated;
    if (!HoldsSectionHeader(listing) && !SubdirectoryNames(listing).empty())
        return TListingFallback::Ignored;
    return TListingFallback::None;
}

TListingReport FetchListing(TFtpClient& client, const TCheckContext& context,
                            const TWalkLimits& limits, TTextLines& listing) {
    if (context.ScanRecursive && context.ListingMethod == TListingMethod::Walk)
        return Walk(client, context, limits, listing, TListingFallback::None);
    client.List(context.ScanRecursive ? "-laR" : "-la", listing);
    if (context.ScanRecursive && context.ListingMethod == TListingMethod::Automatic &&
        client.Connected()) {
        const TListingFallback fallback =
            JudgeRecursiveListing(client.LastReplyCode(), client.LastReply().Text(), listing);
        if (fallback != TListingFallback::None)
            return Walk(client, context, limits, listing, fallback);
    }
    return {client.LastReplyCode() == 226, TListingFallback::None, {}};
}

std::string FallbackStatusText(const std::string& okText, TListingFallback fallback) {
    switch (fallback) {
        case TListingFallback::Refused:
            return okText +
                   " The server refused one recursive listing, so each directory was "
                   "listed on its own.";
        case TListingFallback::Ignored:
            return okText +
                   " The server ignored the recursive listing, so each directory was "
                   "listed on its own.";
        case TListingFallback::Truncated:
            return okText +
                   " The server cut the recursive listing short, so each directory was "
                   "listed on its own.";
        case TListingFallback::None:
            break;
    }
    return okText;
}

}  // namespace orlith
