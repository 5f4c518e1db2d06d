/*
 * Keeps one running instance per lock file. Claim takes the instance lock, clears any socket left
 * beside it and listens there with access for the user only; the returned object owns both the
 * lock and the server. A later start calls Send, which connects, writes one newline-ended message
 * and waits until it is written. Connections stay queued until StartAnswering hooks the server's
 * signal and drains the queue. Each socket is read once it holds a whole line or enough bytes, is
 * then disconnected, and its message is turned into ShowRequested or StopRequested.
 */
#include "app/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace orlith {
namespace {
// Send waits this long for the connection and this long again for the write, so a running instance
// that does not answer delays a second start by at most four seconds.
constexpr int kSendTimeoutMs = 2'000;
// Longest line that is read, and also the number of buffered bytes at which a message without a
// newline is taken as it stands.
constexpr qint64 kLongestMessage = 64;
}  // namespace

QString TSingleInstance::SocketPath(const std::filesystem::path& lockFile) {
    // The socket is named after the lock file's folder, so every caller given the same lock file
    // reaches the same socket.
    return QString::fromStdString((lockFile.parent_path() / "orlith.socket").string());
}

std::unique_ptr<TSingleInstance> TSingleInstance::Claim(const std::filesystem::path& lockFile) {
    auto lock = TInstanceLock::TryAcquire(lockFile, "orlith");
    if (!lock) return nullptr;
    // Holding the lock, whatever socket is left there belongs to a process that died.
    const QString path = SocketPath(lockFile);
    QLocalServer::removeServer(path);
    // The server starts without a parent; the constructor makes the instance its parent, so it is
    // deleted together with the instance.
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->listen(path);
    return std::unique_ptr<TSingleInstance>(new TSingleInstance(std::move(*lock), server));
}

TSingleInstance::TSingleInstance(TInstanceLock lock, QLocalServer* server)
    : Lock(std::move(lock)), Server(server) {
    // As a Qt child, the server is deleted by QObject when this object goes.
    Server->setParent(this);
}

void TSingleInstance::StartAnswering() {
    connect(Server, &QLocalServer::newConnection, this, &TSingleInstance::AnswerPendingConnections);
    AnswerPendingConnections();
}

void TSingleInstance::AnswerPendingConnections() {
    // Takes every connection that is waiting now; later ones arrive through the newConnection
    // signal that StartAnswering connected.
    while (QLocalSocket* socket = Server->nextPendingConnection()) {
        // The socket deletes itself once the connection ends, which disconnectFromServer below
        // brings about after the single message.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto answer = [this, socket] {
            // Waits for a whole line, or for 64 bytes without one: "Show\n" passes on canReadLine,
            // while a partial "Sh" returns and is tried again on the next readyRead.
            if (!socket->canReadLine() && socket->bytesAvailable() < kLongestMessage) return;
            const QByteArray message = socket->readLine(kLongestMessage).trimmed();
            // Each connection carries one message only; a text that matches neither constant is
            // dropped without any signal.
            socket->disconnectFromServer();
            if (message == kUninstallerMessage) emit StopRequested();
            if (message == kShowMessage) emit ShowRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, answer);
        // A waiting message may already be read in, and no readyRead comes for it again.
        answer();
    }
}

TSingleInstance::~TSingleInstance() {
    Server->close();
}

bool TSingleInstance::Send(const std::filesystem::path& lockFile, const char* message) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(lockFile));
    // False when nothing listens at the socket path, or when the connection is not made within the
    // timeout.
    if (!socket.waitForConnected(kSendTimeoutMs)) return false;
    socket.write(QByteArray(message) + '\n');
    // The socket is destroyed on return, so true only says the bytes were written, not that the
    // instance acted on them.
    return socket.waitForBytesWritten(kSendTimeoutMs);
}

}  // namespace orlith
