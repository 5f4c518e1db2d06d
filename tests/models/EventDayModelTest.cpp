/*
 * Tests the event day model on a store filled the way a check fills it. The cases cover a
 * million-row day that opens at once and reads through a small row cache, a cache that follows the
 * viewport, headers, tooltips, alignment and row tones, a damaged record shown as n/a, a reload
 * when a commit grows the shown day, and the move to the new day after midnight. CommitCheck
 * drives the store in the order a check does: begin, append each event, finish, then commit.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>
#include <string>

#include "ModelsFixture.h"
#include "store/EventRecord.h"

namespace orlith {
namespace {

using test::TModelsFixture;

const TDateTime kDay = EncodeDateTime({2026, 12, 16});
constexpr const char* kItemDate = "46372.50000000";

// Paths have no leading slash; the events store them after the 'w' that marks a file, and the
// model shows them with a leading '/'.
std::string FileName(int n) {
    return "pub/file" + std::to_string(n) + ".txt";
}

// The resident set of this process, in KiB.
long ResidentKiB() {
    // Reads the VmRSS line; std::stol skips the spaces after the label and stops at the unit, and
    // 0 comes back when no such line exists.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// A connection "site" watching "/", the clock at 13:00 of kDay, and the day's events
// written as a check writes them.
class EventDayModelTest : public ::testing::Test {
protected:
    EventDayModelTest() {
        // The clock stands at 13:00 of kDay, so every CommitCheck files its events under kDay.
        M.F.Clock.Set(kDay + 13.0 / 24);
        M.Add("site");
    }

    // One check's events, numbered from first, appended and committed.
    void CommitCheck(int first, int count, char status = 'A') {
        TEventStore& events = TOrlithTestAccess::Events(*M.F.Engine);
        events.BeginAppend(M.F.Engine->Table().GetConnectionID(0), M.F.Clock.Now());
        // A failed ASSERT here returns from this helper only, not from the test that called it.
        for (int n = first; n < first + count; ++n)
            ASSERT_EQ(events.AppendEvent(status, "w" + FileName(n), std::to_string(n), kItemDate),
                      TAppendResult::Appended);
        ASSERT_TRUE(events.FinishAppend(true));
        ASSERT_TRUE(events.CommitAfterCheck());
    }

    QString Cell(int row, int column, int role = Qt::DisplayRole) {
        return M.Day->data(M.Day->index(row, column), role).toString();
    }

    TModelsFixture M;
};

TEST_F(EventDayModelTest, AMillionEventDayOpensAtOnceAndReadsRowsWithFlatMemory) {
    constexpr int kEvents = 1'000'000;
    CommitCheck(0, kEvents);
    M.F.Engine->SelectConnection(0);
    ASSERT_EQ(M.Day->rowCount(), kEvents);
    EXPECT_EQ(M.Day->columnCount(), 6);
    for (const int row : {0, kEvents / 2, kEvents - 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, TEventDayModel::StatusColumn), "Added");
        EXPECT_EQ(Cell(row, TEventDayModel::ItemColumn), "File");
        EXPECT_EQ(Cell(row, TEventDayModel::FilenameColumn),
                  QString::fromStdString("/" + FileName(row)));
        EXPECT_EQ(Cell(row, TEventDayModel::FilesizeColumn), QString::number(row));
    }

    const long before = ResidentKiB();
    // Every thousandth row is read; the cache must never hold more than two rows, and the resident
    // set must grow by less than 4 MiB over the whole sweep.
    for (int row = 0; row < kEvents; row += 1'000) {
        Cell(row, TEventDayModel::FilenameColumn);
        ASSERT_LE(M.Day->CachedRows(), 2u);
    }
    EXPECT_LT(ResidentKiB() - before, 4 * 1024) << "reading rows made memory grow";
}

TEST_F(EventDayModelTest, OnlyTheRowsInViewKeepTheirTextAndScrollingBackReadsAgain) {
    CommitCheck(0, 100);
    M.F.Engine->SelectConnection(0);
    M.Day->SetViewport(10, 5);
    // Rows 10 to 15 are read inside the viewport set at 10 with 5, and all six stay cached.
    for (int row = 10; row <= 15; ++row) Cell(row, 0);
    EXPECT_EQ(M.Day->CachedRows(), 6u);
    Cell(50, 0);  // the view moved without saying so: it follows the read
    EXPECT_EQ(M.Day->CachedRows(), 1u);
    // Going back to the old viewport does not bring the dropped rows back: row 10 is read again
    // and becomes the only cached row.
    M.Day->SetViewport(10, 5);
    EXPECT_EQ(Cell(10, TEventDayModel::FilenameColumn), "/pub/file10.txt");
    EXPECT_EQ(M.Day->CachedRows(), 1u);
}

TEST_F(EventDayModelTest, CellsHintsAlignmentAndRowColours) {
    CommitCheck(0, 1, 'D');
    M.F.Engine->SelectConnection(0);
    EXPECT_EQ(M.Day->headerData(0, Qt::Horizontal).toString(), "Time Stamp ");
    EXPECT_EQ(M.Day->headerData(4, Qt::Horizontal).toString(), "Filesize");
    // The tooltip names just the last path component, file0.txt, while the filename column shows
    // the full /pub/file0.txt.
    EXPECT_EQ(Cell(0, TEventDayModel::FilenameColumn, Qt::ToolTipRole), "Filename: file0.txt");
    EXPECT_EQ(Cell(0, TEventDayModel::StatusColumn, Qt::ToolTipRole), "Status: Deleted");
    const auto alignment = [this](int column) {
        return M.Day->data(M.Day->index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(TEventDayModel::FilesizeColumn), Qt::AlignRight);
    EXPECT_EQ(alignment(TEventDayModel::FilenameColumn), Qt::AlignLeft);

    const auto tone = [this] {
        return M.Day->data(M.Day->index(0, 0), TEventDayModel::RowToneRole).toInt();
    };
    EXPECT_EQ(tone(), TEventDayModel::DeletedRow);
    // Coloured rows are switched off without the model being told; RecolourRows must send a single
    // dataChanged, after which row 0 reads as plain.
    TOrlithTestAccess::Preferences(*M.F.Engine).UseColorRows = false;
    QSignalSpy recoloured(M.Day.get(), &QAbstractItemModel::dataChanged);
    M.Day->RecolourRows();
    EXPECT_EQ(recoloured.count(), 1);
    EXPECT_EQ(tone(), TEventDayModel::PlainRow);
}

TEST_F(EventDayModelTest, ARecordThatCannotBeReadShowsNotAvailable) {
    CommitCheck(0, 2);
    const TDataFolders& folders = M.F.Engine->Folders();
    const std::string base = EventFileBaseName(M.F.Engine->Table().GetConnectionID(0), kDay);
    {
        // Opened for reading and writing so the byte can be read and put back in place; the block
        // closes the file before the day is read again.
        std::fstream data(folders.EventsFolder + base + ".evn",
                          std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(data.is_open());
        data.seekg(3);
        const char stored = static_cast<char>(data.get());
        data.seekp(3);
        // A changed bit, whatever the key: the first record's check number no longer matches.
        data.put(static_cast<char>(stored ^ 0x01));
    }
    // The day on show since the connection was made is read anew after the damage.
    ASSERT_TRUE(M.F.Engine->ShowEventDay(kDay));
    ASSERT_EQ(M.Day->rowCount(), 2);
    // Only the damaged first record turns into n/a in every column and an empty filename tooltip;
    // the second record still reads.
    for (int column = 0; column < 6; ++column) EXPECT_EQ(Cell(0, column), "n/a");
    EXPECT_EQ(Cell(0, TEventDayModel::FilenameColumn, Qt::ToolTipRole), "Filename: ");
    EXPECT_EQ(Cell(1, TEventDayModel::FilenameColumn), "/pub/file1.txt");
}

// The engine tells the model when a check's commit grows the day on show; the model
// reads the day's new size then, never during the commit.
TEST_F(EventDayModelTest, ACommitOfTheDayOnShowReloadsIt) {
    CommitCheck(0, 3);
    M.F.Engine->SelectConnection(0);
    ASSERT_EQ(M.Day->rowCount(), 3);
    QSignalSpy resets(M.Day.get(), &QAbstractItemModel::modelReset);
    CommitCheck(3, 2);
    // Appending two more events to the shown day gives one reset and five rows, and the last row
    // is read from the new events.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(M.Day->rowCount(), 5);
    EXPECT_EQ(Cell(4, TEventDayModel::FilenameColumn), "/pub/file4.txt");

    // Today again is no reload.
    M.F.Engine->ShowTodayEvents();
    EXPECT_EQ(resets.count(), 1);
}

// Past midnight the day on show is yesterday's: the housekeeping tick shows the new
// today, unless the user had gone to another day.
TEST_F(EventDayModelTest, MidnightMovesTheShownTodayToTheNewDay) {
    M.F.Clock.Set(kDay + (86'399.0 / 86'400));  // 23:59:59
    CommitCheck(0, 2);
    M.F.Engine->SelectConnection(0);
    ASSERT_EQ(M.Day->rowCount(), 2);
    TAlertActions alerts;
    TCheckCycle& cycle = M.F.Engine->StartCheckCycle(alerts);

    cycle.Timer3Timer();
    EXPECT_EQ(M.F.Engine->ShownDay(), kDay);
    M.F.Clock.Set(kDay + 1 + 1.0 / 86'400);  // 00:00:01
    // One second past midnight the tick switches to kDay + 1, which holds no events until the next
    // commit adds one.
    cycle.Timer3Timer();
    EXPECT_EQ(M.F.Engine->ShownDay(), kDay + 1);
    EXPECT_EQ(M.Day->rowCount(), 0);
    CommitCheck(2, 1);
    EXPECT_EQ(M.Day->rowCount(), 1);

    ASSERT_TRUE(M.F.Engine->ShowEventDay(kDay));
    EXPECT_EQ(M.Day->rowCount(), 2);
    // The user chose kDay by hand, so a tick on a later day leaves kDay on show.
    M.F.Clock.Set(kDay + 2 + 1.0 / 86'400);
    cycle.Timer3Timer();
    EXPECT_EQ(M.F.Engine->ShownDay(), kDay);
    M.F.Engine->StopCheckCycle();
}

TEST(LastPathComponent, IsTheTextAfterAnInnerSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"pub/file.txt", "file.txt"}, {"a/b/c", "c"}, {"/file", "/file"}, {"dir/", "dir/"},
        {"a/dir/", "dir/"},           {"x", "x"},     {"", ""},
    };
    // A slash that is the first or the last character does not split: '/file' and 'dir/' stay
    // whole, and 'a/dir/' keeps its trailing slash.
    for (const auto& [path, last] : cases) EXPECT_EQ(LastPathComponent(path), last) << path;
}

}  // namespace
}  // namespace orlith
