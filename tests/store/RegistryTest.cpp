/*
 * Exercises the settings registry kept in a SQLite file. Keys are backslash paths that ignore
 * letter case, and typed values (string, integer, binary) read back only as the type they were
 * written with. The tests also cover key deletion, nested transactions and batch writes. Several
 * tests open two registries, or a raw SQLite connection, on one file to check that each program
 * sees the other's writes and waits for a locked store. Others check the store made by
 * OpenSettingsStore and the conversion of an earlier store layout, which must keep every value
 * while unknown layouts are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Bytes.h"
#include "store/Registry.h"
#include "store/SettingsStore.h"
#include "support/RawStore.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// Each test gets its own temporary home, so every Open() reaches a fresh store file unless the
// test wrote one first.
class RegistryTest : public ::testing::Test {
protected:
    // When opening fails, the error text is reported through the expectation. The caller still
    // gets the null pointer, so it must ASSERT before using it.
    std::unique_ptr<TRegistry> Open() {
        std::string error;
        auto registry = TRegistry::Open(Home.StoreFile(), error);
        EXPECT_NE(registry, nullptr) << error;
        return registry;
    }

    test::TTempHome Home;
};

TEST_F(RegistryTest, ValuesOfEachTypeSurviveAReopen) {
    {
        auto registry = Open();
        auto key = registry->OpenKey("\\Software\\Test\\", true);
        ASSERT_TRUE(key);
        // Leading and trailing backslashes are dropped from the stored path.
        EXPECT_EQ(key->Path(), "Software\\Test");
        // The embedded NUL byte is part of the value, so strings are kept with their full length,
        // not up to the first zero.
        EXPECT_TRUE(key->WriteString("Text", std::string("a\0b", 3)));
        EXPECT_TRUE(key->WriteInteger("Number", -5));
        EXPECT_TRUE(key->WriteBinary("Bytes", std::string("\x00\xff\x10", 3)));
        // An empty string is a value that exists, and ReadString returns it as "" rather than as
        // missing.
        EXPECT_TRUE(key->WriteString("Empty", ""));
    }
    auto registry = Open();
    auto key = registry->OpenKey("software\\TEST", false);  // names ignore letter case
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("text"), std::string("a\0b", 3));
    EXPECT_EQ(key->ReadInteger("Number"), -5);
    EXPECT_EQ(key->ReadBinary("Bytes"), std::string("\x00\xff\x10", 3));
    EXPECT_EQ(key->ReadString("Empty"), "");
    EXPECT_EQ(key->GetDataSize("Bytes"), 3u);
    // An integer has 4 bytes of data, the same size as a binary value of 4 bytes.
    EXPECT_EQ(key->GetDataSize("Number"), 4u);
    EXPECT_FALSE(key->ValueExists("Missing"));
}

TEST_F(RegistryTest, AValueOfAnotherTypeReadsAsMissing) {
    auto registry = Open();
    auto key = registry->OpenKey("K", true);
    key->WriteString("S", "12");
    key->WriteInteger("I", 12);
    key->WriteBinary("B", EncodeUInt32LE(12));
    // Each reader checks the stored type as well as the name, so a value of another type reads as
    // absent. The ValueExists check below shows the value itself is still there.
    EXPECT_FALSE(key->ReadInteger("S"));
    EXPECT_FALSE(key->ReadBinary("S"));
    EXPECT_FALSE(key->ReadString("I"));
    EXPECT_FALSE(key->ReadBinary("I"));
    EXPECT_FALSE(key->ReadInteger("B"));
    EXPECT_FALSE(key->ReadString("B"));
    EXPECT_TRUE(key->ValueExists("B"));
    // Rewriting with another type replaces the value.
    key->WriteInteger("S", 3);
    EXPECT_EQ(key->ReadInteger("S"), 3);
    // The string read now fails, so the old string was replaced, not kept beside the integer.
    EXPECT_FALSE(key->ReadString("S"));
}

TEST_F(RegistryTest, IntegersAreFourBytesLittleEndian) {
    auto registry = Open();
    auto key = registry->OpenKey("K", true);
    key->WriteInteger("I", 0x01020304);
    // TRegistryValues looks values up in the list from ReadAllValues, here by a lower-case name.
    TRegistryValues values(key->ReadAllValues());
    EXPECT_EQ(values.ReadInteger("i"), 0x01020304);
    // 0x01020304 is stored low byte first, as the four bytes 04 03 02 01.
    EXPECT_EQ(key->ReadAllValues().front().Data, std::string("\x04\x03\x02\x01", 4));
    // A stored integer of the wrong width is not an integer.
    key->WriteBinary("I", "xx");
    EXPECT_FALSE(key->ReadInteger("I"));
}

TEST_F(RegistryTest, OpenKeyWithoutCreateFindsOnlyExistingKeys) {
    auto registry = Open();
    // Without create, a missing key is not made, so this fails on a fresh store.
    EXPECT_FALSE(registry->OpenKey("A\\B", false));
    EXPECT_TRUE(registry->OpenKey("A\\B\\C", true));
    // Creating A\B\C also made A\B and A, which can then be opened without create.
    EXPECT_TRUE(registry->OpenKey("A\\B", false));  // parents are made too
    EXPECT_TRUE(registry->OpenKey("A", false));
    // An empty path opens nothing, even with create set.
    EXPECT_FALSE(registry->OpenKey("", true));
}

TEST_F(RegistryTest, DeleteKeyTakesSubkeysAndValuesButNotNeighbours) {
    auto registry = Open();
    // These neighbours have paths starting with Conn\A, including one whose next character is the
    // SQL LIKE wildcard _. Deleting Conn\A and its subkeys must not catch any of them.
    const char* kept[] = {"Conn\\AB", "Conn\\ABC", "Conn\\A_", "Other"};
    for (const char* path : kept) registry->OpenKey(path, true)->WriteInteger("v", 1);
    registry->OpenKey("Conn\\A", true)->WriteInteger("v", 1);
    registry->OpenKey("Conn\\A\\Sub", true)->WriteInteger("v", 1);

    // Deletion matches the path in any letter case and takes the subkey Conn\A\Sub with it.
    EXPECT_TRUE(registry->DeleteKey("conn\\a"));
    EXPECT_FALSE(registry->KeyExists("Conn\\A"));
    EXPECT_FALSE(registry->KeyExists("Conn\\A\\Sub"));
    for (const char* path : kept) {
        auto key = registry->OpenKey(path, false);
        ASSERT_TRUE(key) << path;
        EXPECT_EQ(key->ReadInteger("v"), 1) << path;
    }
    // A fresh key of the deleted name starts empty.
    EXPECT_TRUE(registry->OpenKey("Conn\\A", true)->ReadAllValues().empty());
    // Deleting a key that does not exist returns false.
    EXPECT_FALSE(registry->DeleteKey("Conn\\Missing"));
}

TEST_F(RegistryTest, NamesHoldingSqlAndWildcardsAreJustNames) {
    auto registry = Open();
    // The name holds a quote, a statement separator, a comment start and the LIKE wildcards % and
    // _. If any of them were read as SQL or as a pattern, the checks below would show it.
    const std::string odd = "x'); DROP TABLE reg_values; --%_";
    auto key = registry->OpenKey("K\\" + odd, true);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->WriteString(odd, odd));
    EXPECT_EQ(registry->OpenKey("K\\" + odd, false)->ReadString(odd), odd);
    // The path is spelled out again as its own literal, so the delete must match it by text; it
    // returns true because the key exists.
    EXPECT_TRUE(registry->DeleteKey("K\\x'); DROP TABLE reg_values; --%_"));
    // An empty view may point nowhere; it still names the empty name.
    EXPECT_TRUE(registry->OpenKey("K", true)->WriteString(std::string_view(), "unnamed"));
    // Reading with "" finds the value written under the empty view, so both name the same value.
    EXPECT_EQ(registry->OpenKey("K", false)->ReadString(""), "unnamed");
}

TEST_F(RegistryTest, TransactionRollsBackUnlessCommitted) {
    auto registry = Open();
    auto key = registry->OpenKey("K", true);
    {
        // While this outer transaction is open, writes through key belong to it.
        TRegistry::TTransaction transaction(*registry);
        key->WriteInteger("a", 1);
        {
            TRegistry::TTransaction nested(*registry);
            key->WriteInteger("b", 2);
            // The nested commit only ends the inner part. The outer one is destroyed without
            // Commit and still undoes both writes, as the next two checks show.
            EXPECT_TRUE(nested.Commit());
        }
    }
    EXPECT_FALSE(key->ValueExists("a"));
    EXPECT_FALSE(key->ValueExists("b"));
    {
        TRegistry::TTransaction transaction(*registry);
        key->WriteInteger("a", 1);
        {
            TRegistry::TTransaction nested(*registry);
            key->WriteInteger("b", 2);
        }  // only the inner part is undone
        // Committing the outer transaction keeps "a", while the inner part, left uncommitted, was
        // already undone.
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_TRUE(key->ValueExists("a"));
    EXPECT_FALSE(key->ValueExists("b"));
}

TEST_F(RegistryTest, WriteValuesStoresWhatOneWriteEachWould) {
    auto registry = Open();
    auto key = registry->OpenKey("K", true);
    key->WriteString("Old", "replaced");
    key->WriteString("Kept", "untouched");
    // More values than one statement takes, a replaced one of another type, and a name
    // given twice in other letter case: the later one wins, as with separate writes.
    std::vector<TRegistryValue> values;
    // Writes 70 integer values, V0 to V69, each holding its own index as four little-endian bytes.
    for (int i = 0; i < 70; ++i)
        values.push_back({"V" + std::to_string(i), TRegType::DWord,
                          EncodeUInt32LE(static_cast<std::uint32_t>(i))});
    values.push_back({"Old", TRegType::Binary, std::string("\0\1", 2)});
    values.push_back({"Twice", TRegType::String, "first"});
    values.push_back({"TWICE", TRegType::String, "second"});
    ASSERT_TRUE(key->WriteValues(values));

    for (int i = 0; i < 70; ++i) EXPECT_EQ(key->ReadInteger("V" + std::to_string(i)), i) << i;
    EXPECT_EQ(key->ReadBinary("Old"), std::string("\0\1", 2));
    EXPECT_EQ(key->ReadString("twice"), "second");
    EXPECT_EQ(key->ReadString("Kept"), "untouched");
    // 70 new values plus Old, Kept and one Twice make 73, because the two Twice names differ only
    // in case and count as one value.
    EXPECT_EQ(key->ReadAllValues().size(), 73u);
}

// The program and orlithctl share the store. A read that is over must not leave this
// registry on its old snapshot: the other's later write would stay unseen and this one's
// own writes would fail.
TEST_F(RegistryTest, AFinishedReadDoesNotHideAnotherProgramsWrite) {
    // Four kinds of finished read, each tried on a fresh pair of registries on one file. The read
    // happens between first's write of "old" and second's write.
    const std::pair<const char*, std::function<void(TRegistry&)>> reads[] = {
        {"a value found", [](TRegistry& r) { r.OpenKey("K", false)->ReadString("V"); }},
        {"a key found", [](TRegistry& r) { r.KeyExists("K"); }},
        {"all values", [](TRegistry& r) { r.OpenKey("K", false)->ReadAllValues(); }},
        {"a snapshot",
         [](TRegistry& r) {
             // The snapshot ends when this lambda returns, so the checks after read(*first) see
             // the state after it is destroyed.
             TRegistry::TSnapshot snapshot(r);
             r.OpenKey("K", false)->ReadString("V");
         }},
    };
    for (const auto& [what, read] : reads) {
        SCOPED_TRACE(what);
        auto first = Open();
        auto second = Open();
        first->OpenKey("K", true)->WriteString("V", "old");
        read(*first);
        // second writes through its own connection, which must succeed once first's read is over.
        ASSERT_TRUE(second->OpenKey("K", false)->WriteString("V", what));
        EXPECT_EQ(first->OpenKey("K", false)->ReadString("V"), std::string(what));
        // The new value W shows that first can still write after seeing second's change.
        EXPECT_TRUE(first->OpenKey("K", false)->WriteString("W", what));
    }
}

TEST_F(RegistryTest, ANewStoreIsPrivateAndKnowsTheUsersFolders) {
    std::string error;
    auto registry = OpenSettingsStore(Home.StoreFile(), error);
    ASSERT_TRUE(registry) << error;
    EXPECT_TRUE(registry->WasCreated());
    struct stat info {};
    ASSERT_EQ(::stat(Home.StoreFile().c_str(), &info), 0);
    // Only the owner may read or write the new store file: mode 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto folders = registry->OpenKey(
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false);
    ASSERT_TRUE(folders);
    // AppData is set to the home's data folder and Personal to Documents under the home root.
    EXPECT_EQ(folders->ReadString("AppData"), Home.DataHome().string());
    EXPECT_EQ(folders->ReadString("Personal"), (Home.Root() / "Documents").string());
}

TEST_F(RegistryTest, ScramblingKeyIsDrawnOnceAndKept) {
    std::string first;
    {
        std::string error;
        auto registry = OpenSettingsStore(Home.StoreFile(), error);
        first = LoadOrCreateScramblingKey(*registry);
    }
    // The key is 57 characters, each a printable ASCII character other than space ('!' to '~').
    ASSERT_EQ(first.size(), 57u);
    for (const char c : first) EXPECT_TRUE(c > ' ' && c <= '~');
    std::string error;
    auto registry = OpenSettingsStore(Home.StoreFile(), error);
    // The reopened store is not new, so the key must be read from it, not drawn again.
    EXPECT_FALSE(registry->WasCreated());
    EXPECT_EQ(LoadOrCreateScramblingKey(*registry), first);

    test::TTempHome otherHome;
    auto other = OpenSettingsStore(otherHome.StoreFile(), error);
    // A store in another home gets a key of its own, different from the first.
    EXPECT_NE(LoadOrCreateScramblingKey(*other), first);
}

TEST_F(RegistryTest, AnUnopenableStoreReportsWhy) {
    std::filesystem::create_directories(Home.Root() / "blocked");
    std::string error;
    // A directory where the database file should be.
    EXPECT_EQ(TRegistry::Open(Home.Root() / "blocked", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(RegistryTest, AStoreOfTheEarlierLayoutOpensWithEveryValueKept) {
    // The earlier layout keys values by their key's path text; Open converts it.
    test::WriteEarlierStore(Home.StoreFile());
    auto registry = Open();
    ASSERT_TRUE(registry);
    test::ExpectEarlierStoreValues(*registry);
    EXPECT_EQ(
        registry->OpenKey("Software\\Orlith\\Connections\\A1B2C3", false)->ReadInteger("port"), 21);

    test::TRawStore raw(Home.StoreFile());
    // After conversion only the two tables of the new layout are left, under the same names.
    EXPECT_EQ(raw.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"reg_keys", "reg_values"}));
    // Key paths keep the case they had in reg_keys. "Gone", which had a value but no key row, gets
    // no key.
    EXPECT_EQ(raw.Rows("SELECT path FROM reg_keys ORDER BY path"),
              (std::vector<std::string>{"Other", "Software", "Software\\Orlith",
                                        "Software\\Orlith\\Connections",
                                        "Software\\Orlith\\Connections\\A1B2C3",
                                        "Software\\Orlith\\Connections\\A1B2C3\\Sub"}));
    // What was left of a deleted key does not come back with a new key of its name.
    EXPECT_TRUE(registry->OpenKey("Gone", true)->ReadAllValues().empty());

    // Deleting by a path in other case takes the key and its subkey Sub. It leaves the parent
    // Connections and the Notes value on Software\Orlith.
    EXPECT_TRUE(registry->DeleteKey("software\\orlith\\CONNECTIONS\\a1b2c3"));
    EXPECT_FALSE(registry->KeyExists("Software\\Orlith\\Connections\\A1B2C3\\Sub"));
    EXPECT_TRUE(registry->KeyExists("Software\\Orlith\\Connections"));
    EXPECT_EQ(registry->OpenKey("Software\\Orlith", false)->ReadString("Notes"), "A1B2C3\n");
    // A key recreated under the deleted name starts with no values, so none of the old ones were
    // left behind.
    EXPECT_TRUE(
        registry->OpenKey("Software\\Orlith\\Connections\\A1B2C3", true)->ReadAllValues().empty());
}

TEST_F(RegistryTest, AStoreOfAnUnknownLayoutIsAnOpenErrorAndKeepsItsData) {
    // Three layouts with the expected table names but other columns: untyped key/value columns, a
    // value key column of path text beside numbered keys, and one column too many.
    const std::pair<const char*, const char*> layouts[] = {
        {"values of other columns",
         "CREATE TABLE reg_keys(path TEXT PRIMARY KEY); CREATE TABLE reg_values(key, value);"},
        {"numbered keys beside values by path",
         "CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, path TEXT);"
         " CREATE TABLE reg_values(key TEXT, name TEXT, type INTEGER, data BLOB);"},
        {"values with a column more",
         "CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, path TEXT);"
         " CREATE TABLE reg_values(key_id, name, type, data, stamp);"},
    };
    for (const auto& [what, schema] : layouts) {
        SCOPED_TRACE(what);
        test::TTempHome home;
        test::TRawStore(home.StoreFile())
            .Run(std::string(schema) + "INSERT INTO reg_keys(path) VALUES('K');");
        std::string error;
        // Open fails with an error rather than converting or dropping the tables.
        EXPECT_EQ(TRegistry::Open(home.StoreFile(), error), nullptr);
        EXPECT_FALSE(error.empty());
        // The row written before the failed open is still there, so the failed open changed
        // nothing.
        EXPECT_EQ(test::TRawStore(home.StoreFile()).Rows("SELECT path FROM reg_keys"),
                  std::vector<std::string>{"K"});
    }
}

// A program opening the store while another writes it waits for that write, then looks at
// the tables again: the other may have added to them, or converted them itself.
TEST_F(RegistryTest, AStoreAnotherProgramIsWritingIsConvertedAfterItsWrite) {
    // Two writes another program may make while holding the write lock: add a value to the earlier
    // layout, or replace its tables with the new layout itself.
    const std::pair<const char*, const char*> writes[] = {
        {"a value added", "INSERT INTO reg_values VALUES('Other', 'Later', 1, X'6E6577');"},
        {"the tables converted",
         "DROP TABLE reg_values; DROP TABLE reg_keys;"
         " CREATE TABLE reg_keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);"
         " CREATE TABLE reg_values(key_id INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE,"
         " type INTEGER, data BLOB, PRIMARY KEY(key_id, name)) WITHOUT ROWID;"
         " INSERT INTO reg_keys VALUES(7, 'Other');"
         " INSERT INTO reg_values VALUES(7, 'Later', 1, X'6E6577');"},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        test::TTempHome home;
        test::WriteEarlierStore(home.StoreFile());
        test::TRawStore other(home.StoreFile());
        // BEGIN IMMEDIATE takes the write lock at once, so the Open below meets a store being
        // written and has to wait.
        other.Run(std::string("BEGIN IMMEDIATE;") + write);
        // The commit comes 300 ms later from another thread, while Open is waiting on the lock.
        std::thread commit([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.Run("COMMIT");
        });
        std::string error;
        auto registry = TRegistry::Open(home.StoreFile(), error);
        // The thread is joined before any ASSERT, since leaving the test with a joinable
        // std::thread would end the process.
        commit.join();
        ASSERT_TRUE(registry) << error;
        // The committed value is read back, so Open looked at the tables after the other program's
        // commit, not at what it saw before.
        EXPECT_EQ(registry->OpenKey("Other", false)->ReadString("Later"), "new");
    }
}

}  // namespace
}  // namespace orlith
