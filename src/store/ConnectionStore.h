#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/BusyFlags.h"
#include "core/ConnectionTable.h"
#include "core/MainView.h"
#include "core/MessageDialog.h"
#include "core/MessagePump.h"
#include "store/DataFolders.h"
#include "store/Registry.h"

namespace orlith {

// The connection table's home in the settings store: one key per connection, named by
// its ID, and the list of IDs in table order. Every change saves one record at once.
class TConnectionStore {
public:
    struct TContext {
        TRegistry& Registry;
        TConnectionTable& Table;
        const std::string& ScramblingKey;
        const TDataFolders& Folders;
        TBusyFlags& Busy;
        TMainView& View;
        TMessagePump& Pump;
        TMessageDialog& Dialog;
    };

    explicit TConnectionStore(TContext context) : Ctx(context) {}

    // Writes "ConnectionIDs" and, when the index is valid, the whole record, as one change.
    void SaveConnection(std::int32_t index);
    // For a run of saves inside one store transaction: the record alone, and the list once
    // before the transaction commits. Rewriting the growing list with every record made an
    // import take time in the square of its lines.
    void SaveConnectionRecord(std::int32_t index);
    bool SaveConnectionIDs() { return WriteConnectionIDs(); }
    // Removes the connection at SelectedConnection: its key, snapshot, ID, record and row.
    // SelectedConnection then names the connection that moved into the place, or the new
    // last one; selecting it is the caller's.
    void RemoveConnection();
    // Rebuilds the table from the store. Records that are missing or damaged stay in the
    // store untouched and are left out of the table, each named once; their IDs go to
    // UnreadableIDs and stay in the stored list. False when the list itself cannot be read:
    // the table stays empty and the reason has been shown.
    [[nodiscard]] bool LoadConnections();

private:
    void WaitForOtherWriters();
    bool WriteConnectionIDs();

    TContext Ctx;
    // The list as this store last made it durable, and the store's stamp then: while
    // neither has moved, a save need not rewrite it (70 KB at 10 000 connections).
    std::string WrittenIDs;
    std::optional<TRegistry::TChangeStamp> WrittenStamp;
};

// The key of one connection.
std::string ConnectionKeyPath(const std::string& id);

}  // namespace orlith
