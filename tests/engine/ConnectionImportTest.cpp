#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace orlith
