#include "store/Registry.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/Bytes.h"

namespace orlith {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys(path TEXT PRIMARY KEY COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE,"
    " type INTEGER, data BLOB, PRIMARY KEY(key, name));";

// A key and everything below it; the prefix test leaves LIKE's wildcards out of play.
constexpr const char* kSubtree =
    "(%1$s = ?1 OR (length(%1$s) > length(?1) AND"
    " substr(%1$s, 1, length(?1) + 1) = ?1 || '\\' COLLATE NOCASE))";

std::string SubtreeCondition(const char* column) {
    char text[256];
    std::snprintf(text, sizeof text, kSubtree, column);
    return text;
}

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

    // Resets and binds in one go; each call site then steps once or loops over rows.
    template <typename... Texts>
    sqlite3_stmt* Bind(const Texts&... texts) {
        sqlite3_reset(Handle);
        sqlite3_clear_bindings(Handle);
        int index = 0;
        (BindText(++index, texts), ...);
        return Handle;
    }

    sqlite3_stmt* Handle = nullptr;

private:
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(Handle, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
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

}  // namespace

struct TRegistry::TStatements {
    TStatement KeyExists, InsertKey, DeleteKeys, DeleteKeyValues;
    TStatement ReadValue, WriteValue, DeleteValue, ReadValues;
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
        ::chmod(file.parent_path().c_str(), 0700);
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
    if (!existed) ::chmod(file.c_str(), 0600);
    std::unique_ptr<TRegistry> registry(new TRegistry(db, !existed));
    sqlite3_busy_timeout(db, 5000);
    // Reads map the file instead of copying page by page: a start-up with thousands of
    // connections reads the whole store once.
    if (!registry->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA mmap_size=268435456;") ||
        !registry->Exec(kSchema) || !registry->Prepare(error)) {
        if (error.empty()) error = sqlite3_errmsg(db);
        return nullptr;
    }
    return registry;
}

TRegistry::TRegistry(sqlite3* db, bool created)
    : Db(db), Created(created), Statements(std::make_unique<TStatements>()) {}

TRegistry::~TRegistry() {
    Statements.reset();  // statements must go before the connection
    sqlite3_close(Db);
}

bool TRegistry::Exec(const char* sql) {
    return sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool TRegistry::Prepare(std::string& error) {
    auto& s = *Statements;
    return s.KeyExists.Prepare(Db, "SELECT 1 FROM reg_keys WHERE path = ?1", error) &&
           s.InsertKey.Prepare(Db, "INSERT OR IGNORE INTO reg_keys(path) VALUES(?1)", error) &&
           s.DeleteKeys.Prepare(Db, "DELETE FROM reg_keys WHERE " + SubtreeCondition("path"),
                                error) &&
           s.DeleteKeyValues.Prepare(Db, "DELETE FROM reg_values WHERE " + SubtreeCondition("key"),
                                     error) &&
           s.ReadValue.Prepare(Db, "SELECT type, data FROM reg_values WHERE key = ?1 AND name = ?2",
                               error) &&
           s.WriteValue.Prepare(
               Db,
               "INSERT INTO reg_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
               " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data",
               error) &&
           s.DeleteValue.Prepare(Db, "DELETE FROM reg_values WHERE key = ?1 AND name = ?2",
                                 error) &&
           s.ReadValues.Prepare(Db, "SELECT name, type, data FROM reg_values WHERE key = ?1",
                                error);
}

bool TRegistry::KeyExists(std::string_view key) {
    return sqlite3_step(Statements->KeyExists.Bind(NormalizeKeyPath(key))) == SQLITE_ROW;
}

std::optional<TRegistryKey> TRegistry::OpenKey(std::string_view key, bool canCreate) {
    std::string path = NormalizeKeyPath(key);
    if (path.empty()) return std::nullopt;
    if (KeyExists(path)) return TRegistryKey(*this, std::move(path));
    if (!canCreate) return std::nullopt;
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
    TTransaction transaction(*this);
    if (sqlite3_step(Statements->DeleteKeyValues.Bind(path)) != SQLITE_DONE) return false;
    if (sqlite3_step(Statements->DeleteKeys.Bind(path)) != SQLITE_DONE) return false;
    return transaction.Commit();
}

std::optional<TRegistryValue> TRegistry::ReadValue(const std::string& key, std::string_view name) {
    sqlite3_stmt* stmt = Statements->ReadValue.Bind(key, name);
    if (sqlite3_step(stmt) != SQLITE_ROW) return std::nullopt;
    return TRegistryValue{std::string(name), static_cast<TRegType>(sqlite3_column_int(stmt, 0)),
                          ColumnBlob(stmt, 1)};
}

bool TRegistry::WriteValue(const std::string& key, std::string_view name, TRegType type,
                           std::string_view data) {
    sqlite3_stmt* stmt = Statements->WriteValue.Bind(key, name);
    sqlite3_bind_int(stmt, 3, static_cast<int>(type));
    sqlite3_bind_blob(stmt, 4, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    return sqlite3_step(stmt) == SQLITE_DONE;
}

bool TRegistry::DeleteValue(const std::string& key, std::string_view name) {
    if (sqlite3_step(Statements->DeleteValue.Bind(key, name)) != SQLITE_DONE) return false;
    return sqlite3_changes(Db) > 0;
}

std::vector<TRegistryValue> TRegistry::ReadValues(const std::string& key) {
    std::vector<TRegistryValue> values;
    sqlite3_stmt* stmt = Statements->ReadValues.Bind(key);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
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
      Active(
          registry.Exec(registry.TransactionDepth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested")) {
    if (Active) ++Registry.TransactionDepth;
}

TRegistry::TTransaction::~TTransaction() {
    if (!Active) return;
    if (--Registry.TransactionDepth == 0) {
        Registry.Exec("ROLLBACK");
    } else {
        Registry.Exec("ROLLBACK TO nested; RELEASE nested");
    }
}

bool TRegistry::TTransaction::Commit() {
    if (!Active) return false;
    Active = false;
    if (--Registry.TransactionDepth > 0) return Registry.Exec("RELEASE nested");
    if (Registry.Exec("COMMIT")) return true;
    Registry.Exec("ROLLBACK");
    return false;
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
