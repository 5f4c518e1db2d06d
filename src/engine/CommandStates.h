#pragma once

#include <cstdint>

namespace orlith {

class TOrlith;

// Which connection commands may run now; a button and its menu item share one state.
struct TCommandStates {
    bool Check = false;
    bool New = false;
    bool Import = false;
    bool Rename = false;
    bool Reset = false;
    bool ChangePassword = false;
    bool Delete = false;
    bool AutoCheck = false;
    // The AutoCheck item's check mark: the selected connection is monitored.
    bool AutoCheckMarked = false;

    bool operator==(const TCommandStates&) const = default;
};

// Unapplied settings edits lock every command; a running check locks Check and Delete.
TCommandStates CommandStatesOf(const TOrlith& engine, bool settingsDirty);

}  // namespace orlith
