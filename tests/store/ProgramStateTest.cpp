/*
 * Checks how the program's saved state (scan and sound switches, column widths, window placement,
 * selected and scanned connection) is loaded from and saved to the settings store. Some tests call
 * LoadProgramState and SaveProgramState directly. Others use an engine fixture that is restarted
 * so it reads the store again. The engine cases add connections first, so stored connection
 * indices can be checked against a table of known size.
 */
#include <gtest/gtest.h>

#include "store/ProgramState.h"
#include "store/RegistryKeys.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

const TScreenMetrics kScreen{1920, 1080, 766, 500};

// Adds count sample connections named c0, c1, ... and saves each by index i. This relies on the
// fixture's table starting empty, so that i is the entry just pushed.
void AddConnections(test::TEngineFixture& f, int count) {
    for (int i = 0; i < count; ++i) {
        TOrlithTestAccess::Table(*f.Engine).Dbs.push_back(
            test::SampleConnection("c" + std::to_string(i)));
        TOrlithTestAccess::Table(*f.Engine).NewConnectionID(f.Draw);
        f.Engine->SaveConnection(i);
    }
}

TEST(ProgramState, WithoutAStoredStateMonitoringAndSoundAreOff) {
    test::TEngineFixture f;
    AddConnections(f, 3);
    // The restarted engine finds the saved connections but no state key, since nothing wrote one.
    f.Restart();
    EXPECT_EQ(f.Engine->State(), TProgramState{});
    EXPECT_FALSE(f.Engine->State().ScanEnabled);
    EXPECT_FALSE(f.Engine->State().Window);
    EXPECT_EQ(f.Engine->Table().SelectedConnection, 2);  // the last one loaded
    EXPECT_EQ(f.Engine->Table().ScannedConnection, -1);
}

TEST(ProgramState, AnEmptyStoredStateTakesEveryDefault) {
    test::TEngineFixture f;
    f.Registry->OpenKey(kCurrentStatusKey, true);
    const auto state = LoadProgramState(*f.Registry, 0, kScreen);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->ScanEnabled);
    EXPECT_TRUE(state->SoundEnabled);
    EXPECT_TRUE(state->AutoSize);
    EXPECT_EQ(state->ColumnWidths, (std::array<std::int32_t, 6>{121, 43, 52, 129, 61, 103}));
    // With no stored placement the window is centred across the screen and set 300 lower than
    // centre. With kScreen that gives x = (1920 - 766) / 2 = 577 and y = 290 + 300 = 590.
    EXPECT_EQ(state->Window,
              (TWindowPlacement{(1920 - 766) / 2, (1080 - 500) / 2 + 300, 766, 500}));
    // With 0 given as the second argument, the stored-or-default selection comes back as -1.
    EXPECT_EQ(state->SelectedConnection, -1);
}

TEST(ProgramState, SavedStateComesBackWithHiddenColumns) {
    test::TEngineFixture f;
    TProgramState saved;
    saved.ScanEnabled = true;
    saved.ColumnWidths = {10, 20, 30, 0, 50, 60};
    saved.AutoSize = false;
    saved.Window = TWindowPlacement{5, 6, 800, 600};
    saved.SelectedConnection = 0;
    saved.ScannedConnection = 0;
    SaveProgramState(*f.Registry, saved);
    EXPECT_EQ(f.Registry->OpenKey(kCurrentStatusKey, false)->ReadAllValues().size(), 15u);
    // With 1 given instead of 0, the stored index 0 comes back unchanged, and the zero column
    // width survives the round trip.
    EXPECT_EQ(LoadProgramState(*f.Registry, 1, kScreen), saved);
}

// Selected always ends within 0..n-1, or -1 when there are no connections. Scanned ends within
// -1..n-1. For example, a stored 7 with 3 connections becomes 2 for both.
TEST(ProgramState, StoredIndicesAreClampedToTheLoadedTable) {
    struct Case {
        std::int32_t StoredSelected, StoredScanned;
        int Connections;
        std::int32_t Selected, Scanned;
    };
    const Case cases[] = {
        {7, 7, 3, 2, 2},
        {-1, -1, 3, 0, -1},  // nothing selected becomes the first
        {1, -9, 3, 1, -1},   // below -1 would index before the table
        {5, 5, 0, -1, -1},
    };
    for (const auto& c : cases) {
        test::TEngineFixture f;
        AddConnections(f, c.Connections);
        auto key = f.Registry->OpenKey(kCurrentStatusKey, true);
        key->WriteInteger("Selected Connection", c.StoredSelected);
        key->WriteInteger("Scanned Connection", c.StoredScanned);
        f.Restart();
        EXPECT_EQ(f.Engine->Table().SelectedConnection, c.Selected) << c.StoredSelected;
        EXPECT_EQ(f.Engine->Table().ScannedConnection, c.Scanned) << c.StoredScanned;
    }
}

}  // namespace
}  // namespace orlith
