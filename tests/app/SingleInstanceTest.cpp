#include <gtest/gtest.h>

#include "app/SingleInstance.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// A second start's message to the running instance, sent before the instance is ready to act
// on it: the start-up runs events (the splash) before the window's handlers are connected.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() { test::EnsureQtApplication(); }

    void Answer(TSingleInstance& instance) {
        QObject::connect(&instance, &TSingleInstance::ShowRequested, [this] { ++Shows; });
        QObject::connect(&instance, &TSingleInstance::StopRequested, [this] { ++Stops; });
        instance.StartAnswering();
    }

    test::TTempHome Home;
    std::filesystem::path LockFile = Home.ConfigHome() / "orlith.lock";
    int Shows = 0;
    int Stops = 0;
};

TEST_F(SingleInstanceTest, MessagesSentBeforeTheAnsweringStartsAreAnsweredThen) {
    std::filesystem::create_directories(LockFile.parent_path());
    auto instance = TSingleInstance::Claim(LockFile);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(TSingleInstance::Send(LockFile, kShowMessage));
    ASSERT_TRUE(TSingleInstance::Send(LockFile, kUninstallerMessage));
    // Events run meanwhile, as the splash's do; the messages must wait through them.
    test::WaitUntil([] { return false; }, 300);

    Answer(*instance);
    EXPECT_TRUE(test::WaitUntil([&] { return Shows == 1 && Stops == 1; }, 5'000));

    ASSERT_TRUE(TSingleInstance::Send(LockFile, kUninstallerMessage));
    EXPECT_TRUE(test::WaitUntil([&] { return Stops == 2; }, 5'000));
    EXPECT_EQ(Shows, 1);
}

}  // namespace
}  // namespace orlith
