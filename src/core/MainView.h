#pragma once

#include <cstdint>
#include <string>

namespace orlith {

enum class TBalloonKind { None, Information, Warning, Error };

// What the engine tells the window (or any front end) to redraw after it changed state.
// Every method has a do-nothing default so a front end overrides only what it shows.
//
// Notices inform, they never command: a notice arrives in the middle of an engine
// operation, so a view redraws and may read the engine, but never calls an engine
// operation from inside one. Only a person's act (a click, a key, a menu item) does. The
// selection is the engine's: SelectConnectionItem moves the list's current row, and the
// view must not answer that move with SelectConnection.
class TMainView {
public:
    virtual ~TMainView() = default;

    virtual void RefreshConnectionItem(std::int32_t /*index*/) {}
    virtual void UpdateCommandStates() {}
    virtual void RefreshSummary() {}
    virtual void RefreshTotalConnections() {}
    virtual void ShowConnectionSettings(std::int32_t /*index*/) {}
    virtual void RefreshResultsHeader(std::int32_t /*index*/) {}
    virtual void RefreshSettingsTitle(std::int32_t /*index*/) {}
    virtual void RefreshResultsTitle(std::int32_t /*index*/) {}
    virtual void UpdateTrayIcon() {}
    virtual void SetStatusText(const std::string& /*text*/) {}
    // A balloon at the tray icon (or a desktop notification, or a printed line).
    virtual void ShowBalloon(const std::string& /*title*/, const std::string& /*text*/,
                             TBalloonKind /*kind*/) {}
    virtual void SetProgressActive(bool /*active*/) {}

    // The connection list follows the table row for row, told in an item model's order:
    // around a load of the whole table, after an append, around an erase.
    virtual void ConnectionsAboutToReset() {}
    virtual void ConnectionsReset() {}
    virtual void ConnectionInserted(std::int32_t /*index*/) {}
    virtual void ConnectionAboutToBeRemoved(std::int32_t /*index*/) {}
    virtual void ConnectionRemoved(std::int32_t /*index*/) {}
    // The selected connection is now index (-1: none).
    virtual void SelectConnectionItem(std::int32_t /*index*/) {}

    // The day on show was read anew: another day or connection, a commit that grew it,
    // midnight turning it into yesterday, or its files closed.
    virtual void DayReloaded() {}
};

}  // namespace orlith
