/*
 * Helpers for the FTP client tests: they build loopback logins, copy a client's listing into plain
 * strings, poll a server's command record file, and put a time bound on blocking client calls.
 * ReturnsWithin runs a call on an async thread, calls Abort on the client once the bound passes,
 * and then still waits for the call to end. ConnectAndList uses it to connect, optionally change
 * directory and list, filling a TSessionRun as each step succeeds.
 */
#include "ftp/FtpClientCalls.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <thread>

namespace orlith::test {

TFtpLogin LoginTo(int port, TTlsMode tls, const std::string& user, const std::string& password) {
    TFtpLogin login;
    login.Host = "127.0.0.1";
    login.Port = port;
    login.Username = user;
    login.Password = password;
    login.Tls = tls;
    return login;
}

TFtpLogin LoginTo(int port, const std::string& user, const std::string& password) {
    return LoginTo(port, tmOff, user, password);
}

bool List(TFtpClient& client, const std::string& option, std::vector<std::string>& lines) {
    TTextLines listing;
    const bool listed = client.List(option, listing);
    // Cleared even when the listing fails, so lines from an earlier call never remain.
    lines.clear();
    for (std::size_t i = 0; i < listing.Count(); ++i) lines.emplace_back(listing[i]);
    return listed;
}

bool Lists(const std::vector<std::string>& lines, const std::string& name) {
    return std::any_of(lines.begin(), lines.end(), [&name](const std::string& line) {
        // The name must follow a space and the line must be longer than it, so "-rw-r--r-- 1 u g 5
        // Jan 1 a.txt" lists "a.txt", while a bare "a.txt" or "...ba.txt" does not.
        return line.size() > name.size() && line.ends_with(" " + name);
    });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    // getline splits only on '\n', so a line written with CRLF keeps its '\r' and will not equal a
    // bare command in Recorded.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Recorded(const std::filesystem::path& file, const std::string& command) {
    using namespace std::chrono_literals;
    // The file is reread every 20 ms until the deadline, and a line must match command exactly. A
    // file that does not exist yet gives no lines, so the loop keeps waiting.
    for (const auto deadline = std::chrono::steady_clock::now() + kBound;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        const auto lines = ReadLines(file);
        if (std::find(lines.begin(), lines.end(), command) != lines.end()) return true;
    }
    return false;
}

bool ReturnsWithin(TFtpClient& client, std::chrono::seconds bound,
                   const std::function<void()>& call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(bound) == std::future_status::ready) return true;
    // After Abort the future is still waited on, because call may capture the caller's locals by
    // reference, as ConnectAndList's lambda does, and must finish before they go away.
    client.Abort();
    done.wait();
    return false;
}

TSessionRun ConnectAndList(TFtpClient& client, const std::string& directory) {
    TSessionRun run;
    // Each field is set inside the bounded call, so after an abort they show how far the session
    // got. Listed stays false when ChangeDir fails.
    run.Returned = ReturnsWithin(client, kBound, [&] {
        run.Connected = client.Connect();
        if (run.Connected && (directory.empty() || client.ChangeDir(directory))) {
            TTextLines lines;
            run.Listed = client.List("-la", lines);
        }
    });
    return run;
}

}  // namespace orlith::test
