#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "alerts/AlertCenter.h"
#include "alerts/AlertSound.h"
#include "ftp/TestFtpServers.h"
#include "platform/QtMediaPlayer.h"
#include "store/Preferences.h"
#include "support/SoundServer.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;
using test::MakeTone;
using test::OnPath;
using test::PlayingStreams;
using test::ReadFile;

constexpr int kWaitMs = 20'000;

// Keeps what the alert sound does to the status text.
class TStatusView : public TMainView {
public:
    void SetStatusText(const std::string& text) override { StatusTexts.push_back(text); }
    std::vector<std::string> StatusTexts;
};

// The sound server runs from the first test of the suite to the last, as Qt finds its
// audio devices once per process.
class AlertSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::EnsureQtApplication();
        Server.emplace();
    }

    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override {
        if (!Server->SkipReason().empty()) GTEST_SKIP() << Server->SkipReason();
        ASSERT_TRUE(Server->StartError().empty()) << Server->StartError();
        ASSERT_TRUE(OnPath("sox")) << "sox makes the test sounds; scripts/setup installs it";
        // The copy goes to the system's temporary folder: a private one per test program,
        // as test programs run side by side.
        const char* old = std::getenv("TMPDIR");
        SavedTemp = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", Temp.Path().c_str(), 1);
        ASSERT_TRUE(MakeTone(ConnectionSound, 0.8, 880));
        ASSERT_TRUE(MakeTone(DefaultSound, 0.8, 440));
        Preferences.DefaultSoundFile = DefaultSound.string();
        TDb db;
        db.ConnectionName = "site";
        db.NotifySound = ConnectionSound.string();
        Table.Dbs.push_back(db);
    }

    void TearDown() override {
        if (SavedTemp)
            ::setenv("TMPDIR", SavedTemp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    TDb& Connection() { return Table.Dbs[0]; }
    void Alert() { Center.PlayAlertSound({0, {1, 0, 0}, coChanged, eaNone}); }
    bool WaitForEnd() {
        return test::WaitUntil([this] { return !Center.Sound().IsPlaying(); }, kWaitMs);
    }

    static inline std::optional<test::TSoundServer> Server;

    test::TTempDir Temp;
    test::TTempDir Sounds;
    std::optional<std::string> SavedTemp;
    const fs::path ConnectionSound = Sounds.Path() / "connection.wav";
    // Another extension, with a blank in the name: the copy takes the extension over.
    const fs::path DefaultSound = Sounds.Path() / "Default Alert.wave";
    TConnectionTable Table;
    TPreferences Preferences;
    bool SoundEnabled = true;
    TStatusView View;
    TQtMediaPlayer AlertPlayer;
    TAlertCenter Center{Table, Preferences.DefaultSoundFile, SoundEnabled, View, AlertPlayer};
};

TEST_F(AlertSoundTest, PlaysACopyOfTheChosenSoundAndRemovesItAtTheEnd) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::optional<fs::path> Source;  // none: no sound
    };
    const fs::path connection = ConnectionSound;
    const fs::path fallback = DefaultSound;
    const Case cases[] = {
        {"the connection's sound", [] {}, connection},
        {"no sound named", [this] { Connection().NotifySound.clear(); }, fallback},
        {"the placeholder text", [this] { Connection().NotifySound = "[Use Default Sound]"; },
         fallback},
        {"a deleted sound", [this] { fs::remove(ConnectionSound); }, fallback},
        {"no sound file at all", [this] { fs::remove(DefaultSound); }, std::nullopt},
    };
    const fs::path temp = Temp.Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        View.StatusTexts.clear();
        Alert();
        if (!c.Source) {
            EXPECT_FALSE(Center.Sound().IsPlaying());
            EXPECT_TRUE(fs::is_empty(temp));
            continue;
        }
        const fs::path copy = temp / ("Orlith_Alert" + c.Source->extension().string());
        ASSERT_TRUE(Center.Sound().IsPlaying());
        EXPECT_EQ(ReadFile(copy), ReadFile(*c.Source));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_EQ(View.StatusTexts, std::vector<std::string>{""});
    }
}

TEST_F(AlertSoundTest, ASecondAlertWhileTheFirstPlaysPlaysNothing) {
    Alert();
    ASSERT_TRUE(Center.Sound().IsPlaying());
    Connection().NotifySound.clear();  // the second would play the default
    Alert();
    EXPECT_TRUE(fs::exists(Temp.Path() / "Orlith_Alert.wav"));
    EXPECT_FALSE(fs::exists(Temp.Path() / "Orlith_Alert.wave"));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(fs::is_empty(Temp.Path()));
    Alert();  // once it has ended, the next alert plays again
    EXPECT_TRUE(Center.Sound().IsPlaying());
}

TEST_F(AlertSoundTest, AnAlertSoundReachesTheAudioDeviceAndStopSoundEndsIt) {
    ASSERT_TRUE(MakeTone(ConnectionSound, 20, 660));  // long enough to be seen playing
    Alert();
    ASSERT_TRUE(test::WaitUntil(
        [this] { return PlayingStreams() == 1 || !Center.Sound().IsPlaying(); }, kWaitMs));
    EXPECT_EQ(PlayingStreams(), 1) << "the sound ended without reaching the null sink";
    Center.StopSound();
    EXPECT_FALSE(Center.Sound().IsPlaying());
    EXPECT_TRUE(fs::is_empty(Temp.Path()));
    EXPECT_TRUE(test::WaitUntil([] { return PlayingStreams() == 0; }, kWaitMs));
}

TEST_F(AlertSoundTest, SoundOffSilencesAlertsButNotTheTestButton) {
    SoundEnabled = false;
    Alert();
    EXPECT_FALSE(Center.Sound().IsPlaying());
    EXPECT_TRUE(fs::is_empty(Temp.Path()));

    TQtMediaPlayer testPlayer;
    TTestSound button(testPlayer);
    int ended = 0;
    QObject::connect(&button, &TTestSound::PlaybackEnded, [&ended] { ++ended; });
    // The field's text is no file: the default plays, itself and not a copy.
    EXPECT_TRUE(button.Toggle("[Use Default Sound]", DefaultSound.string()));
    EXPECT_TRUE(button.IsPlaying());
    EXPECT_TRUE(fs::is_empty(Temp.Path()));
    EXPECT_FALSE(button.Toggle("[Use Default Sound]", DefaultSound.string()));  // stops
    EXPECT_FALSE(button.IsPlaying());

    EXPECT_TRUE(button.Toggle(ConnectionSound.string(), DefaultSound.string()));
    ASSERT_TRUE(test::WaitUntil([&ended] { return ended == 1; }, kWaitMs));
    EXPECT_FALSE(button.IsPlaying());
    EXPECT_FALSE(testPlayer.IsOpen());
}

TEST_F(AlertSoundTest, TheDefaultSoundIsMadeBesideTheProgramsAndPlays) {
    const fs::path programFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path sound = DefaultPreferences(programFolder).DefaultSoundFile;
    const std::string bytes = ReadFile(sound);
    // RIFF/WAVE, PCM, mono, 22050 Hz, 16 bits, 0.8 s.
    ASSERT_EQ(bytes.size(), 44U + 22050 * 8 / 10 * 2) << sound;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x01\x00\x01\x00", 4));
    EXPECT_EQ(bytes.substr(24, 4), std::string("\x22\x56\x00\x00", 4));
    EXPECT_EQ(bytes.substr(34, 2), std::string("\x10\x00", 2));

    Preferences.DefaultSoundFile = sound.string();
    Connection().NotifySound.clear();
    Alert();
    ASSERT_TRUE(test::WaitUntil(
        [this] { return PlayingStreams() == 1 || !Center.Sound().IsPlaying(); }, kWaitMs));
    EXPECT_EQ(PlayingStreams(), 1) << "the default sound did not play";
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(fs::is_empty(Temp.Path()));
}

// Qt finds its audio devices once per process, so the case without any runs in a process
// of its own: this test starts its program again for itself, with no sound server to find.
TEST(NoAudioOutput, AnAlertSoundStillEndsAndLeavesNoCopy) {
    test::EnsureQtApplication();
    if (std::getenv("ORLITH_TEST_NO_AUDIO") == nullptr) {
        test::TTempDir dir;
        const fs::path clientConfig = dir.Path() / "client.conf";
        std::ofstream(clientConfig) << "autospawn = no\n";  // libpulse must not start a server
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORLITH_TEST_NO_AUDIO", "1");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.Path().string()));
        environment.insert("PULSE_SERVER",
                           QString::fromStdString("unix:" + (dir.Path() / "none").string()));
        environment.insert("PULSE_CLIENTCONFIG", QString::fromStdString(clientConfig.string()));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start("/proc/self/exe", {"--gtest_filter=NoAudioOutput.*"});
        ASSERT_TRUE(child.waitForFinished(kWaitMs * 2));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    test::TTempDir temp;
    test::TTempDir sounds;
    ::setenv("TMPDIR", temp.Path().c_str(), 1);  // a process of its own: nothing to restore
    ASSERT_TRUE(MakeTone(sounds.Path() / "alert.wav", 0.8, 880));
    TQtMediaPlayer player;
    TStatusView view;
    TAlertSound sound(player, view);
    sound.Play((sounds.Path() / "alert.wav").string(), "", true);
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(test::WaitUntil([&sound] { return !sound.IsPlaying(); }, kWaitMs));
    // The status message of the alert keeps its full time.
    EXPECT_TRUE(view.StatusTexts.empty());
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

}  // namespace
}  // namespace orlith
