/*
 * Tests MergeSnapshots, which compares an earlier and a later sorted snapshot and hands one event
 * per difference to a callback. It also tests the helpers the merge relies on to split lines and
 * to apply the kind switches. Snapshots are written in readable form and converted by Lines. Merge
 * records each event as text and can make the callback fail at a chosen event, to test how the
 * merge stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/ChangeDetection.h"

namespace orlith {
namespace {

// Lines written "key|size#date": "|" stands for 0x08 and "#" for 0x09.
TTextLines Lines(std::initializer_list<const char*> readable) {
    TTextLines lines;
    for (std::string line : readable) {
        for (auto& c : line) c = c == '|' ? '\x08' : (c == '#' ? '\x09' : c);
        lines.Append(line);
    }
    // The lines are sorted in ordinal order, as MergeSnapshots receives them, and the expected
    // events come out in that key order.
    lines.SortOrdinal();
    return lines;
}

TCheckContext AllAlerts() {
    TCheckContext context;
    context.AlertOnAdded = context.AlertOnDeleted = context.AlertOnModified = true;
    return context;
}

struct TMerge {
    TMergeResult Result;
    std::vector<std::string> Events;  // "A wfile 10 5.0"
    std::vector<std::string> Keys;
    TCheckCounts Counts;
};

TMerge Merge(const TTextLines& before, const TTextLines& after, const TCheckContext& context,
             std::size_t failAt = SIZE_MAX, TAppendResult failure = TAppendResult::IOFailure) {
    TMerge merge;
    const auto emit = [&](char status, const TSnapshotEntry& e) {
        // failAt counts the recorded events: with 1, the first event is kept and the second
        // returns the failure.
        if (merge.Events.size() == failAt) return failure;
        merge.Events.push_back(std::string(1, status) + " " + std::string(e.Key) + " " +
                               std::string(e.Size) + " " + std::string(e.Date));
        merge.Keys.emplace_back(e.Key);
        return TAppendResult::Appended;
    };
    merge.Result = MergeSnapshots(before, after, context, emit, merge.Counts, nullptr);
    return merge;
}

TEST(MergeSnapshots, EveryDifferenceIsOneEvent) {
    const auto before =
        Lines({"wsame|10#5.00000000", "wgone|1#5.00000000", "wgrew|100#5.00000000",
               "wnewer|7#5.00000000", "wolder|7#5.00000000", "lln -> a|1#5.00000000"});
    const auto after =
        Lines({"wsame|10#5.00000000", "wadded|3#6.00000000", "wgrew|99#5.00000000",
               "wnewer|7#5.00000001", "wolder|7#4.99999999", "lln -> b|1#5.00000000"});
    // The expected result is two added, two deleted and two modified, so every field of the counts
    // is 2; 'wolder', whose date went back, gives no event.
    const TMerge merge = Merge(before, after, AllAlerts());
    EXPECT_EQ(merge.Result, TMergeResult::Written);
    EXPECT_EQ(merge.Events,
              (std::vector<std::string>{
                  "D lln -> a 1 5.00000000",  // a new target is another item
                  "A lln -> b 1 5.00000000", "A wadded 3 6.00000000", "D wgone 1 5.00000000",
                  "M wgrew 99 5.00000000",  // size text changed
                  "M wnewer 7 5.00000001",  // date grew; an older date is no change
              }));
    EXPECT_EQ(merge.Counts, (TCheckCounts{2, 2, 2}));
}

TEST(MergeSnapshots, EqualSnapshotsAndSwitchedOffStatusesWriteNothing) {
    const auto lines = Lines({"wa|1#1.0", "db|0#1.0"});
    EXPECT_EQ(Merge(lines, lines, AllAlerts()).Result, TMergeResult::NoneWritten);
    TCheckContext quiet = AllAlerts();
    quiet.AlertOnAdded = false;
    // With added alerts off, an empty before side and two entries after write nothing and count
    // nothing.
    const TMerge merge = Merge(Lines({}), lines, quiet);
    EXPECT_EQ(merge.Result, TMergeResult::NoneWritten);
    EXPECT_EQ(merge.Counts, TCheckCounts{});
}

TEST(MergeSnapshots, FiltersLeaveEntriesOutOfBothSides) {
    struct Case {
        const char* What;
        std::function<void(TCheckContext&)> Set;
        std::vector<std::string> Added;
    };
    const auto fresh =
        Lines({"dpub|0#1.0", "wpub/a.txt|1#1.0", "dpub/old|0#1.0", "wpub/old/deep/x.txt|1#1.0",
               "wpub|1#1.0", "wpubx/b.zip|1#1.0", "lln -> t.txt|1#1.0", "dkeep.txt|0#1.0"});
    const Case cases[] = {
        {"nothing filtered",
         [](auto&) {},
         {"dkeep.txt", "dpub", "dpub/old", "lln -> t.txt", "wpub", "wpub/a.txt",
          "wpub/old/deep/x.txt", "wpubx/b.zip"}},
        {"ignored directory at any depth, not a file of its name",
         [](auto& c) { c.IgnoredDirectories = {"pub"}; },
         {"dkeep.txt", "lln -> t.txt", "wpub", "wpubx/b.zip"}},
        {"ignored nested directory",
         [](auto& c) { c.IgnoredDirectories = {"pub/old"}; },
         {"dkeep.txt", "dpub", "lln -> t.txt", "wpub", "wpub/a.txt", "wpubx/b.zip"}},
        {"only .txt, links by their target",
         [](auto& c) {
             // Mode 1 keeps only the listed extensions; the link passes by its target t.txt, and
             // the directory dkeep.txt passes by its own name.
             c.FileFilterMode = 1;
             c.FilterExtensions = {".txt"};
         },
         {"dkeep.txt", "lln -> t.txt", "wpub/a.txt", "wpub/old/deep/x.txt"}},
        {"all but .zip",
         [](auto& c) { c.FilterExtensions = {".zip"}; },
         {"dkeep.txt", "dpub", "dpub/old", "lln -> t.txt", "wpub", "wpub/a.txt",
          "wpub/old/deep/x.txt"}},
        {"only, with an empty list", [](auto& c) { c.FileFilterMode = 1; }, {}},
        {"directory and link items silent",
         [](auto& c) { c.FilterDirItems = c.FilterLinkItems = true; },
         {"wpub", "wpub/a.txt", "wpub/old/deep/x.txt", "wpubx/b.zip"}},
    };
    // Each case starts with all alerts on and an empty before side, so the keys listed are exactly
    // those that pass the filter.
    for (const auto& c : cases) {
        TCheckContext context = AllAlerts();
        c.Set(context);
        // Ignoring 'pub' drops dpub, dpub/old and everything below them, but keeps the file wpub
        // and also wpubx/b.zip, whose first component only starts with pub.
        EXPECT_EQ(Merge(Lines({}), fresh, context).Keys, c.Added) << c.What;
    }
}

TEST(MergeSnapshots, IgnoringADirectoryLaterGivesNoDeletions) {
    TCheckContext context = AllAlerts();
    context.IgnoredDirectories = {"pub"};
    // The ignored entries are left out of the before side too, so their absence afterwards is no
    // deletion, and wz is unchanged.
    const TMerge merge =
        Merge(Lines({"dpub|0#1.0", "wpub/a|1#1.0", "wz|1#1.0"}), Lines({"wz|1#1.0"}), context);
    EXPECT_EQ(merge.Result, TMergeResult::NoneWritten);
}

TEST(MergeSnapshots, StopsAtAMalformedLineOrAFailedWrite) {
    TTextLines damaged = Lines({"wa|1#1.0"});
    // Appended after sorting, so it stays last; it has neither the 0x08 nor the 0x09 separator.
    damaged.Append("wb-without-separators");  // as a hand-edited file would hold
    EXPECT_EQ(Merge(damaged, Lines({"wa|1#1.0"}), AllAlerts()).Result, TMergeResult::MalformedLine);

    const auto fresh = Lines({"wa|1#1.0", "wb|1#1.0", "wc|1#1.0"});
    // The second emit fails with an I/O failure, which the merge returns as WriteFailure.
    const TMerge failed = Merge(Lines({}), fresh, AllAlerts(), 1, TAppendResult::IOFailure);
    EXPECT_EQ(failed.Result, TMergeResult::WriteFailure);
    // When the day is full at the third event, the merge reports LimitReached, and the two added
    // before it stay in the counts.
    const TMerge full = Merge(Lines({}), fresh, AllAlerts(), 2, TAppendResult::DayFull);
    EXPECT_EQ(full.Result, TMergeResult::LimitReached);
    EXPECT_EQ(full.Counts.Added, 2);  // the events before the limit count
}

TEST(SplitSnapshotLine, ATabInsideANameStaysInTheKey) {
    TSnapshotEntry entry;
    const std::string line =
        "wtab\there\x08"
        "12\x09"
        "3.5";
    // The key ends at the 0x08, so the tab, which is the same byte as the date separator 0x09,
    // stays inside the key.
    ASSERT_TRUE(SplitSnapshotLine(line, entry));
    EXPECT_EQ(entry.Key, "wtab\there");
    EXPECT_EQ(entry.Size, "12");
    EXPECT_EQ(entry.Date, "3.5");
    // Without a 0x08 there is no key end, and the split fails.
    EXPECT_FALSE(
        SplitSnapshotLine("wnone\x09"
                          "1",
                          entry));
}

TEST(KindEnabled, FollowsTheKindSwitches) {
    TCheckContext context;
    context.FilterDirItems = true;
    EXPECT_FALSE(KindEnabled(context, "dsub"));
    EXPECT_TRUE(KindEnabled(context, "lln -> x"));
    EXPECT_TRUE(KindEnabled(context, "wfile"));
    // Only the d, l and w kinds appear as enabled; the unknown letter 'x' and an empty key are not
    // enabled.
    EXPECT_FALSE(KindEnabled(context, "xodd"));
    EXPECT_FALSE(KindEnabled(context, ""));
}

}  // namespace
}  // namespace orlith
