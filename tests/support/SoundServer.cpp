/*
 * Runs a PulseAudio server with a null sink in a private runtime folder for the sound tests, and
 * wraps the helper programs sox and pactl. The constructor points XDG_RUNTIME_DIR at a temporary
 * folder before it starts the server, so the server and every later pactl call meet in that
 * folder. The destructor stops the server and puts the variable back. A missing pulseaudio sets
 * Skip and leaves the environment alone; a server that does not start or answer sets Error
 * instead.
 */
#include "support/SoundServer.h"

#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cstdlib>

#include "support/TestEnvironment.h"

namespace orlith::test {
namespace {

// The upper bound for every wait on a helper program or on the server: 20 seconds.
constexpr int kWaitMs = 20'000;

}  // namespace

bool OnPath(const std::string& program) {
    return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
}

int RunTool(const std::string& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.start(QString::fromStdString(program), arguments);
    // A time-out and an abnormal end both give -1, and the output is read only after a normal
    // exit.
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output != nullptr) *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
}

bool MakeTone(const std::filesystem::path& file, double seconds, int hertz) {
    // With -n, sox reads no input and synthesises the tone into a mono 22050 Hz WAV file; the
    // result is true only on exit code 0.
    return RunTool("sox", {"-n", "-r", "22050", "-c", "1", "-t", "wav",
                           QString::fromStdString(file.string()), "synth", QString::number(seconds),
                           "sine", QString::number(hertz)}) == 0;
}

int PlayingStreams() {
    QString output;
    if (RunTool("pactl", {"list", "short", "sink-inputs"}, &output) != 0) return -1;
    // pactl prints one line per stream, and empty lines are dropped, so an empty list counts 0.
    return static_cast<int>(output.split('\n', Qt::SkipEmptyParts).size());
}

TSoundServer::TSoundServer() {
    if (!OnPath("pulseaudio")) {
        Skip = "pulseaudio is not installed";
        return;
    }
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    SavedRuntimeDir = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    const QString runtime = RuntimeDir.path();
    ::setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // This copy is taken after the setenv above, so the server inherits the private
    // XDG_RUNTIME_DIR.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its cookie and configuration stay in the private folder too.
    environment.insert("HOME", runtime);
    environment.insert("XDG_CONFIG_HOME", runtime);
    Server = new QProcess;
    Server->setProcessEnvironment(environment);
    // Merged channels let readAll below return the server's error messages along with its normal
    // output.
    Server->setProcessChannelMode(QProcess::MergedChannels);
    Server->start("pulseaudio",
                  {"--daemonize=no", "--exit-idle-time=-1", "-n",
                   "--load=module-null-sink sink_name=null", "--load=module-native-protocol-unix"});
    if (!Server->waitForStarted(kWaitMs)) {
        Error = "pulseaudio did not start";
        return;
    }
    // The wait also ends when the server exits, so a crash does not wait out the full 20 seconds;
    // the next check tells the two cases apart.
    const bool up = WaitUntil(
        [this] { return RunTool("pactl", {"info"}) == 0 || Server->state() != QProcess::Running; },
        kWaitMs);
    if (!up || Server->state() != QProcess::Running)
        Error = "pulseaudio did not come up: " + Server->readAll().toStdString();
}

TSoundServer::~TSoundServer() {
    if (Server != nullptr) {
        ::kill(static_cast<pid_t>(Server->processId()), SIGTERM);
        if (!Server->waitForFinished(kWaitMs)) Server->kill();
        Server->waitForFinished(kWaitMs);
        delete Server;
    }
    if (!Skip.empty()) return;  // the environment was never changed
    // A start error still reaches this point, because the variable was set before the server
    // started.
    if (SavedRuntimeDir)
        ::setenv("XDG_RUNTIME_DIR", SavedRuntimeDir->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace orlith::test
