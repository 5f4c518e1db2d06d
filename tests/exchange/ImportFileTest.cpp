/*
 * Checks, one piece at a time, what a connection import is built from. TImportFileReader splits a
 * file into lines, reading it in 64 KiB chunks. ParseImportLine and its helpers turn a
 * tab-separated line into a TDb. LoadListFile and LoadImportListField read filter lists relative
 * to the import file's folder. ImportSummary words the closing message, and WriteImportErrorFile
 * writes the rejected lines. Each test feeds exact bytes or strings and compares exact results, so
 * the expected values fix the file format.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Connection.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportLine.h"
#include "exchange/ImportReport.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Reads with the reader's default limit and stops at the first result that is not a line, so End,
// TooLong and Failed all end the list.
std::vector<std::string> ReadLines(const fs::path& path) {
    TImportFileReader reader;
    int errorNumber = 0;
    EXPECT_TRUE(reader.Open(path.string(), errorNumber));
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line, errorNumber) == TImportFileReader::TRead::Line)
        lines.push_back(line);
    return lines;
}

class ImportFileTest : public ::testing::Test {
protected:
    test::TTempHome Home;
};

// Only LF ends a line: a CR right before it is dropped, a CR elsewhere is kept, and a final CR at
// the end of the file is dropped. A final LF adds no empty line, so "\r\n\na\n\n" gives four
// lines, not five. A byte order mark is dropped only at the very start.
TEST_F(ImportFileTest, LinesEndAtLfWithOrWithoutCr) {
    const std::string longLine(200'000, 'x');  // crosses the reader's chunks
    const struct {
        const char* Label;
        std::string Bytes;
        std::vector<std::string> Lines;
    } cases[] = {
        {"LF", "a\tb\nc\n", {"a\tb", "c"}},
        {"CR LF", "a\tb\r\nc\r\n", {"a\tb", "c"}},
        {"mixed, no final break", "a\r\nb\nc", {"a", "b", "c"}},
        {"final CR without LF", "a\r\nb\r", {"a", "b"}},
        {"empty lines are lines", "\r\n\na\n\n", {"", "", "a", ""}},
        {"bare CR inside a line stays", "a\rb\n", {"a\rb"}},
        {"byte order mark dropped once",
         "\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a",
          "\xEF\xBB\xBF"
          "b"}},
        {"empty file", "", {}},
        {"long line", longLine + "\r\nz", {longLine, "z"}},
    };
    // Each case overwrites the same file, so every reader sees only that case's bytes.
    for (const auto& c : cases) {
        const fs::path file = Home.Root() / "lines.txt";
        WriteFile(file, c.Bytes);
        EXPECT_EQ(ReadLines(file), c.Lines) << c.Label;
    }
}

// Every read up to the end, a line too long as "<too long>".
std::vector<std::string> ReadAll(const fs::path& path) {
    // Given kImportLineMaxBytes as its limit, so a longer line comes back as TooLong and reading
    // goes on after it.
    TImportFileReader reader(kImportLineMaxBytes);
    int errorNumber = 0;
    EXPECT_TRUE(reader.Open(path.string(), errorNumber));
    std::vector<std::string> reads;
    std::string line;
    // Bounds the loop at 100 reads, so a reader that never reaches End fails the comparison
    // instead of hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
        const auto read = reader.ReadLine(line, errorNumber);
        if (read == TImportFileReader::TRead::End || read == TImportFileReader::TRead::Failed)
            break;
        reads.push_back(read == TImportFileReader::TRead::TooLong ? "<too long>" : line);
    }
    return reads;
}

// A line too long is skipped to its end, whatever follows; its tail is never a line.
TEST_F(ImportFileTest, ALineTooLongIsSkippedToItsEnd) {
    // Ten bytes over the limit. The tail holds tabs, so if it were ever returned as a line it
    // would parse as fields.
    const std::string over(kImportLineMaxBytes + 10, 'x');
    const std::string tail = "\tghost\tevil.example";
    const struct {
        const char* Label;
        std::string Bytes;
        std::vector<std::string> Reads;
    } cases[] = {
        {"last, unterminated", "a\n" + over + tail, {"a", "<too long>"}},
        {"last, far longer", "a\n" + over + over + over + tail, {"a", "<too long>"}},
        // Dropped at the second chunk, its tail then read in with the third.
        {"last, tail in the next chunk",
         "a\n" + std::string(2 * 64 * 1024 + 100, 'x') + tail,
         {"a", "<too long>"}},
        {"followed by a line", over + tail + "\r\nb\n", {"<too long>", "b"}},
    };
    for (const auto& c : cases) {
        const fs::path file = Home.Root() / "long.txt";
        WriteFile(file, c.Bytes);
        EXPECT_EQ(ReadAll(file), c.Reads) << c.Label;
    }
}

TEST_F(ImportFileTest, CrLfSplitAcrossChunksIsOneLineBreak) {
    // The CR is the last byte of the first 64 KiB chunk, its LF the first of the next.
    const std::string first(64 * 1024 - 1, 'a');
    const fs::path file = Home.Root() / "chunk.txt";
    WriteFile(file, first + "\r\nb\r\n");
    // The CR ends one chunk and must be held until the next chunk shows an LF after it; otherwise
    // the first line would keep the CR or an extra empty line would appear.
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{first, "b"}));
}

// Open reports failure through errno values: ENOENT for a missing path and EISDIR for a folder.
TEST_F(ImportFileTest, MissingFileAndFolderDoNotOpen) {
    TImportFileReader reader;
    int errorNumber = 0;
    EXPECT_FALSE(reader.Open((Home.Root() / "missing.txt").string(), errorNumber));
    EXPECT_EQ(errorNumber, ENOENT);
    EXPECT_FALSE(reader.Open(Home.Root().string(), errorNumber));
    EXPECT_EQ(errorNumber, EISDIR);
}

// LF ends, CR LF ends and a missing final break all give the same content, every line CR LF-ended.
// An empty file loads as empty and still succeeds.
TEST_F(ImportFileTest, ListFileBecomesItsLinesEachEndedByCrLf) {
    const fs::path file = Home.Root() / "types.txt";
    std::string content;
    for (const char* bytes : {".txt\n.zip\n", ".txt\r\n.zip", ".txt\r\n.zip\r\n"}) {
        WriteFile(file, bytes);
        EXPECT_TRUE(LoadListFile(file.string(), content));
        EXPECT_EQ(content, ".txt\r\n.zip\r\n") << bytes;
    }
    WriteFile(file, "");
    EXPECT_TRUE(LoadListFile(file.string(), content));
    EXPECT_EQ(content, "");
}

// Each of these returns false. The FIFO also clears the old content. A folder, a file one byte
// over kListFileMaxBytes and a missing file are refused as well.
TEST_F(ImportFileTest, ListFileRefusesWhatWouldBlockOrFloodTheStore) {
    std::string content = "old";
    const fs::path fifo = Home.Root() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadListFile(fifo.string(), content));  // returns, does not wait for a writer
    EXPECT_EQ(content, "");
    EXPECT_FALSE(LoadListFile(Home.Root().string(), content));
    const fs::path big = Home.Root() / "big.txt";
    WriteFile(big, std::string(kListFileMaxBytes + 1, 'x'));
    EXPECT_FALSE(LoadListFile(big.string(), content));
    EXPECT_FALSE(LoadListFile((Home.Root() / "missing").string(), content));
}

// Joins fields with tabs and no trailing tab, so n fields give n - 1 tabs.
std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

// ParseImportLine returns the number of tabs plus one, even outside the accepted range of 23 to
// 28. A tab inside a value splits it, so a password cannot hold one.
TEST(ImportLine, CountsEveryTabSeparatedField) {
    const struct {
        const char* Label;
        std::string Line;
        std::int32_t Count;
    } cases[] = {
        {"23 fields", std::string(22, '\t'), 23},
        {"22 fields", std::string(21, '\t'), 22},
        {"24 fields", std::string(23, '\t'), 24},
        {"25 fields", std::string(24, '\t'), 25},
        {"one field", "name only", 1},
        {"leading tab: empty first field", "\t" + std::string(21, '\t'), 23},
        {"a tab in a password separates too", "n\th\tu\tp\tw" + std::string(19, '\t'), 24},
    };
    for (const auto& c : cases) {
        TDb db;
        EXPECT_EQ(ParseImportLine(c.Line, db), c.Count) << c.Label;
    }
}

TEST(ImportLine, StoresEachFieldWhereItBelongs) {
    TDb db;
    const std::vector<std::string> all = {" site ",    "ftp://ftp.example.org:2121/",
                                          "user",      " p w ",
                                          "pub/",      "1",
                                          "0",         "x",
                                          "",          " 0 ",
                                          "1",         "0",
                                          "1",         "0",
                                          "/s.wav",    "1",
                                          "/bin/app",  "1",
                                          "types.txt", "dirs.txt",
                                          "0",         "1",
                                          "1"};
    // 23 values, the fewest an accepted line may have.
    ASSERT_EQ(ParseImportLine(Line(all), db), 23);
    TDb expected;
    expected.ConnectionName = " site ";
    expected.FTPHost = "ftp.example.org:2121";
    expected.FTPUsername = "user";
    expected.FTPPassword = " p w ";
    expected.RemoteDirectory = "pub/";
    expected.ScanRecursive = true;
    expected.AlertOnModified = true;  // any text but 0 is true
    expected.AlertOnDeleted = true;   // so is none
    expected.AlertOnErrorRaising = true;
    expected.NotifyPopupChecked = true;
    expected.NotifySound = "/s.wav";
    expected.NotifyLaunchAppChecked = true;
    expected.NotifyLaunchApp = "/bin/app";
    expected.FileFilterMode = 1;
    expected.FileFilter = "types.txt";
    expected.DirectoryFilter = "dirs.txt";
    expected.FilterLinkItems = true;
    expected.MonitoredConnection = true;
    EXPECT_EQ(db, expected);
}

// With 26 fields, the 25th sets the TLS mode and the 26th is stored as written, while the 24th,
// the listing method, is accepted whatever it says. With only 24 fields both TLS values keep their
// defaults.
TEST(ImportLine, StoresTheOptionalTlsFieldsAndSkipsTheListingMethod) {
    std::vector<std::string> fields(23, "");
    fields[0] = "n";
    fields.insert(fields.end(), {"any listing method", " explicit ", "ab:cd"});
    TDb db;
    ASSERT_EQ(ParseImportLine(Line(fields), db), 26);
    EXPECT_EQ(db.TLSMode, tmExplicit);
    EXPECT_EQ(db.TLSFingerprint, "ab:cd");  // as written; the candidate's check normalises it
    TDb listingOnly;
    fields.resize(24);
    ASSERT_EQ(ParseImportLine(Line(fields), listingOnly), 24);
    EXPECT_EQ(listingOnly.TLSMode, tmOff);
    EXPECT_EQ(listingOnly.TLSFingerprint, "");
    // Accepted counts run from 23 to 28; 22 and 29 are refused.
    for (int count = 22; count <= 29; ++count)
        EXPECT_EQ(IsImportFieldCount(count), count >= 23 && count <= 28) << count;
    // Empty or blank means off and case is ignored; "1" means explicit. Unknown words and
    // out-of-range numbers map to kUnknownImportTlsMode.
    const std::pair<const char*, std::uint8_t> modes[] = {{"", tmOff},
                                                          {"  ", tmOff},
                                                          {"off", tmOff},
                                                          {"IMPLICIT", tmImplicit},
                                                          {"1", tmExplicit},
                                                          {"tls", kUnknownImportTlsMode},
                                                          {"4", kUnknownImportTlsMode}};
    for (const auto& [text, mode] : modes) EXPECT_EQ(ImportTlsMode(text), mode) << text;
}

TEST(ImportLine, FlagsAndHosts) {
    const std::pair<const char*, bool> flags[] = {{"1", true},  {"", true},   {"yes", true},
                                                  {"00", true}, {"0", false}, {" 0 ", false}};
    for (const auto& [text, value] : flags) EXPECT_EQ(ImportFlag(text), value) << text;
    const std::pair<const char*, const char*> hosts[] = {
        {"FTP://host.example/", "host.example"},
        {"fTp://h:21", "h:21"},
        {"ftp://", "ftp:/"},  // not longer than six: only the slash goes
        {"ftp://x", "x"},
        {"host//", "host/"},
        {"/", ""},
        {"", ""},
        {"sftp://h", "sftp://h"},
    };
    for (const auto& [text, host] : hosts) EXPECT_EQ(ImportHost(text), host) << text;
}

// A relative name is read from the import folder, and the field is replaced by the file's lines.
// An empty name is NoFile with no message, a missing file is NotFound, and a folder is Unreadable
// with the field cleared. Failure messages accumulate in errors, each ended by CR.
TEST_F(ImportFileTest, ListFieldsLoadFromTheImportFolderAndNameMissingFiles) {
    const fs::path folder = Home.Root() / "import";
    fs::create_directories(folder / "lists");
    WriteFile(folder / "lists" / "dirs.txt", "/pub/old\n/tmp\n");
    std::string errors;
    std::string field = "lists/dirs.txt";
    EXPECT_EQ(LoadImportListField(field, TTextField::DirectoryFilter, folder, errors),
              TListFileLoad::Loaded);
    EXPECT_EQ(field, "/pub/old\r\n/tmp\r\n");
    EXPECT_EQ(errors, "");

    field = "";
    EXPECT_EQ(LoadImportListField(field, TTextField::DirectoryFilter, folder, errors),
              TListFileLoad::NoFile);
    field = "gone.txt";
    EXPECT_EQ(LoadImportListField(field, TTextField::DirectoryFilter, folder, errors),
              TListFileLoad::NotFound);
    field = "lists";
    EXPECT_EQ(LoadImportListField(field, TTextField::DirectoryFilter, folder, errors),
              TListFileLoad::Unreadable);
    EXPECT_EQ(field, "");
    EXPECT_EQ(errors, "File \"gone.txt\" not found!\rCannot read file \"lists\"\r");
}

// An import file may come from anyone: its list files are read from its own folder only,
// and what they hold must fit the filter it becomes.
TEST_F(ImportFileTest, ListFieldsStayInsideTheImportFolder) {
    // Names are checked before existence, so "../gone.txt" is Refused rather than NotFound. A path
    // that leaves the folder and comes back is allowed, and so is a link pointing inside; an
    // absolute name, a ".." escape and a link leading out are not. long.txt holds 65534
    // characters, which with the CR LF it becomes make 65536, one over 65535. The bytes in
    // latin1.txt are refused as not UTF-8.
    const fs::path folder = Home.Root() / "import";
    fs::create_directories(folder / "lists");
    WriteFile(folder / "lists" / "types.txt", ".txt\n");
    WriteFile(Home.Root() / "secret.txt", "TOPSECRET\n");
    fs::create_symlink("../secret.txt", folder / "out.txt");
    fs::create_symlink("lists/types.txt", folder / "in.txt");
    WriteFile(folder / "long.txt", std::string(65534, 'x') + "\n");
    WriteFile(folder / "latin1.txt", ".caf\xE9\n");
    const std::string secret = (Home.Root() / "secret.txt").string();
    const struct {
        std::string Name;
        TListFileLoad Load;
        std::string Errors;
    } cases[] = {
        {"lists/types.txt", TListFileLoad::Loaded, ""},
        {"lists/../lists/types.txt", TListFileLoad::Loaded, ""},
        {"in.txt", TListFileLoad::Loaded, ""},
        {secret, TListFileLoad::Refused,
         "File \"" + secret + "\" must be named relative to the import file's folder.\r"},
        {"../secret.txt", TListFileLoad::Refused,
         "File \"../secret.txt\" lies outside the import file's folder.\r"},
        {"lists/../../secret.txt", TListFileLoad::Refused,
         "File \"lists/../../secret.txt\" lies outside the import file's folder.\r"},
        {"out.txt", TListFileLoad::Refused,
         "File \"out.txt\" lies outside the import file's folder.\r"},
        {"../gone.txt", TListFileLoad::Refused,
         "File \"../gone.txt\" lies outside the import file's folder.\r"},
        {"long.txt", TListFileLoad::Refused,
         "File \"long.txt\" is longer than 65535 characters.\r"},  // with its CR LF
        {"latin1.txt", TListFileLoad::Refused, "File \"latin1.txt\" may hold only UTF-8 text.\r"},
    };
    for (const auto& c : cases) {
        std::string field = c.Name, errors;
        EXPECT_EQ(LoadImportListField(field, TTextField::FileFilter, folder, errors), c.Load)
            << c.Name;
        EXPECT_EQ(errors, c.Errors) << c.Name;
        // A refusal leaves the field empty, so nothing from a refused file reaches the filter.
        EXPECT_EQ(field, c.Load == TListFileLoad::Loaded ? ".txt\r\n" : "") << c.Name;
    }

    // An import file named without a folder ("orlithctl import connections.txt") has the
    // current one.
    const fs::path current = fs::current_path();
    // Switches into the folder and passes an empty folder, so relative names resolve against the
    // current directory. The EXPECT below does not return early, so the old directory is restored
    // either way.
    fs::current_path(folder);
    std::string field = "lists/types.txt", errors;
    EXPECT_EQ(LoadImportListField(field, TTextField::FileFilter, "", errors), TListFileLoad::Loaded)
        << errors;
    fs::current_path(current);
}

// The caption follows only the cancel flag. Any rejection switches to the errors text, which is a
// warning pointing to the error file. When ErrorNumber is set, the text instead names why the file
// could not be made and becomes an error. With a count of 3 the text is plural.
TEST(ImportReport, SummaryTexts) {
    const std::string file = "/tmp/Orlith Import Errors.txt";
    const struct {
        bool Cancelled, Rejected;
        int ErrorNumber;
        TImportMessage Expected;
    } cases[] = {
        {false,
         false,
         0,
         {"Import successful", "Import successful.\r3 connections have been imported.",
          mkInformation}},
        {true,
         false,
         0,
         {"Import cancelled", "Import cancelled.\r3 connections have been imported.",
          mkInformation}},
        {false,
         true,
         0,
         {"Import unsuccessful",
          "Errors occurred during the import.\r3 connections have been imported.\r\rFor more "
          "information please see file /tmp/Orlith Import Errors.txt",
          mkWarning}},
        {true,
         true,
         0,
         {"Import cancelled",
          "Errors occurred during the import.\r3 connections have been imported.\r\rFor more "
          "information please see file /tmp/Orlith Import Errors.txt",
          mkWarning}},
        {false,
         true,
         EACCES,
         {"Import unsuccessful",
          "Errors occurred during the import.\r3 connections have been imported.\r\rCan't create "
          "file /tmp/Orlith Import Errors.txt\rReason: Permission denied",
          mkError}},
        {true,
         true,
         EACCES,
         {"Import cancelled",
          "Errors occurred during the import.\r3 connections have been imported.\r\rCan't create "
          "file /tmp/Orlith Import Errors.txt\rReason: Permission denied",
          mkError}},
    };
    for (const auto& c : cases) {
        const TImportMessage message =
            ImportSummary(3, c.Cancelled, c.Rejected, file, c.ErrorNumber);
        EXPECT_EQ(message.Caption, c.Expected.Caption);
        EXPECT_EQ(message.Text, c.Expected.Text);
        EXPECT_EQ(message.Kind, c.Expected.Kind) << c.Expected.Text;
    }
}

// Writing replaces a symbolic link planted at the path instead of writing through it. The new file
// has mode 0600, each CR in an entry becomes CR LF, and every entry is followed by an empty line.
TEST_F(ImportFileTest, ErrorFileIsNewOwnerOnlyAndNeverFollowsAPlantedLink) {
    const fs::path folder = Home.Root() / "tmp";
    fs::create_directories(folder);
    const std::string path = ImportErrorFilePath(folder);
    EXPECT_EQ(path, (folder / "Orlith Import Errors.txt").string());
    const fs::path victim = Home.Root() / "victim.txt";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, path);

    int errorNumber = -1;
    const std::vector<std::string> entries = {"Line 2:\rIncorrect number of fields\r",
                                              "Line 5:\rConnection Name is blank.\rUsername is "
                                              "missing.\r"};
    ASSERT_TRUE(WriteImportErrorFile(path, entries, 0, errorNumber));
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadFile(path),
              "Line 2:\r\nIncorrect number of fields\r\n\r\n"
              "Line 5:\r\nConnection Name is blank.\r\nUsername is missing.\r\n\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second import overwrites; nothing else is left in the folder.
    ASSERT_TRUE(WriteImportErrorFile(path, {entries[0]}, 0, errorNumber));
    EXPECT_EQ(ReadFile(path), "Line 2:\r\nIncorrect number of fields\r\n\r\n");
    // Exactly one entry: no temporary or backup file is left beside the error file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A folder in the file's place makes writing fail with a nonzero errno and leaves the folder as it
// was. A missing parent folder gives ENOENT.
TEST_F(ImportFileTest, UnwritableErrorFileReportsWhyAndLeavesNothing) {
    const fs::path folder = Home.Root() / "tmp";
    fs::create_directories(folder / "Orlith Import Errors.txt");  // a folder in its place
    int errorNumber = 0;
    EXPECT_FALSE(
        WriteImportErrorFile(ImportErrorFilePath(folder), {"Line 1:\rx\r"}, 0, errorNumber));
    EXPECT_NE(errorNumber, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_FALSE(WriteImportErrorFile(ImportErrorFilePath(Home.Root() / "no such folder"),
                                      {"Line 1:\rx\r"}, 0, errorNumber));
    EXPECT_EQ(errorNumber, ENOENT);
}

}  // namespace
}  // namespace orlith
