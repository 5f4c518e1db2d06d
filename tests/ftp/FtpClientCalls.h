#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scan/FtpClient.h"

namespace orlith::test {

// What the FTP client's tests share: logins to a test server, listings as strings that
// compare and print well, a server's record of commands, and a bound on every call that
// would otherwise hang when the client is broken.

inline constexpr std::chrono::seconds kBound{10};

TFtpLogin LoginTo(int port, TTlsMode tls, const std::string& user = "anonymous",
                  const std::string& password = "guest@example.com");
TFtpLogin LoginTo(int port, const std::string& user = "anonymous",
                  const std::string& password = "guest@example.com");

// client.List with the lines as strings.
bool List(TFtpClient& client, const std::string& option, std::vector<std::string>& lines);
// A long listing line names its entry last.
bool Lists(const std::vector<std::string>& lines, const std::string& name);
std::string Joined(const std::vector<std::string>& lines);

std::vector<std::string> ReadLines(const std::filesystem::path& file);
// Polls a server's record of commands, at most for kBound.
bool Recorded(const std::filesystem::path& file, const std::string& command);

// Runs call on a thread of its own; a call still blocked after bound is aborted, so a
// broken client fails the test instead of hanging it.
bool ReturnsWithin(TFtpClient& client, std::chrono::seconds bound,
                   const std::function<void()>& call);

// A session as far as a hostile server lets it go: the login, CWD directory when one is
// given, then a listing, all within kBound.
struct TSessionRun {
    bool Returned = false;
    bool Connected = false;
    bool Listed = false;
};
TSessionRun ConnectAndList(TFtpClient& client, const std::string& directory = {});

}  // namespace orlith::test
