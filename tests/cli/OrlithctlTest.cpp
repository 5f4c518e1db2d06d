/*
 * Tests of the orlithctl commands as a user sees them: what add, import, rename, passwd, enable,
 * disable, reset and remove accept or refuse, their exit codes and messages, help and usage
 * errors, and the lock a running watch holds. Most tests take a StoreDump before a refused command
 * and compare it afterwards, proving nothing was written. The OrlithctlTest fixture gives each
 * test a temporary home, and its helpers parse the tab-separated output of list into rows and
 * columns. TWatchProcess runs a real watch as the other instance holding the lock, and
 * TEndlessInput feeds the in-process RunOrlithctl a standard input that never ends.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "store/RegistryKeys.h"
#include "store/SettingsStore.h"
#include "support/ImportLines.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;

// A running "orlithctl watch": another instance, holding the lock until it is killed.
class TWatchProcess {
public:
    TWatchProcess() {
        int err[2];
        // If the pipe cannot be made, Pid stays -1 and Said stays empty, so Running() reports
        // false.
        if (::pipe2(err, O_CLOEXEC) != 0) return;
        Pid = ::fork();
        if (Pid == 0) {
            // Input and output go to /dev/null and standard error to the pipe; dup2 gives fd 2
            // without the close-on-exec flag, so only that copy of the pipe survives execl.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(err[1], 2);
            ::execl(ORLITHCTL_PATH, ORLITHCTL_PATH, "watch", nullptr);
            ::_exit(127);
        }
        ::close(err[1]);
        // The parent's write end is closed first, so read returns 0 once the child exits instead
        // of waiting forever.
        Err = err[0];
        // Its first line comes once it holds the lock. The poll only keeps a broken
        // program from hanging the test.
        pollfd ready{Err, POLLIN, 0};
        char buffer[256];
        // Stops at the first complete line; output read beyond it stays in Said.
        while (Said.find('\n') == std::string::npos && ::poll(&ready, 1, 60'000) > 0) {
            const ssize_t n = ::read(Err, buffer, sizeof buffer);
            if (n <= 0) break;
            Said.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ~TWatchProcess() { Kill(); }

    // A starts-with check: rfind at position 0 matches only a prefix.
    bool Running() const { return Said.rfind("orlithctl: watching", 0) == 0; }

    // Sends the signal and waits up to 10 s for the program to end by itself: its exit
    // code, or -1 when it did not end so.
    int Stop(int signal) {
        ::kill(Pid, signal);
        // 10'000 ms in 10 ms steps, at most a thousand status checks.
        for (int waited = 0; waited < 10'000; waited += 10) {
            int status = 0;
            if (::waitpid(Pid, &status, WNOHANG) == Pid) {
                // Cleared so that Kill, run again by the destructor, does not signal a process
                // already reaped.
                Pid = -1;
                // An end by the signal itself counts as -1, so only a program that handled the
                // signal and exited passes.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    void Kill() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
            Pid = -1;
        }
        // Open until the end, so a later message cannot kill it by SIGPIPE.
        if (Err >= 0) ::close(Err);
        Err = -1;
    }

    pid_t Id() const { return Pid; }

    std::string Said;

private:
    pid_t Pid = -1;
    int Err = -1;
};

// Two upper-case hex digits per byte, e.g. "A " gives "4120"; used to compare with the store
// dump's values.
std::string Hex(const std::string& bytes) {
    std::string hex;
    for (const unsigned char c : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", c);
        hex += pair;
    }
    return hex;
}

class OrlithctlTest : public ::testing::Test {
protected:
    // Adds a connection that passes every check and returns its ID.
    static std::string Add(const std::string& name) {
        const TRun run = Ctl({"add", name, "ftp.example.org", "--user", "walter"});
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        return run.Out.empty() ? "" : run.Out.substr(0, run.Out.size() - 1);
    }

    // One row per connection, split on tabs and lines.
    static Rows List() {
        const TRun run = Ctl({"list"});
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        return Split(run.Out);
    }

    // at() makes a short row fail the test instead of reading past it.
    static std::vector<std::string> Column(const Rows& rows, std::size_t column) {
        std::vector<std::string> values;
        for (const auto& row : rows) values.push_back(row.at(column));
        return values;
    }

    // Column 1 of the listing holds the connection name.
    static std::vector<std::string> Names() { return Column(List(), 1); }

    test::TTempHome Home;
};

TEST_F(OrlithctlTest, AddedConnectionsListOneTabSeparatedLineEach) {
    EXPECT_TRUE(List().empty());

    // The name's surrounding spaces are trimmed and "pub/" is listed as "/pub".
    const TRun first =
        Ctl({"add", " alpha ", "my-ftp_1.example.org:2121", "--user", "walter", "--dir", "pub/"});
    ASSERT_EQ(first.Exit, kExitOk) << first.Err;
    // The ID printed on success is six upper-case hex digits and a newline.
    EXPECT_TRUE(std::regex_match(first.Out, std::regex("[0-9A-F]{6}\n"))) << first.Out;
    // Twenty characters is the longest name taken; twenty-one is refused.
    const std::string twentyCharacters(20, 'n');
    const TRun second = Ctl({"add", twentyCharacters, "ftp.example.org", "--anonymous",
                             "--recursive", "--initial-add", "--listing", "Walk"});
    ASSERT_EQ(second.Exit, kExitOk) << second.Err;
    const std::string firstID = first.Out.substr(0, 6), secondID = second.Out.substr(0, 6);
    EXPECT_NE(firstID, secondID);

    // The listing method given as "Walk" shows as "walk", and a connection without --listing shows
    // "auto".
    EXPECT_EQ(List(), (Rows{{firstID, "alpha", "my-ftp_1.example.org:2121", "/pub", "0", "0",
                             kNotCheckedText, "0", "0", "0", "auto", "off", ""},
                            {secondID, twentyCharacters, "ftp.example.org", "/", "0", "0",
                             kNotCheckedText, "0", "0", "0", "walk", "off", ""}}));

    TStoreEngine store(Home);
    const TDb& alpha = store.Named("alpha");
    EXPECT_FALSE(alpha.Anonymous);
    EXPECT_EQ(alpha.FTPUsername, "walter");
    EXPECT_FALSE(alpha.ScanRecursive);
    EXPECT_FALSE(alpha.InitialAdd);
    const TDb& anonymous = store.Named(twentyCharacters);
    EXPECT_TRUE(anonymous.Anonymous);
    EXPECT_EQ(anonymous.FTPUsername, "anonymous");
    EXPECT_TRUE(anonymous.ScanRecursive);
    EXPECT_TRUE(anonymous.InitialAdd);
    EXPECT_EQ(anonymous.ListingMethod, TListingMethod::Walk);
}

TEST_F(OrlithctlTest, AddRefusesWhatTheDialogWouldRefuseAndStoresNothing) {
    Add("alpha");
    const auto before = StoreDump(Home);
    struct TCase {
        std::vector<std::string> Args;
        std::string Error;
        std::string Input = "";
    };
    const std::string user[] = {"--user", "walter"};
    // The port 4294967317 is 2^32 + 21: a value that would become 21 if cut to 32 bits must still
    // be refused.
    std::vector<TCase> cases = {
        {{"", "h", user[0], user[1]}, "Connection Name is blank."},
        {{"   ", "h", user[0], user[1]}, "Connection Name is blank."},
        {{"alpha", "h", user[0], user[1]}, "Connection Name already in use."},
        {{" alpha ", "h", user[0], user[1]}, "Connection Name already in use."},
        {{std::string(21, 'n'), "h", user[0], user[1]},
         "Connection Name is longer than 20 characters."},
        {{"a\tb", "h", user[0], user[1]}, "Connection Name may not contain control characters."},
        {{"n", "", user[0], user[1]}, "FTP Host is missing."},
        {{"n", "host:", user[0], user[1]}, "An invalid port is specified."},
        {{"n", "host:ftp", user[0], user[1]}, "An invalid port is specified."},
        {{"n", "host:4294967317", user[0], user[1]}, "An invalid port is specified."},
        {{"n", "ftp example.org", user[0], user[1]}, "FTP Host may hold only letters, digits"},
        {{"n", "ftp://example.org", user[0], user[1]}, "FTP Host may hold only letters, digits"},
        {{"n", "h\x7f", user[0], user[1]}, "FTP Host may not contain control characters."},
        {{"n", "h"}, "Username is missing."},
        {{"n", "h", "--user", "  "}, "Username is missing."},
        {{"n", "h", "--user", "u\x1b"}, "Username may not contain control characters."},
        {{"n", "h", user[0], user[1], "--dir", "/pub\n"},
         "Remote Directory may not contain control characters."},
        {{"n", "h", user[0], user[1], "--dir", std::string(256, 'd')},
         "Remote Directory is longer than 255 characters."},
        {{"n", "h", user[0], user[1], "--password-stdin"},
         "Password may not contain control characters.",
         "a\tb"},
    };
    // One case for each of the six characters a name may not hold.
    for (const char forbidden : std::string("*?\"<>|"))
        cases.push_back({{std::string("a") + forbidden + "b", "h", user[0], user[1]},
                         "Connection Name may not contain any of * ? \" < > |."});

    for (auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        // Prepended after SCOPED_TRACE, so the trace shows the arguments without the command.
        c.Args.insert(c.Args.begin(), "add");
        const TRun run = Ctl(c.Args, c.Input);
        EXPECT_EQ(run.Exit, kExitRefused);
        EXPECT_TRUE(Holds(run.Err, c.Error));
        // Nothing goes to standard output, where a successful add prints the ID.
        EXPECT_TRUE(run.Out.empty());
    }
    EXPECT_EQ(StoreDump(Home), before);
}

// import holds every line to the checks add makes, and says why in its error file.
TEST_F(OrlithctlTest, ImportRefusesWhatAddRefusesForTheSameReason) {
    // The import error file is expected in this folder.
    const TTemporaryFolder temporary{Home.Root() / "tmp"};
    const struct {
        std::string Name;
        std::string Host;
        std::string Reason;
    } cases[] = {
        {"a*b", "h", "Connection Name may not contain any of * ? \" < > |."},
        {"a\x1b"
         "b",
         "h", "Connection Name may not contain control characters."},
        {"a\rb", "h", "Connection Name may not contain control characters."},
        {std::string("a\0b", 3), "h", "Connection Name may not contain control characters."},
        {"caf\xE9", "h", "Connection Name may hold only UTF-8 text."},
        {std::string(300, 'n'), "h", "Connection Name is longer than 20 characters."},
        {"n", "evil host", "FTP Host may hold only letters, digits and the characters - _ . :"},
        {"n", "h:99999", "An invalid port is specified."},
        {"n", "h:-5", "An invalid port is specified."},
        {"n", "h:0", "An invalid port is specified."},
    };
    Add("alpha");
    const auto before = StoreDump(Home);
    std::string lines, reasons;
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason + " " + c.Host);
        // Each bad field is first shown to be refused by add with the same reason.
        const TRun add = Ctl({"add", c.Name, c.Host, "--user", "walter"});
        EXPECT_EQ(add.Exit, kExitRefused);
        EXPECT_TRUE(Holds(add.Err, c.Reason));
        // Field 2 of an import line is the host.
        lines += ImportLine(c.Name, {{2, c.Host}}) + "\n";
        // The error file uses CRLF line ends: "Line N:", the reason, then a blank line.
        reasons += "Line " + std::to_string(++number) + ":\r\n" + c.Reason + "\r\n\r\n";
    }
    const std::filesystem::path file = Home.Root() / "connections.txt";
    WriteFile(file, lines);
    const TRun import = Ctl({"import", file.string()});
    EXPECT_EQ(import.Exit, kExitRefused);
    // Every line is bad, so the count is 0 and the store must be unchanged.
    EXPECT_TRUE(Holds(import.Out, "0 connections have been imported."));
    EXPECT_EQ(ReadFile(temporary.Folder / "Orlith Import Errors.txt"), reasons);
    EXPECT_EQ(StoreDump(Home), before);
}

TEST_F(OrlithctlTest, UsageErrorsExitTwoBeforeTouchingTheStore) {
    Add("alpha");
    const auto before = StoreDump(Home);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "orlithctl: a command is missing\nTry 'orlithctl --help'\n"},
        {{"frobnicate"}, "orlithctl: unknown command frobnicate\nTry 'orlithctl --help'\n"},
        {{"list", "alpha"}, "orlithctl: wrong number of arguments\nTry 'orlithctl list --help'\n"},
        {{"add", "n"}, "orlithctl: wrong number of arguments\nTry 'orlithctl add --help'\n"},
        {{"add", "n", "h", "extra", "--anonymous"}, "orlithctl: wrong number of arguments\n"},
        {{"rename", "alpha"}, "orlithctl: wrong number of arguments\n"},
        {{"passwd"}, "orlithctl: wrong number of arguments\n"},
        {{"remove", "alpha", "beta"}, "orlithctl: wrong number of arguments\n"},
        {{"add", "n", "h", "--bogus"}, "orlithctl: unknown option --bogus\n"},
        {{"enable", "alpha", "--force"}, "orlithctl: unknown option --force\n"},
        {{"check", "alpha", "-x"}, "orlithctl: unknown option -x\n"},
        {{"list", "-q"}, "orlithctl: unknown option -q\n"},
        {{"check", "-q", "alpha", "--verbose"},
         "orlithctl: --quiet and --verbose exclude each other\n"},
        // A password on the command line would show in every process listing.
        {{"add", "n", "h", "--user", "u", "--password", "secret"},
         "orlithctl: unknown option --password\n"},
        {{"add", "n", "h", "--password=secret"}, "orlithctl: unknown option --password\n"},
        {{"add", "n", "h", "--user"}, "orlithctl: --user needs a value\n"},
        {{"add", "n", "h", "--anonymous=1"}, "orlithctl: --anonymous takes no value\n"},
        {{"add", "n", "h", "--anonymous", "--user", "u"},
         "orlithctl: --anonymous goes with neither"},
        {{"add", "n", "h", "--anonymous", "--password-stdin"},
         "orlithctl: --anonymous goes with neither"},
        {{"events", "alpha", "--format=xml"}, "orlithctl: --format takes tsv, url or html\n"},
        {{"add", "n", "h", "--anonymous", "--listing", "fast"},
         "orlithctl: --listing takes auto, recursive or walk\n"},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // Standard input holds a password, so a case that got as far as reading one would not
        // wait.
        const TRun run = Ctl(args, "secret\n");
        EXPECT_EQ(run.Exit, kExitUsage);
        // A prefix match; where only the first line is given, the line count below still checks
        // the second.
        EXPECT_EQ(run.Err.rfind(error, 0), 0U) << run.Err;
        // The problem and where to find help: two lines, no more.
        EXPECT_EQ(std::ranges::count(run.Err, '\n'), 2) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
    EXPECT_EQ(StoreDump(Home), before);
}

TEST_F(OrlithctlTest, EachCommandPrintsItsOwnUsageOnHelp) {
    for (const char* command :
         {"list", "add", "rename", "passwd", "enable", "disable", "reset", "remove", "check",
          "watch", "events", "import", "export-connections", "set", "prefs"}) {
        SCOPED_TRACE(command);
        for (const char* help : {"--help", "-h"}) {
            // "some" is an extra argument, so help must win over the argument count.
            const TRun run = Ctl({command, "some", help});
            EXPECT_EQ(run.Exit, kExitOk);
            EXPECT_TRUE(Holds(run.Out, std::string("Usage:\n  ") + command + " "));
            EXPECT_TRUE(run.Err.empty());
        }
    }
    const TRun one = Ctl({"help", "check"});
    EXPECT_EQ(one.Exit, kExitOk);
    // "help check" prints the same text as "check --help".
    EXPECT_EQ(one.Out, Ctl({"check", "--help"}).Out);
    const TRun unknown = Ctl({"help", "frobnicate"});
    EXPECT_EQ(unknown.Exit, kExitUsage);
    EXPECT_EQ(unknown.Err, "orlithctl: unknown command frobnicate\nTry 'orlithctl --help'\n");
    const TRun all = Ctl({"--help"});
    EXPECT_EQ(all.Exit, kExitOk);
    EXPECT_TRUE(Holds(all.Out, "Usage: orlithctl COMMAND"));
    EXPECT_TRUE(Holds(all.Out, "  prefs [FIELD=VALUE...]"));
}

TEST_F(OrlithctlTest, OptionsTakeTheirValueAfterAnEqualsSignToo) {
    const TRun run = Ctl({"add", "n", "ftp.example.org", "--user=walter", "--dir=/pub"});
    ASSERT_EQ(run.Exit, kExitOk) << run.Err;
    // Column 3 is the remote directory.
    EXPECT_EQ(List().at(0).at(3), "/pub");
}

TEST_F(OrlithctlTest, RenameChecksTheNewNameAgainstTheOtherConnections) {
    struct TCase {
        std::string NewName;
        int Exit;
        std::vector<std::string> Names;
        std::string Error = "";
    };
    const TCase cases[] = {
        {"alpha", kExitOk, {"alpha", "beta"}},
        {"gamma", kExitOk, {"gamma", "beta"}},
        {"BETA", kExitOk, {"BETA", "beta"}},
        {"beta", kExitRefused, {"alpha", "beta"}, "Connection Name already in use."},
        {"", kExitRefused, {"alpha", "beta"}, "Connection Name is blank."},
        {"a|b", kExitRefused, {"alpha", "beta"}, "Connection Name may not contain any of"},
        {std::string(21, 'n'),
         kExitRefused,
         {"alpha", "beta"},
         "Connection Name is longer than 20 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.NewName);
        // Each case expects to start from exactly alpha and beta, so it gets its own home.
        test::TTempHome home;
        const std::string id = Add("alpha");
        Add("beta");
        const TRun run = Ctl({"rename", "alpha", c.NewName});
        // A rename to the name it already has, and "BETA" beside "beta", both pass: only another
        // connection's exact name is in use.
        EXPECT_EQ(run.Exit, c.Exit);
        EXPECT_TRUE(Holds(run.Err, c.Error));
        const Rows rows = List();
        EXPECT_EQ(Column(rows, 1), c.Names);
        // The renamed connection keeps its row and its ID.
        EXPECT_EQ(rows.at(0).at(0), id);
    }
}

TEST_F(OrlithctlTest, PasswdStoresTheTrimmedFirstLineOfStandardInput) {
    const std::pair<std::string, std::string> cases[] = {
        {"s3cret\n", "s3cret"},
        {"s3cret\r\n", "s3cret"},
        {"  s3 cret  ", "s3 cret"},
        {"   \n", ""},
        {"", ""},
    };
    Add("alpha");
    for (const auto& [input, stored] : cases) {
        SCOPED_TRACE(input);
        const TRun run = Ctl({"passwd", "alpha"}, input);
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        EXPECT_EQ(TStoreEngine(Home).Named("alpha").FTPPassword, stored);
    }

    const auto before = StoreDump(Home);
    // A second line counts as control characters, and the refusal writes nothing.
    const TRun refused = Ctl({"passwd", "alpha"}, "two\nlines\n");
    EXPECT_EQ(refused.Exit, kExitRefused);
    EXPECT_TRUE(Holds(refused.Err, "Password may not contain control characters."));
    EXPECT_EQ(StoreDump(Home), before);
}

// Standard input that never ends (as /dev/zero), counting what was taken from it; it gives
// up after a bound so that a reader that wants all of it fails instead of running forever.
class TEndlessInput : public std::streambuf {
public:
    // 16 MiB; a reader that wanted all input would hit this end and fail instead of hanging.
    static constexpr std::size_t kGiveUpAfter = std::size_t{16} << 20;
    std::size_t Taken = 0;

protected:
    // Each refill counts 4096 bytes toward Taken; once the bound is reached it reports end of
    // input.
    int_type underflow() override {
        if (Taken >= kGiveUpAfter) return traits_type::eof();
        Taken += sizeof Chunk;
        setg(Chunk, Chunk, Chunk + sizeof Chunk);
        return traits_type::to_int_type('x');
    }

private:
    // Zero-filled, so every byte handed out is '\0'.
    char Chunk[4096] = {};
};

TEST_F(OrlithctlTest, PasswordsAreReadWithinTheirBoundFromAnEndlessInput) {
    Add("alpha");
    const auto before = StoreDump(Home);
    const std::vector<std::vector<std::string>> commands = {
        {"passwd", "alpha"},
        {"add", "beta", "ftp.example.org", "--user", "walter", "--password-stdin"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        TEndlessInput endless;
        std::istream in(&endless);
        std::ostringstream out, err;
        // Runs in-process so the stream's count can be read afterwards.
        EXPECT_EQ(RunOrlithctl(args, in, out, err), kExitRefused);
        EXPECT_EQ(err.str(), "orlithctl: Password is longer than 255 characters.\n");
        // 64 KiB is at most sixteen refills of 4096 bytes, far below the 16 MiB end.
        EXPECT_LE(endless.Taken, std::size_t{64} << 10);
    }
    EXPECT_EQ(StoreDump(Home), before);

    // The longest password the field takes still passes, in its widest characters too.
    for (const std::string& longest : {std::string(255, 'p'), [] {
                                           std::string wide;
                                           // Each of these characters takes four UTF-8 bytes, so
                                           // 255 of them are 1020 bytes; the bound counts
                                           // characters, not bytes.
                                           for (int i = 0; i < 255; ++i) wide += "\xF0\x9F\x94\x91";
                                           return wide;
                                       }()}) {
        const TRun run = Ctl({"passwd", "alpha"}, longest + "\r\n");
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        EXPECT_EQ(TStoreEngine(Home).Named("alpha").FTPPassword, longest);
    }
    // One character over the bound is refused.
    const TRun tooLong = Ctl({"passwd", "alpha"}, std::string(256, 'p') + "\n");
    EXPECT_EQ(tooLong.Exit, kExitRefused);
    EXPECT_TRUE(Holds(tooLong.Err, "Password is longer than 255 characters."));
}

// Both ways in for a password, through the real program's standard input.
TEST_F(OrlithctlTest, PasswordsReachTheStoreOnlyScrambled) {
    const std::string added = "Added-Pa55word-x7", changed = "Changed-Pa55word-q9";
    // Through the real program, so the password passes the actual standard input.
    const TRun add = CtlProcess(Home, {"add", "alpha", "h", "--user", "walter", "--password-stdin"},
                                added + "\n");
    ASSERT_EQ(add.Exit, kExitOk) << add.Err;
    EXPECT_EQ(TStoreEngine(Home).Named("alpha").FTPPassword, added);
    const TRun passwd = CtlProcess(Home, {"passwd", "alpha"}, changed + "\n");
    ASSERT_EQ(passwd.Exit, kExitOk) << passwd.Err;
    EXPECT_EQ(TStoreEngine(Home).Named("alpha").FTPPassword, changed);

    // The store file and its write-ahead log together, so a password still held only in the log
    // also fails the test.
    std::string bytes = ReadFile(Home.StoreFile());
    ASSERT_FALSE(bytes.empty());
    bytes += ReadFile(Home.StoreFile().string() + "-wal");
    EXPECT_FALSE(Holds(bytes, added));
    EXPECT_FALSE(Holds(bytes, changed));
}

TEST_F(OrlithctlTest, EnableAndDisableShowInTheListing) {
    Add("alpha");
    Add("beta");
    // Enabling or disabling twice leaves the flag as it is; column 4 holds it for alpha and beta
    // in that order.
    const std::pair<std::vector<std::string>, std::vector<std::string>> steps[] = {
        {{"enable", "beta"}, {"0", "1"}},  {{"enable", "beta"}, {"0", "1"}},
        {{"enable", "alpha"}, {"1", "1"}}, {{"disable", "beta"}, {"1", "0"}},
        {{"disable", "beta"}, {"1", "0"}},
    };
    for (const auto& [args, monitored] : steps) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRun run = Ctl(args);
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        EXPECT_EQ(Column(List(), 4), monitored);
    }
}

TEST_F(OrlithctlTest, ResetClearsTheCountersOfThatConnectionOnly) {
    Add("alpha");
    Add("beta");
    {
        TStoreEngine store(Home);
        for (std::int32_t i = 0; i < 2; ++i) {
            // Rows 0 and 1 are alpha and beta in the order added; SaveConnection writes each back
            // so the separate reset process sees it.
            TDb& db = TOrlithTestAccess::Table(*store.Engine).Dbs[static_cast<std::size_t>(i)];
            db.AddedFilesCount = 5;
            db.ModifiedFilesCount = 6;
            db.DeletedFilesCount = 7;
            db.MarkStatus = true;
            db.LastResetTimeStamp = 1.0;
            store.Engine->SaveConnection(i);
        }
    }
    const TRun run = Ctl({"reset", "beta"});
    ASSERT_EQ(run.Exit, kExitOk) << run.Err;

    const Rows rows = List();
    // Columns 7 to 9 are the added, modified and deleted counts: alpha keeps 5, 6, 7 and beta is
    // cleared.
    EXPECT_EQ(std::vector(rows.at(0).begin() + 7, rows.at(0).begin() + 10),
              (std::vector<std::string>{"5", "6", "7"}));
    EXPECT_EQ(std::vector(rows.at(1).begin() + 7, rows.at(1).begin() + 10),
              (std::vector<std::string>{"0", "0", "0"}));
    TStoreEngine store(Home);
    EXPECT_FALSE(store.Named("beta").MarkStatus);
    // Reset moves the reset time past the value planted above.
    EXPECT_GT(store.Named("beta").LastResetTimeStamp, 1.0);
    EXPECT_TRUE(store.Named("alpha").MarkStatus);
}

TEST_F(OrlithctlTest, RemoveTakesTheRowItsSnapshotAndEventsAndMovesLaterRowsUp) {
    const std::string alpha = Add("alpha"), beta = Add("beta"), gamma = Add("gamma");
    const auto signatures = Home.DataHome() / "Orlith" / "Signatures";
    const auto events = Home.DataHome() / "Orlith" / "Events";
    std::filesystem::create_directories(signatures);
    std::filesystem::create_directories(events);
    for (const auto& id : {beta, gamma}) {
        // A snapshot and one day's event files for beta and gamma, to see which ones remove
        // deletes.
        std::ofstream(signatures / (id + ".sign")) << "x";
        std::ofstream(events / (id + "~20240101.evn")) << "x";
        std::ofstream(events / (id + "~20240101.idx")) << "x";
    }

    ASSERT_EQ(Ctl({"remove", "beta"}).Exit, kExitOk);
    EXPECT_EQ(Column(List(), 0), (std::vector{alpha, gamma}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "gamma"}));
    EXPECT_FALSE(std::filesystem::exists(signatures / (beta + ".sign")));
    EXPECT_FALSE(std::filesystem::exists(events / (beta + "~20240101.evn")));
    EXPECT_FALSE(std::filesystem::exists(events / (beta + "~20240101.idx")));
    EXPECT_TRUE(std::filesystem::exists(signatures / (gamma + ".sign")));
    EXPECT_TRUE(std::filesystem::exists(events / (gamma + "~20240101.evn")));
    const auto dump = StoreDump(Home);
    // The ID list holds each remaining ID followed by a space, stored as bytes and compared in
    // hex.
    EXPECT_EQ(dump.at(std::string(kConnectionsKey) + "|" + kConnectionIDsValue),
              Hex(alpha + " " + gamma + " "));
    // No key or value name may still carry beta's ID.
    for (const auto& [name, value] : dump) EXPECT_FALSE(Holds(name, beta));

    ASSERT_EQ(Ctl({"remove", "gamma"}).Exit, kExitOk);
    ASSERT_EQ(Ctl({"remove", "alpha"}).Exit, kExitOk);
    EXPECT_TRUE(List().empty());
    // The name beta is free again once its connection is gone.
    EXPECT_EQ(Ctl({"add", "beta", "h", "--anonymous"}).Exit, kExitOk);
}

TEST_F(OrlithctlTest, CommandsOnAnUnknownNameChangeNothing) {
    Add("alpha");
    const auto before = StoreDump(Home);
    const std::vector<std::vector<std::string>> commands = {
        {"rename", "Alpha", "beta"}, {"passwd", "nosuch"}, {"enable", "nosuch"},
        {"disable", "nosuch"},       {"reset", "nosuch"},  {"remove", "alpha "},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRun run = Ctl(args, "secret\n");
        EXPECT_EQ(run.Exit, kExitRefused);
        // The message quotes the name as it was given.
        EXPECT_TRUE(Holds(run.Err, "No connection is named \"" + args[1] + "\"."));
    }
    EXPECT_EQ(StoreDump(Home), before);
}

TEST_F(OrlithctlTest, TheProgramExitsWithTheOutcome) {
    // The second add of alpha is refused because the first took the name.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"add", "alpha", "h", "--anonymous"}, kExitOk},
        {{"add", "alpha", "h", "--anonymous"}, kExitRefused},
        {{"enable", "nosuch"}, kExitRefused},
        {{"add", "alpha"}, kExitUsage},
        {{}, kExitUsage},
        {{"list"}, kExitOk},
    };
    for (const auto& [args, exit] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(CtlProcess(Home, args).Exit, exit);
    }
}

TEST_F(OrlithctlTest, WhileWatchRunsOnlyTheReadingCommandsWork) {
    Add("alpha");
    Add("beta");
    // Captured before watch starts, to compare with the listing made while it runs.
    const std::string listed = Ctl({"list"}).Out;
    TWatchProcess watch;
    ASSERT_TRUE(watch.Running()) << watch.Said;
    // Taken while watch runs, so any write by a refused command shows as a difference.
    const auto before = StoreDump(Home);

    const std::vector<std::vector<std::string>> commands = {
        {"add", "gamma", "h", "--anonymous"},
        {"rename", "alpha", "gamma"},
        {"passwd", "alpha"},
        {"enable", "alpha"},
        {"disable", "alpha"},
        {"reset", "alpha"},
        {"remove", "alpha"},
        {"remove", "nosuch"},
        {"set", "alpha", "AlertOnAdded=0"},
        {"prefs", "ScanInterval=5"},
        {"import", (Home.Root() / "connections.txt").string()},
    };
    // Who holds the data and how to end it.
    const std::string pid = std::to_string(watch.Id());
    for (const auto& args : commands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // Standard input holds a password, so passwd fails on the lock and not on waiting for
        // input.
        const TRun run = CtlProcess(Home, args, "secret\n");
        EXPECT_EQ(run.Exit, kExitRefused);
        // The message names watch's process ID in both places, so the user knows what to stop.
        EXPECT_TRUE(Holds(run.Err, "Orlith is running: orlithctl watch (process " + pid +
                                       ") holds your data. Stop it (Ctrl+C where it runs, or "
                                       "\"kill " +
                                       pid + "\") and try again."));
        EXPECT_TRUE(run.Out.empty());
    }
    EXPECT_EQ(StoreDump(Home), before);

    const TRun list = CtlProcess(Home, {"list"});
    EXPECT_EQ(list.Exit, kExitOk) << list.Err;
    // A listing while watch runs matches the one made before it started.
    EXPECT_EQ(list.Out, listed);
    for (const std::vector<std::string>& reading :
         {std::vector<std::string>{"prefs"}, std::vector<std::string>{"events", "alpha"},
          std::vector<std::string>{"show", "alpha"}}) {
        const TRun run = CtlProcess(Home, reading);
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
    }
}

TEST_F(OrlithctlTest, WatchEndsCleanlyOnCtrlCOrTermination) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::strsignal(signal));
        TWatchProcess watch;
        ASSERT_TRUE(watch.Running()) << watch.Said;
        // Both signals must lead watch to exit on its own with kExitOk.
        EXPECT_EQ(watch.Stop(signal), kExitOk);
    }
    // The start-at-login entry would start a window program that is not there.
    EXPECT_FALSE(std::filesystem::exists(Home.ConfigHome() / "autostart" / "orlith.desktop"));
}

TEST_F(OrlithctlTest, AKilledWatchLeavesTheLockFree) {
    TWatchProcess watch;
    ASSERT_TRUE(watch.Running()) << watch.Said;
    // Refused while watch holds the lock.
    EXPECT_EQ(CtlProcess(Home, {"add", "alpha", "h", "--anonymous"}).Exit, kExitRefused);
    // SIGKILL leaves watch no chance to run cleanup, yet the next add must succeed.
    watch.Kill();
    const TRun run = CtlProcess(Home, {"add", "alpha", "h", "--anonymous"});
    EXPECT_EQ(run.Exit, kExitOk) << run.Err;
    EXPECT_EQ(Names(), std::vector<std::string>{"alpha"});
}

}  // namespace
}  // namespace orlith
