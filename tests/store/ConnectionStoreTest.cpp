/*
 * Checks how connection records saved through the engine land in the settings store, a SQLite file
 * of keys and values, and what a later start loads back from them. Each test saves records with
 * SaveAll, which puts them in the engine's table, gives each an ID and writes its key and the ID
 * list. It then alters or damages the store and calls Restart, which builds a fresh engine that
 * loads it. After the load the tests check the table's ConnectionIDs string of fixed-width
 * entries, its UnreadableIDs, the view's rows and the dialogs shown.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/Crypt32.h"
#include "store/ConnectionFiles.h"
#include "store/ConnectionRecord.h"
#include "store/ConnectionStore.h"
#include "store/RegistryKeys.h"
#include "store/SettingsStore.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// The names of the values every connection key holds, in write order.
const char* const kValueNames[] = {
    "Connection Name",
    "FTP Host",
    "Anonymous",
    "FTP Username",
    "Tag1",
    "Remote Directory",
    "Scan Recursive",
    "Initial Add",
    "Alert On Modified",
    "Alert On Deleted",
    "Alert On Added",
    "Alert On Error Raising",
    "Alert On Error Fixing",
    "Filter Dir Items",
    "Filter Link Items",
    "TLS Mode",
    "TLS Fingerprint",
    "Notify Popup Checked",
    "Notify Sound Checked",
    "Notify Sound",
    "Notify LaunchApp Checked",
    "Notify LaunchApp",
    "File Filter mode",
    "File Filter",
    "Directory Filter",
    "Icon ID",
    "Mark Status",
    "Monitored Connection",
    "Added Files Count",
    "Modified Files Count",
    "Deleted Files Count",
    "Last Reset Time Stamp",
    "Last Check Time Stamp",
    "Error Code",
    "Error Text",
    "Listing Method",
    "Recursive Listing Failed Day",
    "Protocol",
    "SSH Key File",
    "SSH Fingerprint",
};

// Overwrites the start of each page the query names (pages of the store's trees, from
// SQLite's dbstat table), as a bad disk block would; reading them then fails as damaged.
void DamagePages(const std::filesystem::path& store, const std::string& pagesQuery) {
    // Opened straight through SQLite, so the page numbers and the page size come from the file
    // itself.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // Truncating the write-ahead log first copies every committed page into the main file, so the
    // bytes overwritten below are the ones a later reader sees, not an older copy behind a newer
    // one in the -wal file.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Collects column 0 of every row as a 64-bit integer. A query that fails to prepare gives an
    // empty vector, which the assertions below then reject.
    const auto column = [db](const std::string& query) {
        std::vector<sqlite3_int64> values;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return values;
        while (sqlite3_step(stmt) == SQLITE_ROW) values.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
        return values;
    };
    const std::vector<sqlite3_int64> pages = column(pagesQuery);
    // SQLite numbers pages from 1 and stores page n at byte (n - 1) * page_size, so with 4096-byte
    // pages, page 3 starts at byte 8192.
    const std::vector<sqlite3_int64> pageSize = column("PRAGMA page_size");
    // Closed before the raw writes, so no open connection holds the pages being overwritten.
    sqlite3_close(db);
    ASSERT_EQ(pageSize.size(), 1U);
    ASSERT_FALSE(pages.empty());
    std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
    for (const sqlite3_int64 page : pages) {
        ASSERT_GT(page, 1);  // the first page holds the schema
        file.seekp((page - 1) * pageSize[0]);
        // Sixteen 0xff bytes cover the start of the b-tree page header. 0xff is no page type
        // SQLite accepts, so reading the page reports the database as malformed.
        file.write(std::string(16, '\xff').data(), 16);
    }
}

// Puts records straight into the table and saves each, as the program's operations do.
void SaveAll(test::TEngineFixture& f, const std::vector<TDb>& records) {
    // Each record goes through all the steps before the next one starts, so IDs are drawn and
    // saves happen in the vector's order.
    for (const auto& record : records) {
        TOrlithTestAccess::Table(*f.Engine).Dbs.push_back(record);
        // Draws an ID from the fixture's Draw for the record just pushed and adds it to the
        // table's list.
        TOrlithTestAccess::Table(*f.Engine).NewConnectionID(f.Draw);
        // The record just pushed is the last one, at ConnectionCount() - 1.
        const std::int32_t index = f.Engine->Table().ConnectionCount() - 1;
        // The view is told of the new row as the program would tell it, so View.Rows can be
        // compared after a restart.
        f.View.ConnectionInserted(index);
        f.View.RefreshConnectionItem(index);
        // Writes the record's own key and, as the later tests show, the ID list.
        f.Engine->SaveConnection(index);
    }
}

// Opens the key of the record at this index by its ID. The result is dereferenced without a check,
// so the record must already have been saved.
TRegistryKey KeyOf(test::TEngineFixture& f, std::int32_t index) {
    return *f.Registry->OpenKey(ConnectionKeyPath(f.Engine->Table().GetConnectionID(index)), false);
}

// Every field but the name keeps its default, so a save and load of this record checks that
// default values survive the round trip.
TDb Named(const std::string& name) {
    TDb db;
    db.ConnectionName = name;
    return db;
}

// Holds one engine fixture per test and forwards the two helpers to it.
class ConnectionStoreTest : public ::testing::Test {
protected:
    void SaveAll(const std::vector<TDb>& records) { orlith::SaveAll(F, records); }
    TRegistryKey KeyOf(std::int32_t index) { return orlith::KeyOf(F, index); }

    // Names of the loaded records in table order, which is the order the ID list gave them.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (const auto& db : F.Engine->Table().Dbs) names.push_back(db.ConnectionName);
        return names;
    }

    test::TEngineFixture F;
};

// Three records, one of them all defaults, must load back equal field by field, in the same order
// and under the same IDs.
TEST_F(ConnectionStoreTest, SavedRecordLoadsBackIdentical) {
    TDb sample = test::SampleConnection("first");
    sample.ErrorText = "  550 Failed\r\n to open  file. ";
    SaveAll({sample, test::SampleConnection("second"), Named("zeroes")});
    // The saved key holds exactly kConnectionValueCount values.
    EXPECT_EQ(KeyOf(0).ReadAllValues().size(), static_cast<std::size_t>(kConnectionValueCount));
    // Kept to show that the restart keeps each record's ID and the order of the list.
    const std::string ids = F.Engine->Table().ConnectionIDs;

    F.Restart();
    ASSERT_EQ(F.Engine->Table().ConnectionCount(), 3);
    EXPECT_EQ(F.Engine->Table().ConnectionIDs, ids);
    TDb expected = sample;
    // After the round trip the leading spaces are gone, the CR LF and the space after it become
    // one space, and "open  file" loses a space, while the single trailing space stays: "  550
    // Failed\r\n to open  file. " comes back as "550 Failed to open file. ".
    expected.ErrorText = "550 Failed to open file. ";
    EXPECT_EQ(F.Engine->Table().Dbs[0], expected);
    EXPECT_EQ(F.Engine->Table().Dbs[1], test::SampleConnection("second"));
    EXPECT_EQ(F.Engine->Table().Dbs[2], Named("zeroes"));
    // The view's rows are rebuilt from the loaded table, in its order.
    EXPECT_EQ(F.View.Rows, (std::vector<std::string>{"first", "second", "zeroes"}));
}

// The mode is stored as the enum's integer and the fingerprint, here 95 characters long, as the
// text given. Both the implicit record and the explicit one load back equal to what was saved.
TEST_F(ConnectionStoreTest, TheTlsValuesLoadBack) {
    TDb sample = test::SampleConnection("tls");
    sample.TLSMode = tmImplicit;
    sample.TLSFingerprint = std::string(31 * 3, 'A') + "BC";
    TDb off = test::SampleConnection("off");
    off.TLSMode = tmExplicit;
    SaveAll({sample, off});
    EXPECT_EQ(*KeyOf(0).ReadInteger("TLS Mode"), tmImplicit);
    EXPECT_EQ(*KeyOf(0).ReadString("TLS Fingerprint"), sample.TLSFingerprint);
    F.Restart();
    ASSERT_EQ(F.Engine->Table().ConnectionCount(), 2);
    EXPECT_EQ(F.Engine->Table().Dbs[0], sample);
    EXPECT_EQ(F.Engine->Table().Dbs[1], off);
}

// Values that later versions added: a record stored before them loads with their defaults.
TEST(ConnectionStore, EveryValueButTheLaterOnesIsRequired) {
    // If a value from this list is missing, the record still loads and gets a default. If a value
    // of any other name is missing, the load skips the record.
    const std::vector<std::string> optional = {
        "Monitored Connection",         "Listing Method", "TLS Mode",     "TLS Fingerprint",
        "Recursive Listing Failed Day", "Protocol",       "SSH Key File", "SSH Fingerprint"};
    // Each value is removed alone, in a fresh fixture per name, so a failure points at the one
    // missing value.
    for (const char* name : kValueNames) {
        SCOPED_TRACE(name);
        test::TEngineFixture f;
        TDb first = test::SampleConnection("a");
        // Non-default values in the optional fields make a loaded default distinguishable from the
        // value that was saved.
        first.TLSMode = tmExplicit;
        first.TLSFingerprint = "AB";
        first.Protocol = prSftp;
        first.SSHKeyFile = "/k";
        first.SSHFingerprint = "SHA256:x";
        SaveAll(f, {first, test::SampleConnection("b")});
        // Only the first record loses a value. The second stays whole, which shows that one
        // skipped record does not stop the rest from loading.
        KeyOf(f, 0).DeleteValue(name);
        f.Restart();
        const bool isOptional = std::ranges::find(optional, name) != optional.end();
        // When the first record is skipped, only "b" is left, and it then sits at index 0.
        ASSERT_EQ(f.Engine->Table().ConnectionCount(), isOptional ? 2 : 1);
        EXPECT_EQ(f.Engine->Table().Dbs[0].ConnectionName, isOptional ? "a" : "b");
        if (isOptional) {
            const TDb& loaded = f.Engine->Table().Dbs[0];
            // A record stored before the TLS values reads as off, trusting nothing more.
            if (std::string(name) == "Monitored Connection") {
                EXPECT_FALSE(loaded.MonitoredConnection);
            } else if (std::string(name) == "Listing Method") {
                EXPECT_EQ(loaded.ListingMethod, TListingMethod::Automatic);
            } else if (std::string(name) == "TLS Mode") {
                EXPECT_EQ(loaded.TLSMode, tmOff);
            } else if (std::string(name) == "Recursive Listing Failed Day") {
                EXPECT_EQ(loaded.RecursiveListingFailedDay, 0);
            } else if (std::string(name) == "Protocol") {
                // Every connection stored before SFTP spoke FTP.
                EXPECT_EQ(loaded.Protocol, prFtp);
            } else if (std::string(name) == "SSH Key File") {
                EXPECT_EQ(loaded.SSHKeyFile, "");
            } else if (std::string(name) == "SSH Fingerprint") {
                EXPECT_EQ(loaded.SSHFingerprint, "");
            } else {
                // The one optional name left for this branch is "TLS Fingerprint".
                EXPECT_EQ(loaded.TLSFingerprint, "");
            }
        }
    }
}

// Writes one damaged or out-of-range value into a saved record per case. An empty name, an icon
// outside 0 to 5, a required value stored under the wrong type, or an unknown TLS mode or protocol
// makes the load skip the record. An error code of 9 loads as crOK while 8 loads as
// crInvalidSignature. A nonzero flag such as 7 reads true, and a filter mode keeps its low byte,
// so 0x1234 gives 0x34.
TEST(ConnectionStore, DamagedValuesLoadAsTheRulesSay) {
    // Damage alters the key, and Loaded says whether the record should survive. Expect checks the
    // loaded record and is null whenever Loaded is false.
    struct Case {
        const char* Name;
        std::function<void(TRegistryKey&)> Damage;
        bool Loaded;
        std::function<void(const TDb&)> Expect;
    };
    // A password scrambled with another 57-byte key, or cut to 7 bytes, loads as an empty
    // password. A password stored as a string instead makes the load skip the record. An optional
    // listing method or failed day of the wrong type or out of range falls back to its default,
    // while a TLS fingerprint stored as an integer makes the load skip the record.
    const Case cases[] = {
        {"empty name", [](auto& k) { k.WriteString("Connection Name", ""); }, false, nullptr},
        {"icon 6", [](auto& k) { k.WriteInteger("Icon ID", 6); }, false, nullptr},
        {"icon -1", [](auto& k) { k.WriteInteger("Icon ID", -1); }, false, nullptr},
        {"icon 5", [](auto& k) { k.WriteInteger("Icon ID", 5); }, true,
         [](auto& db) { EXPECT_EQ(db.IconID, 5); }},
        {"error code 9", [](auto& k) { k.WriteInteger("Error Code", 9); }, true,
         [](auto& db) { EXPECT_EQ(db.ErrorCode, crOK); }},
        {"error code 8", [](auto& k) { k.WriteInteger("Error Code", 8); }, true,
         [](auto& db) { EXPECT_EQ(db.ErrorCode, crInvalidSignature); }},
        {"flag 7", [](auto& k) { k.WriteInteger("Anonymous", 7); }, true,
         [](auto& db) { EXPECT_TRUE(db.Anonymous); }},
        {"filter mode 0x1234", [](auto& k) { k.WriteInteger("File Filter mode", 0x1234); }, true,
         [](auto& db) { EXPECT_EQ(db.FileFilterMode, 0x34); }},
        {"monitored 0", [](auto& k) { k.WriteInteger("Monitored Connection", 0); }, true,
         [](auto& db) { EXPECT_FALSE(db.MonitoredConnection); }},
        {"password of another key",
         [](auto& k) { k.WriteBinary("Tag1", Scramble("pw", std::string(57, 'k'))); }, true,
         [](auto& db) { EXPECT_EQ(db.FTPPassword, ""); }},
        {"password truncated", [](auto& k) { k.WriteBinary("Tag1", "1234567"); }, true,
         [](auto& db) { EXPECT_EQ(db.FTPPassword, ""); }},
        {"name as integer", [](auto& k) { k.WriteInteger("Connection Name", 1); }, false, nullptr},
        {"counter as string", [](auto& k) { k.WriteString("Added Files Count", "1"); }, false,
         nullptr},
        {"time stamp of 4 bytes", [](auto& k) { k.WriteBinary("Last Check Time Stamp", "1234"); },
         false, nullptr},
        {"password as string", [](auto& k) { k.WriteString("Tag1", "secret"); }, false, nullptr},
        {"listing method 2", [](auto& k) { k.WriteInteger("Listing Method", 2); }, true,
         [](auto& db) { EXPECT_EQ(db.ListingMethod, TListingMethod::Walk); }},
        {"listing method 3", [](auto& k) { k.WriteInteger("Listing Method", 3); }, true,
         [](auto& db) { EXPECT_EQ(db.ListingMethod, TListingMethod::Automatic); }},
        {"listing method as string", [](auto& k) { k.WriteString("Listing Method", "1"); }, true,
         [](auto& db) { EXPECT_EQ(db.ListingMethod, TListingMethod::Automatic); }},
        {"TLS mode 2", [](auto& k) { k.WriteInteger("TLS Mode", 2); }, true,
         [](auto& db) { EXPECT_EQ(db.TLSMode, tmImplicit); }},
        // Unknown or unreadable, it must not read as off and send in clear.
        {"TLS mode 3", [](auto& k) { k.WriteInteger("TLS Mode", 3); }, false, nullptr},
        {"TLS mode -1", [](auto& k) { k.WriteInteger("TLS Mode", -1); }, false, nullptr},
        {"TLS mode as string", [](auto& k) { k.WriteString("TLS Mode", "1"); }, false, nullptr},
        // Forgotten, it costs one recursive listing more.
        {"failed day as string",
         [](auto& k) { k.WriteString("Recursive Listing Failed Day", "46001"); }, true,
         [](auto& db) { EXPECT_EQ(db.RecursiveListingFailedDay, 0); }},
        {"TLS fingerprint as integer", [](auto& k) { k.WriteInteger("TLS Fingerprint", 1); }, false,
         nullptr},
        {"protocol 1", [](auto& k) { k.WriteInteger("Protocol", 1); }, true,
         [](auto& db) { EXPECT_EQ(db.Protocol, prSftp); }},
        // Unknown, it must not read as FTP and send the password in clear.
        {"protocol 2", [](auto& k) { k.WriteInteger("Protocol", 2); }, false, nullptr},
        {"protocol as string", [](auto& k) { k.WriteString("Protocol", "1"); }, false, nullptr},
    };
    // Each case gets a fresh fixture and a single saved record, so Loaded decides between a count
    // of 1 and 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TEngineFixture f;
        SaveAll(f, {test::SampleConnection("damaged")});
        auto key = KeyOf(f, 0);
        c.Damage(key);
        // The number of values before the restart, for comparison afterwards.
        const auto stored = key.ReadAllValues().size();
        f.Restart();
        ASSERT_EQ(f.Engine->Table().ConnectionCount(), c.Loaded ? 1 : 0);
        // Expect is called only for loaded records, since the others carry a null one.
        if (c.Loaded) c.Expect(f.Engine->Table().Dbs[0]);
        // A record that is not loaded stays in the store untouched.
        auto after = f.Registry->OpenKey(key.Path(), false);
        ASSERT_TRUE(after);
        // The same number of values after the restart, so loading neither removed nor added values
        // in the damaged record's key.
        EXPECT_EQ(after->ReadAllValues().size(), stored);
    }
}

// Records that fail to load, and entries that name no record, are dropped from the table without
// moving IDs between the records that do load.
TEST_F(ConnectionStoreTest, UnloadedEntriesLeaveTheLoadedOnesAligned) {
    SaveAll(
        {test::SampleConnection("a"), test::SampleConnection("b"), test::SampleConnection("c")});
    const std::string idB = F.Engine->Table().GetConnectionID(1);
    const std::string idC = F.Engine->Table().GetConnectionID(2);
    // An empty name makes "a" fail to load, while its ID stays first in the list.
    KeyOf(0).WriteString("Connection Name", "");
    // The list value is rewritten in place, with extra entries after the saved ones.
    auto list = *F.Registry->OpenKey(kConnectionsKey, false);
    // A missing key, a listed-twice ID, a malformed ID and a trailing partial entry.
    list.WriteString(kConnectionIDsValue,
                     F.Engine->Table().ConnectionIDs + "ABCDEF " + idB + " ../../ " + "12345");
    F.Restart();
    // Of all the listed entries, only "b" and "c" load, and each loads once.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"b", "c"}));
    // Each loaded record keeps its own ID, so index 0 holds "b" and index 1 holds "c".
    EXPECT_EQ(F.Engine->Table().GetConnectionID(0), idB);
    EXPECT_EQ(F.Engine->Table().GetConnectionID(1), idC);
    // The table's list holds only the loaded IDs, each followed by a space.
    EXPECT_EQ(F.Engine->Table().ConnectionIDs, idB + " " + idC + " ");
}

// A record with a value of the wrong type is skipped and reported once by its ID. It stays listed
// through later saves until the value is repaired.
TEST_F(ConnectionStoreTest, AnUnreadableRecordKeepsItsIDAndKeyAndIsNamedOnce) {
    SaveAll({test::SampleConnection("a"), test::SampleConnection("b")});
    const std::string idA = F.Engine->Table().GetConnectionID(0);
    const std::string idB = F.Engine->Table().GetConnectionID(1);
    // A counter stored as a string is enough to make the record unreadable.
    KeyOf(0).WriteString("Added Files Count", "1");
    F.Restart();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"b"}));
    // One dialog for the one unreadable record, and its text names the ID.
    ASSERT_EQ(F.Dialog.Shown.size(), 1U);
    EXPECT_NE(F.Dialog.Shown[0].Text.find(idA), std::string::npos) << F.Dialog.Shown[0].Text;

    // Saves keep it listed; once repaired it loads again.
    F.Engine->SaveConnection(0);
    F.Restart();
    auto damaged = F.Registry->OpenKey(ConnectionKeyPath(idA), false);
    ASSERT_TRUE(damaged);
    // Writing the counter back as an integer repairs the record.
    damaged->WriteInteger("Added Files Count", 0);
    F.Restart();
    // The repaired record loads again, but after "b", because it had been listed behind the
    // readable records.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(F.Engine->Table().ConnectionIDs, idB + " " + idA + " ");
}

// Characters that form no entry, before or between entries, are passed over, so both connections
// still load.
TEST_F(ConnectionStoreTest, StrayCharactersInTheIDListHideNoConnection) {
    SaveAll({test::SampleConnection("a"), test::SampleConnection("b")});
    const std::string ids = F.Engine->Table().ConnectionIDs;
    auto list = *F.Registry->OpenKey(kConnectionsKey, false);
    // "xy " goes in front, and two spaces go after the first seven characters.
    list.WriteString(kConnectionIDsValue, "xy " + ids.substr(0, 7) + "  " + ids.substr(7));
    F.Restart();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"a", "b"}));
    // The list kept in the table is the clean one that was saved before.
    EXPECT_EQ(F.Engine->Table().ConnectionIDs, ids);
}

// A replaced key must not turn stored passwords into empty ones that get sent and then
// saved over the originals.
TEST_F(ConnectionStoreTest, ALostScramblingKeyLeavesPasswordsUnreadableAndStored) {
    TDb sample = test::SampleConnection("a");
    sample.Anonymous = false;
    SaveAll({sample});
    const std::string oldKey = F.Key;
    // Removing the stored scrambling key makes the next start create a new key, different from the
    // old one.
    ASSERT_TRUE(F.Registry->OpenKey(kInstallationKey, false)->DeleteValue("Scrambling Key"));
    F.Restart();
    ASSERT_NE(F.Key, oldKey);
    ASSERT_EQ(F.Engine->Table().ConnectionCount(), 1);
    // The password cannot be unscrambled with the new key, so the record is marked unreadable
    // instead of being given an empty password.
    EXPECT_TRUE(F.Engine->Table().Dbs[0].PasswordUnreadable);
    ASSERT_EQ(F.Dialog.Shown.size(), 1U);
    // A single dialog reports how many connections lost their passwords.
    EXPECT_NE(F.Dialog.Shown[0].Text.find("passwords of 1 connection(s) cannot be read"),
              std::string::npos);
    // This save must leave the stored password bytes as they were. Restoring the old key below
    // brings the password back, which shows they were not overwritten.
    F.Engine->SaveConnection(0);

    F.Registry->OpenKey(kInstallationKey, false)->WriteString("Scrambling Key", oldKey);
    F.Restart();
    // With the original key back, the record, password included, equals what was saved.
    EXPECT_EQ(F.Engine->Table().Dbs[0], sample);
}

TEST_F(ConnectionStoreTest, TwentyCharacterIDListGivesTwoEntries) {
    SaveAll(
        {test::SampleConnection("a"), test::SampleConnection("b"), test::SampleConnection("c")});
    auto list = *F.Registry->OpenKey(kConnectionsKey, false);
    list.WriteString(kConnectionIDsValue, F.Engine->Table().ConnectionIDs.substr(0, 20));
    F.Restart();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"a", "b"}));
}

// Passwords are stored only scrambled. An empty one still takes 8 bytes, and neither the store
// file nor its write-ahead log holds the plain text of a password.
TEST_F(ConnectionStoreTest, EmptyPasswordIsEightBytesAndNoPasswordIsStoredInClear) {
    TDb withPassword = test::SampleConnection("a");
    withPassword.FTPPassword = "Sup3r-Secret-Passw0rd";
    TDb without = test::SampleConnection("b");
    without.FTPPassword.clear();
    SaveAll({withPassword, without});
    // Even the empty password is 8 bytes long.
    EXPECT_EQ(KeyOf(1).ReadBinary("Tag1")->size(), 8u);
    F.Restart();
    EXPECT_EQ(F.Engine->Table().Dbs[0].FTPPassword, "Sup3r-Secret-Passw0rd");
    EXPECT_EQ(F.Engine->Table().Dbs[1].FTPPassword, "");
    // Both are released so the store is closed before its raw files are read.
    F.Registry.reset();
    F.Engine.reset();
    // The empty suffix names the database file itself, and "-wal" names SQLite's write-ahead log
    // beside it.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream file(F.Home.StoreFile().string() + suffix, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        // "Secret" is part of the password above. Finding it in either file would mean the
        // password was written in clear.
        EXPECT_EQ(bytes.find("Secret"), std::string::npos) << suffix;
    }
}

// Deleting the selected connection from the middle removes its record, its key and its signature
// file, moves the later records up and adjusts the stored indexes.
TEST_F(ConnectionStoreTest, RemovingAMiddleConnectionMovesTheLaterOnesUp) {
    SaveAll({test::SampleConnection("a"), test::SampleConnection("b"), test::SampleConnection("c"),
             test::SampleConnection("d")});
    auto& table = test::TableOf(*F.Engine);
    const std::string idB = table.GetConnectionID(1), idC = table.GetConnectionID(2),
                      idD = table.GetConnectionID(3);
    const std::string ids = table.ConnectionIDs;
    // A signature file for "b" is created so its removal can be checked.
    std::filesystem::create_directories(F.Engine->Folders().SignaturesFolder);
    std::ofstream(SignatureFilePath(F.Engine->Folders(), idB)) << "x";
    // The selection is on "b", the record to be deleted, and the scanned index is on "d", the last
    // one.
    table.SelectedConnection = 1;
    table.ScannedConnection = 3;

    EXPECT_TRUE(F.Engine->DeleteSelectedConnection());
    // Both the table and the view drop "b" and keep the order of the rest.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(F.View.Rows, (std::vector<std::string>{"a", "c", "d"}));
    // "c" and "d" keep their IDs while moving from indexes 2 and 3 to 1 and 2.
    EXPECT_EQ(table.GetConnectionID(1), idC);
    EXPECT_EQ(table.GetConnectionID(2), idD);
    // The selection stays at 1, which is now "c".
    EXPECT_EQ(table.SelectedConnection, 1);
    EXPECT_EQ(table.ScannedConnection, 2);  // pointed past the new end
    // The deleted record's key and signature file are both gone.
    EXPECT_FALSE(F.Registry->KeyExists(ConnectionKeyPath(idB)));
    EXPECT_FALSE(std::filesystem::exists(SignatureFilePath(F.Engine->Folders(), idB)));

    F.Restart();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"a", "c", "d"}));
    // After a restart, the deleted ID is no longer listed.
    EXPECT_EQ(F.Engine->Table().ConnectionIDs.find(idB), std::string::npos);
}

// Deleting the last connection clears the selection to -1 and stores an empty list, which loads as
// no connections.
TEST_F(ConnectionStoreTest, RemovingTheOnlyConnectionLeavesAnEmptyList) {
    SaveAll({test::SampleConnection("only")});
    TOrlithTestAccess::Table(*F.Engine).SelectedConnection = 0;
    EXPECT_TRUE(F.Engine->DeleteSelectedConnection());
    EXPECT_EQ(F.Engine->Table().SelectedConnection, -1);
    // The list value exists and is the empty string.
    EXPECT_EQ(F.Registry->OpenKey(kConnectionsKey, false)->ReadString(kConnectionIDsValue), "");
    F.Restart();
    EXPECT_EQ(F.Engine->Table().ConnectionCount(), 0);
    EXPECT_EQ(F.Engine->Table().SelectedConnection, -1);
}

// A save with an index past the table's end still writes the ID list, here restoring the value
// that was just emptied.
TEST_F(ConnectionStoreTest, SavingAnInvalidIndexStillWritesTheIDList) {
    SaveAll({test::SampleConnection("a")});
    auto list = *F.Registry->OpenKey(kConnectionsKey, false);
    list.WriteString(kConnectionIDsValue, "");
    F.Engine->SaveConnection(5);
    EXPECT_EQ(list.ReadString(kConnectionIDsValue), F.Engine->Table().ConnectionIDs);
}

// A save may leave the list alone only when the store still holds the one it wrote last.
TEST(ConnectionStore, ASaveRestoresTheListWhateverChangedItSinceTheLastSave) {
    // Each change makes the stored list differ from the table's list or from the one last written,
    // each by a different path.
    const std::pair<const char*, std::function<void(test::TEngineFixture&)>> changes[] = {
        {"a connection added to the table",
         [](test::TEngineFixture& f) {
             // The table grows without a save, so only the list written next can include the new
             // ID.
             TOrlithTestAccess::Table(*f.Engine).Dbs.push_back(test::SampleConnection("new"));
             TOrlithTestAccess::Table(*f.Engine).NewConnectionID(f.Draw);
         }},
        {"overwritten through the same store",
         [](test::TEngineFixture& f) {
             f.Registry->OpenKey(kConnectionsKey, false)->WriteString(kConnectionIDsValue, "");
         }},
        {"overwritten by another program",
         [](test::TEngineFixture& f) {
             std::string error;
             // A second, separate connection to the same store file, like one another program
             // would hold.
             auto other = TRegistry::Open(f.Home.StoreFile(), error);
             other->OpenKey(kConnectionsKey, false)->WriteString(kConnectionIDsValue, "");
         }},
        {"a save undone by the transaction around it",
         [](test::TEngineFixture& f) {
             // The save below runs inside a transaction that ends when this lambda returns.
             TRegistry::TTransaction around(*f.Registry);
             TOrlithTestAccess::Table(*f.Engine).Dbs.push_back(test::SampleConnection("undone"));
             TOrlithTestAccess::Table(*f.Engine).NewConnectionID(f.Draw);
             f.Engine->SaveConnection(f.Engine->Table().ConnectionCount() - 1);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        test::TEngineFixture f;
        // Two records are saved, then one more save is made, so the store holds the list this
        // engine wrote last.
        SaveAll(f, {test::SampleConnection("a"), test::SampleConnection("b")});
        f.Engine->SaveConnection(0);
        change(f);
        // Whatever the change did, this save must leave the stored list equal to the table's list.
        f.Engine->SaveConnection(0);
        EXPECT_EQ(f.Registry->OpenKey(kConnectionsKey, false)->ReadString(kConnectionIDsValue),
                  f.Engine->Table().ConnectionIDs);
    }
}

// A store whose list of connections cannot be read is not an empty one: the load fails
// with the reason, the key is not replaced and nothing is written.
TEST_F(ConnectionStoreTest, AStoreThatCannotBeReadIsAnErrorAndStaysUntouched) {
    SaveAll({test::SampleConnection("a"), test::SampleConnection("b")});
    const std::string key = F.Key;
    // The engine and the registry are released so the file is closed before its pages are damaged.
    F.Engine.reset();
    F.Registry.reset();
    const auto store = F.Home.StoreFile();
    // Damages the pages of the indexes SQLite creates for the tables' unique constraints.
    DamagePages(store, "SELECT pageno FROM dbstat WHERE name LIKE 'sqlite_autoindex_%'");
    // A snapshot of the damaged file, compared at the end to show that nothing was written to it.
    const std::string damaged = test::ReadFile(store);
    {
        std::string error;
        const auto registry = OpenSettingsStore(store, error);
        ASSERT_TRUE(registry) << error;
        // No scrambling key can be read from the damaged store, and, as the final comparison
        // shows, none is created in it.
        EXPECT_EQ(LoadOrCreateScramblingKey(*registry), "");
        // An engine built by hand over the opened store, so the load below and its result can be
        // checked directly.
        TOrlith engine({*registry, F.View, F.Dialog, F.Pump, F.Clock}, key,
                       F.Home.Root() / "bin" / "orlith");
        F.View.Attach(engine.Table());
        // The load reports failure and leaves the table empty, instead of treating the store as
        // one with no connections.
        EXPECT_FALSE(engine.LoadSettings({}));
        EXPECT_EQ(engine.Table().ConnectionCount(), 0);
    }
    // The one dialog names the failure and carries SQLite's own message.
    ASSERT_EQ(F.Dialog.Shown.size(), 1U);
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Error: Settings unreadable");
    EXPECT_NE(F.Dialog.Shown[0].Text.find("Reason: database disk image is malformed"),
              std::string::npos)
        << F.Dialog.Shown[0].Text;
    EXPECT_EQ(test::ReadFile(store), damaged);
}

// A connection whose key sits on a damaged page is kept like a record with a damaged
// value: named, and still listed after the next save.
TEST_F(ConnectionStoreTest, AConnectionThatCannotBeReadIsKeptAndNamed) {
    // Four hundred records make the key index big enough to have a second leaf page.
    std::vector<TDb> records;
    for (int i = 0; i < 400; ++i)
        records.push_back(test::SampleConnection("c" + std::to_string(i)));
    SaveAll(records);
    // Every ID listed, in any order: the unreadable ones go to the end of the list.
    const auto listed = [](const TConnectionTable& table) {
        std::vector<std::string> entries;
        // The readable and unreadable IDs together make up every entry the store lists.
        const std::string all = table.ConnectionIDs + table.UnreadableIDs;
        // Each entry is kConnectionIDEntry characters long, so stepping by that width splits the
        // string into entries.
        for (std::size_t at = 0; at < all.size(); at += kConnectionIDEntry)
            entries.push_back(all.substr(at, kConnectionIDEntry));
        std::ranges::sort(entries);
        return entries;
    };
    // Taken before any damage, while every record is still readable.
    const auto ids = listed(F.Engine->Table());
    F.Engine.reset();
    F.Registry.reset();
    // A middle page of the key index holds connection keys only: the list's key and the
    // installation's sort to the first and the last page.
    DamagePages(F.Home.StoreFile(),
                "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_reg_keys_1'"
                " AND pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 1");
    F.Restart();
    const TConnectionTable& table = F.Engine->Table();
    ASSERT_GE(F.Dialog.Shown.size(), 1U);
    // One dialog per unreadable connection: the number of dialogs times the entry width equals the
    // length of UnreadableIDs.
    EXPECT_EQ(F.Dialog.Shown.size() * kConnectionIDEntry, table.UnreadableIDs.size());
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Error: Connection unreadable");
    // Every ID is still listed after the load, readable or not.
    EXPECT_EQ(listed(table), ids);

    // A save followed by another restart keeps the unreadable IDs listed.
    F.Engine->SaveConnection(0);
    F.Restart();
    EXPECT_EQ(listed(F.Engine->Table()), ids);
}

}  // namespace
}  // namespace orlith
