/*
 * Checks the store that keeps each connection's events per day in two files. The data file (.evn)
 * holds scrambled records, each 8 bytes longer than its text, and the index file (.idx) holds one
 * 4-byte little-endian offset per record. A check calls BeginAppend, AppendEvent for each event,
 * then FinishAppend and CommitAfterCheck, in that order. Appends go to a pending pair (.~ev, .~id)
 * that holds only that check's events, and the commit adds them to the day while a .~ok marker
 * names the day's sizes. ShowEventDay loads a day for ShownDayCount and ReadDayEvent, and a fresh
 * store over the same folder plays the program after a crash.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/Crypt32.h"
#include "store/EventStore.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;

// The connection ID that every test day belongs to.
constexpr const char* kId = "000001";
const TDateTime kMarch15 = EncodeDateTime({2007, 3, 15});
const TDateTime kMarch16 = EncodeDateTime({2007, 3, 16});

// Adds a time of day as a fraction of a day, so 13:00 adds 46 800 / 86 400 = 0.5416... of a day.
TDateTime At(TDateTime day, int hour, int minute, int second = 0) {
    return day + (hour * 3600 + minute * 60 + second) / 86'400.0;
}

// A comma as decimal separator and day/month/year order, so the parsed texts are the same wherever
// the tests run.
TFormatSettings FixedFormats() {
    TFormatSettings formats;
    formats.DecimalSeparator = ',';
    formats.ShortDateFormat = "%d/%m/%Y";
    formats.LongTimeFormat = "%H:%M:%S";
    formats.ShortTimeFormat = "%H:%M";
    return formats;
}

// A fixed key of kScrambleKeyLength bytes, where byte i is i * 37 + 11 cut to a char, so scrambled
// files can be rebuilt and checked.
std::string ScramblingKey() {
    std::string key;
    for (std::size_t i = 0; i < kScrambleKeyLength; ++i) key += static_cast<char>(i * 37 + 11);
    return key;
}

// Lets a test act at the moments the store lets messages run or waits.
class TScriptedPump : public TMessagePump {
public:
    // Counts every call before running the hook, so a hook can act at a chosen call.
    void ProcessMessages() override {
        ++Calls;
        if (OnMessages) OnMessages();
    }
    // Never waits: the duration is ignored and only the hook runs.
    void Sleep(int) override {
        if (OnSleep) OnSleep();
    }

    int Calls = 0;
    std::function<void()> OnMessages;
    std::function<void()> OnSleep;
};

// One connection's events folder in a temporary home, and a store over it.
struct TEventsHome {
    // The folder ends in a slash because PathOf joins it to file names by plain string
    // concatenation.
    TEventsHome() { Folders.EventsFolder = (Home.Root() / "Orlith" / "Events").string() + "/"; }

    // A second store over the same folder, key and clock stands for the program after a restart.
    std::unique_ptr<TEventStore> NewStore() {
        return std::make_unique<TEventStore>(
            TEventStore::TContext{Folders, Key, Busy, Dialog, Pump, Clock});
    }

    // The day comes from the clock, not from the time the check started.
    std::string Base() const { return EventFileBaseName(kId, Clock.Now()); }
    std::string PathOf(const std::string& extension) const {
        return Folders.EventsFolder + Base() + extension;
    }

    // Sorted, and empty when the folder does not exist, since the error code takes that failure.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Folders.EventsFolder, ec))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
    // A committed day with no pending file or marker left beside it.
    std::vector<std::string> DayFileNames() const { return {Base() + ".evn", Base() + ".idx"}; }

    test::TTempHome Home;
    TDataFolders Folders;
    std::string Key = ScramblingKey();
    TBusyFlags Busy;
    test::TRecordingDialog Dialog;
    TScriptedPump Pump;
    // The check starts at 13:00 on 15 March 2007, and the clock reads five seconds later.
    TDateTime CheckStart = At(kMarch15, 13, 0);
    TFixedClock Clock{At(kMarch15, 13, 0, 5)};
    // Declared last, because members are built in declaration order and the store refers to all
    // the others.
    std::unique_ptr<TEventStore> Store = NewStore();
};

// The leading 'w' marks the item as a file, and the display texts drop it, as the record cases
// below show.
std::string Item(int n) {
    return "wpub/file" + std::to_string(n) + ".txt";
}
std::string SizeOf(int n) {
    return std::to_string(n * 7);
}
// Noon on 15 March 2007, written with a decimal point, which the record tests show is displayed
// empty under FixedFormats.
constexpr const char* kItemDate = "39156.50000000";
// 13:00 is 13/24 of a day, in units of 1/100 000 000 day.
constexpr const char* kOnePM = "54166666";

// The stored text of event n: time of day, kind, item, size and item date, separated by tabs.
std::string RecordOf(int n, const std::string& timeStamp = kOnePM) {
    return timeStamp + "\tA\t" + Item(n) + "\t" + SizeOf(n) + "\t" + kItemDate;
}

TAppendResult AppendNumbered(TEventStore& store, int n) {
    return store.AppendEvent('A', Item(n), SizeOf(n), kItemDate);
}

// A whole committed check of count events numbered from first, asserting that every step succeeds.
void CommitCheck(TEventsHome& h, TEventStore& store, int first, int count) {
    store.BeginAppend(kId, h.CheckStart);
    for (int n = first; n < first + count; ++n)
        ASSERT_EQ(AppendNumbered(store, n), TAppendResult::Appended);
    ASSERT_TRUE(store.FinishAppend(true));
    ASSERT_TRUE(store.CommitAfterCheck());
}

// Every record of the day in order, with "<unreadable>" for a record that fails to read. The
// vector is empty when the day cannot be shown.
std::vector<std::string> RecordsOf(TEventStore& store, const std::string& base) {
    std::vector<std::string> records;
    if (!store.ShowEventDay(base)) return records;
    for (std::uint32_t n = 0; n < store.ShownDayCount(); ++n) {
        std::string text;
        records.push_back(store.ReadDayEvent(n, text) ? text : "<unreadable>");
    }
    return records;
}

std::vector<std::string> NumberedRecords(int first, int count) {
    std::vector<std::string> records;
    for (int n = first; n < first + count; ++n) records.push_back(RecordOf(n));
    return records;
}

// Empty when the file is missing.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One offset per whole 4 bytes, read little-endian. A trailing piece shorter than 4 bytes is left
// out.
std::vector<std::uint32_t> IndexEntries(const std::string& path) {
    const std::string bytes = FileBytes(path);
    std::vector<std::uint32_t> entries;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // The top byte is widened to 32 bits unsigned before the shift by 24, so a byte of 0x80 or
        // more cannot overflow a signed int.
        entries.push_back(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
    return entries;
}

// ---------------------------------------------------------------------------------------
// Names and records

TEST(EventRecordTest, BaseNameIsIdAndDateOfTheDay) {
    // A base name is the ID, a tilde and the date as yyyymmdd. The time of day is dropped, and an
    // empty ID gives an empty name.
    EXPECT_EQ(EventFileBaseName("000001", At(kMarch15, 13, 0)), "000001~20070315");
    EXPECT_EQ(EventFileBaseName("7", At(EncodeDateTime({2024, 2, 29}), 23, 59, 59)), "7~20240229");
    EXPECT_EQ(EventFileBaseName("", kMarch15), "");
}

// The date must exist on the calendar: 2008 and 2000 have a 29 February, 2007 and 2100 do not,
// months run from 1 to 12 and days start at 1. 1999 and 3000 fall outside the accepted years. A
// non-digit, a space, seven digits or a missing tilde fails, while a trailing extension such as
// ".idx" is allowed.
TEST(EventRecordTest, BaseNameDateIsCheckedAgainstTheCalendar) {
    const struct {
        const char* Base;
        std::optional<TDateParts> Date;
    } cases[] = {
        {"000001~20070315", TDateParts{2007, 3, 15}},
        {"000001~20070315.idx", TDateParts{2007, 3, 15}},
        {"000001~20080229", TDateParts{2008, 2, 29}},
        {"000001~20000229", TDateParts{2000, 2, 29}},
        {"000001~20070229", std::nullopt},
        {"000001~21000229", std::nullopt},
        {"000001~20070230", std::nullopt},
        {"000001~20070431", std::nullopt},
        {"000001~20071301", std::nullopt},
        {"000001~20070001", std::nullopt},
        {"000001~20070100", std::nullopt},
        {"000001~19991231", std::nullopt},
        {"000001~30000101", std::nullopt},
        {"000001~2007031x", std::nullopt},
        {"000001~2007 315", std::nullopt},
        {"000001~2007031", std::nullopt},
        {"20070315", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Base);
        const auto date = ParseEventFileBaseName(c.Base);
        ASSERT_EQ(date.has_value(), c.Date.has_value());
        if (!date) continue;
        EXPECT_EQ(date->Year, c.Date->Year);
        EXPECT_EQ(date->Month, c.Date->Month);
        EXPECT_EQ(date->Day, c.Date->Day);
    }
}

// A record has five tab-separated fields and becomes six texts: the event time, the item's date
// and time, the size, the item without its first character, the kind that character names (w file,
// d directory, l link) and the change its letter names (A Added, D Deleted, M Modified, anything
// else Unknown).
TEST(EventRecordTest, RecordBecomesTheSixDisplayTexts) {
    const struct {
        const char* Record;
        std::optional<TEventTexts> Texts;
    } cases[] = {
        {"50000000\tA\twpub/a.txt\t1024\t39156,50000000",
         TEventTexts{"15/03/2007 12:00:00", "15/03/2007 12:00", "1024", "pub/a.txt", "File",
                     "Added"}},
        // Exactly midnight shows the date alone.
        {"0\tD\tdpub/old/\t0\t39155,25000000",
         TEventTexts{"15/03/2007", "14/03/2007 06:00", "0", "pub/old/", "Directory", "Deleted"}},
        {"1\tM\tllatest -> v2\t7\t39156,00000000",
         TEventTexts{"15/03/2007 00:00:00", "15/03/2007 00:00", "7", "latest -> v2", "Link",
                     "Modified"}},
        {"99930555\tX\txodd\t\t", TEventTexts{"15/03/2007 23:59:00", "", "", "odd", "", "Unknown"}},
        {"5\t\td\t0\t39156",
         TEventTexts{"15/03/2007 00:00:00", "15/03/2007 00:00", "0", "", "Directory", "Unknown"}},
        // Written where the decimal separator was a point.
        {"50000000\tA\twa\t1\t39156.50000000",
         TEventTexts{"15/03/2007 12:00:00", "", "1", "a", "File", "Added"}},
        {"50000000\tA\twa\t1\tyesterday",
         TEventTexts{"15/03/2007 12:00:00", "", "1", "a", "File", "Added"}},
        {"50000000\tA\twa\t1\t1e300",
         TEventTexts{"15/03/2007 12:00:00", "", "1", "a", "File", "Added"}},
        {"noon\tA\twa\t1\t39156,5", TEventTexts{"", "15/03/2007 12:00", "1", "a", "File", "Added"}},
        {"50000000\tA\twa\t1", std::nullopt},
        {"50000000\tA\twa\t1\t39156,5\textra", std::nullopt},
        {"\tA\twa\t1\t39156,5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record);
        // A time field of 50000000 is half a day, so 12:00:00 on the shown day, and 99930555 is
        // about 86 340 seconds, so 23:59:00. A time of 0 shows the date alone, while 1 shows
        // 00:00:00. An item date of 39156,5 is noon on 15/03/2007, but a point, a word or 1e300
        // leaves that text empty. Four or six fields, or an empty time, give no texts at all.
        EXPECT_EQ(ParseEventRecord(c.Record, kMarch15, FixedFormats()), c.Texts);
    }
}

// ---------------------------------------------------------------------------------------
// Appending

TEST(EventStoreTest, CheckWithoutChangesTouchesNothing) {
    // A check that appends nothing leaves the day's two files byte-identical and no pending file
    // behind.
    TEventsHome h;
    CommitCheck(h, *h.Store, 0, 2);
    const std::string index = FileBytes(h.PathOf(".idx"));
    const std::string data = FileBytes(h.PathOf(".evn"));

    h.Store->BeginAppend(kId, h.CheckStart);
    EXPECT_TRUE(h.Store->FinishAppend(true));
    EXPECT_TRUE(h.Store->CommitAfterCheck());
    EXPECT_EQ(h.FileNames(), h.DayFileNames());
    EXPECT_EQ(FileBytes(h.PathOf(".idx")), index);
    EXPECT_EQ(FileBytes(h.PathOf(".evn")), data);
}

TEST(EventStoreTest, FirstEventOfTheDayMakesAOneRecordDay) {
    TEventsHome h;
    h.Store->BeginAppend(kId, h.CheckStart);
    ASSERT_EQ(AppendNumbered(*h.Store, 1), TAppendResult::Appended);
    // During the check only the pending pair exists, and the day's files appear at the commit.
    EXPECT_EQ(h.FileNames(), (std::vector<std::string>{h.Base() + ".~ev", h.Base() + ".~id"}));
    ASSERT_TRUE(h.Store->FinishAppend(true));
    ASSERT_TRUE(h.Store->CommitAfterCheck());

    EXPECT_EQ(h.FileNames(), h.DayFileNames());
    // With one record, the index is the single offset 0.
    EXPECT_EQ(FileBytes(h.PathOf(".idx")), std::string(4, '\0'));
    const std::string stored = FileBytes(h.PathOf(".evn"));
    // The stored record is its text plus 8 bytes, and it unscrambles back to the text.
    EXPECT_EQ(stored.size(), RecordOf(1).size() + 8);
    EXPECT_EQ(Unscramble(stored, h.Key), RecordOf(1));
}

TEST(EventStoreTest, LongCheckFillsWholeBlocksAndKeepsIndexConsistent) {
    TEventsHome h;
    // 65 537 is one past 2^16, so the last offsets need more than 16 bits.
    constexpr int kEvents = 65'537;
    // The pump runs at events 0, 100, ..., 65 500 of this one check, which makes 656 calls.
    CommitCheck(h, *h.Store, 0, kEvents);
    EXPECT_EQ(h.Pump.Calls, 656);  // every 100 events, from the first

    const std::vector<std::uint32_t> index = IndexEntries(h.PathOf(".idx"));
    ASSERT_EQ(index.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(index.front(), 0u);
    // The offsets strictly increase: no entry is greater than or equal to the next one.
    EXPECT_TRUE(std::ranges::adjacent_find(index, std::greater_equal<>()) == index.end());
    const std::string last = RecordOf(kEvents - 1);
    // The last offset plus the last stored record ends exactly at the end of the file, so no bytes
    // lie after the records.
    EXPECT_EQ(index.back() + last.size() + 8, fs::file_size(h.PathOf(".evn")));

    ASSERT_TRUE(h.Store->ShowEventDay(h.Base()));
    ASSERT_EQ(h.Store->ShownDayCount(), static_cast<std::uint32_t>(kEvents));
    // Reads records at the start, in the middle and on both sides of 65 536.
    for (const int n : {0, 1, 6'000, 65'535, 65'536}) {
        std::string text;
        ASSERT_TRUE(h.Store->ReadDayEvent(static_cast<std::uint32_t>(n), text));
        EXPECT_EQ(text, RecordOf(n));
    }
}

TEST(EventStoreTest, SecondCheckOfTheDayAppendsAfterTheFirst) {
    TEventsHome h;
    CommitCheck(h, *h.Store, 0, 3);
    // Its pending pair holds its own events, not a copy of the day's.
    h.Store->BeginAppend(kId, h.CheckStart);
    for (const int n : {3, 4}) ASSERT_EQ(AppendNumbered(*h.Store, n), TAppendResult::Appended);
    ASSERT_TRUE(h.Store->FinishAppend(true));
    // Two entries of 4 bytes each.
    EXPECT_EQ(fs::file_size(h.PathOf(".~id")), 8u);
    // Each record plus its 8 bytes.
    EXPECT_EQ(fs::file_size(h.PathOf(".~ev")), RecordOf(3).size() + RecordOf(4).size() + 16);
    ASSERT_TRUE(h.Store->CommitAfterCheck());
    // After the commit the day holds five records: the first check's three, then these two.
    EXPECT_EQ(RecordsOf(*h.Store, h.Base()), NumberedRecords(0, 5));
    EXPECT_EQ(h.FileNames(), h.DayFileNames());
}

// A day stops at kMaxEventsPerDayFile records. Appends past that report DayFull and are not
// stored.
TEST(EventStoreTest, DayHoldsAtMostAMillionEvents) {
    TEventsHome h;
    // The day's files as a million-event run would leave them, minus one event.
    constexpr std::uint32_t kAlready = 999'999;
    // The same scrambled record is repeated, so each offset is n times its length.
    const std::string stored = Scramble(RecordOf(0), h.Key);
    std::string index;
    std::string data;
    index.reserve(kAlready * 4);
    data.reserve(kAlready * stored.size());
    for (std::uint32_t n = 0; n < kAlready; ++n) {
        const std::uint32_t offset = n * static_cast<std::uint32_t>(stored.size());
        // Little-endian, the byte order in which the index files are read.
        for (int shift = 0; shift < 32; shift += 8) index += static_cast<char>(offset >> shift);
        data += stored;
    }
    fs::create_directories(h.Folders.EventsFolder);
    WriteFile(h.PathOf(".idx"), index);
    WriteFile(h.PathOf(".evn"), data);

    h.Store->BeginAppend(kId, h.CheckStart);
    // The first append brings the day to one million records, and the second finds it full.
    EXPECT_EQ(AppendNumbered(*h.Store, 1), TAppendResult::Appended);
    EXPECT_EQ(AppendNumbered(*h.Store, 2), TAppendResult::DayFull);
    ASSERT_TRUE(h.Store->FinishAppend(true));
    ASSERT_TRUE(h.Store->CommitAfterCheck());

    // One million entries of 4 bytes each.
    EXPECT_EQ(fs::file_size(h.PathOf(".idx")), 4'000'000u);
    ASSERT_TRUE(h.Store->ShowEventDay(h.Base()));
    EXPECT_EQ(h.Store->ShownDayCount(), kMaxEventsPerDayFile);
    std::string text;
    // Both the last record that was already there and the one just added read back.
    EXPECT_TRUE(h.Store->ReadDayEvent(kAlready - 1, text));
    EXPECT_EQ(text, RecordOf(0));
    EXPECT_TRUE(h.Store->ReadDayEvent(kAlready, text));
    EXPECT_EQ(text, RecordOf(1));

    // A later check of the same day opens it and stops at once.
    h.Store->BeginAppend(kId, h.CheckStart);
    EXPECT_EQ(AppendNumbered(*h.Store, 3), TAppendResult::DayFull);
    EXPECT_TRUE(h.Store->FinishAppend(true));
    EXPECT_TRUE(h.Store->CommitAfterCheck());
    EXPECT_EQ(fs::file_size(h.PathOf(".idx")), 4'000'000u);
}

// A check begun at 23:59 on 15 March and committed after midnight is filed under 16 March. Its
// event keeps 23:59 as its time of day, so it shows as 16/03/2007 23:59:00.
TEST(EventStoreTest, CheckAcrossMidnightWritesTheNewDayWithTheOldTime) {
    TEventsHome h;
    h.CheckStart = At(kMarch15, 23, 59);
    h.Clock.Set(At(kMarch16, 0, 0, 5));
    CommitCheck(h, *h.Store, 0, 1);

    EXPECT_EQ(h.FileNames(),
              (std::vector<std::string>{"000001~20070316.evn", "000001~20070316.idx"}));
    ASSERT_TRUE(h.Store->ShowEventDay("000001~20070316"));
    // ShownDay is the file's date, which ParseEventRecord combines with the record's time of day.
    EXPECT_EQ(h.Store->ShownDay(), kMarch16);
    std::string text;
    ASSERT_TRUE(h.Store->ReadDayEvent(0, text));
    const auto texts = ParseEventRecord(text, h.Store->ShownDay(), FixedFormats());
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->EventTime, "16/03/2007 23:59:00");
}

// Keeps files from growing beyond a size for the life of the object, so writes fail
// the way a full disk makes them fail, even for root.
class TFileSizeLimit {
public:
    // Changes only the soft limit and keeps the hard limit from the saved values, so the
    // destructor can put the soft limit back.
    explicit TFileSizeLimit(std::uintmax_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Saved);
        // With SIGXFSZ ignored, a write past the limit fails with an error (EFBIG) instead of
        // ending the process.
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Saved;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler in the reverse of the order in which they were set.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    }

private:
    rlimit Saved{};
    void (*OldHandler)(int) = nullptr;
};

// Whatever fails during a later check, the committed day stays exactly as it was, only the day's
// files remain and no dialog is shown.
TEST(EventStoreTest, FailedCheckLeavesTheDayByteIdentical) {
    enum class TFault { DayCannotGrow, BlockWrite, FinalFlush, PendingFileVanishes };
    const struct {
        const char* Name;
        TFault Fault;
        int Events;
    } cases[] = {
        {"the day cannot grow at the commit", TFault::DayCannotGrow, 1},
        {"block write", TFault::BlockWrite, 20'000},
        {"final flush", TFault::FinalFlush, 3},
        {"pending file vanishes", TFault::PendingFileVanishes, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TEventsHome h;
        // Five hundred committed events first, so there is a day to protect.
        CommitCheck(h, *h.Store, 0, 500);
        const std::string index = FileBytes(h.PathOf(".idx"));
        const std::string data = FileBytes(h.PathOf(".evn"));

        // The pending pair holds this check's events only.
        std::optional<TFileSizeLimit> limit;
        // One byte above the day's data size. The small pending pair of a single event can be
        // written, but the day's data cannot grow by that event at the commit, and this limit
        // stays on through the commit.
        if (c.Fault == TFault::DayCannotGrow) limit.emplace(data.size() + 1);
        // The 1 000 bytes are exceeded long before 20 000 events are appended, so an append
        // reports IOFailure.
        if (c.Fault == TFault::BlockWrite) limit.emplace(1'000);
        // With ten bytes and three events, the failure comes at the first write of pending data,
        // whether that happens in an append or in FinishAppend.
        if (c.Fault == TFault::FinalFlush) limit.emplace(10);

        bool failed = false;
        h.Store->BeginAppend(kId, h.CheckStart);
        // Appending stops at the first IOFailure.
        for (int n = 500; n < 500 + c.Events && !failed; ++n)
            failed = AppendNumbered(*h.Store, n) == TAppendResult::IOFailure;
        if (failed) {
            // After a failed append, FinishAppend(false) still returns true.
            EXPECT_TRUE(h.Store->FinishAppend(false));
        } else {
            failed = !h.Store->FinishAppend(true);
        }
        // Except in the commit-time case, the limit is lifted before the commit.
        if (c.Fault != TFault::DayCannotGrow) limit.reset();
        // The pending index is removed between FinishAppend and the commit.
        if (c.Fault == TFault::PendingFileVanishes) fs::remove(h.PathOf(".~id"));
        if (!h.Store->CommitAfterCheck()) failed = true;
        // Lifts the commit-time limit before the files are compared.
        limit.reset();

        // Each case must have failed at some step, yet the day's bytes are unchanged.
        EXPECT_TRUE(failed);
        EXPECT_EQ(h.FileNames(), h.DayFileNames());
        EXPECT_EQ(FileBytes(h.PathOf(".idx")), index);
        EXPECT_EQ(FileBytes(h.PathOf(".evn")), data);
        EXPECT_TRUE(h.Dialog.Shown.empty());
    }
}

// When the pending pair cannot be created, every append fails, FinishAppend and the commit still
// return true, and no file is left.
TEST(EventStoreTest, PendingPairThatCannotBeMadeFailsEveryAppend) {
    const struct {
        const char* Name;
        std::string Id;
        bool FolderBlocked;
        bool Message;
    } cases[] = {
        {"events folder is a file", kId, true, true},
        {"name too long", std::string(300, '7'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TEventsHome h;
        if (c.FolderBlocked) {
            fs::create_directories(h.Home.Root() / "Orlith");
            // The folder's path without its trailing slash becomes a plain file, which blocks
            // creating the folder.
            WriteFile(h.Folders.EventsFolder.substr(0, h.Folders.EventsFolder.size() - 1), "x");
        }
        // With the 300-character ID, the pending file names are too long to create. That failure
        // shows no dialog, unlike the blocked folder.
        h.Store->BeginAppend(c.Id, h.CheckStart);
        EXPECT_EQ(AppendNumbered(*h.Store, 1), TAppendResult::IOFailure);
        EXPECT_EQ(AppendNumbered(*h.Store, 2), TAppendResult::IOFailure);
        EXPECT_TRUE(h.Store->FinishAppend(false));
        EXPECT_TRUE(h.Store->CommitAfterCheck());
        EXPECT_TRUE(h.FileNames().empty());
        // Only the blocked folder is reported, and only once.
        ASSERT_EQ(h.Dialog.Shown.size(), c.Message ? 1u : 0u);
        if (c.Message) {
            EXPECT_EQ(h.Dialog.Shown[0].Caption, "Error: Directory creation failed");
        }
    }
}

// ---------------------------------------------------------------------------------------
// Commit, recovery and the day on show

// The day's files and the pending pair as a commit that died at a step left them.
enum class TStep {
    BeforeMarker,
    MarkerWritten,
    // Seven bytes of the pending data are added to the day's data: part of a record.
    DataHalfAppended,
    DataAppended,
    // Six bytes of the pending index: one whole entry and half of the next.
    IndexHalfAppended,
    BothAppended,
    // Both files are appended and the marker is gone: the commit's work is done, but the pending
    // pair is still there.
    MarkerRemoved,
};

void AppendBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Replays a commit by hand up to the given step. Each step includes the ones before it, except the
// two half steps.
void DieInsideTheCommit(const TEventsHome& h, TStep step) {
    const std::string data = FileBytes(h.PathOf(".~ev"));
    const std::string index = FileBytes(h.PathOf(".~id"));
    // The marker names the day's index and data sizes before anything was added, in the form
    // "append <index size> <data size>".
    if (step >= TStep::MarkerWritten)
        WriteFile(h.PathOf(".~ok"), "append " + std::to_string(fs::file_size(h.PathOf(".idx"))) +
                                        " " + std::to_string(fs::file_size(h.PathOf(".evn"))) +
                                        "\n");
    if (step == TStep::DataHalfAppended) AppendBytes(h.PathOf(".evn"), data.substr(0, 7));
    if (step >= TStep::DataAppended) AppendBytes(h.PathOf(".evn"), data);
    if (step == TStep::IndexHalfAppended) AppendBytes(h.PathOf(".idx"), index.substr(0, 6));
    if (step >= TStep::BothAppended) AppendBytes(h.PathOf(".idx"), index);
    if (step >= TStep::MarkerRemoved) fs::remove(h.PathOf(".~ok"));
}

// A pending pair that is the whole day is renamed over it: a day's first check does so, and
// an earlier version did so at every check, after an empty marker.
enum class TRenameStep { MarkerWritten, DataRenamed, BothRenamed };

void DieInsideARenamingCommit(const TEventsHome& h, TRenameStep step, const std::string& marker) {
    // A missing day file reads as empty, so for a day's first check the pending data stays as it
    // was.
    WriteFile(h.PathOf(".~ev"), FileBytes(h.PathOf(".evn")) + FileBytes(h.PathOf(".~ev")));
    WriteFile(h.PathOf(".~id"), FileBytes(h.PathOf(".idx")) + FileBytes(h.PathOf(".~id")));
    WriteFile(h.PathOf(".~ok"), marker);
    if (step >= TRenameStep::DataRenamed) fs::rename(h.PathOf(".~ev"), h.PathOf(".evn"));
    if (step >= TRenameStep::BothRenamed) fs::rename(h.PathOf(".~id"), h.PathOf(".idx"));
}

// An empty marker.
void DieInsideAnEarlierCommit(const TEventsHome& h, TRenameStep step) {
    DieInsideARenamingCommit(h, step, "");
}

// A marker naming sizes 0 and 0, as when the day had no files yet.
void DieInsideTheFirstCommit(const TEventsHome& h, TRenameStep step) {
    DieInsideARenamingCommit(h, step, "append 0 0\n");
}

// Whichever step the program dies at, a restarted store finds the day with either none or all of
// the second check's events, and with no pending file or marker left.
TEST(EventStoreTest, CommittedDaySurvivesACrashAtEveryStepOfTheCommit) {
    const struct {
        const char* Name;
        std::function<void(const TEventsHome&)> Die;
        bool SecondCheckCommitted;
        // Three events are committed before the crashing check, or none for the day's first check.
        int FirstCheckEvents = 3;
    } cases[] = {
        {"before the marker", [](auto& h) { DieInsideTheCommit(h, TStep::BeforeMarker); }, false},
        {"marker written", [](auto& h) { DieInsideTheCommit(h, TStep::MarkerWritten); }, true},
        {"data half appended", [](auto& h) { DieInsideTheCommit(h, TStep::DataHalfAppended); },
         true},
        {"data appended", [](auto& h) { DieInsideTheCommit(h, TStep::DataAppended); }, true},
        {"index half appended", [](auto& h) { DieInsideTheCommit(h, TStep::IndexHalfAppended); },
         true},
        {"both appended", [](auto& h) { DieInsideTheCommit(h, TStep::BothAppended); }, true},
        {"marker removed", [](auto& h) { DieInsideTheCommit(h, TStep::MarkerRemoved); }, true},
        {"earlier version, marker written",
         [](auto& h) { DieInsideAnEarlierCommit(h, TRenameStep::MarkerWritten); }, true},
        {"earlier version, data renamed",
         [](auto& h) { DieInsideAnEarlierCommit(h, TRenameStep::DataRenamed); }, true},
        {"earlier version, both renamed",
         [](auto& h) { DieInsideAnEarlierCommit(h, TRenameStep::BothRenamed); }, true},
        {"the day's first, marker written",
         [](auto& h) { DieInsideTheFirstCommit(h, TRenameStep::MarkerWritten); }, true, 0},
        {"the day's first, data renamed",
         [](auto& h) { DieInsideTheFirstCommit(h, TRenameStep::DataRenamed); }, true, 0},
    };
    for (const auto& c : cases) {
        // The next program finds the day either when showing it or when a check opens it.
        for (const bool nextCheck : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (nextCheck ? ", then a check" : ", then shown"));
            TEventsHome h;
            const int first = c.FirstCheckEvents;
            if (first > 0) CommitCheck(h, *h.Store, 0, first);
            const std::string index = FileBytes(h.PathOf(".idx"));
            const std::string data = FileBytes(h.PathOf(".evn"));
            h.Store->BeginAppend(kId, h.CheckStart);
            // Two events, numbered after the first check's.
            for (const int n : {first, first + 1})
                ASSERT_EQ(AppendNumbered(*h.Store, n), TAppendResult::Appended);
            ASSERT_TRUE(h.Store->FinishAppend(true));

            // The program dies inside CommitAfterCheck.
            c.Die(h);

            // A fresh store over the same files, standing for the next run of the program.
            auto restarted = h.NewStore();
            // Only a crash before the marker is written loses the second check's two events.
            std::vector<std::string> expected =
                NumberedRecords(0, first + (c.SecondCheckCommitted ? 2 : 0));
            if (nextCheck) {
                // One more committed check must land after whatever the recovery kept.
                CommitCheck(h, *restarted, first + 2, 1);
                expected.push_back(RecordOf(first + 2));
            } else if (!c.SecondCheckCommitted) {
                // Without the marker, showing the day leaves its files byte-identical to how they
                // were before the crashing check.
                ASSERT_TRUE(restarted->ShowEventDay(h.Base()));
                EXPECT_EQ(FileBytes(h.PathOf(".idx")), index);
                EXPECT_EQ(FileBytes(h.PathOf(".evn")), data);
            }
            EXPECT_EQ(RecordsOf(*restarted, h.Base()), expected);
            // No pending file or marker survives.
            EXPECT_EQ(h.FileNames(), h.DayFileNames());
        }
    }
}

// A day shown while a check appends to it keeps showing only its committed records, and shows the
// new ones after the commit.
TEST(EventStoreTest, ShowingTheDayWhileACheckAppendsLeavesItsPairAlone) {
    TEventsHome h;
    CommitCheck(h, *h.Store, 0, 1);
    ASSERT_TRUE(h.Store->ShowEventDay(h.Base()));

    std::optional<std::uint32_t> shownMidCheck;
    bool pairThere = false;
    // The hook acts at the second pump call, which comes at event 101 of the 150 here, while the
    // appends are still running.
    h.Pump.OnMessages = [&] {
        if (h.Pump.Calls != 2) return;
        h.Store->ShowEventDay(h.Base());
        shownMidCheck = h.Store->ShownDayCount();
        pairThere = fs::exists(h.PathOf(".~id")) && fs::exists(h.PathOf(".~ev"));
    };
    h.Store->BeginAppend(kId, h.CheckStart);
    for (int n = 1; n <= 150; ++n) ASSERT_EQ(AppendNumbered(*h.Store, n), TAppendResult::Appended);
    // At that moment only the one committed record is shown.
    EXPECT_EQ(shownMidCheck, 1u);
    // Showing the day does not remove the check's pending pair.
    EXPECT_TRUE(pairThere);
    ASSERT_TRUE(h.Store->FinishAppend(true));

    // The day on show is the one committed, so it is read again.
    ASSERT_TRUE(h.Store->CommitAfterCheck());
    // 1 + 150 records.
    EXPECT_EQ(h.Store->ShownDayCount(), 151u);
    std::string text;
    ASSERT_TRUE(h.Store->ReadDayEvent(150, text));
    EXPECT_EQ(text, RecordOf(150));
    EXPECT_EQ(h.FileNames(), h.DayFileNames());
}

// After FinishAppend, showing a different day commits the finished check first. The later
// CommitAfterCheck still returns true, and the day holds the record once.
TEST(EventStoreTest, ShowingAnotherDayCommitsAFinishedCheck) {
    TEventsHome h;
    h.Store->BeginAppend(kId, h.CheckStart);
    ASSERT_EQ(AppendNumbered(*h.Store, 0), TAppendResult::Appended);
    ASSERT_TRUE(h.Store->FinishAppend(true));
    ASSERT_TRUE(h.Store->ShowEventDay("000001~20070314"));
    EXPECT_EQ(h.FileNames(), h.DayFileNames());
    EXPECT_TRUE(h.Store->CommitAfterCheck());
    EXPECT_EQ(RecordsOf(*h.Store, h.Base()), NumberedRecords(0, 1));
}

// A day with no files, or with an empty index or empty data, shows as a day of zero records under
// its own name, and no record can be read.
TEST(EventStoreTest, DayOnShowIsEmptyWithoutReadableFiles) {
    const struct {
        const char* Name;
        std::optional<std::string> Index;
        std::optional<std::string> Data;
    } cases[] = {
        {"no files", std::nullopt, std::nullopt},
        {"no data file", std::string(4, '\0'), std::nullopt},
        {"empty index", "", "data"},
        {"empty data", std::string(4, '\0'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TEventsHome h;
        fs::create_directories(h.Folders.EventsFolder);
        if (c.Index) WriteFile(h.PathOf(".idx"), *c.Index);
        if (c.Data) WriteFile(h.PathOf(".evn"), *c.Data);
        // ShowEventDay still returns true in these cases.
        EXPECT_TRUE(h.Store->ShowEventDay(h.Base()));
        EXPECT_EQ(h.Store->ShownDayBaseName(), h.Base());
        EXPECT_EQ(h.Store->ShownDayCount(), 0u);
        std::string text;
        EXPECT_FALSE(h.Store->ReadDayEvent(0, text));
    }
}

// A base name with an impossible date is refused. The shown name stays the earlier day's, while
// its count drops to 0.
TEST(EventStoreTest, MalformedBaseNameKeepsTheDayOnShowNamed) {
    TEventsHome h;
    CommitCheck(h, *h.Store, 0, 2);
    ASSERT_TRUE(h.Store->ShowEventDay(h.Base()));
    EXPECT_FALSE(h.Store->ShowEventDay("000001~20070230"));
    EXPECT_EQ(h.Store->ShownDayBaseName(), h.Base());
    EXPECT_EQ(h.Store->ShownDayCount(), 0u);
}

// One damaged record does not hide the others: each record reads, or fails, on its own.
TEST(EventStoreTest, DamagedRecordsFailOneByOne) {
    TEventsHome h;
    CommitCheck(h, *h.Store, 0, 4);
    std::vector<std::uint32_t> entries = IndexEntries(h.PathOf(".idx"));
    std::string data = FileBytes(h.PathOf(".evn"));
    data[entries[1]] ^= 0x55;                                  // record 1 no longer verifies
    entries[3] = static_cast<std::uint32_t>(data.size() + 5);  // record 3 starts beyond the data
    std::string index;
    for (const std::uint32_t e : entries)
        for (int shift = 0; shift < 32; shift += 8) index += static_cast<char>(e >> shift);
    WriteFile(h.PathOf(".idx"), index);
    WriteFile(h.PathOf(".evn"), data);

    ASSERT_TRUE(h.Store->ShowEventDay(h.Base()));
    // Record 1 fails to verify but still counts as read, with an empty text. Record 4 lies past
    // the four records.
    const struct {
        std::uint32_t Record;
        bool Read;
        std::string Text;
    } cases[] = {
        {0, true, RecordOf(0)}, {1, true, ""},
        {2, false, ""},  // ends where record 3 claims to start: beyond the data
        {3, false, ""},         {4, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record);
        // Set first, so an empty result shows that the text is cleared.
        std::string text = "stale";
        EXPECT_EQ(h.Store->ReadDayEvent(c.Record, text), c.Read);
        EXPECT_EQ(text, c.Text);
    }
}

// Three GiB is far beyond both the 256 MiB of memory headroom and the 64 MiB file bound under
// which the reads and appends run.
constexpr std::uintmax_t kThreeGiB = std::uintmax_t{3} << 30;
constexpr std::size_t kMemoryHeadroom = std::size_t{256} << 20;
constexpr std::size_t kFileBound = std::size_t{64} << 20;

// A day whose index or data file was grown to gigabytes (sparse: no disk) is read, shown
// and appended to within a bounded address space and bounded file sizes: only what the
// index and the data agree on is read or copied.
TEST(EventStoreTest, DamagedDayFilesOfGigabytesStayBounded) {
    const struct {
        const char* Name;
        const char* Grown;
        std::vector<std::string> Shown;  // the records of the day, then of the day appended to
        std::vector<std::string> Appended;
    } cases[] = {
        {"index", ".idx", NumberedRecords(0, 2), NumberedRecords(0, 3)},
        // The last record runs on into the zeros, so it no longer verifies.
        {"data", ".evn", {RecordOf(0), ""}, {RecordOf(0), "", RecordOf(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TEventsHome h;
        CommitCheck(h, *h.Store, 0, 2);
        // resize_file grows the file with zero bytes.
        fs::resize_file(h.PathOf(c.Grown), kThreeGiB);
        // Both bounds apply while the lambda runs, and it returns whether every step gave the
        // expected records.
        EXPECT_TRUE(test::WithinLimits(kMemoryHeadroom, kFileBound, [&] {
            if (RecordsOf(*h.Store, h.Base()) != c.Shown) return false;
            h.Store->BeginAppend(kId, h.CheckStart);
            // Appending one event and committing must also stay within the bounds, after which the
            // day holds the extra record.
            return AppendNumbered(*h.Store, 2) == TAppendResult::Appended &&
                   h.Store->FinishAppend(true) && h.Store->CommitAfterCheck() &&
                   RecordsOf(*h.Store, h.Base()) == c.Appended;
        }));
    }
}

// A model reads rows while the window paints: a read must neither wait nor let other
// events run, even while a commit is marked as running.
TEST(EventStoreTest, ReadingNeverWaitsNorPumps) {
    TEventsHome h;
    CommitCheck(h, *h.Store, 0, 1);
    ASSERT_TRUE(h.Store->ShowEventDay(h.Base()));
    int pumped = 0;
    // Both hooks count, so any wait or message run during the read would show.
    h.Pump.OnSleep = h.Pump.OnMessages = [&] { ++pumped; };
    // Marks a commit as running, which must not make the read wait.
    h.Busy.CommitInProgress = true;
    std::string text;
    EXPECT_TRUE(h.Store->ReadDayEvent(0, text));
    EXPECT_EQ(pumped, 0);
    EXPECT_EQ(text, RecordOf(0));
}

// Deleting a connection's event files removes its committed day files of every date and its
// marker, even a file the owner may only read. It keeps that connection's other pending files and
// every file of other connections.
TEST(EventStoreTest, DeleteEventFilesRemovesOnlyThatConnectionsDays) {
    TEventsHome h;
    fs::create_directories(h.Folders.EventsFolder);
    for (const char* name : {"000001~20070315.idx", "000001~20070315.evn", "000001~20070314.evn",
                             "000001~20070314.idx", "000001~20070315.~ok", "000001~20070315.~id",
                             "000001~20070315.~ev", "000001~20070315._id", "000001~20070315._ev",
                             "000002~20070315.idx", "000002~20070315.evn", "000011~20070315.evn"})
        WriteFile(h.Folders.EventsFolder + name, "x");
    // Read-only on the file itself. Removing a file depends on the folder's permissions, so the
    // file is still deleted.
    fs::permissions(h.Folders.EventsFolder + "000001~20070314.idx", fs::perms::owner_read);

    DeleteEventFiles(h.Folders, kId);
    EXPECT_EQ(h.FileNames(), (std::vector<std::string>{"000001~20070315._ev", "000001~20070315._id",
                                                       "000001~20070315.~ev", "000001~20070315.~id",
                                                       "000002~20070315.evn", "000002~20070315.idx",
                                                       "000011~20070315.evn"}));
}

}  // namespace
}  // namespace orlith
