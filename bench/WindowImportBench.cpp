// The window's import next to the headless one: the same file into a fresh store, in the
// main window (list, notice, summary, event loop) and as `orlithctl import` runs it, in
// turns. The table's size is noted whenever the front end runs, so the rate of the first
// and of the last thousand connections shows whether the import slows as the list grows.
//
//   window_import_bench [--lines N] [--rounds N] [--orlithctl PATH]
//
// With --orlithctl, the whole `orlithctl import` process is timed too.
#include <QApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchEnvironment.h"
#include "BenchImportFile.h"
#include "BenchWindow.h"
#include "engine/ConnectionImport.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/QtMessagePump.h"
#include "ui/main/WindowImport.h"

namespace orlith {
namespace {

using TClockTime = std::chrono::steady_clock::time_point;

struct TMark {
    TClockTime At;
    std::int32_t Connections;
};
using TMarks = std::vector<TMark>;

// The import lets the front end run every so often; each time, this notes how many
// connections the table holds.
template <typename TBase>
class TProgressClock : public TBase {
public:
    void ProcessMessages() override {
        if (Engine)
            Marks.push_back({std::chrono::steady_clock::now(), Engine->Table().ConnectionCount()});
        TBase::ProcessMessages();
    }
    const TOrlith* Engine = nullptr;
    TMarks Marks;
};

struct TRun {
    double Seconds = 0;
    double FirstThousandRate = 0;  // connections per second
    double LastThousandRate = 0;
};

double Seconds(TClockTime from, TClockTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// When the table reached this many connections, between the two marks around it.
TClockTime TimeOf(const TMarks& marks, std::int32_t connections) {
    for (std::size_t i = 1; i < marks.size(); ++i) {
        if (marks[i].Connections < connections) continue;
        const TMark& before = marks[i - 1];
        const double share = double(connections - before.Connections) /
                             std::max(1, marks[i].Connections - before.Connections);
        return before.At + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               (marks[i].At - before.At) * share);
    }
    return marks.back().At;
}

TRun Measure(TMarks marks, TClockTime start, TClockTime end, std::int32_t imported) {
    marks.insert(marks.begin(), {start, 0});
    marks.push_back({end, imported});
    constexpr std::int32_t kThousand = 1000;
    return {Seconds(start, end), kThousand / Seconds(start, TimeOf(marks, kThousand)),
            kThousand / Seconds(TimeOf(marks, imported - kThousand), end)};
}

// The main window as the program shows it, over an empty store, importing through its own
// command with the modeless notice up.
TRun ImportInWindow(std::int32_t lines) {
    bench::TBenchHome home;
    const auto file = bench::WriteImportFile(home.Root, lines);
    bench::TWindowParts parts;
    TProgressClock<TQtMessagePump> pump;
    bench::TBenchEngine store(&parts.Models, &pump);
    pump.Engine = store.Engine.get();
    store.Engine->LoadSettings({});
    TConnectionListModel list(*store.Engine);
    TEventDayModel day(*store.Engine);
    parts.BuildWindow(*store.Engine, list, day);
    parts.Window->resize(1000, 640);
    parts.Window->show();
    QApplication::processEvents();
    TMessageDialogWindow notice;
    TWindowImport importer(*store.Engine, *parts.Window->centralWidget(), notice);
    importer.AskFile = [&](const QString&) { return QString::fromStdString(file.string()); };
    const auto start = std::chrono::steady_clock::now();
    const auto result = importer.Run();
    // What the import left for the event loop (the last rows, the selection) is painted.
    QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    parts.Models.Detach();
    if (!result || result->Counts.Imported + result->Counts.Rejected != lines)
        throw std::runtime_error("the window's import did not read every line");
    return Measure(pump.Marks, start, end, result->Counts.Imported);
}

// What `orlithctl import` runs, in this process: no view, nothing pumped.
TRun ImportHeadless(std::int32_t lines) {
    bench::TBenchHome home;
    const auto file = bench::WriteImportFile(home.Root, lines);
    TProgressClock<TMessagePump> pump;
    bench::TBenchEngine store(nullptr, &pump);
    pump.Engine = store.Engine.get();
    store.Engine->LoadSettings({});
    TImportOptions options;
    options.ShowSummary = false;
    const auto start = std::chrono::steady_clock::now();
    const auto result = ImportConnections(*store.Engine, file.string(), options);
    const auto end = std::chrono::steady_clock::now();
    if (result.Counts.Imported + result.Counts.Rejected != lines)
        throw std::runtime_error("the headless import did not read every line");
    return Measure(pump.Marks, start, end, result.Counts.Imported);
}

// The whole process, start and store opening included.
TRun ImportInOrlithctl(const QString& program, std::int32_t lines) {
    bench::TBenchHome home;
    const auto file = bench::WriteImportFile(home.Root, lines);
    QProcess process;
    // It names every rejected line on its error output.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto start = std::chrono::steady_clock::now();
    process.start(program, {"import", QString::fromStdString(file.string())});
    constexpr int kTimeoutMs = 600'000;
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("orlithctl import did not finish");
    return {Seconds(start, std::chrono::steady_clock::now()), 0, 0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct TSeries {
    explicit TSeries(const char* name) : Name(name) {}
    const char* Name;
    std::vector<double> Seconds, First, Last;
    void Add(const TRun& run) {
        Seconds.push_back(run.Seconds);
        First.push_back(run.FirstThousandRate);
        Last.push_back(run.LastThousandRate);
    }
    void Print(std::int32_t lines) const {
        const double seconds = Median(Seconds);
        std::printf("| %-28s | %7.2f | %7.0f | %7.0f | %7.0f |\n", Name, seconds, lines / seconds,
                    Median(First), Median(Last));
    }
};

}  // namespace
}  // namespace orlith

int main(int argc, char** argv) {
    using namespace orlith;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::int32_t lines = 10'000;
    int rounds = 3;
    QString orlithctl;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--lines") == 0) lines = std::stoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::stoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--orlithctl") == 0) orlithctl = argv[i + 1];
    }
    TSeries window("window"), headless("headless, in process"), process("orlithctl import");
    for (int round = 0; round < rounds; ++round) {
        window.Add(ImportInWindow(lines));
        headless.Add(ImportHeadless(lines));
        if (!orlithctl.isEmpty()) process.Add(ImportInOrlithctl(orlithctl, lines));
        std::fprintf(stderr, "round %d: window %.2f s, headless %.2f s\n", round + 1,
                     window.Seconds.back(), headless.Seconds.back());
    }
    std::printf("%d lines, medians of %d rounds\n\n", lines, rounds);
    std::printf("| %-28s | %7s | %7s | %7s | %7s |\n", "import", "s", "lines/s", "first 1k",
                "last 1k");
    std::printf("|------------------------------|--------:|--------:|--------:|--------:|\n");
    window.Print(lines);
    headless.Print(lines);
    if (!orlithctl.isEmpty()) process.Print(lines);
    std::printf("\nwindow / headless: %.2f\n", Median(window.Seconds) / Median(headless.Seconds));
    if (!orlithctl.isEmpty())
        std::printf("window / orlithctl import: %.2f\n",
                    Median(window.Seconds) / Median(process.Seconds));
    return 0;
}
