// The floor for walking a tree over SFTP with libssh: connect, check the host key against
// a known_hosts file, log in with a key, then opendir/readdir every directory depth-first
// (readdir's attributes are lstat's), counting entries. Nothing else.
//
// Usage: bare_sftp_walk HOST:PORT USER KEYFILE KNOWN_HOSTS DIRECTORY [RUNS]
// Prints each run's wall seconds and the entries seen below DIRECTORY.
#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TTarget {
    std::string Host;
    int Port = 22;
    std::string User;
    std::string KeyFile;
    std::string KnownHosts;
    std::string Directory;
};

// Entries below root, or -1 when a directory could not be read to its end.
long long CountTree(sftp_session sftp, const std::string& root) {
    long long entries = 0;
    std::vector<std::string> pending = {root};
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        sftp_dir dir = sftp_opendir(sftp, path.c_str());
        if (!dir) return -1;
        while (sftp_attributes attributes = sftp_readdir(sftp, dir)) {
            const std::string_view name = attributes->name;
            if (name != "." && name != "..") {
                ++entries;
                if (attributes->type == SSH_FILEXFER_TYPE_DIRECTORY)
                    pending.push_back(path + "/" + std::string(name));
            }
            sftp_attributes_free(attributes);
        }
        const bool ended = sftp_dir_eof(dir) != 0;
        sftp_closedir(dir);
        if (!ended) return -1;
    }
    return entries;
}

// Entries of the whole tree, or -1 with the reason on stderr.
long long WalkOnce(const TTarget& target) {
    ssh_session session = ssh_new();
    const int noConfig = 0;
    // Without it each small request waits on Nagle and the peer's delayed ACK.
    const int noDelay = 1;
    ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &noConfig);
    ssh_options_set(session, SSH_OPTIONS_NODELAY, &noDelay);
    ssh_options_set(session, SSH_OPTIONS_HOST, target.Host.c_str());
    ssh_options_set(session, SSH_OPTIONS_PORT, &target.Port);
    ssh_options_set(session, SSH_OPTIONS_USER, target.User.c_str());
    ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, target.KnownHosts.c_str());
    ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, target.KnownHosts.c_str());
    long long entries = -1;
    ssh_key key = nullptr;
    sftp_session sftp = nullptr;
    if (ssh_connect(session) != SSH_OK) {
        std::fprintf(stderr, "connect: %s\n", ssh_get_error(session));
    } else if (ssh_session_is_known_server(session) != SSH_KNOWN_HOSTS_OK) {
        std::fprintf(stderr, "the host key is not in %s\n", target.KnownHosts.c_str());
    } else if (ssh_pki_import_privkey_file(target.KeyFile.c_str(), nullptr, nullptr, nullptr,
                                           &key) != SSH_OK ||
               ssh_userauth_publickey(session, nullptr, key) != SSH_AUTH_SUCCESS) {
        std::fprintf(stderr, "login: %s\n", ssh_get_error(session));
    } else if (sftp = sftp_new(session); !sftp || sftp_init(sftp) != SSH_OK) {
        std::fprintf(stderr, "sftp: %s\n", ssh_get_error(session));
    } else {
        entries = CountTree(sftp, target.Directory);
        if (entries < 0) std::fprintf(stderr, "listing: %s\n", ssh_get_error(session));
    }
    if (sftp) sftp_free(sftp);
    ssh_key_free(key);
    ssh_disconnect(session);
    ssh_free(session);
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s HOST:PORT USER KEYFILE KNOWN_HOSTS DIRECTORY [RUNS]\n",
                     argv[0]);
        return 2;
    }
    TTarget target;
    const std::string hostPort = argv[1];
    const std::size_t colon = hostPort.rfind(':');
    target.Host = hostPort.substr(0, colon);
    if (colon != std::string::npos) target.Port = std::atoi(hostPort.c_str() + colon + 1);
    target.User = argv[2];
    target.KeyFile = argv[3];
    target.KnownHosts = argv[4];
    target.Directory = argv[5];
    const int runs = argc > 6 ? std::atoi(argv[6]) : 1;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const long long entries = WalkOnce(target);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (entries < 0) return 1;
        std::printf("%.3f %lld\n", took.count(), entries);
    }
    return 0;
}
