/*
 * Runs cmake's install mode on the build tree and checks what it installs, either straight into a
 * prefix under a temporary home or staged under DESTDIR with /opt/orlith as the prefix. Each test
 * first calls Install, which returns the folder where the prefix's files actually landed. The
 * tests then inspect files there and run the installed orlithctl. Where desktop-file-validate or
 * systemd-analyze is found, they also run it, and skip when it is absent. Every child process goes
 * through RunProgram, whose TRun holds the exit code and both outputs. The suite is instantiated
 * once for each install way.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <filesystem>
#include <string>

#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;

// Time limit for every child process that RunProgram starts.
constexpr int kRunMs = 120'000;

struct TRun {
    // Stays -1 when the process timed out or crashed, so a check that the exit code is 0 fails in
    // those cases as well.
    int Exit = -1;
    std::string Out;
    std::string Err;
};

TRun RunProgram(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A timeout and a crash both give the default TRun, with Exit -1 and empty output, so whatever
    // the process wrote is lost.
    if (!process.waitForFinished(kRunMs) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

bool HasLine(const std::string& text, const std::string& line) {
    // Wrapping both in newlines means only a whole line matches: "Exec=orlith" is found in
    // "a\nExec=orlith\nb" but not in a line "Exec=orlith --x". The first and last lines count too.
    return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

// How a packager or a user installs: into a prefix, or staged under DESTDIR.
struct TInstallWay {
    const char* Name;
    // When true, files land under DESTDIR plus the prefix, while paths written into the installed
    // files name the prefix alone.
    bool Staged;
};

// Lets gtest print the parameter by its name in failure messages.
void PrintTo(const TInstallWay& way, std::ostream* out) {
    *out << way.Name;
}

class InstallTest : public ::testing::TestWithParam<TInstallWay> {
protected:
    // Installs the build and returns the folder the prefix landed in.
    fs::path Install() {
        // Symlinks in the temporary home are resolved, so every path built from root is the real
        // path. Such paths are later compared with text that the installed programs write.
        const fs::path root = fs::canonical(Home.Root());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QStringList arguments{"--install", ORLITH_BUILD_DIR};
        fs::path installed = root / "prefix";
        if (GetParam().Staged) {
            // cmake --install reads DESTDIR from the environment, not from its arguments.
            environment.insert("DESTDIR", Text(root / "stage"));
            arguments << "--prefix"
                      << "/opt/orlith";
            // For example, root/stage with the prefix /opt/orlith gives root/stage/opt/orlith,
            // which is where the tests must look.
            installed = root / "stage" / "opt" / "orlith";
        } else {
            arguments << "--prefix" << Text(installed);
        }
        const TRun run = RunProgram(ORLITH_CMAKE, arguments, environment);
        // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function. After a failed
        // install the test goes on, and its later checks fail too.
        EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
        return installed;
    }
    // The installed orlithctl in the test's own home.
    TRun Ctl(const fs::path& prefix, const QStringList& arguments) {
        // Runs with the system environment as it stands at the time of the call.
        return RunProgram(Text(prefix / "bin" / "orlithctl"), arguments,
                          QProcessEnvironment::systemEnvironment());
    }

    test::TTempHome Home;
};

TEST_P(InstallTest, PutsTheProgramsAndTheirFilesWhereTheDesktopLooks) {
    const fs::path prefix = Install();
    for (const char* program : {"orlith", "orlithctl"}) {
        const auto status = fs::status(prefix / "bin" / program);
        EXPECT_TRUE((status.permissions() & fs::perms::owner_exec) != fs::perms::none) << program;
    }
    // A PCM WAV header alone takes 44 bytes, so anything larger holds some sound data.
    EXPECT_GT(fs::file_size(prefix / "share/orlith/Notification Sounds/RedAlert1.wav"), 44u);
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/orlith.svg"));
    for (const char* page :
         {"share/man/man1/orlithctl.1", "share/bash-completion/completions/orlithctl",
          "share/zsh/vendor-completions/_orlithctl",
          "share/fish/vendor_completions.d/orlithctl.fish"})
        EXPECT_TRUE(fs::is_regular_file(prefix / page)) << page;
    // Each hicolor PNG must load and match its folder's size, e.g. 48x48/apps/orlith.png must be
    // 48 by 48. A missing file gives a null QImage, whose size never matches.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon(Text(prefix / "share/icons/hicolor" / name / "apps/orlith.png"));
        EXPECT_EQ(icon.size(), QSize(size, size)) << name;
    }

    const fs::path entry = prefix / "share/applications/orlith.desktop";
    const std::string desktop = test::ReadFile(entry);
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=Orlith", "Exec=orlith",
                             "Icon=orlith", "Categories=Network;"})
        EXPECT_TRUE(HasLine(desktop, line)) << line << " in\n" << desktop;
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // The skip comes after the line checks, so those checks still count when no validator is
    // installed.
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    const TRun validated =
        RunProgram(validator, {Text(entry)}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(validated.Exit, 0) << validated.Out << validated.Err;
    // A warning printed with exit code 0 still fails the test.
    EXPECT_EQ(validated.Out + validated.Err, "");
}

// The installed programs find the sound in the data folder, and the start-at-login entry
// starts the installed window program, not the one in the build tree.
TEST_P(InstallTest, TheInstalledProgramsUseTheInstalledFiles) {
    const fs::path prefix = Install();
    // Without an assignment, prefs prints the settings as key=value lines. The default sound file
    // among them must point into the installed data folder.
    const TRun prefs = Ctl(prefix, {"prefs"});
    ASSERT_EQ(prefs.Exit, 0) << prefs.Err;
    EXPECT_TRUE(HasLine(
        prefs.Out,
        "DefaultSoundFile=" + (prefix / "share/orlith/Notification Sounds/RedAlert1.wav").string()))
        << prefs.Out;

    // Turning this setting on makes orlithctl write an autostart entry under the home's config
    // folder. Its Exec line must quote the installed orlith's path.
    const TRun entry = Ctl(prefix, {"prefs", "RunOnWindowsStartup=1"});
    ASSERT_EQ(entry.Exit, 0) << entry.Err;
    const std::string autostart =
        test::ReadFile(Home.ConfigHome() / "autostart" / "orlith.desktop");
    EXPECT_TRUE(HasLine(autostart, "Exec=\"" + (prefix / "bin" / "orlith").string() + "\""))
        << autostart;
}

// The user unit runs the installed orlithctl where the prefix put it, also when staged,
// and systemd takes it as it is.
TEST_P(InstallTest, TheUserUnitRunsTheInstalledWatch) {
    const fs::path prefix = Install();
    const fs::path unit = prefix / "share/systemd/user/orlith-watch.service";
    const std::string text = test::ReadFile(unit);
    // When staged, the unit names /opt/orlith, where the files will sit once unstaged, not the
    // stage folder.
    const fs::path program =
        (GetParam().Staged ? fs::path("/opt/orlith") : prefix) / "bin" / "orlithctl";
    EXPECT_TRUE(HasLine(text, "ExecStart=" + program.string() + " watch")) << text;
    EXPECT_TRUE(HasLine(text, "Restart=on-failure")) << text;
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty()) GTEST_SKIP() << "systemd-analyze is not installed";
    if (GetParam().Staged) return;  // the program it names is not there until unstaged
    // Its Documentation= page is looked up in the prefix; a user manager needs a runtime
    // folder, which a test run may lack.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANPATH", Text(prefix / "share/man"));
    fs::create_directories(Home.Root() / "run");
    // Owner-only access, as a runtime folder needs.
    fs::permissions(Home.Root() / "run", fs::perms::owner_all);
    environment.insert("XDG_RUNTIME_DIR", Text(Home.Root() / "run"));
    const TRun verified = RunProgram(analyze, {"verify", "--user", Text(unit)}, environment);
    EXPECT_EQ(verified.Exit, 0) << verified.Out << verified.Err;
    EXPECT_EQ(verified.Out + verified.Err, "");
}

// The name lambda gives names such as Ways/InstallTest.TheUserUnitRunsTheInstalledWatch/Destdir.
INSTANTIATE_TEST_SUITE_P(Ways, InstallTest,
                         ::testing::Values(TInstallWay{"Prefix", false},
                                           TInstallWay{"Destdir", true}),
                         [](const auto& way) { return std::string(way.param.Name); });

}  // namespace
}  // namespace orlith
