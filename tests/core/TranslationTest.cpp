#include <gtest/gtest.h>

#include "core/Translation.h"

namespace orlith {
namespace {

// A translated pattern may put the values in another order; a value is never read as a
// pattern, whatever markers it holds.
TEST(FillPattern, PutsEachValueAtItsMarkerOnce) {
    struct Case {
        const char* Pattern;
        std::initializer_list<std::string_view> Values;
        const char* Filled;
    };
    const Case cases[] = {
        {"Checking %1...", {"ftp"}, "Checking ftp..."},
        {"%2 before %1, %1 again", {"a", "b"}, "b before a, a again"},
        {"%1 and %2", {"%2", "%1"}, "%2 and %1"},
        {"%1 of %3", {"a", "b"}, "a of %3"},
        {"%0, 100% and %", {"a"}, "%0, 100% and %"},
        {"%1 - %2%", {"Exporting", "50"}, "Exporting - 50%"},
        {"no values %1", {}, "no values %1"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillPattern(c.Pattern, c.Values), c.Filled) << c.Pattern;
}

}  // namespace
}  // namespace orlith
