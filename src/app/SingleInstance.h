#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>

#include "platform/InstanceLock.h"

class QLocalServer;

namespace orlith {

inline constexpr const char* kShowMessage = "Show";
inline constexpr const char* kUninstallerMessage = "Orlith Uninstaller";

// One Orlith per user: the lock orlithctl shares, plus a local socket beside it through
// which a second start asks the running window to show itself, and "/stop" asks it to end.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    // Holds the lock and listens; empty when another program holds the lock.
    static std::unique_ptr<TSingleInstance> Claim(const std::filesystem::path& lockFile);
    // Sends one message to the running instance; false when none listens.
    static bool Send(const std::filesystem::path& lockFile, const char* message);
    static QString SocketPath(const std::filesystem::path& lockFile);

    ~TSingleInstance() override;

    // Until this call messages wait in the socket: a request that came while nothing was
    // connected to the signals would be lost.
    void StartAnswering();

signals:
    void ShowRequested();
    void StopRequested();

private:
    TSingleInstance(TInstanceLock lock, QLocalServer* server);
    void AnswerPendingConnections();

    TInstanceLock Lock;
    QLocalServer* Server;
};

}  // namespace orlith
