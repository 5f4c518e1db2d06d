#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orlith {

// A server's host key as OpenSSH names it: "ED25519", "SHA256:..." (unpadded base64).
struct TSshHostKey {
    std::string Type;
    std::string Fingerprint;
};

enum class TKnownHost { Known, Unknown, Changed, Unreadable };

// How a login with a private key file ended. Locked: the file is encrypted (or no key at
// all) and the passphrase given does not open it.
enum class TKeyLogin { Done, Refused, Unreadable, Locked };

// What an SFTP request on one path came to.
// Stopped: the caller stopped a listing before its end.
enum class TSftpStatus { Done, Stopped, Denied, Missing, Failed };

// One directory entry with the attributes lstat gives: a link is a link, not its target.
struct TSftpEntry {
    std::string Name;
    char Kind = 'w';  // 'd' directory, 'l' symbolic link, 'w' anything else
    std::uint64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;  // since 1970-01-01 UTC
};

// One SSH connection and its SFTP channel, over a socket connected beforehand. Every call
// blocks; Cut, from any thread, shuts the socket down so that a call waiting on the
// server returns at once with a failure.
class TSshSession {
public:
    TSshSession();
    ~TSshSession();
    TSshSession(const TSshSession&) = delete;
    TSshSession& operator=(const TSshSession&) = delete;

    // Takes over the connected descriptor and runs the key exchange; each wait of it and of
    // the login is bounded by timeoutMs.
    bool Start(int fd, const std::string& host, int port, int timeoutMs);
    TSshHostKey HostKey() const;
    // Looks the server's key up in an OpenSSH known_hosts file (hashed entries too).
    TKnownHost CheckKnownHosts(const std::string& knownHostsFile);

    bool LoginWithPassword(const std::string& user, const std::string& password);
    // An encrypted key file is opened with passphrase; nothing of it reaches the server.
    TKeyLogin LoginWithKeyFile(const std::string& user, const std::string& keyFile,
                               const std::string& passphrase);
    // The keys of the agent SSH_AUTH_SOCK names.
    bool LoginWithAgent(const std::string& user);

    bool OpenSftp();
    // The absolute form of path, as the server resolves it.
    TSftpStatus RealPath(const std::string& path, std::string& resolved);
    // Hands each entry of the directory ("." and ".." left out) to take, in the server's
    // order, until take returns false.
    TSftpStatus ListDirectory(const std::string& path,
                              const std::function<bool(TSftpEntry&&)>& take);
    TSftpStatus ReadLink(const std::string& path, std::string& target);

    void Cut();
    // Why the last call failed, in libssh's words.
    std::string Error() const;

private:
    TSftpStatus SftpStatus() const;
    // Moves a text the library allocated into the caller's string; a null one is a failure.
    TSftpStatus TakeText(char* text, std::string& into);

    struct TState;
    std::unique_ptr<TState> State;
    std::mutex SocketLock;  // the descriptor's lifetime against Cut
    int Fd = -1;
    // From the key exchange on, libssh closes the descriptor itself.
    bool LibraryOwnsFd = false;
};

}  // namespace orlith
