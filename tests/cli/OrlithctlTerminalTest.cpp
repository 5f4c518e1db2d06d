/*
 * Runs orlithctl on a pseudo-terminal to prove that a password prompt reads one typed line without
 * echoing it. TTerminalCtl starts the program with forkpty and keeps the master side; ReadUntil
 * collects everything the terminal shows into Shown, WaitFor and WaitForExit both build on it, and
 * Type writes keys into the master as if typed. WaitForExit reaps the child, so the destructor
 * only kills a program that is still running. The test then reads the stored password back through
 * TStoreEngine.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "cli/CliHarness.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;

// orlithctl with a pseudo-terminal as its standard streams, as a person runs it.
class TTerminalCtl {
public:
    explicit TTerminalCtl(const std::vector<std::string>& args) {
        std::vector<std::string> words{ORLITHCTL_PATH};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // The argument vector is built before the fork, so the child only calls execv; its char
        // pointers stay valid because words outlives the call. forkpty gives the child the
        // terminal as its standard streams and leaves Master as the parent's end, and a failed
        // exec ends the child with 127.
        Pid = ::forkpty(&Master, nullptr, nullptr, nullptr);
        if (Pid == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    // Kills and reaps only a child that WaitForExit has not already collected, then closes the
    // master end.
    ~TTerminalCtl() {
        if (Pid > 0 && !Ended) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        if (Master >= 0) ::close(Master);
    }
    // Copies would both kill the same process and close the same descriptor.
    TTerminalCtl(const TTerminalCtl&) = delete;
    TTerminalCtl& operator=(const TTerminalCtl&) = delete;

    // Reads what the terminal shows until it holds part; false when the program closed the
    // terminal first, or after 10 s.
    bool WaitFor(const std::string& part) {
        return ReadUntil([&] { return Shown.find(part) != std::string::npos; });
    }

    void Type(const std::string& keys) const {
        ASSERT_EQ(::write(Master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // The exit status, or -1 when the program is still running after 10 s.
    int WaitForExit() {
        // Reads until the program closes the terminal, then polls for its status fifty times, 100
        // ms apart.
        ReadUntil([] { return false; });
        for (int i = 0; i < 50; ++i) {
            int status = 0;
            if (::waitpid(Pid, &status, WNOHANG) == Pid) {
                Ended = true;
                // A normal exit gives its code; a signal is mapped as a shell does, so SIGKILL (9)
                // becomes 128 + 9 = 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    const std::string& ShownText() const { return Shown; }

private:
    // Each poll waits at most 100 ms, so the 10 s deadline is checked about ten times a second; a
    // read of zero or an error means the program closed the terminal and ends the wait with false.
    bool ReadUntil(const std::function<bool()>& enough) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!enough()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd ready{Master, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(Master, buffer, sizeof buffer);
            if (n <= 0) return false;
            Shown.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    int Master = -1;
    pid_t Pid = -1;
    bool Ended = false;
    std::string Shown;
};

TEST(OrlithctlTerminalTest, PasswordIsOneLineTypedWithoutEcho) {
    TTempHome home;
    ASSERT_EQ(CtlProcess(home, {"add", "alpha", "ftp.example.org", "--user", "walter"}).Exit, 0);
    const std::string typed = "Typed-Pa55word-k4";
    const std::vector<std::vector<std::string>> commands = {
        {"passwd", "alpha"},
        {"add", "beta", "ftp.example.org", "--user", "walter", "--password-stdin"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        TTerminalCtl ctl(args);
        ASSERT_TRUE(ctl.WaitFor("Password: ")) << ctl.ShownText();
        // Enter on a terminal sends a carriage return, not a newline.
        ctl.Type(typed + "\r");
        // One line is the whole answer: no Ctrl+D needed.
        EXPECT_EQ(ctl.WaitForExit(), 0) << ctl.ShownText();
        // The typed text must not appear among what the terminal showed, i.e. it was not echoed.
        EXPECT_EQ(ctl.ShownText().find(typed), std::string::npos) << ctl.ShownText();
        EXPECT_EQ(TStoreEngine(home).Named(args[1]).FTPPassword, typed);
    }
}

}  // namespace
}  // namespace orlith
