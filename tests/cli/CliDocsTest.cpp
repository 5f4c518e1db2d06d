/*
 * Checks the installed documentation against the program itself. The bash completion script is
 * sourced into a fresh bash with a made-up COMP_WORDS, and what it leaves in COMPREPLY is compared
 * with the expected offers. Each option in the usage table is fed to an in-process orlithctl to
 * show it is accepted. Both man pages are rendered with groff, which must give no warnings and
 * must show every command's usage line and every switch with its help. Output and Quoted are the
 * shell plumbing the tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/AppSwitches.h"
#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "cli/CliUsage.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Folder with the completion scripts and the man pages, fixed by a macro given at build time.
const fs::path kDocs = ORLITH_CLI_DOCS_DIR;

// Standard output of a shell command line; the command's exit status in status.
std::string Output(const std::string& command, int& status) {
    std::string text;
    // On popen failure nothing is read and status keeps the caller's value, which is -1 in every
    // caller here, so their EXPECT_EQ(status, 0) fails.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // pclose gives a wait status, so 0 means the shell exited normally with 0.
    status = ::pclose(pipe);
    return text;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // Each embedded quote becomes '\'' (close, escaped quote, reopen), so it's turns into
    // 'it'\''s' and the shell reads one word back.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What bash offers for the last of words, through the completion script of words' first
// (the program) as installed.
std::vector<std::string> BashCompletes(const std::vector<std::string>& words) {
    std::string array;
    for (const std::string& word : words) array += Quoted(word) + ' ';
    // For {"orlithctl", "s"} this sources orlithctl.bash, sets COMP_WORDS=('orlithctl' 's' ) and
    // COMP_CWORD=1, calls _orlithctl and prints one offer per line.
    const std::string script = "source " + Quoted((kDocs / (words[0] + ".bash")).string()) +
                               "; COMP_WORDS=(" + array +
                               "); COMP_CWORD=" + std::to_string(words.size() - 1) + "; _" +
                               words[0] + "; printf '%s\\n' \"${COMPREPLY[@]}\"";
    int status = -1;
    // The built orlithctl's folder comes first, so any program call the script makes reaches the
    // build under test; /usr/bin:/bin cover the shell tools.
    const std::string path = fs::path(ORLITHCTL_PATH).parent_path().string() + ":/usr/bin:/bin";
    std::istringstream lines(
        Output("PATH=" + Quoted(path) + " bash --norc -c " + Quoted(script), status));
    EXPECT_EQ(status, 0);
    std::vector<std::string> offered;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) offered.push_back(line);
    // Sorted because the test compares sets of offers, not the script's order.
    std::ranges::sort(offered);
    return offered;
}

TEST(CliDocsTest, BashCompletesCommandsOptionsChoicesAndNames) {
    // The connection names are offered from this home's store; "my site" shows that a name with a
    // space comes back as one word.
    TTempHome home;
    for (const char* name : {"site", "my site", "other"})
        ASSERT_EQ(Ctl({"add", name, "ftp.example.org", "--anonymous"}).Exit, kExitOk);
    using V = std::vector<std::string>;
    const std::pair<V, V> cases[] = {
        {{"orlithctl", "ch"}, {"check"}},
        {{"orlithctl", "s"}, {"set", "show"}},
        {{"orlithctl", "add", "n", "h", "--l"}, {"--listing"}},
        {{"orlithctl", "add", "n", "h", "--listing", ""}, {"auto", "recursive", "walk"}},
        {{"orlithctl", "add", "n", "h", "--tls", "ex"}, {"explicit"}},
        {{"orlithctl", "events", "site", "--format", "h"}, {"html"}},
        {{"orlithctl", "check", "-"}, {"--help", "--json", "--quiet", "--verbose"}},
        {{"orlithctl", "check", ""}, {"my site", "other", "site"}},
        {{"orlithctl", "show", "my"}, {"my site"}},
        {{"orlithctl", "help", "pa"}, {"passwd"}},
        {{"orlithctl", "list", ""}, {}},
        {{"orlithctl", "export-connections", "/d"}, {"/dev"}},
        {{"orlith", "/"}, {"/help", "/stop"}},
        {{"orlith", "--"}, {"--help", "--version"}},
        {{"orlith", "/stop", ""}, {}},
    };
    for (const auto& [words, offered] : cases) {
        SCOPED_TRACE(::testing::PrintToString(words));
        EXPECT_EQ(BashCompletes(words), offered);
    }
}

// The table the page and the completions are made from names only options the commands take.
TEST(CliDocsTest, EveryOptionOfTheTableIsTakenByItsCommand) {
    TTempHome home;
    for (const TCommandUsage& command : CommandUsages()) {
        std::istringstream options{std::string(command.Options)};
        for (std::string option; options >> option;) {
            SCOPED_TRACE(std::string(command.Command) + " " + option);
            // A trailing '=' in the table marks an option that takes a value; it is passed as
            // --option=x.
            const bool valued = option.ends_with('=');
            // Surplus words end every command before it does anything, once its options
            // are read.
            const TRun run = Ctl({std::string(command.Command),
                                  valued ? option.substr(0, option.size() - 1) + "=x" : option,
                                  "w1", "w2", "w3", "w4", "w5"});
            // Only these two messages are checked, because the surplus words make every run end in
            // a usage error anyway.
            EXPECT_FALSE(Holds(run.Err, "unknown option")) << run.Err;
            EXPECT_FALSE(Holds(run.Err, valued ? "takes no value" : "needs a value")) << run.Err;
        }
    }
}

// The page as man shows it, as plain text, and groff's warnings.
std::string RenderedPage(const std::string& page) {
    int status = -1;
    // -ww turns on all warnings, -P-cbou asks the terminal driver for plain text without escape
    // sequences, bold, overstriking or underlining, and 2>&1 puts the warnings into the text that
    // is searched.
    std::string text = Output(
        "LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -P-cbou " + Quoted((kDocs / page).string()) + " 2>&1",
        status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(Holds(text, "warning")) << text;
    return text;
}

TEST(CliDocsTest, ManualPageRendersCleanWithEveryCommand) {
    const std::string page = RenderedPage("orlithctl.1");
    for (const TCommandUsage& command : CommandUsages()) {
        const std::string firstLine(command.Text.substr(0, command.Text.find('\n')));
        // The line is cut at the first double space found from index 2 on, so a two-space indent
        // at the start does not cut it. Without a double space, find gives npos and the whole line
        // is searched.
        EXPECT_TRUE(Holds(page, firstLine.substr(0, firstLine.find("  ", 2))));
    }
}

TEST(CliDocsTest, OrlithsManualPageRendersCleanWithEverySwitch) {
    const std::string page = RenderedPage("orlith.1");
    for (const TAppSwitch& entry : AppSwitchTable()) {
        SCOPED_TRACE(std::string(entry.Name));
        EXPECT_TRUE(Holds(page, std::string(entry.Name)));
        EXPECT_TRUE(Holds(page, std::string(entry.Help)));
        // The help must also appear in AppUsage, so the page and the program's own usage text
        // agree.
        EXPECT_TRUE(Holds(AppUsage(), std::string(entry.Help)));
    }
    EXPECT_TRUE(Holds(page, "orlithctl(1)"));
}

}  // namespace
}  // namespace orlith
