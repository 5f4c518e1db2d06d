/*
 * Compares two sorted snapshots of a remote listing and reports which items were added, deleted or
 * modified. Each line holds a key (a kind letter followed by the path), a size and a date, and
 * SplitSnapshotLine separates the three. MergeSnapshots walks both lists in a single pass and
 * skips lines the directory and extension filters exclude. It passes each remaining difference
 * that the alert switches and kind filters allow to the emit callback, and counts the ones that
 * get appended. KeepUnreadDirectories copies old lines below unreadable directories into the new
 * snapshot, so those lines compare equal.
 */
#include "scan/ChangeDetection.h"

#include <algorithm>

#include "core/RecordEscape.h"
#include "scan/ListingParser.h"

namespace orlith {
namespace {

// Pumping Qt's events costs a system call; every few hundred entries keeps the window
// live without making a million-line merge wait for it.
constexpr std::size_t kPumpEvery = 256;

// Take the ignored directory "pub". A line is inside it when its path after the kind letter starts
// with "pub/", as in "fpub/a.txt". It is also inside when the line is the directory entry itself:
// "dpub" followed straight by the size separator. The length check keeps both reads in range.
bool InsideIgnoredDirectory(std::string_view line, const std::string& directory) {
    if (line.size() < directory.size() + 2) return false;
    const std::string_view path = line.substr(1, directory.size() + 1);
    if (path.substr(0, directory.size()) == directory && path.back() == '/') return true;
    return line[0] == 'd' && line.substr(1, directory.size()) == directory &&
           line[directory.size() + 1] == kSizeSeparator;
}

bool EndsWithAny(std::string_view key, const std::vector<std::string>& extensions) {
    for (const auto& extension : extensions) {
        if (key.ends_with(extension)) return true;
    }
    return false;
}

// Moves past the entries the filters leave out.
void SkipExcluded(const TTextLines& lines, std::size_t& at, const TCheckContext& context) {
    while (at < lines.Count() && ExcludedByFilters(context, lines[at])) ++at;
}

// Whether the path of a snapshot key lies below one of the sorted directories.
bool InsideAny(std::string_view key, const std::vector<std::string>& directories) {
    // min keeps substr in range for an empty key. For the key "fa/b/c.txt", only "a" and "a/b" are
    // looked up. The full path is never tested, so a directory does not count as inside itself.
    const std::string_view path = key.substr(std::min<std::size_t>(1, key.size()));
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        if (std::ranges::binary_search(directories, path.substr(0, slash))) return true;
    }
    return false;
}

}  // namespace

bool KeepUnreadDirectories(const TTextLines& oldSnapshot, std::vector<std::string> unread,
                           TTextLines& newSnapshot) {
    // Keys hold names in their stored form.
    for (auto& directory : unread) {
        std::string stored;
        AppendRecordEscaped(stored, directory);
        directory = std::move(stored);
    }
    // InsideAny's binary_search depends on this order.
    std::ranges::sort(unread, std::less<>());
    for (std::size_t i = 0; i < oldSnapshot.Count(); ++i) {
        const std::string_view line = oldSnapshot[i];
        if (!InsideAny(line.substr(0, line.find(kSizeSeparator)), unread)) continue;
        // Stops at the first line that fails to append or that pushes the text past
        // kMaxSnapshotBytes. newSnapshot then keeps the lines added so far, unsorted.
        if (!newSnapshot.Append(line) || newSnapshot.TextBytes() > kMaxSnapshotBytes) return false;
    }
    // Kept lines were appended after the walk's lines, so the sorted order the merge needs must be
    // restored.
    newSnapshot.SortOrdinal();
    return true;
}

bool SplitSnapshotLine(std::string_view line, TSnapshotEntry& entry) {
    const std::size_t size = line.find(kSizeSeparator);
    if (size == std::string_view::npos) return false;
    // After the size: a tab inside a name must not cut the key.
    const std::size_t date = line.find(kDateSeparator, size + 1);
    if (date == std::string_view::npos) return false;
    entry.Key = line.substr(0, size);
    // Size is the text between the two separators and Date is everything after the second one, so
    // an empty size still splits.
    entry.Size = line.substr(size + 1, date - size - 1);
    entry.Date = line.substr(date + 1);
    return true;
}

bool KindEnabled(const TCheckContext& context, std::string_view key) {
    if (key.empty()) return false;
    switch (key[0]) {
        case 'd':
            return !context.FilterDirItems;
        case 'l':
            return !context.FilterLinkItems;
        case 'w':
            return true;
        default:
            return false;
    }
}

bool ExcludedByFilters(const TCheckContext& context, std::string_view line) {
    for (const auto& directory : context.IgnoredDirectories) {
        if (InsideIgnoredDirectory(line, directory)) return true;
    }
    const std::string_view key = line.substr(0, line.find(kSizeSeparator));
    const bool listed = EndsWithAny(key, context.FilterExtensions);
    // Mode 0 drops the listed extensions, and any other mode keeps only them. With an empty list,
    // mode 0 excludes nothing and the other modes exclude every line.
    return context.FileFilterMode == 0 ? listed : !listed;
}

TMergeResult MergeSnapshots(const TTextLines& oldSnapshot, const TTextLines& newSnapshot,
                            const TCheckContext& context, const TEmitEvent& emit,
                            TCheckCounts& counts, const std::function<void()>& pump) {
    std::size_t o = 0;
    std::size_t n = 0;
    bool written = false;
    for (std::size_t step = 0;; ++step) {
        // Since 0 % 256 is 0, the first step pumps too, and then every 256th step after it.
        if (step % kPumpEvery == 0 && pump) pump();
        SkipExcluded(oldSnapshot, o, context);
        SkipExcluded(newSnapshot, n, context);
        const bool hasOld = o < oldSnapshot.Count();
        const bool hasNew = n < newSnapshot.Count();
        if (!hasOld && !hasNew) break;
        TSnapshotEntry oldEntry, newEntry;
        // One unsplittable line on either side ends the whole merge. Events already emitted stay
        // written.
        if ((hasOld && !SplitSnapshotLine(oldSnapshot[o], oldEntry)) ||
            (hasNew && !SplitSnapshotLine(newSnapshot[n], newEntry)))
            return TMergeResult::MalformedLine;

        char status = 0;
        const TSnapshotEntry* changed = nullptr;
        std::int32_t* count = nullptr;
        // On equal keys, any change in the size text counts, but the date counts only when it
        // compares greater as text. A date that went backwards is not a modification.
        if (hasOld && hasNew && oldEntry.Key == newEntry.Key) {
            if (context.AlertOnModified && KindEnabled(context, newEntry.Key) &&
                (oldEntry.Size != newEntry.Size || oldEntry.Date < newEntry.Date)) {
                status = 'M';
                changed = &newEntry;
                count = &counts.Modified;
            }
            ++o;
            ++n;
        } else if (!hasNew || (hasOld && oldEntry.Key < newEntry.Key)) {
            if (context.AlertOnDeleted && KindEnabled(context, oldEntry.Key)) {
                status = 'D';
                changed = &oldEntry;
                count = &counts.Deleted;
            }
            ++o;
        } else {
            if (context.AlertOnAdded && KindEnabled(context, newEntry.Key)) {
                status = 'A';
                changed = &newEntry;
                count = &counts.Added;
            }
            ++n;
        }
        // A suppressed difference still advances its cursor above, so it uses a step but produces
        // no event.
        if (changed == nullptr) continue;
        switch (emit(status, *changed)) {
            case TAppendResult::Appended:
                // count is set whenever changed is, so this never dereferences null.
                ++*count;
                written = true;
                break;
            case TAppendResult::IOFailure:
                return TMergeResult::WriteFailure;
            // Counts then hold only the events appended before the limit.
            case TAppendResult::DayFull:
                return TMergeResult::LimitReached;
        }
    }
    // NoneWritten covers both cases: no differences at all, and differences that were all
    // suppressed.
    return written ? TMergeResult::Written : TMergeResult::NoneWritten;
}

}  // namespace orlith
