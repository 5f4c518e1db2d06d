/*
 * Parses directory listings captured from four FTP servers, kept as fixture files, and checks that
 * every server's listing of the same tree turns into the same snapshot. KeysOf reads a fixture,
 * splits it into lines, builds the snapshot with kCaptureDay as today and sorts it. It returns
 * each line's key and can also collect the whole lines. The second test can then compare sizes and
 * dates as well as names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "scan/ChangeDetection.h"
#include "scan/ListingParser.h"

namespace orlith {
namespace {

// The day the fixtures were captured: "hh:mm" dates belong to its year or the one before.
const TDateParts kCaptureDay{2026, 12, 16};

std::vector<std::string> KeysOf(const std::string& fixture,
                                std::vector<std::string>* lines = nullptr) {
    // Binary mode keeps every CR byte, so TTextLines::Split can judge from the counts which line
    // end the listing uses.
    std::ifstream file(std::string(ORLITH_FIXTURES_DIR) + "/listings/" + fixture, std::ios::binary);
    EXPECT_TRUE(file) << fixture;
    TTextLines listing = TTextLines::Split(std::string(std::istreambuf_iterator<char>(file), {}));
    TTextLines snapshot;
    EXPECT_TRUE(BuildSnapshotLines(listing, kCaptureDay, '.', snapshot, nullptr)) << fixture;
    // Sorting gives byte order, so the key vectors compare equal whatever order each server listed
    // its entries in.
    snapshot.SortOrdinal();
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < snapshot.Count(); ++i) {
        TSnapshotEntry entry;
        EXPECT_TRUE(SplitSnapshotLine(snapshot[i], entry));
        keys.emplace_back(entry.Key);
        if (lines) lines->emplace_back(snapshot[i]);
    }
    return keys;
}

// "dir." is a real directory: only "." and ".." are left out.
const std::vector<std::string> kTopKeys = {
    "ddir.",       "dsub",      "llink-to-readme -> readme.txt", "w.hidden", "wmy file name.txt",
    "wreadme.txt", "wtrailing."};
// Entries below the listed directory carry their path from it, such as sub/deeper, while the top
// entries keep bare names.
const std::vector<std::string> kRecursiveKeys = {"ddir.",          "dsub",
                                                 "dsub/deeper",    "llink-to-readme -> readme.txt",
                                                 "w.hidden",       "wmy file name.txt",
                                                 "wreadme.txt",    "wsub/deeper/file.bin",
                                                 "wsub/inner.dat", "wtrailing."};

// Four servers give a plain listing of the top directory. Only three of those fixtures have a
// recursive one.
TEST(ListingFixtures, EveryServersListingGivesTheSameItems) {
    for (const char* fixture :
         {"pyftpdlib-la.txt", "vsftpd-la.txt", "proftpd-la.txt", "pure-ftpd-la.txt"})
        EXPECT_EQ(KeysOf(fixture), kTopKeys) << fixture;
    for (const char* fixture : {"vsftpd-laR.txt", "proftpd-laR.txt", "pure-ftpd-laR.txt"})
        EXPECT_EQ(KeysOf(fixture), kRecursiveKeys) << fixture;
}

// The full snapshot lines must match byte for byte, so each server must also report the same size
// and date for each entry, not just the same names.
TEST(ListingFixtures, SizesAndDatesAgreeAcrossServers) {
    std::vector<std::string> reference;
    KeysOf("vsftpd-laR.txt", &reference);
    for (const char* fixture : {"proftpd-laR.txt", "pure-ftpd-laR.txt"}) {
        std::vector<std::string> lines;
        KeysOf(fixture, &lines);
        EXPECT_EQ(lines, reference) << fixture;
    }
    // The key is matched together with its 0x08 separator, so "wsub" cannot match
    // "wsub/inner.dat". If the key is missing, an empty string comes back and EXPECT_EQ shows it
    // against the expected line.
    const auto line = [&](std::string_view key) {
        for (const auto& l : reference)
            if (l.starts_with(std::string(key) + '\x08')) return l;
        return std::string();
    };
    EXPECT_EQ(line("wreadme.txt"),
              "wreadme.txt\x08"
              "120\x09" +
                  FormatSnapshotDate(EncodeDateTime({2004, 1, 12, 0, 0, 0, 999}), '.'));
    EXPECT_EQ(line("wsub/inner.dat"),
              "wsub/inner.dat\x08"
              "5000\x09" +
                  FormatSnapshotDate(EncodeDateTime({2026, 10, 2, 14, 0, 0, 999}), '.'));
    EXPECT_EQ(line("llink-to-readme -> readme.txt"),
              "llink-to-readme -> readme.txt\x08"
              "10\x09" +
                  FormatSnapshotDate(EncodeDateTime({2026, 12, 15, 18, 44, 0, 999}), '.'));
}

}  // namespace
}  // namespace orlith
