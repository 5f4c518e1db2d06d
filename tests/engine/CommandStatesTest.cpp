/*
 * Checks which commands the engine enables in each situation. Every row sets the number of
 * connections, the selected index, the monitored and marked flags on every connection, unsaved
 * settings edits and a running check. It then gives the nine expected states in the order of the
 * comment above the table. Each row becomes a named test case that sets this state on a fresh
 * engine through the test accessors and compares the result of CommandStatesOf.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/CommandStates.h"
#include "engine/Orlith.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// Reading the rows: a selection of -1 or past the end behaves like no connections, and a running
// check turns off Check and Delete. Unsaved edits turn off everything but AutoCheckMarked, or
// everything when there are no connections.
struct TSituation {
    const char* Name;
    int Connections;
    std::int32_t Selected;
    bool Monitored;
    bool Marked;
    bool SettingsDirty;
    bool CheckRunning;
    TCommandStates Expected;
};

// Check, New, Import, Rename, Reset, ChangePassword, Delete, AutoCheck, AutoCheckMarked.
const TSituation kSituations[] = {
    {"no connections",
     0,
     -1,
     false,
     false,
     false,
     false,
     {false, true, true, false, false, false, false, false, false}},
    {"no connections, edits", 0, -1, false, false, true, false, {}},
    {"none selected",
     2,
     -1,
     false,
     false,
     false,
     false,
     {false, true, true, false, false, false, false, false, false}},
    {"selection past the end",
     2,
     2,
     false,
     false,
     false,
     false,
     {false, true, true, false, false, false, false, false, false}},
    {"selected",
     2,
     1,
     false,
     false,
     false,
     false,
     {true, true, true, true, false, true, true, true, false}},
    {"selected with changes, monitored",
     2,
     1,
     true,
     true,
     false,
     false,
     {true, true, true, true, true, true, true, true, true}},
    {"selected during a check",
     2,
     0,
     true,
     true,
     false,
     true,
     {false, true, true, true, true, true, false, true, true}},
    {"selected with edits",
     2,
     0,
     true,
     true,
     true,
     false,
     {false, false, false, false, false, false, false, false, true}},
};

class CommandStatesTest : public ::testing::TestWithParam<TSituation> {};

TEST_P(CommandStatesTest, FollowTheSelectionEditsAndCheck) {
    const TSituation& s = GetParam();
    test::TEngineFixture f;
    TConnectionTable& table = test::TableOf(*f.Engine);
    // Resizing adds default connections; the loop then gives each one the row's flags.
    table.Dbs.resize(static_cast<std::size_t>(s.Connections));
    for (TDb& db : table.Dbs) {
        db.MonitoredConnection = s.Monitored;
        db.MarkStatus = s.Marked;
    }
    table.SelectedConnection = s.Selected;
    // The accessor writes the engine's running flag directly, without starting a check.
    TOrlithTestAccess::CheckRunning(*f.Engine) = s.CheckRunning;
    EXPECT_EQ(CommandStatesOf(*f.Engine, s.SettingsDirty), s.Expected);
}

INSTANTIATE_TEST_SUITE_P(Situations, CommandStatesTest, ::testing::ValuesIn(kSituations),
                         [](const auto& situation) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_': "selected with edits" becomes
                             // "selected_with_edits".
                             std::string name = situation.param.Name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace orlith
