/*
 * Lists an SFTP tree one directory per request, depth first and in name order. It writes the same
 * snapshot lines a listing yields: kind and escaped path, 0x08, size, 0x09, date. Directory
 * counts, depth, the bytes of one path and of the whole snapshot are bounded. Subdirectories that
 * cannot be read are collected in unread, and AdoptSftpSnapshot then gives the walked lines the
 * user's decimal separator.
 */
#include "scan/SftpWalk.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "core/DateTime.h"
#include "core/RecordEscape.h"

namespace orlith {
namespace {

std::string JoinPath(const std::string& root, const std::string& relative) {
    // Root "/" with "a" gives "/a"; root "/x" gives "/x/a".
    return root.ends_with('/') ? root + relative : root + "/" + relative;
}

// The path of name below relative, both relative to the walk's root.
std::string ChildPath(const std::string& relative, const std::string& name) {
    if (relative.empty()) return name;
    std::string path = relative;
    path += '/';
    path += name;
    return path;
}

std::size_t DepthOf(const std::string& relative) {
    // "a" is depth 1 and "a/b" depth 2, so the root's own entries are depth 1.
    return static_cast<std::size_t>(std::ranges::count(relative, '/')) + 1;
}

TDateTime UtcDateTime(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    // The seconds are read as UTC, with no milliseconds.
    return EncodeDateTime(
        {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, 0});
}

bool AppendEntry(TTextLines& snapshot, const std::string& relative, const TSftpEntry& entry,
                 const std::string& target) {
    std::string path;
    AppendRecordEscaped(path, relative);
    if (entry.Kind == 'l') {
        path += " -> ";
        AppendRecordEscaped(path, target);
    }
    // 24 bytes hold any int64 in decimal, sign included.
    char size[24];
    const auto sizeEnd =
        std::to_chars(size, size + sizeof size, entry.Kind == 'd' ? 0 : entry.Size).ptr;
    const char kind[1] = {entry.Kind};
    const char separators[2] = {kSizeSeparator, kDateSeparator};
    return snapshot.AppendParts(std::string_view(kind, 1), path, std::string_view(separators, 1),
                                std::string_view(size, static_cast<std::size_t>(sizeEnd - size)),
                                std::string_view(separators + 1, 1),
                                FormatSnapshotDate(UtcDateTime(entry.ModifiedSeconds), '.'));
}

// One directory's entries as snapshot lines; its subdirectories' names in subdirectories.
class TDirectoryReader {
public:
    TDirectoryReader(TSftpClient& client, const TWalkLimits& limits, TTextLines& snapshot)
        : Client(client),
          MaxBytes(std::min(limits.MaxBytes, kMaxSnapshotBytes)),
          Snapshot(snapshot) {}

    // Done, Stopped (End says which bound), or what the server said.
    TSftpStatus Read(const std::string& absolute, const std::string& relative,
                     std::vector<std::string>& subdirectories) {
        // Reset for each directory, so End reports only the bound this read reached.
        End = TWalkEnd::Listed;
        std::vector<TSftpEntry> links;
        // Returning false stops the listing, which then ends as Stopped.
        const auto take = [&](TSftpEntry&& entry) {
            const std::string path = ChildPath(relative, entry.Name);
            if (path.size() > kMaxSnapshotPathBytes) return Stop(TWalkEnd::PathTooLong);
            if (entry.Kind == 'd') subdirectories.push_back(entry.Name);
            if (entry.Kind == 'l') {
                links.push_back(std::move(entry));
                return true;
            }
            // Only the bytes this entry added are passed to Progress, moving the watchdog's
            // deadline on.
            const std::size_t before = Snapshot.TextBytes();
            if (!AppendEntry(Snapshot, path, entry, {}) || Snapshot.TextBytes() > MaxBytes)
                return Stop(TWalkEnd::TooLarge);
            Client.Progress(Snapshot.TextBytes() - before);
            return true;
        };
        const TSftpStatus status =
            Client.Bounded([&](TSshSession& ssh) { return ssh.ListDirectory(absolute, take); });
        // Links are skipped when the listing stopped or failed.
        if (status != TSftpStatus::Done) return status;
        // A link's target is asked for once the listing is over: one request at a time.
        for (const TSftpEntry& link : links) {
            std::string target;
            const TSftpStatus read = Client.Bounded([&](TSshSession& ssh) {
                return ssh.ReadLink(JoinPath(absolute, link.Name), target);
            });
            // Only Failed ends the read; on Denied or Missing the link is still recorded, with
            // target as ReadLink left it.
            if (read == TSftpStatus::Failed) return read;
            const std::string path = ChildPath(relative, link.Name);
            // The bound counts the path and the target together, without the " -> " between them.
            if (path.size() + target.size() > kMaxSnapshotPathBytes) {
                Stop(TWalkEnd::PathTooLong);
                return TSftpStatus::Stopped;
            }
            if (!AppendEntry(Snapshot, path, link, target) || Snapshot.TextBytes() > MaxBytes) {
                Stop(TWalkEnd::TooLarge);
                return TSftpStatus::Stopped;
            }
        }
        return status;
    }

    TWalkEnd End = TWalkEnd::Listed;

private:
    bool Stop(TWalkEnd end) {
        End = end;
        return false;
    }

    TSftpClient& Client;
    std::size_t MaxBytes;
    TTextLines& Snapshot;
};

}  // namespace

TWalkEnd WalkSftpTree(TSftpClient& client, const std::string& root, bool recursive,
                      const TWalkLimits& limits, TTextLines& snapshot,
                      std::vector<std::string>& unread) {
    snapshot.Clear();
    unread.clear();
    TDirectoryReader reader(client, limits, snapshot);
    // Paths relative to root still to list, the next one last.
    std::vector<std::string> pending = {std::string()};
    std::size_t listed = 0;
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        // The root counts too, so a MaxDirectories of 0 ends at once.
        if (++listed > limits.MaxDirectories) return TWalkEnd::TooManyDirectories;
        std::vector<std::string> names;
        const std::string absolute = relative.empty() ? root : JoinPath(root, relative);
        switch (reader.Read(absolute, relative, names)) {
            case TSftpStatus::Done:
                break;
            case TSftpStatus::Stopped:
                return reader.End;
            case TSftpStatus::Denied:
            case TSftpStatus::Missing:
                // An unreadable root fails the walk; an unreadable subdirectory is noted in unread
                // and skipped.
                if (relative.empty()) return TWalkEnd::Failed;
                unread.push_back(relative);
                continue;
            case TSftpStatus::Failed:
                return TWalkEnd::Failed;
        }
        // Without recursion only the root is listed.
        if (!recursive) continue;
        // Descending order pushed onto a stack pops in ascending order: names b, a are pushed as b
        // then a, so a is listed next.
        std::ranges::sort(names, std::ranges::greater());
        for (const std::string& name : names) {
            std::string child = ChildPath(relative, name);
            // The whole walk ends, nothing is skipped. With MaxDepth 1 the root's subdirectories
            // are listed, but a child "a/b" gives TooDeep.
            if (DepthOf(child) > limits.MaxDepth) return TWalkEnd::TooDeep;
            pending.push_back(std::move(child));
            // Each one waiting will be counted when its turn comes: fail before holding them.
            if (listed + pending.size() > limits.MaxDirectories)
                return TWalkEnd::TooManyDirectories;
        }
    }
    return TWalkEnd::Listed;
}

TSnapshotBuild AdoptSftpSnapshot(const TTextLines& walked, char decimalSeparator,
                                 TTextLines& snapshot) {
    snapshot.Clear();
    // Space for every walked line is reserved in one step.
    snapshot.Reserve(walked.TextBytes(), walked.Count());
    std::string line;
    for (std::size_t i = 0; i < walked.Count(); ++i) {
        line = walked[i];
        // The date is last; the path before it may hold any byte, "." too.
        if (const std::size_t point = line.rfind('.');
            point != std::string::npos && point > line.rfind(kDateSeparator))
            line[point] = decimalSeparator;
        if (!snapshot.Append(line) || snapshot.TextBytes() > kMaxSnapshotBytes)
            return TSnapshotBuild::TooLarge;
    }
    return TSnapshotBuild::Built;
}

}  // namespace orlith
