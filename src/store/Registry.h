#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orlith {

enum class TRegType : std::int32_t { String = 1, Binary = 3, DWord = 4 };

struct TRegistryValue {
    std::string Name;
    TRegType Type;
    std::string Data;
};

class TRegistryKey;

// The per-user settings store: keys named by backslash paths (case-insensitive), each
// holding named values of three types. One SQLite database in WAL mode, so a write has
// reached the file when the call returns.
class TRegistry {
public:
    // Opens the store at file, creating it (and its folder) when missing.
    static std::unique_ptr<TRegistry> Open(const std::filesystem::path& file, std::string& error);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // True when Open made a new store rather than finding one.
    bool WasCreated() const { return Created; }

    bool KeyExists(std::string_view key);
    // Without canCreate a missing key gives nothing; with it the key and its parents are made.
    std::optional<TRegistryKey> OpenKey(std::string_view key, bool canCreate);
    // Deletes the key, its values, its subkeys and their values.
    bool DeleteKey(std::string_view key);

    // Groups writes into one atomic change; rolled back unless Commit is called.
    class TTransaction {
    public:
        explicit TTransaction(TRegistry& registry);
        ~TTransaction();
        TTransaction(const TTransaction&) = delete;
        TTransaction& operator=(const TTransaction&) = delete;
        bool Commit();

    private:
        TRegistry& Registry;
        bool Active;
    };

private:
    friend class TRegistryKey;
    struct TStatements;

    TRegistry(sqlite3* db, bool created);
    bool Prepare(std::string& error);
    bool Exec(const char* sql);
    std::optional<TRegistryValue> ReadValue(const std::string& key, std::string_view name);
    bool WriteValue(const std::string& key, std::string_view name, TRegType type,
                    std::string_view data);
    bool DeleteValue(const std::string& key, std::string_view name);
    std::vector<TRegistryValue> ReadValues(const std::string& key);

    sqlite3* Db;
    bool Created;
    int TransactionDepth = 0;
    std::unique_ptr<TStatements> Statements;
};

// A key that exists; reads of a value stored with another type give nothing.
class TRegistryKey {
public:
    const std::string& Path() const { return KeyPath; }

    bool ValueExists(std::string_view name);
    std::optional<std::size_t> GetDataSize(std::string_view name);
    std::optional<std::string> ReadString(std::string_view name);
    std::optional<std::int32_t> ReadInteger(std::string_view name);
    std::optional<std::string> ReadBinary(std::string_view name);
    bool WriteString(std::string_view name, std::string_view value);
    bool WriteInteger(std::string_view name, std::int32_t value);
    bool WriteBinary(std::string_view name, std::string_view bytes);
    bool DeleteValue(std::string_view name);
    // All values at once, for readers of many values of one key.
    std::vector<TRegistryValue> ReadAllValues();

private:
    friend class TRegistry;
    TRegistryKey(TRegistry& registry, std::string path)
        : Registry(&registry), KeyPath(std::move(path)) {}

    TRegistry* Registry;
    std::string KeyPath;
};

// Typed lookups in a list read by ReadAllValues.
class TRegistryValues {
public:
    explicit TRegistryValues(std::vector<TRegistryValue> values) : Values(std::move(values)) {}

    std::optional<std::string> ReadString(std::string_view name) const;
    std::optional<std::int32_t> ReadInteger(std::string_view name) const;
    std::optional<std::string> ReadBinary(std::string_view name) const;

private:
    const TRegistryValue* Find(std::string_view name, TRegType type) const;
    std::vector<TRegistryValue> Values;
};

// Key paths are kept without leading or trailing backslash.
std::string NormalizeKeyPath(std::string_view key);

}  // namespace orlith
