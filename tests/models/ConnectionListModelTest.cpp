/*
 * Runs a real engine through a table of steps (appends, deletions around the selected and the
 * checked connection, an import, a reload) and after each checks that the list model, the view's
 * rows, the selected index and the checked index all agree. Two more tests use QSignalSpy: a
 * reload must arrive as one reset, and one refreshed row must send one dataChanged whose roles
 * carry the state icon, the check mark and the marking.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <string>
#include <vector>

#include "ModelsFixture.h"
#include "engine/ConnectionImport.h"
#include "support/ImportLines.h"

namespace orlith {
namespace {

using test::TModelsFixture;

// Run changes the engine; Rows, Selected and Scanned are what must hold afterwards, with -1
// meaning no selection or no checked connection.
struct TStep {
    std::string Label;
    std::function<void(TModelsFixture&)> Run;
    std::vector<std::string> Rows;
    std::int32_t Selected;
    std::int32_t Scanned;
};

// The rows follow the table through appends, erasures before, at and after the
// selection and the connection under check, an import and a reload; the selection and
// the checked connection keep pointing at the same connections.
TEST(ConnectionListModel, FollowsTheTableThroughInsertsRemovalsAndResets) {
    TModelsFixture m;
    auto& engine = *m.F.Engine;
    auto select = [&engine](std::int32_t index) { engine.SelectConnection(index); };
    auto scan = [&engine](std::int32_t index) {
        // Set straight in the table, without running a check, so the steps can watch how deletions
        // shift this index.
        TOrlithTestAccess::Table(engine).ScannedConnection = index;
    };
    const std::vector<TStep> steps = {
        {"add a", [](auto& f) { f.Add("a"); }, {"a"}, 0, -1},
        {"add b", [](auto& f) { f.Add("b"); }, {"a", "b"}, 1, -1},
        {"add c", [](auto& f) { f.Add("c"); }, {"a", "b", "c"}, 2, -1},
        {"add d", [](auto& f) { f.Add("d"); }, {"a", "b", "c", "d"}, 3, -1},
        {"check c, select a",
         [&](auto&) {
             scan(2);
             select(0);
         },
         {"a", "b", "c", "d"},
         0,
         2},
        {"delete the first",
         [&](auto&) { engine.DeleteSelectedConnection(); },
         {"b", "c", "d"},
         0,
         1},
        {"import two",
         [&](auto& f) {
             const auto file = f.F.Home.Root() / "connections.txt";
             test::WriteFile(file, test::ImportLine("e") + "\n" + test::ImportLine("f") + "\n");
             TImportOptions options;
             options.ShowSummary = false;
             ImportConnections(engine, file.string(), options);
         },
         {"b", "c", "d", "e", "f"},
         0,
         1},
        {"delete the last",
         [&](auto&) {
             // Deleting f at index 4 moves the selection to the new last row, e at 3; the checked
             // c stays at 1.
             select(4);
             engine.DeleteSelectedConnection();
         },
         {"b", "c", "d", "e"},
         3,
         1},
        {"delete one after the checked",
         [&](auto&) {
             // Deleting d, which comes after the checked c, leaves e selected at index 2 and the
             // checked index 1 as it was.
             select(2);
             engine.DeleteSelectedConnection();
         },
         {"b", "c", "e"},
         2,
         1},
        {"reload the table",
         [&](auto&) {
             // The selection is saved and the table read back, so the selected 1 and the checked 1
             // must both survive the reload.
             select(1);
             engine.SaveProgramState();
             engine.LoadSettings({});
         },
         {"b", "c", "e"},
         1,
         1},
        {"delete the checked one while it is not checked",
         [&](auto&) { engine.DeleteSelectedConnection(); },
         {"b", "e"},
         1,
         1},
        {"delete the rest",
         [&](auto&) {
             // Starting from b and e with e selected, the first deletion leaves b and the second
             // empties the table, so both indices become -1.
             engine.DeleteSelectedConnection();
             engine.DeleteSelectedConnection();
         },
         {},
         -1,
         -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Label);
        step.Run(m);
        // The model and the rows the view was told of must both match, so a lost row notice fails
        // here even when the model itself is right.
        EXPECT_EQ(m.ListedNames(), step.Rows);
        EXPECT_EQ(m.F.View.Rows, step.Rows);
        EXPECT_EQ(engine.Table().SelectedConnection, step.Selected);
        EXPECT_EQ(engine.Table().ScannedConnection, step.Scanned);
    }
}

// A whole table comes in with one reset: no per-row notices a view would redraw for.
TEST(ConnectionListModel, LoadingTheTableIsOneReset) {
    TModelsFixture m;
    for (const char* name : {"a", "b", "c"}) m.Add(name);
    // The spies are made after the adds, so they count only what the reload sends.
    QSignalSpy resets(m.List.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(m.List.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(m.List.get(), &QAbstractItemModel::dataChanged);
    m.F.Engine->LoadSettings({});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m.ListedNames(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ConnectionListModel, RolesShowStateMonitoringMarkAndTheCheckedVariant) {
    TModelsFixture m;
    m.Add("a");
    m.Add("b");
    auto& table = TOrlithTestAccess::Table(*m.F.Engine);
    table.Dbs[0].IconID = 3;
    table.Dbs[1].IconID = 1;
    table.Dbs[1].MarkStatus = true;
    m.F.Engine->EnableMonitoring(1);
    table.ScannedConnection = 0;
    TOrlithTestAccess::CheckRunning(*m.F.Engine) = true;
    QSignalSpy changes(m.List.get(), &QAbstractItemModel::dataChanged);
    m.Models.RefreshConnectionItem(0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);

    const auto role = [&m](int row, int r) { return m.List->data(m.List->index(row), r); };
    using TModel = TConnectionListModel;
    // While a check runs on row 0, that row shows state icon 9 rather than its stored 3.
    EXPECT_EQ(role(0, TModel::StateIconRole).toInt(), 9);
    EXPECT_TRUE(role(0, TModel::BeingCheckedRole).toBool());
    EXPECT_EQ(role(1, TModel::StateIconRole).toInt(), 1);
    EXPECT_FALSE(role(1, TModel::BeingCheckedRole).toBool());
    EXPECT_EQ(role(0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(role(1, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(role(0, TModel::MarkedRole).toBool());
    EXPECT_TRUE(role(1, TModel::MarkedRole).toBool());

    TOrlithTestAccess::CheckRunning(*m.F.Engine) = false;
    EXPECT_EQ(role(0, TModel::StateIconRole).toInt(), 3);
}

}  // namespace
}  // namespace orlith
