// One walk of a tree served over SFTP, timed: connect, check the host key, log in with the
// key, then the walk a check runs, as many times as asked. Prints each run's wall seconds
// and the walk's lines and bytes.
//
// Usage: sftp_walk_bench HOST:PORT USER KEYFILE KNOWN_HOSTS DIRECTORY [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Text.h"
#include "scan/SftpClient.h"
#include "scan/SftpWalk.h"

int main(int argc, char** argv) {
    using namespace orlith;
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s HOST:PORT USER KEYFILE KNOWN_HOSTS DIRECTORY [RUNS]\n",
                     argv[0]);
        return 2;
    }
    TSftpLogin login;
    if (!SplitHostPort(argv[1], login.Host, login.Port)) {
        std::fprintf(stderr, "not HOST:PORT: %s\n", argv[1]);
        return 2;
    }
    login.Username = argv[2];
    login.KeyFile = argv[3];
    login.KnownHostsFile = argv[4];
    const std::string directory = argv[5];
    const int runs = argc > 6 ? std::atoi(argv[6]) : 1;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        TSftpClient client;
        client.SetLogin(login);
        TTextLines walked;
        std::vector<std::string> unread;
        std::string root;
        const bool listed =
            client.Connect() && client.EnterDirectory(directory, root) &&
            WalkSftpTree(client, root, true, {}, walked, unread) == TWalkEnd::Listed;
        client.Disconnect();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!listed) {
            std::fprintf(stderr, "walk failed: %s\n", client.FailureText().c_str());
            return 1;
        }
        std::printf("%.3f %zu %zu\n", took.count(), walked.Count(), walked.TextBytes());
    }
    return 0;
}
