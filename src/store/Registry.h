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

    // Moves on whenever the store may have changed: a write or rollback through this
    // registry, or a commit by any other connection. Equal stamps let a writer skip
    // rewriting a value it wrote itself.
    struct TChangeStamp {
        std::uint64_t Own = 0;
        std::int64_t Others = 0;
        bool operator==(const TChangeStamp&) const = default;
    };
    TChangeStamp ChangeStamp();
    bool InTransaction() const { return TransactionDepth > 0; }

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

    // Reads that see one state of the store and take it once, not once per read: for
    // loops over many keys. Nothing may be written inside. Within a transaction it is
    // that transaction's state already and does nothing.
    class TSnapshot {
    public:
        explicit TSnapshot(TRegistry& registry);
        ~TSnapshot();
        TSnapshot(const TSnapshot&) = delete;
        TSnapshot& operator=(const TSnapshot&) = delete;

    private:
        TRegistry& Registry;
        bool Active;
    };

    // The reason of the first read that failed since the last call (a damaged or
    // unreadable store, not a value that is missing); empty when every read succeeded.
    std::string TakeReadFailure();

private:
    friend class TRegistryKey;
    struct TStatements;

    TRegistry(sqlite3* db, bool created);
    bool Prepare(std::string& error);
    std::optional<TRegistryValue> ReadValue(const std::string& key, std::string_view name);
    bool WriteValue(const std::string& key, std::string_view name, TRegType type,
                    std::string_view data);
    bool WriteValues(const std::string& key, const std::vector<TRegistryValue>& values);
    bool DeleteValue(const std::string& key, std::string_view name);
    std::vector<TRegistryValue> ReadValues(const std::string& key);
    // One step of a read: a code other than a row or the end is kept as a read failure.
    int StepRead(sqlite3_stmt* stmt);

    sqlite3* Db;
    bool Created;
    int TransactionDepth = 0;
    std::uint64_t OwnChanges = 0;
    std::unique_ptr<TStatements> Statements;
    std::string ReadFailure;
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
    // Several values as one change, in far fewer statements than one write each.
    bool WriteValues(const std::vector<TRegistryValue>& values);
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
    // Whether a value of that name is there, of whatever type.
    bool Contains(std::string_view name) const;

private:
    const TRegistryValue* Find(std::string_view name, TRegType type) const;
    std::vector<TRegistryValue> Values;
};

// Key paths are kept without leading or trailing backslash.
std::string NormalizeKeyPath(std::string_view key);

}  // namespace orlith
