#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

class QProcess;

namespace orlith::test {

// A PulseAudio server with a null sink, private to the test program, gives the machine an
// audio output whether or not it has a sound card. Qt finds its audio devices once per
// process, so one server should run from a program's first sound test to its last. Needs
// Qt's application object.
class TSoundServer {
public:
    TSoundServer();
    ~TSoundServer();
    TSoundServer(const TSoundServer&) = delete;
    TSoundServer& operator=(const TSoundServer&) = delete;

    // Set when the machine has no pulseaudio: the sound tests are skipped.
    const std::string& SkipReason() const { return Skip; }
    // Set when pulseaudio is there but did not come up.
    const std::string& StartError() const { return Error; }

private:
    std::string Skip;
    std::string Error;
    QTemporaryDir RuntimeDir;
    std::optional<std::string> SavedRuntimeDir;
    QProcess* Server = nullptr;
};

bool OnPath(const std::string& program);
// Runs a helper program to its end; its exit code, or -1 when it did not run.
int RunTool(const std::string& program, const QStringList& arguments, QString* output = nullptr);
// A sine tone of this length and pitch, made by sox.
bool MakeTone(const std::filesystem::path& file, double seconds, int hertz);
// Streams that play into the sound server right now.
int PlayingStreams();

}  // namespace orlith::test
