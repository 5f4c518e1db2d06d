#pragma once

#include <string>

#include "store/DataFolders.h"

namespace orlith {

// The files of one connection's day, all in the events folder.
struct TEventDayPaths {
    std::string Folder;
    std::string Index;         // base.idx
    std::string Data;          // base.evn
    std::string PendingIndex;  // base.~id
    std::string PendingData;   // base.~ev
    // Present from the moment a pending pair is sure to replace the day's files until
    // both renames are done.
    std::string CommitMarker;  // base.~ok

    static TEventDayPaths Of(const std::string& eventsFolder, const std::string& base);
};

// Every day's ".evn" and ".idx" of one ID, and its commit markers; pending and export
// files stay.
void DeleteEventFiles(const TDataFolders& folders, const std::string& id);

}  // namespace orlith
