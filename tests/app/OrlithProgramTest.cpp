#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "core/ProgramVersion.h"
#include "store/ProgramState.h"
#include "store/SettingsStore.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kStartMs = 20'000;
// The splash stands 3.2 s before the window and the tray icon come.
constexpr milliseconds kPastTheSplash{4'500};

// The real orlith in a home of its own, on the offscreen platform: no tray there, so the
// window shows at start.
class OrlithProgramTest : public ::testing::Test {
protected:
    OrlithProgramTest() {
        test::EnsureQtApplication();
        Environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    ~OrlithProgramTest() override {
        for (QProcess* program : Started) {
            program->kill();
            program->waitForFinished(5'000);
            delete program;
        }
    }

    QProcess& Start(const QStringList& arguments = {}) {
        auto* program = new QProcess;
        Started.push_back(program);
        program->setProcessEnvironment(Environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(ORLITH_PATH, arguments);
        EXPECT_TRUE(program->waitForStarted(kStartMs));
        return *program;
    }
    // An instance is ready once it answers on its socket; a killed one's socket file
    // stays behind but refuses.
    bool WaitUntilListening() {
        const QString socket =
            QString::fromStdString((Home.ConfigHome() / "Orlith" / "orlith.socket").string());
        return test::WaitUntil(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(socket);
                return probe.waitForConnected(100);
            },
            kStartMs);
    }
    // Runs orlith to its end; the exit code, -1 when it did not end in time.
    int Run(const QStringList& arguments, int timeoutMs = kStartMs) {
        QProcess& program = Start(arguments);
        if (!program.waitForFinished(timeoutMs)) return -1;
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    test::TTempHome Home;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    std::vector<QProcess*> Started;
};

TEST_F(OrlithProgramTest, ASecondStartEndsAtOnceAndStopEndsTheFirst) {
    QProcess& first = Start();
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    const auto asked = steady_clock::now();
    EXPECT_EQ(Run({"/stop"}), 0);
    ASSERT_TRUE(first.waitForFinished(2'000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_LT(steady_clock::now() - asked, milliseconds(kStartMs));
}

TEST_F(OrlithProgramTest, AKilledInstanceNeverBlocksTheNextStart) {
    QProcess& first = Start();
    ASSERT_TRUE(WaitUntilListening());
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5'000));

    QProcess& next = Start();
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(next.state(), QProcess::Running);
}

// The window comes back where it was left: placed, shown after the splash, stopped,
// started again.
TEST_F(OrlithProgramTest, TheWindowComesBackWhereItWasLeft) {
    const auto storedPlacement = [this] {
        std::string error;
        auto registry = OpenSettingsStore(Home.StoreFile(), error);
        const auto state = registry ? LoadProgramState(*registry, 0, {}) : std::nullopt;
        return state ? state->Window : std::nullopt;
    };
    // Within the offscreen platform's 800 x 600 screen.
    const TWindowPlacement placed{20, 30, 760, 480};
    {
        std::string error;
        auto registry = OpenSettingsStore(Home.StoreFile(), error);
        ASSERT_TRUE(registry) << error;
        TProgramState state;
        state.Window = placed;
        SaveProgramState(*registry, state);
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        QProcess& program = Start();
        ASSERT_TRUE(WaitUntilListening());
        std::this_thread::sleep_for(kPastTheSplash);
        ASSERT_EQ(program.state(), QProcess::Running);
        EXPECT_EQ(Run({"/stop"}), 0);
        ASSERT_TRUE(program.waitForFinished(kStartMs));
        EXPECT_EQ(storedPlacement(), placed);
    }
}

TEST_F(OrlithProgramTest, WrongArgumentsSayHowToUseIt) {
    QProcess& program = Start({"--nonsense"});
    ASSERT_TRUE(program.waitForFinished(kStartMs));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(Run({"--help"}), 0);
}

// Qt's own arguments (a session manager restarts a program with -session) start it as usual.
TEST_F(OrlithProgramTest, QtsOwnArgumentsAreAccepted) {
    for (const QStringList& arguments :
         {QStringList{"-style", "Fusion"}, QStringList{"-session", "1234abcd"},
          QStringList{"-reverse", "/stop"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess& program = Start(arguments);
        ASSERT_TRUE(WaitUntilListening());
        EXPECT_EQ(Run({"/stop"}), 0);
        ASSERT_TRUE(program.waitForFinished(kStartMs));
        EXPECT_EQ(program.exitCode(), 0);
    }
}

TEST_F(OrlithProgramTest, VersionIsTheAboutBoxsVersion) {
    QProcess& program = Start({"--version"});
    ASSERT_TRUE(program.waitForFinished(kStartMs));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(),
              "orlith " + GetProgramVersion() + "\n");
}

// A logout, a service stop or a hang-up ends the program as an orderly exit does: the
// state is stored and the exit is a success.
TEST_F(OrlithProgramTest, EndOfSessionSignalsStoreTheStateAndSucceed) {
    const auto storedPlacement = [this] {
        std::string error;
        auto registry = OpenSettingsStore(Home.StoreFile(), error);
        const auto state = registry ? LoadProgramState(*registry, 0, {}) : std::nullopt;
        return state ? state->Window : std::nullopt;
    };
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(Home.ConfigHome() / "Orlith");
        QProcess& program = Start();
        ASSERT_TRUE(WaitUntilListening());
        std::this_thread::sleep_for(kPastTheSplash);
        ASSERT_EQ(storedPlacement(), std::nullopt);
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(kStartMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_NE(storedPlacement(), std::nullopt);
    }
}

}  // namespace
}  // namespace orlith
