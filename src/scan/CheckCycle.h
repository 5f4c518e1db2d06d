#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alerts/TrayState.h"
#include "core/BusyFlags.h"
#include "core/Clock.h"
#include "core/ConnectionTable.h"
#include "core/MainView.h"
#include "core/MessageDialog.h"
#include "scan/CheckContext.h"
#include "scan/CheckSteps.h"
#include "scan/FtpClient.h"
#include "scan/ListingFetch.h"
#include "store/DataFolders.h"
#include "store/Preferences.h"

namespace orlith {

class TFTPThread;

// What the check cycle reads and changes of the program, all on the main thread.
struct TCheckEnvironment {
    TConnectionTable& Table;
    TBusyFlags& Busy;
    bool& CheckRunning;
    bool& ScanEnabled;
    const TPreferences& Preferences;
    const TDataFolders& Folders;
    TMainView& View;
    TMessageDialog& Dialog;
    std::function<void(std::int32_t)> SaveConnection;
    TSnapshotStep& Snapshot;
    TAlertActions& Alerts;
    const TClock& Clock;
};

inline constexpr int kStatusMessageMilliseconds = 5'000;
inline constexpr int kHousekeepingMilliseconds = 200;
inline constexpr int kRetryMilliseconds = 1'000;

// The scheduler, the worker that runs each check's FTP session, and the steps that
// record a check's outcome. Lives on the main thread; the worker hands its steps over
// and waits for them.
class TCheckCycle {
public:
    explicit TCheckCycle(TCheckEnvironment environment, TFtpLimits limits = {});
    // Aborts a running check and waits for the worker, serving its hand-overs meanwhile.
    ~TCheckCycle();
    TCheckCycle(const TCheckCycle&) = delete;
    TCheckCycle& operator=(const TCheckCycle&) = delete;

    // Timer1's period; setting it restarts the period.
    void ApplyScanInterval(std::int32_t minutes);
    // Enables Timer1 and the housekeeping timer; the end of start-up does this once.
    void StartTimers();

    void Timer1Timer();
    void Timer2Timer();
    // Housekeeping every 200 ms: the hooks first (hint line, switch hover, midnight),
    // then the status message count-down, then the tray's blinking.
    void Timer3Timer();
    void AddHousekeepingHook(std::function<void()> hook);
    void SelectNextConnection();
    void StartCheck();
    void AbortCheck();

    bool MessageShown() const { return IsMessageShown; }
    int MessageTimeLeft() const { return MessageMillisecondsLeft; }
    // The tray image's blink phase and the status text on show, for UpdateTrayIcon.
    bool BlinkPhase() const { return Blink.Phase; }
    bool RetryTimerActive() const { return Timer2.isActive(); }
    int ScanIntervalMilliseconds() const { return Timer1.interval(); }
    const TCheckContext& Context() const { return CheckContext; }
    // The events of the check that ended last.
    const TCheckCounts& LastCounts() const { return Counts; }
    // The fingerprint of the server certificate the check that ended last refused; empty
    // when it refused none.
    const std::string& RefusedCertificate() const { return Client.RefusedCertificate(); }
    const std::string& ConnectionFailure() const { return Client.ConnectionFailure(); }
    // Called at the very end of every check with the checked connection's index.
    std::function<void(std::int32_t)> OnCheckFinished;

private:
    friend class TFTPThread;

    // The steps the worker runs on the main thread, in this order.
    void ShowStatusText();
    void ParseAndCompare();
    void RecordOutcome();
    void RaiseAlert();
    void ClearStatusText();
    void FinishCheck();
    void ShowStatusMessage(const std::string& text);
    TDb& Checked() { return Env.Table.Dbs[static_cast<std::size_t>(Env.Table.ScannedConnection)]; }

    TCheckEnvironment Env;
    QObject Anchor;  // the main thread's address for hand-overs
    QTimer Timer1, Timer2, Timer3;
    // Ends a check that runs longer than the program's check time limit.
    QTimer CheckLimit;
    bool TimeLimitReached = false;
    bool IsMessageShown = false;
    int MessageMillisecondsLeft = 0;
    TBlink Blink;
    std::vector<std::function<void()>> HousekeepingHooks;

    // Shared with the worker; each written by one side at a time.
    TFtpClient Client;
    TSftpClient Sftp;
    TCheckContext CheckContext;
    std::atomic<bool> AbortRequested{false};
    TCheckResult CheckResult = crOK;
    bool ResultAssigned = false;
    TCompareOutcome CompareOutcome = coUnchanged;
    TErrorAlert ErrorAlert = eaNone;
    std::string StatusText;
    // Set when the check must not reach the server; it is then the outcome's status text.
    std::string RefusedText;
    TDateTime CheckStartTime = 0;
    TCheckCounts Counts;
    TTextLines ListingBuffer;
    TListingReport Listing;

    std::unique_ptr<TFTPThread> Worker;
};

}  // namespace orlith
