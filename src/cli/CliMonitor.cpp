#include "cli/CliMonitor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>
#include <ostream>

#include "cli/CliAlerts.h"
#include "cli/CliJson.h"
#include "cli/VisibleText.h"
#include "core/FormatSettings.h"
#include "platform/StopSignals.h"

namespace orlith {
namespace {

// Qt wants one application object; tests may already have made it.
std::unique_ptr<QCoreApplication> EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    static int argc = 1;
    static char name[] = "orlithctl";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

void PrintOutcome(const TDb& db, const TCheckCounts& counts, std::ostream& out) {
    out << VisibleText(db.ErrorText) << '\t' << counts.Added << '\t' << counts.Modified << '\t'
        << counts.Deleted << '\n';
}

// The cycle holds the alerts and needs the application object: it ends before either.
class TCycleScope {
public:
    TCycleScope(TOrlith& engine, TAlertActions& alerts)
        : Engine(engine), Cycle(engine.StartCheckCycle(alerts)) {}
    ~TCycleScope() { Engine.StopCheckCycle(); }
    TCycleScope(const TCycleScope&) = delete;
    TCycleScope& operator=(const TCycleScope&) = delete;

    TCheckCycle& operator*() { return Cycle; }

private:
    TOrlith& Engine;
    TCheckCycle& Cycle;
};

// How long an alert sound may keep a finished orlithctl alive.
constexpr int kLongestSoundWaitSeconds = 30;

// The name as one shell word: in single quotes unless it needs none.
std::string ShellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789._-+,:@%/") == std::string::npos;
    if (plain) return text;
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// After a certificate was refused: how to trust it, once the user has made sure it is the
// server's.
void PrintTrustHint(const TDb& db, const std::string& fingerprint, std::ostream& err) {
    err << MessageLine("the server's certificate has the SHA-256 fingerprint " + fingerprint +
                       "; if it is the server's, trust it with: orlithctl set " +
                       ShellWord(db.ConnectionName) + " TLSFingerprint=" + fingerprint)
        << '\n';
}

}  // namespace

int RunCheckNow(TOrlith& engine, std::int32_t index, const TCheckOutput& output, std::ostream& out,
                std::ostream& err) {
    const auto application = EnsureApplication();
    TCliAlerts alerts(engine, err);
    TCycleScope scope(engine, alerts.Actions());
    TCheckCycle& cycle = *scope;
    QEventLoop loop;
    bool finished = false;
    cycle.OnCheckFinished = [&](std::int32_t) {
        finished = true;
        loop.quit();
    };
    bool stopping = false;
    int abortedBy = 0;
    const TStopSignals stop([&](int signal) {
        stopping = true;
        if (finished) return;
        abortedBy = signal;
        cycle.AbortCheck();
    });
    if (!engine.CheckConnection(index)) return 1;
    loop.exec();
    // The connection keeps the outcome of its last whole check, which this one is not.
    if (abortedBy != 0) {
        err << MessageLine("the check of " +
                           engine.Table().Dbs[static_cast<std::size_t>(index)].ConnectionName +
                           " was aborted.")
            << '\n';
        return 128 + abortedBy;  // as a shell reports a program the signal ended
    }
    const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(engine.Table().ScannedConnection)];
    if (output.Json) {
        PrintOutcomeJson(db, cycle.LastCounts(), out);
    } else if (output.Verbosity != TVerbosity::Quiet) {
        PrintOutcome(db, cycle.LastCounts(), out);
    }
    out.flush();
    if (!cycle.RefusedCertificate().empty()) PrintTrustHint(db, cycle.RefusedCertificate(), err);
    // The stored text says only that the server did not answer; the system says why.
    if (db.ErrorCode == crNoResponse && !cycle.ConnectionFailure().empty())
        err << MessageLine("no connection to " + cycle.ConnectionFailure()) << '\n';
    alerts.WaitForSound(kLongestSoundWaitSeconds, stopping);
    return db.ErrorCode == crOK ? 0 : 1;
}

int RunWatch(TOrlith& engine, std::int32_t intervalMinutes, TVerbosity verbosity, std::ostream& out,
             std::ostream& err) {
    const auto application = EnsureApplication();
    TCliAlerts alerts(engine, err);
    TCycleScope scope(engine, alerts.Actions());
    TCheckCycle& cycle = *scope;
    engine.SetScanEnabled(true);  // the headless monitor runs to check
    cycle.ApplyScanInterval(intervalMinutes);
    QEventLoop loop;
    bool stopping = false;
    cycle.OnCheckFinished = [&](std::int32_t index) {
        const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(index)];
        if (verbosity == TVerbosity::Quiet) {
            if (stopping) loop.quit();
            return;
        }
        out << FormatDateTime("%Y-%m-%d %H:%M:%S", db.LastCheckTimeStamp) << '\t'
            << VisibleText(db.ConnectionName) << '\t';
        PrintOutcome(db, cycle.LastCounts(), out);
        out.flush();
        if (stopping) loop.quit();
    };
    const TStopSignals stop([&](int) {
        stopping = true;
        if (!engine.CheckRunning()) {
            loop.quit();
            return;
        }
        cycle.AbortCheck();  // the end-of-check steps then quit the loop
    });
    if (verbosity != TVerbosity::Quiet)
        err << "orlithctl: watching " << engine.Table().ConnectionCount()
            << " connection(s), one check every " << cycle.ScanIntervalMilliseconds() / 60'000
            << " minute(s); stop with Ctrl+C.\n";
    cycle.StartTimers();
    loop.exec();
    alerts.WaitForSound(kLongestSoundWaitSeconds, stopping);
    return 0;
}

}  // namespace orlith
