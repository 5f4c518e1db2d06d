// One walk of a served tree, timed: connect, CWD, then the walk a check runs, as many
// times as asked. Prints each run's wall seconds and the listing's lines and bytes.
//
// Usage: tree_walk_bench HOST:PORT DIRECTORY [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Text.h"
#include "scan/FtpClient.h"
#include "scan/TreeWalk.h"

int main(int argc, char** argv) {
    using namespace orlith;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s HOST:PORT DIRECTORY [RUNS]\n", argv[0]);
        return 2;
    }
    TFtpLogin login;
    SplitHostPort(argv[1], login.Host, login.Port);
    login.Username = "anonymous";
    login.Password = "bench@example.org";
    const std::string directory = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        TFtpClient client;
        client.SetLogin(login);
        TTextLines listing;
        std::vector<std::string> unread;
        const bool walked = client.Connect() && client.ChangeDir(directory) &&
                            WalkTree(client, directory, {}, listing, unread) == TWalkEnd::Listed;
        client.Disconnect();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!walked) {
            std::fprintf(stderr, "walk failed: %d %s\n", client.LastReplyCode(),
                         client.LastReply().Text().c_str());
            return 1;
        }
        std::printf("%.3f %zu %zu\n", took.count(), listing.Count(), listing.TextBytes());
    }
    return 0;
}
