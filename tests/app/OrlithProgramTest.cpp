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

    QProcess& Start(const QStringList& arguments = {},
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
                    const QString& path = ORLITH_PATH) {
        auto* program = new QProcess;
        Started.push_back(program);
        program->setProcessEnvironment(Environment);
        program->setProcessChannelMode(channels);
        program->start(path, arguments);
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
    // The window's place as the last end of the program stored it.
    std::optional<TWindowPlacement> StoredPlacement() const {
        std::string error;
        auto registry = OpenSettingsStore(Home.StoreFile(), error);
        const auto state = registry ? LoadProgramState(*registry, 0, {}) : std::nullopt;
        return state ? state->Window : std::nullopt;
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
        EXPECT_EQ(StoredPlacement(), placed);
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
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(Home.ConfigHome() / "Orlith");
        QProcess& program = Start();
        ASSERT_TRUE(WaitUntilListening());
        std::this_thread::sleep_for(kPastTheSplash);
        ASSERT_EQ(StoredPlacement(), std::nullopt);
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(kStartMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_NE(StoredPlacement(), std::nullopt);
    }
}

// orlithctl holds the data for a moment mostly: orlith waits for it a few seconds, and
// past them says who holds it. Held by the window, orlithctl says how to end that.
TEST_F(OrlithProgramTest, DataHeldByTheOtherProgramIsWaitedForAndItsHolderNamed) {
    // The first line a program writes on standard error that starts with prefix (Qt may
    // warn before it), with its line end.
    const auto lineStarting = [](QProcess& program, const std::string& prefix) {
        program.setReadChannel(QProcess::StandardError);
        std::string said;
        std::size_t at = std::string::npos;
        test::WaitUntil(
            [&] {
                program.waitForReadyRead(100);
                said += program.readAllStandardError().toStdString();
                at = ("\n" + said).find("\n" + prefix);
                return at != std::string::npos && said.find('\n', at) != std::string::npos;
            },
            kStartMs);
        return at == std::string::npos ? said : said.substr(at, said.find('\n', at) + 1 - at);
    };
    QProcess* watch = &Start({"watch"}, QProcess::SeparateChannels, ORLITHCTL_PATH);
    ASSERT_EQ(lineStarting(*watch, "orlithctl:").rfind("orlithctl: watching", 0), 0U);
    QProcess& refused = Start({}, QProcess::SeparateChannels);
    const std::string said = lineStarting(refused, "orlith:");
    const std::string pid = std::to_string(watch->processId());
    EXPECT_EQ(said, "orlith: Orlith is running: orlithctl watch (process " + pid +
                        ") holds your data. Stop it (Ctrl+C where it runs, or \"kill " + pid +
                        "\") and try again.\n");
    refused.kill();  // its message stays until someone answers it

    QProcess& waiting = Start();
    std::this_thread::sleep_for(milliseconds(500));
    ::kill(static_cast<pid_t>(watch->processId()), SIGTERM);
    ASSERT_TRUE(watch->waitForFinished(kStartMs));
    ASSERT_TRUE(WaitUntilListening());
    EXPECT_EQ(waiting.state(), QProcess::Running);

    QProcess& add =
        Start({"add", "site", "h", "--anonymous"}, QProcess::SeparateChannels, ORLITHCTL_PATH);
    ASSERT_TRUE(add.waitForFinished(kStartMs));
    EXPECT_EQ(add.exitCode(), 1);
    EXPECT_EQ(add.readAllStandardError().toStdString(),
              "orlithctl: Orlith is running: orlith (process " +
                  std::to_string(waiting.processId()) +
                  ") holds your data. Make the change in its window, or end it with \"orlith "
                  "/stop\", and try again.\n");
}

}  // namespace
}  // namespace orlith
