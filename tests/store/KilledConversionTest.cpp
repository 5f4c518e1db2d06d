#include <gtest/gtest.h>

#include "store/Registry.h"
#include "support/KilledOrlithctl.h"
#include "support/RawStore.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

constexpr int kRounds = 400;  // far more than the file operations of one start

// The first start after an upgrade converts the store; a kill at any of its file
// operations leaves either the earlier tables or the converted ones, each with every value.
TEST(KilledConversion, LeavesEveryValueInOneLayoutOrTheOther) {
    int killedBefore = 0;
    int killedAfter = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("killed after " + std::to_string(round) + " file operations");
        test::TTempHome home;
        test::WriteEarlierStore(home.StoreFile());
        const test::TRun run = test::Orlithctl({"list"}, round);
        const bool converted =
            test::TRawStore(home.StoreFile())
                .Rows("SELECT name FROM pragma_table_info('reg_values') WHERE name = 'key_id'")
                .size() == 1;
        std::string error;
        auto registry = TRegistry::Open(home.StoreFile(), error);
        ASSERT_TRUE(registry) << error;
        test::ExpectEarlierStoreValues(*registry);
        if (run != test::TRun::Killed) {
            EXPECT_EQ(run, test::TRun::Completed);
            break;
        }
        ++(converted ? killedAfter : killedBefore);
    }
    // Kills fell on both sides of the conversion's commit.
    EXPECT_GT(killedBefore, 0);
    EXPECT_GT(killedAfter, 0);
    std::printf(
        "a start was killed at %d file operations before the conversion's commit and %d "
        "after\n",
        killedBefore, killedAfter);
}

}  // namespace
}  // namespace orlith
