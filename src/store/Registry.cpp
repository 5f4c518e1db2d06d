#include "store/Registry.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <utility>

#include "core/Bytes.h"
#include "platform/FileEntries.h"

namespace orlith {
namespace {

// Each key is one small row wherever its path sorts; its values are keyed by the key's
// number, given in creation order, so a new key's values go in at the end of their index
// instead of at a random place of a large one.
constexpr const char* kSchema =
    "CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);"
    "CREATE TABLE reg_values(key_id INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER, data BLOB, PRIMARY KEY(key_id, name)) WITHOUT ROWID;";

// Earlier versions keyed every value by its key's path. The copy goes in index order, so
// both new tables are filled from their ends.
constexpr const char* kConvertFromPaths =
    "ALTER TABLE reg_values RENAME TO reg_values_by_path;"
    "ALTER TABLE reg_keys RENAME TO reg_keys_by_path;";
constexpr const char* kCopyFromPaths =
    "INSERT INTO reg_keys(path) SELECT path FROM reg_keys_by_path ORDER BY path;"
    // A value whose key was deleted could not be read and goes with its key.
    "INSERT INTO reg_values(key_id, name, type, data)"
    " SELECT k.id, v.name, v.type, v.data FROM reg_values_by_path v"
    " JOIN reg_keys k ON k.path = v.key ORDER BY v.key, v.name;"
    "DROP TABLE reg_values_by_path;"
    "DROP TABLE reg_keys_by_path;";

// The key's number, looked up within each statement: a key another program deletes or
// makes anew between two operations is never written under a stale number.
constexpr const char* kKeyId = "(SELECT id FROM reg_keys WHERE path = ?1)";

// A key and everything below it; the prefix test leaves LIKE's wildcards out of play.
constexpr const char* kSubtree =
    "(path = ?1 OR (length(path) > length(?1) AND"
    " substr(path, 1, length(?1) + 1) = ?1 || '\\' COLLATE NOCASE))";

class TStatement {
public:
    TStatement() = default;
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    ~TStatement() { sqlite3_finalize(Handle); }

    bool Prepare(sqlite3* db, const std::string& sql, std::string& error) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &Handle, nullptr) ==
            SQLITE_OK)
            return true;
        error = sqlite3_errmsg(db);
        return false;
    }

    // Reset when the use ends, not at the next one: a statement left on a row keeps a
    // read transaction open, so no checkpoint gets past it (the WAL grows without end)
    // and other programs' later writes stay unseen. Bindings go too, so data bound
    // without a copy is never pointed at after its use.
    class TUse {
    public:
        explicit TUse(sqlite3_stmt* handle) : Handle(handle) {}
        TUse(const TUse&) = delete;
        TUse& operator=(const TUse&) = delete;
        ~TUse() {
            sqlite3_reset(Handle);
            sqlite3_clear_bindings(Handle);
        }
        operator sqlite3_stmt*() const { return Handle; }

    private:
        sqlite3_stmt* Handle;
    };

    // Binds the leading texts; each call site then binds the rest and steps once or loops
    // over rows.
    template <typename... Texts>
    TUse Bind(const Texts&... texts) {
        int index = 0;
        (BindText(++index, texts), ...);
        return TUse(Handle);
    }

    // For statements that only run.
    bool Run() { return sqlite3_step(TUse(Handle)) == SQLITE_DONE; }

    sqlite3_stmt* Handle = nullptr;

private:
    // An empty view may point nowhere, which would bind NULL rather than an empty text.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(Handle, index, text.empty() ? "" : text.data(),
                          static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
};

std::string ColumnBlob(sqlite3_stmt* stmt, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        };
        return lower(x) == lower(y);
    });
}

std::optional<std::int32_t> AsInteger(const TRegistryValue& value) {
    if (value.Type != TRegType::DWord || value.Data.size() != 4) return std::nullopt;
    return static_cast<std::int32_t>(DecodeUInt32LE(value.Data));
}

// The data is bound without a copy: it outlives the statement's use.
void BindValue(sqlite3_stmt* stmt, int index, TRegType type, std::string_view data) {
    sqlite3_bind_int(stmt, index, static_cast<int>(type));
    sqlite3_bind_blob(stmt, index + 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
}

// One statement writes up to this many values of a key; a record of 34 takes one.
constexpr std::size_t kValuesPerStatement = 64;

// Rows of (name, type, data) for the key whose path is bound as ?1. Later rows win over
// earlier ones of the same name, as separate writes would.
std::string WriteValuesSql(std::size_t count) {
    std::string sql = std::string("INSERT INTO reg_values(key_id, name, type, data) SELECT ") +
                      kKeyId + ", column1, column2, column3 FROM (VALUES";
    for (std::size_t row = 0; row < count; ++row) {
        const std::size_t first = 2 + 3 * row;
        sql += row > 0 ? ",(?" : "(?";
        sql += std::to_string(first) + ", ?" + std::to_string(first + 1) + ", ?" +
               std::to_string(first + 2) + ")";
    }
    return sql +
           ") WHERE true ON CONFLICT(key_id, name)"
           " DO UPDATE SET type = excluded.type, data = excluded.data";
}

enum class TLayout { Missing, ById, ByPath, Unknown };

// The names of a table's columns in order, empty when there is no such table.
std::optional<std::string> ColumnNames(sqlite3* db, const char* table, std::string& error) {
    TStatement columns;
    if (!columns.Prepare(db, "SELECT group_concat(name) FROM pragma_table_info(?1)", error))
        return std::nullopt;
    const auto stmt = columns.Bind(table);
    if (sqlite3_step(stmt) != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    const auto* names = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return names ? names : "";
}

std::optional<TLayout> ReadLayout(sqlite3* db, std::string& error) {
    const auto keys = ColumnNames(db, "reg_keys", error);
    const auto values = keys ? ColumnNames(db, "reg_values", error) : std::nullopt;
    if (!values) return std::nullopt;
    if (*keys == "id,path" && *values == "key_id,name,type,data") return TLayout::ById;
    if (*keys == "path" && *values == "key,name,type,data") return TLayout::ByPath;
    if (keys->empty() && values->empty()) return TLayout::Missing;
    return TLayout::Unknown;
}

bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

bool MakeLayout(sqlite3* db, TLayout found, std::string& error) {
    switch (found) {
        case TLayout::ById:
            return true;
        case TLayout::Missing:
            return Exec(db, kSchema, error);
        case TLayout::ByPath:
            return Exec(db, std::string(kConvertFromPaths) + kSchema + kCopyFromPaths, error);
        case TLayout::Unknown:
            break;
    }
    error = "the settings store's tables are not of a known layout";
    return false;
}

// Makes the tables of a new store, or converts those of an earlier version in one
// transaction, so a kill leaves them as they were. The layout is read again under the
// write lock: another program may have done it meanwhile.
bool EnsureLayout(sqlite3* db, std::string& error) {
    const auto found = ReadLayout(db, error);
    if (!found) return false;
    if (*found == TLayout::ById) return true;
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    const auto locked = ReadLayout(db, error);
    if (locked && MakeLayout(db, *locked, error) && Exec(db, "COMMIT", error)) return true;
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
    return false;
}

}  // namespace

struct TRegistry::TStatements {
    TStatement KeyExists, InsertKey, DeleteKeys, DeleteKeyValues;
    TStatement ReadValue, WriteValue, DeleteValue, ReadValues, DataVersion;
    // Prepared once: a save runs several of these, and parsing them each time showed.
    TStatement Begin, BeginRead, Commit, Rollback, Savepoint, Release, RollbackTo;
    // By number of values, made when first needed.
    std::map<std::size_t, TStatement> WriteValues;
};

std::string NormalizeKeyPath(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

std::unique_ptr<TRegistry> TRegistry::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    if (!existed) {
        // The store holds the scrambling key and scrambled passwords: owner only.
        std::filesystem::create_directories(file.parent_path(), ec);
        RestrictToOwner(file.parent_path().string());
    }
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    if (!existed) RestrictToOwner(file.string());
    std::unique_ptr<TRegistry> registry(new TRegistry(db, !existed));
    sqlite3_busy_timeout(db, 5000);
    // Reads map the file instead of copying page by page: a start-up with thousands of
    // connections reads the whole store once.
    // secure_delete=FAST still zeroes deleted cells but not freed overflow pages: some
    // builds zero those too, and the ID list, rewritten by every save, frees a chain of
    // them each time.
    // A checkpoint every 32 MB of WAL rather than 4 MB: saves rewrite the same pages (the
    // ID list's, the tables' last leaves) again and again, and a checkpoint copies each
    // page once however often it changed, with one pair of fsyncs.
    // Savepoint journals in memory: a save nested in a larger transaction (an import's
    // group of lines) would otherwise write every page it touches to a temporary file.
    // A page cache of 32 MB: a group of lines dirties pages all over the key indexes, and
    // once the store outgrew the default 2 MB cache, every group spilled pages to the WAL
    // and read them back, so an import's time grew faster than its lines.
    if (!Exec(db,
              "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
              " PRAGMA mmap_size=268435456; PRAGMA secure_delete=FAST;"
              " PRAGMA wal_autocheckpoint=8192; PRAGMA temp_store=MEMORY;"
              " PRAGMA cache_size=-32768;",
              error) ||
        !EnsureLayout(db, error) || !registry->Prepare(error))
        return nullptr;
    return registry;
}

TRegistry::TRegistry(sqlite3* db, bool created)
    : Db(db), Created(created), Statements(std::make_unique<TStatements>()) {}

TRegistry::~TRegistry() {
    Statements.reset();  // statements must go before the connection
    sqlite3_close(Db);
}

bool TRegistry::Prepare(std::string& error) {
    auto& s = *Statements;
    const std::string subtree = std::string("(SELECT id FROM reg_keys WHERE ") + kSubtree + ")";
    const std::string ofKey = std::string(" FROM reg_values WHERE key_id = ") + kKeyId;
    return s.KeyExists.Prepare(Db, "SELECT 1 FROM reg_keys WHERE path = ?1", error) &&
           s.InsertKey.Prepare(Db, "INSERT OR IGNORE INTO reg_keys(path) VALUES(?1)", error) &&
           s.DeleteKeys.Prepare(Db, std::string("DELETE FROM reg_keys WHERE ") + kSubtree, error) &&
           s.DeleteKeyValues.Prepare(Db, "DELETE FROM reg_values WHERE key_id IN " + subtree,
                                     error) &&
           s.ReadValue.Prepare(Db, "SELECT type, data" + ofKey + " AND name = ?2", error) &&
           s.WriteValue.Prepare(Db, WriteValuesSql(1), error) &&
           s.DeleteValue.Prepare(Db, "DELETE" + ofKey + " AND name = ?2", error) &&
           s.ReadValues.Prepare(Db, "SELECT name, type, data" + ofKey, error) &&
           s.DataVersion.Prepare(Db, "PRAGMA data_version", error) &&
           s.Begin.Prepare(Db, "BEGIN IMMEDIATE", error) &&
           s.BeginRead.Prepare(Db, "BEGIN", error) && s.Commit.Prepare(Db, "COMMIT", error) &&
           s.Rollback.Prepare(Db, "ROLLBACK", error) &&
           s.Savepoint.Prepare(Db, "SAVEPOINT nested", error) &&
           s.Release.Prepare(Db, "RELEASE nested", error) &&
           s.RollbackTo.Prepare(Db, "ROLLBACK TO nested", error);
}

bool TRegistry::KeyExists(std::string_view key) {
    return StepRead(Statements->KeyExists.Bind(NormalizeKeyPath(key))) == SQLITE_ROW;
}

int TRegistry::StepRead(sqlite3_stmt* stmt) {
    const int result = sqlite3_step(stmt);
    if (result != SQLITE_ROW && result != SQLITE_DONE && ReadFailure.empty())
        ReadFailure = sqlite3_errmsg(Db);
    return result;
}

std::string TRegistry::TakeReadFailure() {
    return std::exchange(ReadFailure, {});
}

std::optional<TRegistryKey> TRegistry::OpenKey(std::string_view key, bool canCreate) {
    std::string path = NormalizeKeyPath(key);
    if (path.empty()) return std::nullopt;
    if (KeyExists(path)) return TRegistryKey(*this, std::move(path));
    if (!canCreate) return std::nullopt;
    ++OwnChanges;
    TTransaction transaction(*this);
    for (std::size_t at = path.find('\\');; at = path.find('\\', at + 1)) {
        const std::string prefix = path.substr(0, at);
        if (sqlite3_step(Statements->InsertKey.Bind(prefix)) != SQLITE_DONE) return std::nullopt;
        if (at == std::string::npos) break;
    }
    if (!transaction.Commit()) return std::nullopt;
    return TRegistryKey(*this, std::move(path));
}

bool TRegistry::DeleteKey(std::string_view key) {
    const std::string path = NormalizeKeyPath(key);
    if (path.empty() || !KeyExists(path)) return false;
    ++OwnChanges;
    TTransaction transaction(*this);
    if (sqlite3_step(Statements->DeleteKeyValues.Bind(path)) != SQLITE_DONE) return false;
    if (sqlite3_step(Statements->DeleteKeys.Bind(path)) != SQLITE_DONE) return false;
    return transaction.Commit();
}

TRegistry::TChangeStamp TRegistry::ChangeStamp() {
    const auto stmt = Statements->DataVersion.Bind();
    if (sqlite3_step(stmt) == SQLITE_ROW) return {OwnChanges, sqlite3_column_int64(stmt, 0)};
    return {++OwnChanges, -1};  // unknown: matches no stamp taken before
}

std::optional<TRegistryValue> TRegistry::ReadValue(const std::string& key, std::string_view name) {
    const auto stmt = Statements->ReadValue.Bind(key, name);
    if (StepRead(stmt) != SQLITE_ROW) return std::nullopt;
    return TRegistryValue{std::string(name), static_cast<TRegType>(sqlite3_column_int(stmt, 0)),
                          ColumnBlob(stmt, 1)};
}

bool TRegistry::WriteValue(const std::string& key, std::string_view name, TRegType type,
                           std::string_view data) {
    ++OwnChanges;
    const auto stmt = Statements->WriteValue.Bind(key, name);
    BindValue(stmt, 3, type, data);
    return sqlite3_step(stmt) == SQLITE_DONE;
}

bool TRegistry::WriteValues(const std::string& key, const std::vector<TRegistryValue>& values) {
    ++OwnChanges;
    // A single statement is atomic on its own; several are made one change.
    std::optional<TTransaction> transaction;
    if (values.size() > kValuesPerStatement) transaction.emplace(*this);
    for (std::size_t at = 0; at < values.size(); at += kValuesPerStatement) {
        const std::size_t count = std::min(kValuesPerStatement, values.size() - at);
        auto [entry, added] = Statements->WriteValues.try_emplace(count);
        std::string error;
        if (added && !entry->second.Prepare(Db, WriteValuesSql(count), error)) {
            Statements->WriteValues.erase(entry);
            return false;
        }
        const auto stmt = entry->second.Bind(key);
        for (std::size_t row = 0; row < count; ++row) {
            const TRegistryValue& value = values[at + row];
            const int first = 2 + 3 * static_cast<int>(row);
            sqlite3_bind_text(stmt, first, value.Name.data(), static_cast<int>(value.Name.size()),
                              SQLITE_STATIC);
            BindValue(stmt, first + 1, value.Type, value.Data);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) return false;
    }
    return !transaction || transaction->Commit();
}

bool TRegistry::DeleteValue(const std::string& key, std::string_view name) {
    ++OwnChanges;
    if (sqlite3_step(Statements->DeleteValue.Bind(key, name)) != SQLITE_DONE) return false;
    return sqlite3_changes(Db) > 0;
}

std::vector<TRegistryValue> TRegistry::ReadValues(const std::string& key) {
    std::vector<TRegistryValue> values;
    const auto stmt = Statements->ReadValues.Bind(key);
    while (StepRead(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        values.push_back({name ? name : "", static_cast<TRegType>(sqlite3_column_int(stmt, 1)),
                          ColumnBlob(stmt, 2)});
    }
    return values;
}

// Nested transactions become savepoints, so an operation that groups its writes can call
// others that group theirs.
TRegistry::TTransaction::TTransaction(TRegistry& registry)
    : Registry(registry),
      Active(registry.TransactionDepth == 0 ? registry.Statements->Begin.Run()
                                            : registry.Statements->Savepoint.Run()) {
    if (Active) ++Registry.TransactionDepth;
}

TRegistry::TTransaction::~TTransaction() {
    if (!Active) return;
    ++Registry.OwnChanges;
    auto& s = *Registry.Statements;
    if (--Registry.TransactionDepth == 0) {
        s.Rollback.Run();
    } else {
        s.RollbackTo.Run();
        s.Release.Run();
    }
}

bool TRegistry::TTransaction::Commit() {
    if (!Active) return false;
    Active = false;
    auto& s = *Registry.Statements;
    if (--Registry.TransactionDepth > 0) return s.Release.Run();
    if (s.Commit.Run()) return true;
    ++Registry.OwnChanges;
    s.Rollback.Run();
    return false;
}

TRegistry::TSnapshot::TSnapshot(TRegistry& registry)
    : Registry(registry),
      Active(registry.TransactionDepth == 0 && registry.Statements->BeginRead.Run()) {}

TRegistry::TSnapshot::~TSnapshot() {
    if (Active) Registry.Statements->Commit.Run();
}

bool TRegistryKey::ValueExists(std::string_view name) {
    return Registry->ReadValue(KeyPath, name).has_value();
}

std::optional<std::size_t> TRegistryKey::GetDataSize(std::string_view name) {
    const auto value = Registry->ReadValue(KeyPath, name);
    if (!value) return std::nullopt;
    return value->Data.size();
}

std::optional<std::string> TRegistryKey::ReadString(std::string_view name) {
    auto value = Registry->ReadValue(KeyPath, name);
    if (!value || value->Type != TRegType::String) return std::nullopt;
    return std::move(value->Data);
}

std::optional<std::int32_t> TRegistryKey::ReadInteger(std::string_view name) {
    const auto value = Registry->ReadValue(KeyPath, name);
    return value ? AsInteger(*value) : std::nullopt;
}

std::optional<std::string> TRegistryKey::ReadBinary(std::string_view name) {
    auto value = Registry->ReadValue(KeyPath, name);
    if (!value || value->Type != TRegType::Binary) return std::nullopt;
    return std::move(value->Data);
}

bool TRegistryKey::WriteString(std::string_view name, std::string_view value) {
    return Registry->WriteValue(KeyPath, name, TRegType::String, value);
}

bool TRegistryKey::WriteInteger(std::string_view name, std::int32_t value) {
    return Registry->WriteValue(KeyPath, name, TRegType::DWord,
                                EncodeUInt32LE(static_cast<std::uint32_t>(value)));
}

bool TRegistryKey::WriteBinary(std::string_view name, std::string_view bytes) {
    return Registry->WriteValue(KeyPath, name, TRegType::Binary, bytes);
}

bool TRegistryKey::WriteValues(const std::vector<TRegistryValue>& values) {
    return Registry->WriteValues(KeyPath, values);
}

bool TRegistryKey::DeleteValue(std::string_view name) {
    return Registry->DeleteValue(KeyPath, name);
}

std::vector<TRegistryValue> TRegistryKey::ReadAllValues() {
    return Registry->ReadValues(KeyPath);
}

const TRegistryValue* TRegistryValues::Find(std::string_view name, TRegType type) const {
    for (const auto& value : Values) {
        if (SameName(value.Name, name)) return value.Type == type ? &value : nullptr;
    }
    return nullptr;
}

bool TRegistryValues::Contains(std::string_view name) const {
    for (const auto& value : Values) {
        if (SameName(value.Name, name)) return true;
    }
    return false;
}

std::optional<std::string> TRegistryValues::ReadString(std::string_view name) const {
    const auto* value = Find(name, TRegType::String);
    return value ? std::optional(value->Data) : std::nullopt;
}

std::optional<std::int32_t> TRegistryValues::ReadInteger(std::string_view name) const {
    const auto* value = Find(name, TRegType::DWord);
    return value ? AsInteger(*value) : std::nullopt;
}

std::optional<std::string> TRegistryValues::ReadBinary(std::string_view name) const {
    const auto* value = Find(name, TRegType::Binary);
    return value ? std::optional(value->Data) : std::nullopt;
}

}  // namespace orlith
