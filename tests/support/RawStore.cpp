/*
 * Gives tests a plain SQLite connection to a store file, outside the registry. They use it to set
 * up tables as another program or an earlier layout would leave them, and to read raw rows back.
 * It also writes the fixed earlier-layout store and checks, through the registry, that every key
 * and value of it reads back byte for byte.
 */
#include "support/RawStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

#include "store/Registry.h"

namespace orlith::test {
namespace {

// Values here are keyed by path text. One names its key in other letter case, and "Gone" has a
// value but no row in reg_keys.
constexpr const char* kEarlierStore =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE reg_keys(path TEXT PRIMARY KEY COLLATE NOCASE);"
    "CREATE TABLE reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE,"
    " type INTEGER, data BLOB, PRIMARY KEY(key, name));"
    "INSERT INTO reg_keys VALUES('Software'), ('Software\\Orlith'),"
    " ('Software\\Orlith\\Connections'), ('Software\\Orlith\\Connections\\A1B2C3'),"
    " ('Software\\Orlith\\Connections\\A1B2C3\\Sub'), ('Other');"
    "INSERT INTO reg_values VALUES"
    " ('Software\\Orlith', 'Notes', 1, X'4131423243330A'),"
    " ('software\\orlith\\connections\\a1b2c3', 'Host', 1, X'66747000'),"
    " ('Software\\Orlith\\Connections\\A1B2C3', 'Port', 4, X'15000000'),"
    " ('Software\\Orlith\\Connections\\A1B2C3', 'Password', 3, X'00FF10'),"
    " ('Software\\Orlith\\Connections\\A1B2C3\\Sub', 'Empty', 1, X''),"
    " ('Other', 'Text', 1, X'61'),"
    " ('Gone', 'Left', 4, X'01000000');";

// Each value as "name|type|data".
std::vector<std::string> Described(const std::vector<TRegistryValue>& values) {
    std::vector<std::string> described;
    for (const auto& value : values)
        described.push_back(value.Name + "|" + std::to_string(static_cast<int>(value.Type)) + "|" +
                            value.Data);
    return described;
}

}  // namespace

TRawStore::TRawStore(const std::filesystem::path& file) {
    // The folder must exist before opening, because SQLite creates the file but not its
    // directories.
    std::filesystem::create_directories(file.parent_path());
    sqlite3_open(file.c_str(), &Db);
    // Waits up to 5 s for another connection's lock instead of failing at once as busy.
    sqlite3_busy_timeout(Db, 5000);
}

TRawStore::~TRawStore() {
    sqlite3_close(Db);
}

void TRawStore::Run(const std::string& sql) {
    // sqlite3_exec runs the statements in sql in order and stops at the first that fails. The
    // failure is a non-fatal expectation that names the SQL.
    EXPECT_EQ(sqlite3_exec(Db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(Db) << " in " << sql;
}

std::vector<std::string> TRawStore::Rows(const std::string& query) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Db, query.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(Db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            // NULL columns come back as empty text.
            row += (column > 0 ? "|" : "") + std::string(text ? text : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

void WriteEarlierStore(const std::filesystem::path& file) {
    // The temporary TRawStore closes its connection at the end of this statement.
    TRawStore(file).Run(kEarlierStore);
}

void ExpectEarlierStoreValues(TRegistry& registry) {
    using namespace std::string_literals;
    const std::pair<const char*, std::vector<std::string>> keys[] = {
        {"Software", {}},
        {"software\\ORLITH", {"Notes|1|A1B2C3\n"}},
        {"Software\\Orlith\\Connections", {}},
        {"Software\\Orlith\\Connections\\A1B2C3",
         {"Host|1|ftp\0"s, "Password|3|\x00\xff\x10"s, "Port|4|\x15\0\0\0"s}},
        {"Software\\Orlith\\Connections\\A1B2C3\\Sub", {"Empty|1|"}},
        {"Other", {"Text|1|a"}},
    };
    for (const auto& [path, values] : keys) {
        SCOPED_TRACE(path);
        // Some paths here differ in letter case from the stored ones, so the lookup must ignore
        // case.
        auto key = registry.OpenKey(path, false);
        ASSERT_TRUE(key);
        EXPECT_EQ(Described(key->ReadAllValues()), values);
    }
    // The leftover value of "Gone" does not make a key appear.
    EXPECT_FALSE(registry.KeyExists("Gone"));
}

}  // namespace orlith::test
