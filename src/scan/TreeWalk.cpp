/*
 * Builds text like a recursive listing from one LIST per directory over a single FTP client.
 * WalkTree keeps a stack of paths relative to root and enters each one by absolute path. It
 * appends a "./path:" header and that directory's lines, then pushes the subdirectories
 * SubdirectoryNames finds. Bounds on directory count, depth, path length and total bytes end the
 * walk with a TWalkEnd, which WalkBoundText turns into a status text. A directory refused with 450
 * or 550 is collected in unread, and the walk goes on.
 */
#include "scan/TreeWalk.h"

#include <algorithm>

#include "core/Translation.h"
#include "scan/CheckOutcome.h"
#include "scan/ListingParser.h"

namespace orlith {
namespace {

// Sent as LIST's argument so that each directory comes back in the long form that
// SubdirectoryNames parses.
constexpr std::string_view kWalkOption = "-la";

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string JoinPath(const std::string& root, const std::string& relative) {
    // Avoids a doubled slash. Base "/" with "pub" gives "/pub"; base "/home" with "pub" gives
    // "/home/pub".
    return root.ends_with('/') ? root + relative : root + "/" + relative;
}

// Counts path components: "a" is 1 and "a/b/c" is 3. Callers pass only non-empty paths.
std::size_t DepthOf(const std::string& relative) {
    return static_cast<std::size_t>(std::ranges::count(relative, '/')) + 1;
}

// Stops at the first line the target refuses. WalkTree treats false as TooLarge.
bool AppendAll(TTextLines& into, const TTextLines& lines) {
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (!into.Append(lines[i])) return false;
    }
    return true;
}

}  // namespace

bool RefusesDirectory(int code) {
    return code == 450 || code == 550;
}

std::vector<std::string> SubdirectoryNames(const TTextLines& listing) {
    // Any date will do: only the name is wanted.
    const TDateParts today{2000, 1, 1};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string_view line = listing[i];
        // Only lines starting with 'd' qualify, so a link is never walked, even one that points to
        // a directory.
        if (line.empty() || line[0] != 'd' || !IsEntryLine(line)) continue;
        TEntryColumns columns;
        if (!ParseEntryColumns(line, today, columns)) continue;
        if (columns.Name.empty() || columns.Name == "." || columns.Name == "..") continue;
        names.emplace_back(columns.Name);
    }
    // Byte order makes the walk's order independent of the order the server lists in.
    std::ranges::sort(names);
    return names;
}

bool HoldsSectionHeader(const TTextLines& listing) {
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string_view line = listing[i];
        // One non-entry line ending in ':', such as "./a/b:", is enough.
        if (!line.empty() && line.back() == ':' && !IsEntryLine(line)) return true;
    }
    return false;
}

TWalkEnd WalkTree(TFtpClient& client, const std::string& root, const TWalkLimits& limits,
                  TTextLines& listing, std::vector<std::string>& unread) {
    listing.Clear();
    unread.clear();
    // Subdirectories are entered by absolute path, which a relative root does not give.
    std::string base;
    // If PWD gives no answer, root as given serves as the base.
    if (!client.CurrentDir(base)) base = root;
    // Checked after PWD, which may have failed because the session broke.
    if (!client.Connected()) return TWalkEnd::Failed;
    // Paths relative to root still to list, the next one last.
    std::vector<std::string> pending = {std::string()};
    std::size_t listed = 0;
    TTextLines lines;
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        // Each popped path counts, refused ones included. With MaxDirectories 100000, the 100001st
        // pop ends the walk.
        if (++listed > limits.MaxDirectories) return TWalkEnd::TooManyDirectories;
        client.RenewListingDeadline();
        if (!relative.empty()) {
            // A CR or LF cannot travel in CWD, so the whole walk ends rather than compare part of
            // a tree.
            if (HoldsLineBreak(relative)) return TWalkEnd::UnsendableName;
            if (!client.ChangeDir(JoinPath(base, relative))) {
                // Only a session still connected that answered 450 or 550 counts as a refusal;
                // anything else fails the walk.
                if (!client.Connected() || !RefusesDirectory(client.LastReplyCode()))
                    return TWalkEnd::Failed;
                unread.push_back(relative);
                continue;
            }
        }
        // The budget is what is left of MaxBytes. The min keeps the subtraction from wrapping:
        // MaxBytes 1000 with TextBytes 1200 gives 0.
        const std::size_t budget = limits.MaxBytes - std::min(limits.MaxBytes, listing.TextBytes());
        client.List(std::string(kWalkOption), lines, budget);
        // A listing cut at the budget is partial, so the walk stops as TooLarge.
        if (client.ListingCut()) return TWalkEnd::TooLarge;
        if (client.LastReplyCode() != 226) {
            // Only LIST's own answer speaks for the directory, not a failed PASV before it.
            const bool refused = !relative.empty() && client.Connected() && client.ListAnswered() &&
                                 RefusesDirectory(client.LastReplyCode());
            if (!refused) return TWalkEnd::Failed;
            unread.push_back(relative);
            continue;
        }
        // Root's lines come first with no header. Each subdirectory gets "./a/b:" before its
        // lines.
        if (!relative.empty() &&
            !listing.AppendParts(std::string_view("./"), relative, std::string_view(":")))
            return TWalkEnd::TooLarge;
        // Checked again after appending, because the header adds bytes beyond the budget given to
        // List.
        if (!AppendAll(listing, lines) || listing.TextBytes() > limits.MaxBytes)
            return TWalkEnd::TooLarge;
        const std::vector<std::string> names = SubdirectoryNames(lines);
        // Pushed in reverse so the smallest name is on top. Names a, b, c are pushed c, b, a and
        // popped a, b, c: depth-first in byte order.
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            std::string child = relative.empty() ? *name : relative + "/" + *name;
            // With MaxDepth 64, a child path of 65 components ends the walk before it is listed.
            if (DepthOf(child) > limits.MaxDepth) return TWalkEnd::TooDeep;
            if (child.size() > kMaxSnapshotPathBytes) return TWalkEnd::PathTooLong;
            pending.push_back(std::move(child));
            // Each one waiting will be counted when its turn comes: fail before holding them.
            if (listed + pending.size() > limits.MaxDirectories)
                return TWalkEnd::TooManyDirectories;
        }
    }
    return TWalkEnd::Listed;
}

std::string WalkBoundText(TWalkEnd end, const TWalkLimits& limits) {
    switch (end) {
        case TWalkEnd::TooDeep:
            return ComposeStatus(
                QT_TRANSLATE_NOOP(
                    "orlith::TStatusTexts",
                    "The tree is more than %1 directories deep; it was not compared."),
                {std::to_string(limits.MaxDepth)});
        case TWalkEnd::TooManyDirectories:
            return ComposeStatus(
                QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                  "The tree holds more than %1 directories; it was not compared."),
                {std::to_string(limits.MaxDirectories)});
        case TWalkEnd::TooLarge:
            // Limits of 1 MiB or more are shown in whole MiB, rounded down by the shift: 1 GiB
            // shows 1024, 1.5 MiB shows 1.
            if (limits.MaxBytes >= (std::size_t{1} << 20))
                return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                       "The listings of the tree came to more than "
                                                       "%1 MiB; the tree was not compared."),
                                     {std::to_string(limits.MaxBytes >> 20)});
            return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                   "The listings of the tree came to more than %1 "
                                                   "bytes; the tree was not compared."),
                                 {std::to_string(limits.MaxBytes)});
        case TWalkEnd::PathTooLong:
            // Shares the text of an over-long listing.
            return ListingTooLargeText();
        case TWalkEnd::UnsendableName:
            return ComposeStatus(
                QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                  "A directory's name holds a line break and cannot "
                                  "be listed on its own; the tree was not "
                                  "compared."));
        // Both give the empty string.
        case TWalkEnd::Listed:
        case TWalkEnd::Failed:
            break;
    }
    return {};
}

}  // namespace orlith
