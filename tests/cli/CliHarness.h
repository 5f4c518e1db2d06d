#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Orlith.h"
#include "support/TestEnvironment.h"

namespace orlith::test {

using Rows = std::vector<std::vector<std::string>>;

struct TRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
    // CtlProcess only: the process's peak resident size. It counts the test's own size at
    // the fork too, so it is an upper bound of the program's.
    long PeakKiB = 0;
};

::testing::AssertionResult Holds(const std::string& text, const std::string& part);

// orlithctl's commands run in the test's own process.
TRun Ctl(const std::vector<std::string>& args, const std::string& input = "");

// The built orlithctl with the test's environment; standard streams go through files so
// neither side can block the other.
TRun CtlProcess(const TTempHome& home, const std::vector<std::string>& args,
                const std::string& input = "");
// The same with an orlithctl program file elsewhere.
TRun CtlProcessAt(const std::filesystem::path& program, const TTempHome& home,
                  const std::vector<std::string>& args, const std::string& input = "");

// The built orlithctl left running, to be signalled, and its end with its output.
struct TStartedCtl {
    int Pid = -1;
    std::filesystem::path Out, Err;
};
TStartedCtl StartCtlProcess(const TTempHome& home, const std::vector<std::string>& args);
TRun FinishCtlProcess(const TStartedCtl& started);

// count of the built orlithctl started at once, each with its own standard streams.
std::vector<TRun> CtlProcessesAtOnce(const TTempHome& home, const std::vector<std::string>& args,
                                     int count);

// Tab-separated lines as rows of fields; a trailing tab ends in an empty field.
Rows Split(const std::string& text);

// The engine over the test's store, opened as the window opens it, to read or plant what
// the listing does not show.
struct TStoreEngine {
    explicit TStoreEngine(const TTempHome& home);
    const TDb& Named(const std::string& name) const;

    std::unique_ptr<TRegistry> Registry;
    TMainView View;
    TRecordingDialog Dialog;
    TMessagePump Pump;
    TClock Clock;
    std::unique_ptr<TOrlith> Engine;
};

// Every stored value, read with SQLite itself, to tell whether a refused command wrote anything.
std::map<std::string, std::string> StoreDump(const TTempHome& home);

}  // namespace orlith::test
