/*
 * Checks how a TConnectionTable keeps its connection IDs in the single text ConnectionIDs, where
 * each ID is six upper-case hexadecimal digits followed by one blank. NewConnectionID takes its
 * numbers from a TIDDraw callable and draws again while the result equals a whole existing entry.
 * It then appends the accepted ID. GetConnectionID and RemoveConnectionID address entries by index
 * from zero, and give empty text or leave the table unchanged for an index outside it. Sequence
 * lets each test fix the draws in advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ConnectionTable.h"

namespace orlith {
namespace {

// Hands out the given numbers in turn.
TIDDraw Sequence(std::vector<std::uint32_t> values) {
    // The counter lives in the mutable lambda, so every call advances it; taking it modulo the
    // size repeats the list once it runs out.
    return [values = std::move(values), next = std::size_t{0}]() mutable {
        return values[next++ % values.size()];
    };
}

TEST(ConnectionTable, NewIDIsSixUpperCaseDigitsAndAppended) {
    TConnectionTable table;
    // A draw below six digits is padded with leading zeros: 0xA3F1 gives "00A3F1".
    EXPECT_EQ(table.NewConnectionID(Sequence({0xA3F1})), "00A3F1");
    EXPECT_EQ(table.NewConnectionID(Sequence({0xFFFFFF})), "FFFFFF");
    // IDs are appended in the order issued, each with its blank, the last one included.
    EXPECT_EQ(table.ConnectionIDs, "00A3F1 FFFFFF ");
}

TEST(ConnectionTable, DrawEqualToAnExistingIDIsDrawnAgain) {
    TConnectionTable table;
    table.ConnectionIDs = "00A3F1 123456 ";
    // The first draw equals the second entry and the second equals "00A3F1", so only the third
    // draw, 0x777777, is taken.
    EXPECT_EQ(table.NewConnectionID(Sequence({0x123456, 0xA3F1, 0x777777})), "777777");
}

TEST(ConnectionTable, DrawIsNotMatchedAcrossTwoEntries) {
    TConnectionTable table;
    // "F1 123" straddles two entries; "A3F112" is no ID here and must be accepted.
    table.ConnectionIDs = "00A3F1 123456 ";
    EXPECT_EQ(table.NewConnectionID(Sequence({0xA3F112})), "A3F112");
}

TEST(ConnectionTable, GetConnectionIDOutsideTheTextIsEmpty) {
    TConnectionTable table;
    EXPECT_EQ(table.GetConnectionID(0), "");
    table.ConnectionIDs = "00A3F1 123456 ";
    // Indexes count entries from zero; -1 and 2, one past the last of two entries, both give empty
    // text.
    EXPECT_EQ(table.GetConnectionID(-1), "");
    EXPECT_EQ(table.GetConnectionID(1), "123456");
    EXPECT_EQ(table.GetConnectionID(2), "");
}

TEST(ConnectionTable, RemoveConnectionIDKeepsTheOthersWithTheirBlanks) {
    struct Case {
        std::string Before;
        std::int32_t Index;
        std::string After;
    };
    // Removing the first, last, middle or only entry drops exactly that ID and its blank; indexes
    // -1 and 3 fall outside and leave the text as it was.
    const Case cases[] = {
        {"AAAAAA BBBBBB ", 0, "BBBBBB "},
        {"AAAAAA BBBBBB ", 1, "AAAAAA "},
        {"AAAAAA BBBBBB CCCCCC ", 1, "AAAAAA CCCCCC "},
        {"AAAAAA ", 0, ""},
        {"AAAAAA ", -1, "AAAAAA "},
        {"AAAAAA ", 3, "AAAAAA "},
    };
    for (const auto& c : cases) {
        // A fresh table per case keeps one removal from affecting the next.
        TConnectionTable table;
        table.ConnectionIDs = c.Before;
        table.RemoveConnectionID(c.Index);
        EXPECT_EQ(table.ConnectionIDs, c.After) << c.Before << " without " << c.Index;
    }
}

}  // namespace
}  // namespace orlith
