/*
 * Works out which connection commands are enabled from three things: the selected connection, a
 * running check and any unapplied settings edits. With no valid selection, only New and Import can
 * be on.
 */
#include "engine/CommandStates.h"

#include "engine/Orlith.h"

namespace orlith {

TCommandStates CommandStatesOf(const TOrlith& engine, bool settingsDirty) {
    const TConnectionTable& table = engine.Table();
    const std::int32_t selected = table.SelectedConnection;
    TCommandStates states;
    if (!table.IsValidIndex(selected)) {
        states.New = states.Import = !settingsDirty;
        return states;
    }
    const TDb& db = table.Dbs[static_cast<std::size_t>(selected)];
    states.AutoCheckMarked = db.MonitoredConnection;
    // The check mark still follows the selection while edits are unapplied.
    if (settingsDirty) return states;
    states.Check = states.Delete = !engine.CheckRunning();
    states.New = states.Import = states.Rename = states.ChangePassword = states.AutoCheck = true;
    states.Reset = db.MarkStatus;
    return states;
}

}  // namespace orlith
