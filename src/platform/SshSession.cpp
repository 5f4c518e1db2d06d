/*
 * Drives one libssh connection: Start runs the key exchange over a socket the caller connected,
 * HostKey and CheckKnownHosts judge the server, a login authenticates, and OpenSftp opens the
 * channel that RealPath, ListDirectory and ReadLink use. CheckKnownHosts, the logins and OpenSftp
 * use State->Session unchecked, and the SFTP requests use State->Sftp, so Start and OpenSftp must
 * come first. Failing calls leave libssh's words in State->Failure for Error, and SocketLock lets
 * Cut and the destructor agree on the descriptor.
 */
#include "platform/SshSession.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlith {

// Holds the libssh handles, freed by the destructor, and the text of the last failure, which a
// later success leaves as it was.
struct TSshSession::TState {
    ssh_session Session = nullptr;
    sftp_session Sftp = nullptr;
    std::string Failure;
};

namespace {

// ssh_get_fingerprint_hash's own text starts with the hash's name.
std::string Sha256Fingerprint(ssh_key key) {
    unsigned char* hash = nullptr;
    std::size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK) return {};
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    // Any failure gives an empty fingerprint; the raw digest is freed once formatted and the text
    // once copied, and a null text gives an empty string.
    ssh_clean_pubkey_hash(&hash);
    std::string fingerprint = text ? text : "";
    ssh_string_free_char(text);
    return fingerprint;
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Any type other than directory or link, a regular file or a special one, is 'w'.
char KindOf(const sftp_attributes_struct& attributes) {
    if (attributes.type == SSH_FILEXFER_TYPE_DIRECTORY) return 'd';
    if (attributes.type == SSH_FILEXFER_TYPE_SYMLINK) return 'l';
    return 'w';
}

// libssh's key import asks for a passphrase only for an encrypted key; without one it
// refuses, so that nothing ever prompts on a terminal.
struct TPassphraseAsk {
    const std::string* Passphrase;
    // Set once libssh calls back, so a failed import can tell a locked key from an unreadable
    // file.
    bool Asked;
};

int GivePassphrase(const char* /*prompt*/, char* buffer, std::size_t length, int /*echo*/,
                   int /*verify*/, void* userdata) {
    auto* ask = static_cast<TPassphraseAsk*>(userdata);
    ask->Asked = true;
    const std::string& passphrase = *ask->Passphrase;
    // Returning -1 makes the import fail rather than prompt; the passphrase and its terminating
    // zero must fit, so a buffer of 8 takes at most 7 characters.
    if (passphrase.empty() || passphrase.size() >= length) return -1;
    passphrase.copy(buffer, passphrase.size());
    buffer[passphrase.size()] = '\0';
    return 0;
}

}  // namespace

TSshSession::TSshSession() : State(std::make_unique<TState>()) {}

TSshSession::~TSshSession() {
    {
        const std::lock_guard lock(SocketLock);
        // Closed here only when Start took it but ssh_new failed, so that libssh never got it.
        if (Fd >= 0 && !LibraryOwnsFd) ::close(Fd);
        Fd = -1;
    }
    // The SFTP session goes before the SSH session it runs on.
    if (State->Sftp) sftp_free(State->Sftp);
    if (State->Session) {
        ssh_disconnect(State->Session);
        ssh_free(State->Session);
    }
}

bool TSshSession::Start(int fd, const std::string& host, int port, int timeoutMs) {
    {
        const std::lock_guard lock(SocketLock);
        // Recorded first, so Cut can interrupt the key exchange below.
        Fd = fd;
    }
    State->Session = ssh_new();
    if (!State->Session) {
        State->Failure = "libssh could not start a session";
        return false;
    }
    ssh_session s = State->Session;
    // Rounded up to whole seconds: 1500 ms gives 2, and 1 ms gives 1.
    const long seconds = (timeoutMs + 999) / 1000;
    const int noConfig = 0;
    socket_t socket = fd;
    // The user's ssh_config is not read: what Orlith trusts is its own settings and
    // known_hosts alone.
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(s, SSH_OPTIONS_HOST, host.c_str());
    ssh_options_set(s, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s, SSH_OPTIONS_TIMEOUT, &seconds);
    ssh_options_set(s, SSH_OPTIONS_FD, &socket);
    {
        const std::lock_guard lock(SocketLock);
        // Set before ssh_connect, so even after a failed exchange the destructor leaves the
        // descriptor to libssh.
        LibraryOwnsFd = true;
    }
    if (ssh_connect(s) != SSH_OK) {
        State->Failure = ssh_get_error(s);
        return false;
    }
    return true;
}

TSshHostKey TSshSession::HostKey() const {
    ssh_key key = nullptr;
    // Before Start, or when the session has no server key, both fields are empty.
    if (!State->Session || ssh_get_server_publickey(State->Session, &key) != SSH_OK) return {};
    TSshHostKey hostKey{UpperCase(ssh_key_type_to_char(ssh_key_type(key))), Sha256Fingerprint(key)};
    ssh_key_free(key);
    return hostKey;
}

TKnownHost TSshSession::CheckKnownHosts(const std::string& knownHostsFile) {
    ssh_session s = State->Session;
    // The global file too is the user's own, so nothing outside it vouches for a server.
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHostsFile.c_str());
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, knownHostsFile.c_str());
    // A server known only by keys of other types counts as changed, and a missing file as unknown.
    switch (ssh_session_is_known_server(s)) {
        case SSH_KNOWN_HOSTS_OK:
            return TKnownHost::Known;
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER:
            return TKnownHost::Changed;
        case SSH_KNOWN_HOSTS_UNKNOWN:
        case SSH_KNOWN_HOSTS_NOT_FOUND:
            return TKnownHost::Unknown;
        case SSH_KNOWN_HOSTS_ERROR:
            break;
    }
    // Reached on SSH_KNOWN_HOSTS_ERROR and on any value the switch does not name.
    State->Failure = ssh_get_error(s);
    return TKnownHost::Unreadable;
}

bool TSshSession::LoginWithPassword(const std::string& user, const std::string& password) {
    ssh_options_set(State->Session, SSH_OPTIONS_USER, user.c_str());
    const bool done =
        ssh_userauth_password(State->Session, nullptr, password.c_str()) == SSH_AUTH_SUCCESS;
    if (!done) State->Failure = ssh_get_error(State->Session);
    return done;
}

TKeyLogin TSshSession::LoginWithKeyFile(const std::string& user, const std::string& keyFile,
                                        const std::string& passphrase) {
    TPassphraseAsk ask{&passphrase, false};
    ssh_key key = nullptr;
    const int imported =
        ssh_pki_import_privkey_file(keyFile.c_str(), nullptr, GivePassphrase, &ask, &key);
    if (imported != SSH_OK) {
        // Locked needs both a passphrase request and a non-empty passphrase: an encrypted key
        // tried with "" gives Unreadable, as does a file for which libssh never asked.
        return ask.Asked && !passphrase.empty() ? TKeyLogin::Locked : TKeyLogin::Unreadable;
    }
    ssh_options_set(State->Session, SSH_OPTIONS_USER, user.c_str());
    const bool done = ssh_userauth_publickey(State->Session, nullptr, key) == SSH_AUTH_SUCCESS;
    // The key is freed whether or not the server took it; Refused means the server turned it down.
    ssh_key_free(key);
    if (!done) State->Failure = ssh_get_error(State->Session);
    return done ? TKeyLogin::Done : TKeyLogin::Refused;
}

bool TSshSession::LoginWithAgent(const std::string& user) {
    ssh_options_set(State->Session, SSH_OPTIONS_USER, user.c_str());
    // No agent and no accepted key both give false, with libssh's reason in Failure.
    const bool done = ssh_userauth_agent(State->Session, nullptr) == SSH_AUTH_SUCCESS;
    if (!done) State->Failure = ssh_get_error(State->Session);
    return done;
}

bool TSshSession::OpenSftp() {
    State->Sftp = sftp_new(State->Session);
    // After a failed sftp_init State->Sftp stays set, and the destructor frees it.
    if (!State->Sftp || sftp_init(State->Sftp) != SSH_OK) {
        State->Failure = ssh_get_error(State->Session);
        return false;
    }
    return true;
}

TSftpStatus TSshSession::SftpStatus() const {
    // Every code but these three is Failed.
    switch (sftp_get_error(State->Sftp)) {
        case SSH_FX_PERMISSION_DENIED:
            return TSftpStatus::Denied;
        case SSH_FX_NO_SUCH_FILE:
        case SSH_FX_NO_SUCH_PATH:
            return TSftpStatus::Missing;
        default:
            return TSftpStatus::Failed;
    }
}

TSftpStatus TSshSession::TakeText(char* text, std::string& into) {
    // A null text means the request failed; SftpStatus gives its kind.
    if (!text) {
        State->Failure = ssh_get_error(State->Session);
        return SftpStatus();
    }
    into = text;
    ssh_string_free_char(text);
    return TSftpStatus::Done;
}

TSftpStatus TSshSession::RealPath(const std::string& path, std::string& resolved) {
    return TakeText(sftp_canonicalize_path(State->Sftp, path.c_str()), resolved);
}

TSftpStatus TSshSession::ListDirectory(const std::string& path,
                                       const std::function<bool(TSftpEntry&&)>& take) {
    sftp_dir dir = sftp_opendir(State->Sftp, path.c_str());
    if (!dir) {
        State->Failure = ssh_get_error(State->Session);
        return SftpStatus();
    }
    TSftpStatus status = TSftpStatus::Done;
    // Null both at the end and on an error; sftp_dir_eof below tells them apart.
    while (sftp_attributes attributes = sftp_readdir(State->Sftp, dir)) {
        const std::string_view name = attributes->name ? attributes->name : "";
        bool taken = true;
        // Dot entries are freed but never passed on, so they cannot stop the listing.
        if (name != "." && name != "..") {
            taken = take({std::string(name), KindOf(*attributes), attributes->size,
                          static_cast<std::int64_t>(attributes->mtime)});
        }
        sftp_attributes_free(attributes);
        if (!taken) {
            status = TSftpStatus::Stopped;
            break;
        }
    }
    // A stopped listing skips this check; one that ran out without reaching the end is Failed.
    if (status == TSftpStatus::Done && !sftp_dir_eof(dir)) {
        State->Failure = ssh_get_error(State->Session);
        status = TSftpStatus::Failed;
    }
    sftp_closedir(dir);
    return status;
}

TSftpStatus TSshSession::ReadLink(const std::string& path, std::string& target) {
    return TakeText(sftp_readlink(State->Sftp, path.c_str()), target);
}

void TSshSession::Cut() {
    const std::lock_guard lock(SocketLock);
    // shutdown, not close: the descriptor stays open for libssh, whose waiting reads and writes
    // then fail. Before Start, Fd is -1 and nothing happens.
    if (Fd >= 0) ::shutdown(Fd, SHUT_RDWR);
}

std::string TSshSession::Error() const {
    return State->Failure;
}

}  // namespace orlith
