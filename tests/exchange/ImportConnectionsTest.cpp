/*
 * Checks connection import from a tab-separated text file, both for whole files through
 * ImportConnections and for single lines through ImportConnectionLine. Each test writes an import
 * file into a folder under the fixture's home and runs it against the fixture's engine. It then
 * compares the outcome, the counts, the error file and the dialogs F records. After F.Restart it
 * also checks what the store gives back. Connection IDs come from a counter the fixture installs,
 * so every test can name the IDs it expects.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ConnectionImport.h"
#include "engine/Orlith.h"
#include "exchange/ImportFile.h"
#include "store/ConnectionFiles.h"
#include "store/ConnectionStore.h"
#include "store/RegistryKeys.h"
#include "store/SettingsStore.h"
#include "support/ImportLines.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;
using test::ImportLine;
using test::ReadFile;
using test::WriteFile;

// Each test gets its own engine with predictable IDs and an import folder ready to write into. The
// helpers below build import files and pre-existing connections.
class ImportConnectionsTest : public ::testing::Test {
protected:
    // The counter starts anew for each test, so the first connection a test makes, added or
    // imported, takes the first ID. Folder is created up front so Import and the tests can write
    // files straight into it.
    ImportConnectionsTest() {
        F.Draw = [n = 0u]() mutable { return ++n; };  // IDs 000001, 000002, ...
        F.Restart();
        fs::create_directories(Folder);
    }

    // Writes the text as Folder/connections.txt and imports it, so list and sound files named
    // relatively in a line are looked up in Folder. With default options the summary is shown
    // through F.Dialog and the error file lands where ErrorFile points.
    TImportResult Import(const std::string& text, const TImportOptions& options = {}) {
        const fs::path file = Folder / "connections.txt";
        WriteFile(file, text);
        return ImportConnections(*F.Engine, file.string(), options);
    }
    // Adds a connection through AcceptNewConnectionFields and then NewConnection, so it takes the
    // next ID. A later import line with this name is then refused as a duplicate.
    void AddExisting(const std::string& name) {
        TNewConnectionFields fields;
        fields.ConnectionName = name;
        fields.FTPHost = "old.example.org";
        fields.FTPUsername = "old";
        ASSERT_TRUE(F.Engine->AcceptNewConnectionFields(fields));
        F.Engine->NewConnection(fields);
    }
    // Reads a record from the engine's table by position; in these tests that is the order in
    // which connections were made, existing ones first.
    const TDb& Db(std::int32_t index) {
        return F.Engine->Table().Dbs[static_cast<std::size_t>(index)];
    }
    // The path an import reports and writes its rejections to when no TemporaryFolder is given, as
    // result.ErrorFile in the first test shows.
    std::string ErrorFile() const {
        return (Temporary.Folder / "Orlith Import Errors.txt").string();
    }

    // Declared first on purpose: members are initialised in declaration order, and Temporary and
    // Folder below both take their paths from F.Home.
    test::TEngineFixture F;
    test::TTemporaryFolder Temporary{F.Home.Root() / "tmp"};
    fs::path Folder = F.Home.Root() / "import";
};

// Runs the whole-file test once per line ending; the parameter is the text appended after every
// line.
class ImportLineEndsTest : public ImportConnectionsTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(ImportLineEndsTest, RejectsExactlyTheInvalidLinesAndKeepsEveryValidOne) {
    const std::string eol = GetParam();
    AddExisting("existing");
    fs::create_directories(Folder / "lists");
    // A list file in a subfolder, written with the line ending under test; the imported filter
    // holds CR LF ends either way, as alpha's expected FileFilter shows.
    WriteFile(Folder / "lists" / "types.txt", ".txt" + eol + ".zip" + eol);
    // The last entry has no line ending at all and still becomes a full CR LF-ended entry of the
    // directory filter.
    WriteFile(Folder / "dirs.txt", "/pub/old" + eol + "/tmp");
    WriteFile(Folder / "ding.wav", "RIFF");
    std::filesystem::create_directories(F.Engine->Folders().SignaturesFolder);
    // A leftover snapshot under 000002, the ID alpha is about to take; the check after the import
    // expects it to be gone.
    const std::string stale = SignatureFilePath(F.Engine->Folders(), "000002");
    WriteFile(stale, "old snapshot");
    const std::string lines[] = {
        /* 1 */ ImportLine(
            "alpha",
            {{4, "pw alpha"}, {18, "1"}, {19, "lists/types.txt"}, {20, "dirs.txt"}, {23, "1"}}),
        /* 2 */ "",
        /* 3 */ ImportLine("short").substr(0, ImportLine("short").rfind('\t')),
        /* 4 */
        ImportLine("beta", {{2, "FTP://beta.example.org:2121/"},
                            {14, "1"},
                            {15, (Folder / "ding.wav").string()},
                            {7, ""},
                            {8, " 0 "}}),
        /* 5 */ ImportLine("alpha", {{4, "TOPSECRET"}}),
        /* 6 */ ImportLine("", {{2, ""}, {3, ""}}),  // begins with its tab
        /* 7 */ ImportLine("existing"),
        /* 8 */
        ImportLine("delta", {{14, "1"}, {15, "missing.wav"}, {18, "1"}, {20, "nodirs.txt"}}),
        /* 9 */ ImportLine("gamma", {{4, "pw gamma"}, {21, "0"}}),
        /* 10 */ ImportLine("epsilon", {{2, "host:abc"}}),
        /* 11 */ ImportLine("zeta") + "\t\texplicit\t\tftp\t\textra",  // 29 fields
        /* 12 */ ImportLine("eta") + "\tfast",
        /* 13 */ ImportLine("theta") + "\t Walk ",
    };
    std::string text;
    // Every line, the last included, ends with the ending under test, so the final break adds no
    // line and the count stops at 13.
    for (const std::string& line : lines) text += line + eol;

    const TImportResult result = Import(text);
    EXPECT_EQ(result.Outcome, TImportOutcome::Finished);
    EXPECT_EQ(result.Counts.Imported, 4);
    EXPECT_EQ(result.Counts.Rejected, 8);
    EXPECT_EQ(result.Counts.LineNumber, 13);
    EXPECT_EQ(result.ErrorFile, ErrorFile());
    EXPECT_EQ(ReadFile(ErrorFile()),
              "Line 3:\r\nIncorrect number of fields\r\n\r\n"
              "Line 5:\r\nConnection Name already in use.\r\n\r\n"
              "Line 6:\r\nConnection Name is blank.\r\nFTP Host is missing.\r\nUsername is "
              "missing.\r\n\r\n"
              "Line 7:\r\nConnection Name already in use.\r\n\r\n"
              "Line 8:\r\nSound file is invalid.\r\nMissed file types.\r\nFile \"nodirs.txt\" not "
              "found!\r\n\r\n"
              "Line 10:\r\nAn invalid port is specified.\r\n\r\n"
              "Line 11:\r\nIncorrect number of fields\r\n\r\n"
              "Line 12:\r\nListing method must be auto, recursive or walk.\r\n\r\n");
    // The summary is the last dialog shown; it is a warning because rejections happened and the
    // error file it names was written.
    ASSERT_FALSE(F.Dialog.Shown.empty());
    const test::TShownMessage& summary = F.Dialog.Shown.back();
    EXPECT_EQ(summary.Caption, "Import unsuccessful");
    EXPECT_EQ(summary.Text,
              "Errors occurred during the import.\r4 connections have been imported.\r\rFor more "
              "information please see file " +
                  ErrorFile());
    EXPECT_EQ(summary.Kind, mkWarning);
    // The busy state is cleared again by the time ImportConnections returns.
    EXPECT_FALSE(F.Engine->ImportInProgress());
    EXPECT_FALSE(fs::exists(stale));

    // Rebuilds the engine, so what follows reads back what was saved rather than what the old
    // engine held.
    F.Restart();
    const TConnectionTable& table = F.Engine->Table();
    ASSERT_EQ(table.ConnectionCount(), 5);
    // None left by a rejection.
    EXPECT_EQ(table.ConnectionIDs, "000001 000002 000003 000004 000005 ");
    // View rows follow the table: the existing connection first, then the imported ones in file
    // order.
    EXPECT_EQ(F.View.Rows,
              (std::vector<std::string>{"existing", "alpha", "beta", "gamma", "theta"}));

    // The whole record alpha must equal: its explicit fields, the remaining flags from
    // ImportLine's defaults, both lists read from their files with CR LF ends, and the error text
    // a new connection starts with.
    TDb alpha;
    alpha.ConnectionName = "alpha";
    alpha.FTPHost = "ftp.example.org";
    alpha.FTPUsername = "user";
    alpha.FTPPassword = "pw alpha";
    alpha.RemoteDirectory = "/pub";
    alpha.ScanRecursive = true;
    alpha.AlertOnModified = alpha.AlertOnDeleted = alpha.AlertOnAdded = true;
    alpha.AlertOnErrorRaising = alpha.AlertOnErrorFixing = alpha.NotifyPopupChecked = true;
    alpha.FileFilterMode = 1;
    alpha.FileFilter = ".txt\r\n.zip\r\n";
    alpha.DirectoryFilter = "/pub/old\r\n/tmp\r\n";
    alpha.FilterDirItems = alpha.FilterLinkItems = true;
    alpha.ErrorText = "Connection not checked";
    alpha.MonitoredConnection = true;
    EXPECT_EQ(Db(1), alpha);  // counters and both time stamps 0: not reset

    // The scheme is dropped whatever its case, and so is the single trailing slash.
    EXPECT_EQ(Db(2).FTPHost, "beta.example.org:2121");
    EXPECT_TRUE(Db(2).InitialAdd);  // an empty flag reads true
    EXPECT_FALSE(Db(2).AlertOnModified);
    EXPECT_TRUE(Db(2).NotifySoundChecked);
    EXPECT_EQ(Db(2).NotifySound, (Folder / "ding.wav").string());
    EXPECT_EQ(Db(3).FTPPassword, "pw gamma");
    EXPECT_FALSE(Db(3).FilterDirItems);
    EXPECT_FALSE(Db(3).MonitoredConnection);
    // Gamma's line has only 23 fields, so no listing method is given and it falls back to
    // Automatic.
    EXPECT_EQ(Db(3).ListingMethod, TListingMethod::Automatic);
    // Theta's " Walk " is accepted, because blanks around the word and its case are ignored.
    EXPECT_EQ(Db(4).ListingMethod, TListingMethod::Walk);
}

// Names the two instances Lf and CrLf by the first character of their parameter.
INSTANTIATE_TEST_SUITE_P(LineEnds, ImportLineEndsTest, ::testing::Values("\n", "\r\n"),
                         [](const auto& instance) {
                             return instance.param[0] == '\r' ? "CrLf" : "Lf";
                         });

// Feeds single lines to ImportConnectionLine, which returns the message of every failed check,
// each ended by CR, or an empty string when the line was added. The table is put back after each
// success, so every case starts from the one connection "a", and no dialog is ever shown.
TEST_F(ImportConnectionsTest, OneLineAtATime) {
    WriteFile(Folder / "empty.txt", "\r\n  \r\n");
    WriteFile(Folder / "types.txt", ".txt\n");
    WriteFile(Folder / "ding.wav", "RIFF");
    const struct {
        const char* Label;
        std::string Line;
        std::string Errors;
    } cases[] = {
        {"bare ftp:// scheme keeps a slash and a colon", ImportLine("b", {{2, "ftp://"}}),
         "FTP Host may hold only letters, digits and the characters - _ . :\r"
         "An invalid port is specified.\r"},
        {"only listed types, no list named", ImportLine("b", {{18, "1"}}), "Missed file types.\r"},
        {"only listed types, list of blanks", ImportLine("b", {{18, "1"}, {19, "empty.txt"}}),
         "Missed file types.\r"},
        {"only listed types, list missing", ImportLine("b", {{18, "1"}, {19, "none.txt"}}),
         "File \"none.txt\" not found!\r"},
        {"all but listed types, list missing", ImportLine("b", {{18, " 0"}, {19, "none.txt"}}),
         "File \"none.txt\" not found!\r"},
        {"list is a folder", ImportLine("b", {{20, "."}}), "Cannot read file \".\"\r"},
        {"sound off: any file name", ImportLine("b", {{14, "0"}, {15, "missing.wav"}}), ""},
        {"sound on: the default", ImportLine("b", {{14, "1"}, {15, "[Use Default Sound]"}}), ""},
        {"sound on: none named", ImportLine("b", {{14, "1"}, {15, ""}}), ""},
        {"sound on: a folder", ImportLine("b", {{14, "1"}, {15, Folder.string()}}),
         "Sound file is invalid.\r"},
        {"port 0", ImportLine("b", {{2, "h:0"}}), "An invalid port is specified.\r"},
        {"port 65536", ImportLine("b", {{2, "h:65536"}}), "An invalid port is specified.\r"},
        {"port 65535", ImportLine("b", {{2, "h:65535"}}), ""},
        {"blank in the host", ImportLine("b", {{2, "evil host"}}),
         "FTP Host may hold only letters, digits and the characters - _ . :\r"},
        {"control character in the password", ImportLine("b", {{4, "pw\x1b"}}),
         "Password may not contain control characters.\r"},
        {"long remote directory", ImportLine("b", {{5, "/" + std::string(255, 'd')}}),
         "Remote Directory is longer than 255 characters.\r"},
        {"sound off: still a file name", ImportLine("b", {{14, "0"}, {15, "a?.wav"}}),
         "Sound file may not contain any of * ? \" < > |.\r"},
        {"program", ImportLine("b", {{17, "/bin/run|x"}}),
         "Program may not contain any of * ? \" < > |.\r"},
        {"list file outside the folder", ImportLine("b", {{20, "../dirs.txt"}}),
         "File \"../dirs.txt\" lies outside the import file's folder.\r"},
        {"only listed types, list given", ImportLine("b", {{18, "1"}, {19, "types.txt"}}), ""},
        {"other case is another name", ImportLine("A"), ""},
        {"TLS mode unknown", ImportLine("b") + "\t\tstarttls",
         "TLS mode must be off, explicit or implicit.\r"},
        {"TLS mode as a number out of range", ImportLine("b") + "\t\t3",
         "TLS mode must be off, explicit or implicit.\r"},
        {"fingerprint cut short", ImportLine("b") + "\t\texplicit\tAB:CD",
         "Trusted fingerprint is not a SHA-256 fingerprint.\r"},
        {"fingerprint without a mode", ImportLine("b") + "\t\t\t" + std::string(64, 'a'), ""},
        {"same name", ImportLine("a"), "Connection Name already in use.\r"},
    };
    // The single connection every case starts from; the last case collides with it.
    AddExisting("a");
    for (const auto& c : cases) {
        const std::int32_t before = F.Engine->Table().ConnectionCount();
        const std::string ids = F.Engine->Table().ConnectionIDs;
        // Folder is the folder that relative list file names resolve against, as the case with
        // "../dirs.txt" shows.
        EXPECT_EQ(ImportConnectionLine(*F.Engine, c.Line, Folder), c.Errors) << c.Label;
        // A success appended one record, one ID and one view row; removing the last of each gives
        // the next case the same starting table.
        if (c.Errors.empty()) {
            TOrlithTestAccess::Table(*F.Engine).Dbs.pop_back();
            TOrlithTestAccess::Table(*F.Engine).RemoveConnectionID(before);
            F.View.Rows.pop_back();
        }
        // Whatever happened, the table, the ID list and the view must match what they were before
        // the case.
        EXPECT_EQ(F.Engine->Table().ConnectionCount(), before) << c.Label;
        EXPECT_EQ(F.Engine->Table().ConnectionIDs, ids) << c.Label;
        EXPECT_EQ(F.View.Rows.size(), 1u) << c.Label;
    }
    EXPECT_EQ(F.Dialog.Shown.size(), 0u);  // quiet
}

// Fields 24 (the listing method), 25 (the TLS mode) and 26 (the trusted fingerprint) may
// each be left off the end of a line.
TEST_F(ImportConnectionsTest, TheOptionalFieldsMayBeLeftOff) {
    // Builds a 32-byte fingerprint written as 32 lower-case hex pairs joined by colons; canonical
    // is the same text upper-cased, the form in which it must be stored.
    std::string colons;
    for (int i = 0; i < 32; ++i) colons += (i ? ":" : "") + std::string("c3");
    std::string canonical = colons;
    for (char& c : canonical) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Six lines, in order: a plain 23-field line, then one adding a listing method, then one
    // adding a TLS mode written with blanks and capitals. Next comes a mode with a fingerprint,
    // then a line with all three optional fields empty, and last a line cut to 22 fields, the only
    // one rejected.
    const TImportResult result =
        Import(ImportLine("twenty-three") + "\n" + ImportLine("twenty-four") + "\twalk\n" +
               ImportLine("twenty-five") + "\t\t Implicit \n" + ImportLine("twenty-six") +
               "\t\texplicit\t" + colons + "\n" + ImportLine("empty fields") + "\t\t\t\n" +
               ImportLine("twenty-two").substr(0, ImportLine("twenty-two").rfind('\t')) + "\n");
    EXPECT_EQ(result.Counts.Imported, 5);
    EXPECT_EQ(result.Counts.Rejected, 1);
    F.Restart();
    ASSERT_EQ(F.Engine->Table().ConnectionCount(), 5);
    // Expected TLS mode and stored fingerprint per connection, in file order: an empty mode means
    // off, " Implicit " is read despite blanks and case, and the fingerprint comes back
    // upper-cased.
    const std::pair<std::uint8_t, std::string> expected[] = {
        {tmOff, ""}, {tmOff, ""}, {tmImplicit, ""}, {tmExplicit, canonical}, {tmOff, ""}};
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(Db(i).ConnectionName);
        EXPECT_EQ(Db(i).TLSMode, expected[i].first);
        EXPECT_EQ(Db(i).TLSFingerprint, expected[i].second);
    }
}

// A file of nothing but empty lines is a success with nothing imported: all three lines are
// counted, none is rejected, and no error file is made.
TEST_F(ImportConnectionsTest, EmptyLinesOnlyImportNothingSuccessfully) {
    const TImportResult result = Import("\r\n\n\r\n");
    EXPECT_EQ(result.Outcome, TImportOutcome::Finished);
    EXPECT_EQ(result.Counts.LineNumber, 3);
    ASSERT_EQ(F.Dialog.Shown.size(), 1u);
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Import successful");
    EXPECT_EQ(F.Dialog.Shown[0].Text, "Import successful.\r0 connections have been imported.");
    EXPECT_EQ(F.Dialog.Shown[0].Kind, mkInformation);
    EXPECT_FALSE(fs::exists(ErrorFile()));
}

// The callback asks to cancel once two connections are in. The import then stops before reading
// another line, reports Cancelled and keeps the two it saved.
TEST_F(ImportConnectionsTest, CancelStopsBeforeTheNextLineAndKeepsWhatWasImported) {
    std::atomic<bool> cancel = false;
    bool inProgressSeen = false;
    TImportOptions options;
    options.Cancel = &cancel;
    // Records whether the engine reports an import in progress while the callback runs.
    options.OnProgress = [&](const TImportProgress& progress) {
        inProgressSeen = F.Engine->ImportInProgress();
        if (progress.Imported == 2) cancel = true;
    };
    std::string text;
    for (const char* name : {"a", "b", "c", "d"}) text += ImportLine(name) + "\n";
    const TImportResult result = Import(text, options);
    EXPECT_EQ(result.Outcome, TImportOutcome::Cancelled);
    EXPECT_TRUE(inProgressSeen);
    EXPECT_FALSE(F.Engine->ImportInProgress());
    EXPECT_EQ(F.Dialog.Shown.back().Caption, "Import cancelled");
    EXPECT_EQ(F.Dialog.Shown.back().Text, "Import cancelled.\r2 connections have been imported.");
    // After the cancelled import the first connection is selected, both in the table and in the
    // view.
    EXPECT_EQ(F.Engine->Table().SelectedConnection, 0);
    EXPECT_EQ(F.View.SelectedRow, 0);
    F.Restart();
    // Both connections imported before the cancel survive a restart.
    EXPECT_EQ(F.Engine->Table().ConnectionCount(), 2);
}

// Saves are committed in groups: another program (or the next start after a crash) sees
// what was imported so far while the import still runs, not only once it ends, and the list
// it reads names no connection whose record is still to come.
TEST_F(ImportConnectionsTest, ImportedConnectionsReachTheStoreWhileTheImportRuns) {
    // The listed IDs whose records are stored, and those that are not.
    struct TListed {
        std::size_t Stored = 0, Missing = 0;
    };
    // Opens the store file as a separate reader and, for each ID in its connection list, checks
    // whether that connection's key exists. The list is walked in fixed-size entries, each an ID
    // followed by its separator as in "000001 ". A missing store, key or value reads as an empty
    // list.
    const auto listed = [this] {
        std::string error;
        const auto other = OpenSettingsStore(F.Home.StoreFile(), error);
        auto key = other ? other->OpenKey(kConnectionsKey, false) : std::nullopt;
        const std::string ids = key ? key->ReadString(kConnectionIDsValue).value_or("") : "";
        TListed found;
        for (std::size_t at = 0; at + kConnectionIDEntry <= ids.size(); at += kConnectionIDEntry) {
            const bool stored =
                other->KeyExists(ConnectionKeyPath(ids.substr(at, kConnectionIDLength)));
            ++(stored ? found.Stored : found.Missing);
        }
        return found;
    };
    // One full group of kImportLinesPerCommit lines plus 100, so a commit must have happened by
    // then. The 100 further lines keep the import running when the check is made.
    constexpr int kMidway = kImportLinesPerCommit + 100;
    constexpr int kLines = kMidway + 100;
    TListed seenMidway;
    TImportOptions options;
    options.OnProgress = [&](const TImportProgress& progress) {
        // Looks at the store exactly once, when the kMidway-th connection has been imported.
        if (progress.Imported == kMidway) seenMidway = listed();
    };
    std::string text;
    for (int i = 0; i < kLines; ++i) text += ImportLine("c" + std::to_string(i)) + "\n";
    EXPECT_EQ(Import(text, options).Counts.Imported, kLines);
    // A full group or a second's work, whichever came first.
    EXPECT_GT(seenMidway.Stored, 0U);
    EXPECT_LE(seenMidway.Stored, std::size_t{kMidway});
    // No listed ID lacks its record: the ID list is never committed ahead of the records it names.
    EXPECT_EQ(seenMidway.Missing, 0U);
    // By the end every imported connection is both listed and stored.
    EXPECT_EQ(listed().Stored, std::size_t{kLines});
}

// A second ImportConnections started inside the first one's progress callback returns
// AlreadyRunning before it even tries its file; the outer import carries on to the end.
TEST_F(ImportConnectionsTest, ANestedImportIsRefusedAndTheOuterOneGoesOn) {
    TImportOptions options;
    std::optional<TImportOutcome> nested;
    options.OnProgress = [&](const TImportProgress&) {
        // Only the first callback tries, so exactly one nested attempt is made.
        if (!nested) nested = ImportConnections(*F.Engine, "/nonexistent", {}).Outcome;
    };
    const TImportResult result = Import(ImportLine("a") + "\n" + ImportLine("b") + "\n", options);
    EXPECT_EQ(nested, TImportOutcome::AlreadyRunning);
    EXPECT_EQ(result.Counts.Imported, 2);
    // The refusal is the first dialog, shown before the outer import's summary.
    EXPECT_EQ(F.Dialog.Shown.front().Caption, "Action not allowed");
}

// A device never ends a line; a line longer than any valid one is rejected by number,
// and the lines after it are still read.
TEST_F(ImportConnectionsTest, EndlessAndOverlongLinesAreRefusedByName) {
    // A device is refused at open, before any read, because it is not a regular file.
    const TImportResult device = ImportConnections(*F.Engine, "/dev/zero", {});
    EXPECT_EQ(device.Outcome, TImportOutcome::OpenFailed);
    ASSERT_EQ(F.Dialog.Shown.size(), 1u);
    EXPECT_EQ(F.Dialog.Shown[0].Text, "Cannot open file\r/dev/zero\rReason: Not a regular file");

    const std::string overlong(kImportLineMaxBytes + 1, 'x');
    const TImportResult result = Import(ImportLine("a") + "\n" + overlong + "\r\n" + overlong +
                                        "\n" + ImportLine("b") + "\n" + overlong);
    EXPECT_EQ(result.Outcome, TImportOutcome::Finished);
    EXPECT_EQ(result.Counts.Imported, 2);
    EXPECT_EQ(result.Counts.Rejected, 3);
    const std::string errors = ReadFile(ErrorFile());
    for (const char* line : {"Line 2:", "Line 3:", "Line 5:"})
        EXPECT_TRUE(errors.find(line) != std::string::npos) << errors;
    // The rejection message states the limit in bytes.
    EXPECT_TRUE(errors.find("The line is longer than 65536 bytes.") != std::string::npos);
}

// However many lines are rejected, the error file names the first thousand and counts
// the rest, and the import holds no more than that.
TEST_F(ImportConnectionsTest, TheErrorFileKeepsTheFirstThousandRejectionsAndCountsTheRest) {
    constexpr int kLines = 1'000'000;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += "x\n";
    const fs::path file = Folder / "connections.txt";
    WriteFile(file, text);
    // Each rejection kept would take some hundred bytes: far beyond the bound.
    constexpr std::size_t kMemoryHeadroom = std::size_t{48} << 20;
    // Runs the import inside test::WithinLimits with these two sizes; the check passes only if the
    // lambda also returns true.
    EXPECT_TRUE(test::WithinLimits(kMemoryHeadroom, std::size_t{64} << 20, [&] {
        const TImportResult result = ImportConnections(*F.Engine, file.string(), {});
        const std::string errors = ReadFile(ErrorFile());
        const std::string last = "Line 1000:\r\n";
        const std::size_t lastAt = errors.find(last);
        return result.Counts.Rejected == kLines && lastAt != std::string::npos &&
               errors.find("Line 1001:") == std::string::npos &&
               errors.substr(errors.find("\r\n\r\n", lastAt) + 4) ==
                   "999000 more lines were rejected.\r\n";
    }));
}

TEST_F(ImportConnectionsTest, FileThatCannotBeOpenedChangesNothing) {
    // A file that cannot be opened stops everything before OnBegin: no import is in progress and
    // the open error is the only dialog.
    bool begun = false;
    TImportOptions options;
    options.OnBegin = [&] { begun = true; };
    const std::string file = (Folder / "missing.txt").string();
    const TImportResult result = ImportConnections(*F.Engine, file, options);
    EXPECT_EQ(result.Outcome, TImportOutcome::OpenFailed);
    EXPECT_FALSE(begun);
    EXPECT_FALSE(F.Engine->ImportInProgress());
    ASSERT_EQ(F.Dialog.Shown.size(), 1u);
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Error: File open failed");
    EXPECT_EQ(F.Dialog.Shown[0].Text,
              "Cannot open file\r" + file + "\rReason: No such file or directory");
    EXPECT_EQ(F.Dialog.Shown[0].Kind, mkError);
}

TEST_F(ImportConnectionsTest, ReadErrorShowsItsMessageAndNoSummary) {
    // Address 0 of the process's own memory is never mapped: reading it fails.
    const std::string file = "/proc/self/mem";
    bool ended = false;
    TImportOptions options;
    options.OnEnd = [&] { ended = true; };
    const TImportResult result = ImportConnections(*F.Engine, file, options);
    // Where /proc/self/mem cannot be opened, the read failure cannot be reached, so the test is
    // skipped.
    if (result.Outcome == TImportOutcome::OpenFailed) GTEST_SKIP() << "no /proc/self/mem here";
    EXPECT_EQ(result.Outcome, TImportOutcome::ReadFailed);
    // OnEnd still runs after a failed read. The only dialog is the read error, with no summary
    // after it.
    EXPECT_TRUE(ended);
    EXPECT_FALSE(F.Engine->ImportInProgress());
    ASSERT_EQ(F.Dialog.Shown.size(), 1u);
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Error: File read failed");
    EXPECT_EQ(F.Dialog.Shown[0].Text.rfind("Cannot read from file\r/proc/self/mem\rReason: ", 0),
              0u);
}

TEST_F(ImportConnectionsTest, UnwritableErrorFileTurnsTheSummaryIntoAnError) {
    TImportOptions options;
    options.TemporaryFolder = F.Home.Root() / "no such folder";
    options.ShowSummary = false;
    const TImportResult result = Import(ImportLine("a") + "\n" + ImportLine("") + "\n", options);
    EXPECT_FALSE(result.ErrorFileWritten);
    EXPECT_TRUE(F.Dialog.Shown.empty());  // left to the caller
    EXPECT_EQ(result.Message.Caption, "Import unsuccessful");
    // One connection was imported, so the text uses the singular "connection".
    EXPECT_EQ(result.Message.Text,
              "Errors occurred during the import.\r1 connection has been imported.\r\rCan't "
              "create file " +
                  (options.TemporaryFolder / "Orlith Import Errors.txt").string() +
                  "\rReason: No such file or directory");
    // mkError rather than mkWarning, because the file the message would point to was never
    // written.
    EXPECT_EQ(result.Message.Kind, mkError);
}

}  // namespace
}  // namespace orlith
