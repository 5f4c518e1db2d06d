/*
 * Checks the escaping of names in stored records. Each byte below 0x20, and the escape byte 0x10
 * itself, becomes 0x10 followed by the byte plus 0x40: tab 0x09 becomes 0x10 'I' and 0x10 becomes
 * 0x10 'P'. DEL, the tilde, the backslash and non-ASCII bytes stay. NeedsRecordEscape is true
 * exactly when escaping changes the name, and RecordUnescaped reverses it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RecordEscape.h"

namespace orlith {
namespace {

TEST(RecordEscape, EveryNameRoundTripsAndPlainNamesStayAsTheyAre) {
    const struct {
        std::string Name;
        std::string Stored;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"\xc3\xa9t\xc3\xa9 \x7f~\\", "\xc3\xa9t\xc3\xa9 \x7f~\\"},
        {"a\tb", "a\x10Ib"},
        {"a\bb", "a\x10Hb"},
        {"\x01",
         "\x10"
         "A"},
        {"cr\r", "cr\x10M"},
        {"l\nf", "l\x10Jf"},
        {"esc\x10", "esc\x10P"},
        {std::string("nul\0", 4), "nul\x10@"},
        {"\x1f", "\x10_"},
    };
    for (const auto& c : cases) {
        std::string stored;
        AppendRecordEscaped(stored, c.Name);
        EXPECT_EQ(stored, c.Stored) << c.Name;
        EXPECT_EQ(NeedsRecordEscape(c.Name), stored != c.Name) << c.Name;
        EXPECT_EQ(RecordUnescaped(stored), c.Name) << c.Name;
    }
    // An escape byte of an older record that is not followed by an escaped byte stays.
    EXPECT_EQ(RecordUnescaped("x\x10"), "x\x10");
    // 'z' minus 0x40 is no byte that escaping produces, so the pair is left as it is.
    EXPECT_EQ(RecordUnescaped("x\x10z"), "x\x10z");
}

}  // namespace
}  // namespace orlith
