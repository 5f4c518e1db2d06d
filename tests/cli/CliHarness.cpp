/*
 * Runs orlithctl for the tests in two ways. Ctl calls RunOrlithctl inside the test's own process
 * with string streams. The other way forks the built program with its standard streams in files
 * under the temp home, then reaps it with wait4 for its exit status and peak memory. Each
 * TStartedCtl must be passed once to FinishCtlProcess, which waits for it and reads its files. The
 * file also opens the store as the window does, dumps every stored value with SQLite and splits
 * tab-separated output into rows.
 */
#include "cli/CliHarness.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "cli/CliCommands.h"
#include "store/SettingsStore.h"

namespace orlith::test {

::testing::AssertionResult Holds(const std::string& text, const std::string& part) {
    const bool held = text.find(part) != std::string::npos;
    // Both strings go into the message, so a failing EXPECT shows the whole text.
    return (held ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << '"' << text << '"' << (held ? " holds " : " lacks ") << '"' << part << '"';
}

TRun Ctl(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunOrlithctl(args, in, out, err);
    return {code, out.str(), err.str()};
}

TRun CtlProcess(const TTempHome& home, const std::vector<std::string>& args,
                const std::string& input) {
    return CtlProcessAt(ORLITHCTL_PATH, home, args, input);
}

namespace {

TStartedCtl StartCtl(const std::filesystem::path& program, const TTempHome& home,
                     const std::vector<std::string>& args, const std::string& input,
                     const std::string& tag) {
    const auto in = home.Root() / ("stdin" + tag);
    // The tag keeps processes running together apart, so tag "3" writes stdout3 and stderr3.
    TStartedCtl started{-1, home.Root() / ("stdout" + tag), home.Root() / ("stderr" + tag)};
    // Written in full before the fork, so the child reads the whole input.
    std::ofstream(in, std::ios::binary) << input;
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, which the child gets as a copy at the fork and execv then uses.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    started.Pid = ::fork();
    if (started.Pid == 0) {
        ::dup2(::open(in.c_str(), O_RDONLY), 0);
        ::dup2(::open(started.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        ::dup2(::open(started.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return started;
}

}  // namespace

TStartedCtl StartCtlProcess(const TTempHome& home, const std::vector<std::string>& args) {
    return StartCtl(ORLITHCTL_PATH, home, args, "", "");
}

TRun FinishCtlProcess(const TStartedCtl& started) {
    int status = 0;
    rusage usage{};
    ::wait4(started.Pid, &status, 0, &usage);
    // A death by signal is reported as 128 plus the signal, so SIGKILL (9) gives 137, as shells
    // report it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(started.Out),
            ReadFile(started.Err), usage.ru_maxrss};
}

TRun CtlProcessAt(const std::filesystem::path& program, const TTempHome& home,
                  const std::vector<std::string>& args, const std::string& input) {
    return FinishCtlProcess(StartCtl(program, home, args, input, ""));
}

std::vector<TRun> CtlProcessesAtOnce(const TTempHome& home, const std::vector<std::string>& args,
                                     int count) {
    std::vector<TStartedCtl> started;
    // All are started before any is waited for, so the runs overlap.
    for (int i = 0; i < count; ++i)
        started.push_back(StartCtl(ORLITHCTL_PATH, home, args, "", std::to_string(i)));
    std::vector<TRun> runs;
    for (const TStartedCtl& one : started) runs.push_back(FinishCtlProcess(one));
    return runs;
}

TStoreEngine::TStoreEngine(const TTempHome& home) {
    std::string error;
    Registry = OpenSettingsStore(home.StoreFile(), error);
    if (!Registry) throw std::runtime_error(error);
    // The scrambling key is read from the store, or made and stored there when missing.
    Engine = std::make_unique<TOrlith>(TOrlith::TServices{*Registry, View, Dialog, Pump, Clock},
                                       LoadOrCreateScramblingKey(*Registry),
                                       home.Root() / "bin" / "orlith");
    // Loads the stored connections so that Named can find them in Table().
    Engine->LoadSettings({});
}

const TDb& TStoreEngine::Named(const std::string& name) const {
    const auto& dbs = Engine->Table().Dbs;
    // Finds the first connection whose ConnectionName matches.
    const auto found = std::ranges::find(dbs, name, &TDb::ConnectionName);
    if (found == dbs.end()) throw std::runtime_error("no connection " + name);
    return *found;
}

std::map<std::string, std::string> StoreDump(const TTempHome& home) {
    std::map<std::string, std::string> dump;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // Read-only, so the dump itself never changes the store it checks.
    if (sqlite3_open_v2(home.StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(
            db,
            "SELECT path || '|' || name, hex(data) FROM reg_values JOIN reg_keys ON id = key_id",
            -1, &stmt, nullptr) != SQLITE_OK) {
        // The message is taken before sqlite3_close frees the handle.
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(error);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        dump[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return dump;
}

Rows Split(const std::string& text) {
    Rows rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) rows.back().push_back(field);
        // getline yields no field after a final tab, so one is added: "a\t\tb\t" gives "a", "",
        // "b", "". An empty line gives a row with no fields.
        if (!line.empty() && line.back() == '\t') rows.back().emplace_back();
    }
    return rows;
}

}  // namespace orlith::test
