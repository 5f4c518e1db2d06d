#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/ConnectionImport.h"
#include "engine/Orlith.h"
#include "support/ImportLines.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// Imports count lines named prefix0, prefix1, ...; true when every one was imported.
bool ImportNumberedLines(test::TEngineFixture& f, const std::string& prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += test::ImportLine(prefix + std::to_string(i)) + "\n";
    const std::filesystem::path file = f.Home.Root() / (prefix + ".txt");
    test::WriteFile(file, text);
    return ImportConnections(*f.Engine, file.string()).Counts.Imported == count;
}

// Store pages written per imported line by an import of lines into a store that already
// holds earlier connections.
double PagesWrittenPerLine(test::TEngineFixture& f, int earlier, int lines) {
    EXPECT_TRUE(ImportNumberedLines(f, "earlier", earlier));
    const std::int64_t before = f.Registry->PagesWritten();
    EXPECT_TRUE(ImportNumberedLines(f, "new", lines));
    return double(f.Registry->PagesWritten() - before) / lines;
}

// A record takes about one page of the store with its key and index entries. IDs drawn
// at random for every line put each record somewhere else in the key index, and each line
// then rewrote index pages of its own: three to four times what it added, once the store
// held more connections than one group of saved lines.
TEST(ConnectionImportTest, AnImportWritesAboutThePagesItsRecordsTake) {
    std::mt19937 random(28);
    std::uniform_int_distribution<std::uint32_t> uniform(0, 0xFFFFFF);
    test::TEngineFixture f([&] { return uniform(random); });
    EXPECT_LT(PagesWrittenPerLine(f, 2000, 300), 2.0);
}

// Each group of lines is checkpointed once committed, so the journal never holds more than
// about one group's pages: the import's last lines do not carry the copying of earlier ones.
TEST(ConnectionImportTest, TheJournalHoldsAboutOneGroupOfLines) {
    test::TEngineFixture f;
    ASSERT_TRUE(ImportNumberedLines(f, "c", 4 * kImportLinesPerCommit));
    constexpr std::uintmax_t kPageBytes = 4096;
    constexpr std::uintmax_t kPagesPerLine = 3;
    const auto journal = std::filesystem::path(f.Home.StoreFile().string() + "-wal");
    EXPECT_LT(std::filesystem::file_size(journal),
              kImportLinesPerCommit * kPagesPerLine * kPageBytes);
}

// The IDs an import gives, after the connections made before it took theirs: each ID of
// the import follows the one before, and a new one is drawn only when that one is taken.
TEST(ConnectionImportTest, IDsRunOnFromOneDrawUntilTheNextIsTaken) {
    struct TCase {
        const char* Name;
        std::vector<std::uint32_t> Draws;  // the earlier connections' first
        int Earlier;
        std::string IDs;  // the table's list after importing three lines
    };
    const TCase cases[] = {
        {"one draw for the whole import", {5}, 0, "000005 000006 000007 "},
        {"the next one taken", {6, 5, 9}, 1, "000006 000005 000009 00000A "},
        {"a drawn one taken", {6, 6, 7}, 1, "000006 000007 000008 000009 "},
        {"after the last ID", {0xFFFFFF}, 0, "FFFFFF 000000 000001 "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::size_t drawn = 0;
        test::TEngineFixture f([&c, &drawn] {
            if (drawn < c.Draws.size()) return c.Draws[drawn++];
            ADD_FAILURE() << "drawn more often than expected";
            return std::uint32_t(0xABC000 + drawn++);
        });
        for (int i = 0; i < c.Earlier; ++i) {
            TNewConnectionFields fields;
            fields.ConnectionName = "earlier" + std::to_string(i);
            fields.FTPHost = "ftp.example.org";
            fields.FTPUsername = "walter";
            ASSERT_TRUE(f.Engine->AcceptNewConnectionFields(fields));
            f.Engine->NewConnection(fields);
        }
        const std::filesystem::path file = f.Home.Root() / "three.txt";
        test::WriteFile(file, test::ImportLine("a") + "\n" + test::ImportLine("b") + "\n" +
                                  test::ImportLine("c") + "\n");
        EXPECT_EQ(ImportConnections(*f.Engine, file.string()).Counts.Imported, 3);
        EXPECT_EQ(f.Engine->Table().ConnectionIDs, c.IDs);
    }
}

}  // namespace
}  // namespace orlith
