#include "store/ConnectionStore.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Translation.h"
#include "store/ConnectionFiles.h"
#include "store/ConnectionRecord.h"
#include "store/DataFolders.h"
#include "store/RegistryKeys.h"

namespace orlith {
namespace {

// Connections read under one snapshot before the window is served again.
constexpr std::size_t kLoadBatch = 256;

// IDs are formatted as six upper-case hexadecimal digits. Anything else in a damaged
// list would name a wrong key or a file outside the data folders.
bool IsWellFormedID(const std::string& id) {
    if (id.size() != kConnectionIDLength) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace

std::string ConnectionKeyPath(const std::string& id) {
    return std::string(kConnectionsKey) + "\\" + id;
}

void TConnectionStore::WaitForOtherWriters() {
    WaitWhileBusy(Ctx.Pump,
                  [this] { return Ctx.Busy.SavingConnection || Ctx.Busy.RemovingConnection; });
}

// True when the stored list is the table's afterwards.
bool TConnectionStore::WriteConnectionIDs() {
    if (WrittenStamp && *WrittenStamp == Ctx.Registry.ChangeStamp() &&
        WrittenIDs == Ctx.Table.ConnectionIDs)
        return true;
    WrittenStamp.reset();
    auto key = Ctx.Registry.OpenKey(kConnectionsKey, true);
    return key &&
           key->WriteString(kConnectionIDsValue, Ctx.Table.ConnectionIDs + Ctx.Table.UnreadableIDs);
}

void TConnectionStore::SaveConnection(std::int32_t index) {
    WaitForOtherWriters();
    TFlagGuard saving(Ctx.Busy.SavingConnection);
    const bool nested = Ctx.Registry.InTransaction();
    TRegistry::TTransaction transaction(Ctx.Registry);
    const bool listStored = WriteConnectionIDs();
    SaveConnectionRecord(index);
    // Taken while this transaction still keeps other writers out. Remembered only once
    // durable: an enclosing transaction could still undo the list.
    const TRegistry::TChangeStamp stamp = Ctx.Registry.ChangeStamp();
    if (transaction.Commit() && !nested && listStored) {
        WrittenIDs = Ctx.Table.ConnectionIDs;
        WrittenStamp = stamp;
    } else {
        WrittenStamp.reset();
    }
}

void TConnectionStore::SaveConnectionRecord(std::int32_t index) {
    const std::string id = Ctx.Table.GetConnectionID(index);
    if (!Ctx.Table.IsValidIndex(index) || id.empty()) return;
    if (auto key = Ctx.Registry.OpenKey(ConnectionKeyPath(id), true))
        WriteConnectionRecord(*key, Ctx.Table.Dbs[static_cast<std::size_t>(index)],
                              Ctx.ScramblingKey);
}

void TConnectionStore::RemoveConnection() {
    WaitForOtherWriters();
    TFlagGuard removing(Ctx.Busy.RemovingConnection);
    auto& table = Ctx.Table;
    const std::int32_t removed = table.SelectedConnection;
    const std::string id = table.GetConnectionID(removed);
    if (removed < 0 || id.empty() || !table.IsValidIndex(removed)) return;

    Ctx.Registry.DeleteKey(ConnectionKeyPath(id));
    DeleteSignatureFile(Ctx.Folders, id);
    Ctx.View.ConnectionAboutToBeRemoved(removed);
    table.RemoveConnectionID(removed);
    table.Dbs.erase(table.Dbs.begin() + removed);
    Ctx.View.ConnectionRemoved(removed);
    Ctx.View.RefreshTotalConnections();
    WriteConnectionIDs();

    if (table.SelectedConnection == table.ConnectionCount()) --table.SelectedConnection;
    // Keeps pointing at the same connection, which may be under check right now.
    if (table.ScannedConnection > removed) --table.ScannedConnection;
    if (table.ScannedConnection == table.ConnectionCount()) --table.ScannedConnection;
}

bool TConnectionStore::LoadConnections() {
    auto& table = Ctx.Table;
    Ctx.View.ConnectionsAboutToReset();
    table.Dbs.clear();
    table.ConnectionIDs.clear();
    table.UnreadableIDs.clear();

    Ctx.Registry.TakeReadFailure();
    std::string storedIDs;
    if (auto key = Ctx.Registry.OpenKey(kConnectionsKey, false))
        storedIDs = key->ReadString(kConnectionIDsValue).value_or("");
    // Going on without the list would store a shorter one at the next save.
    if (const std::string failure = Ctx.Registry.TakeReadFailure(); !failure.empty()) {
        Ctx.View.ConnectionsReset();
        Ctx.Dialog.ShowMessageDialog(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: Settings unreadable"),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "Cannot read the list of connections from the "
                                             "settings store.\rReason: %1\r\rNothing has been "
                                             "changed in it."),
                           {failure}) +
                "\r" + ComposeMessage(kCannotContinueMessage),
            mkError);
        return false;
    }

    // Entry by entry, each ended by its blank: a stray character must not shift every
    // entry after it, and a cut last entry is no entry.
    std::vector<std::string> listed;
    for (std::size_t at = 0, end = 0; (end = storedIDs.find(' ', at)) != std::string::npos;
         at = end + 1) {
        if (end > at) listed.push_back(storedIDs.substr(at, end - at));
    }
    std::unordered_set<std::string> loadedIDs;
    std::vector<std::string> unreadable;
    const std::size_t entries = listed.size();
    for (std::size_t first = 0; first < entries; first += kLoadBatch) {
        // Records are read a batch at a time under one snapshot, and the window is served
        // between batches: nothing is written while the snapshot is held.
        std::vector<std::pair<std::string, TDb>> batch;
        {
            TRegistry::TSnapshot snapshot(Ctx.Registry);
            for (std::size_t entry = first; entry < std::min(entries, first + kLoadBatch);
                 ++entry) {
                std::string& id = listed[entry];
                // A listed twice ID would make two records share one key.
                if (!IsWellFormedID(id) || loadedIDs.contains(id)) continue;
                auto key = Ctx.Registry.OpenKey(ConnectionKeyPath(id), false);
                TDb record;
                const bool read = key && ReadConnectionRecord(TRegistryValues(key->ReadAllValues()),
                                                              record, Ctx.ScramblingKey);
                // A key that could not be read is kept like a record that could not.
                const bool failed = !Ctx.Registry.TakeReadFailure().empty();
                if (!key && !failed) continue;  // nothing to keep
                if (!read || failed) {
                    if (std::ranges::find(unreadable, id) == unreadable.end())
                        unreadable.push_back(id);
                    continue;
                }
                loadedIDs.insert(id);
                batch.emplace_back(std::move(id), std::move(record));
            }
        }
        for (auto& [id, record] : batch) {
            table.Dbs.push_back(std::move(record));
            table.ConnectionIDs += id + ' ';
        }
        table.SelectedConnection = table.ConnectionCount() - 1;
        Ctx.Pump.ProcessMessages();
    }
    const auto lostPasswords = std::ranges::count_if(
        table.Dbs, [](const TDb& db) { return db.PasswordUnreadable && !db.Anonymous; });
    if (lostPasswords > 0)
        Ctx.Dialog.ShowMessageDialog(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: Passwords unreadable"),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "The stored passwords of %1 connection(s) cannot be "
                                             "read: the scrambling key is missing or damaged.\r"
                                             "Those connections are not checked until their "
                                             "passwords are entered again."),
                           {std::to_string(lostPasswords)}),
            mkError);
    for (const auto& id : unreadable) {
        if (loadedIDs.contains(id)) continue;
        table.UnreadableIDs += id + ' ';
        Ctx.Dialog.ShowMessageDialog(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: Connection unreadable"),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "The settings of connection %1 cannot be read; they "
                                             "are kept as they are."),
                           {id}),
            mkError);
    }
    Ctx.View.ConnectionsReset();
    Ctx.View.RefreshTotalConnections();
    return true;
}

}  // namespace orlith
