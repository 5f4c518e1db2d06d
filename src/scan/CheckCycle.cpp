/*
 * Schedules checks of monitored connections on the main thread. Each scan interval, Timer1 picks
 * the next monitored connection. If a check is still running, it starts Timer2 instead, which
 * retries every second until that check ends. StartCheck copies the connection's settings and
 * logins into members the worker reads, then asks the worker to run. The worker hands the private
 * steps back to the main thread, ending with FinishCheck, which saves the connection and clears
 * CheckRunning. Timer3 drives housekeeping and the status count-down, and CheckLimit aborts an
 * overlong check.
 */
#include "scan/CheckCycle.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "core/Translation.h"
#include "platform/MountPoint.h"
#include "scan/FTPThread.h"

namespace orlith {

TCheckCycle::TCheckCycle(TCheckEnvironment environment, TFtpLimits limits)
    : Env(std::move(environment)), Client(limits) {
    Timer2.setInterval(kRetryMilliseconds);
    Timer3.setInterval(kHousekeepingMilliseconds);
    // The handlers run in Anchor's context and are disconnected when Anchor is destroyed.
    QObject::connect(&Timer1, &QTimer::timeout, &Anchor, [this] { Timer1Timer(); });
    QObject::connect(&Timer2, &QTimer::timeout, &Anchor, [this] { Timer2Timer(); });
    QObject::connect(&Timer3, &QTimer::timeout, &Anchor, [this] { Timer3Timer(); });
    CheckLimit.setSingleShot(true);
    QObject::connect(&CheckLimit, &QTimer::timeout, &Anchor, [this] {
        // A timeout after the check has ended does nothing. Otherwise the flag makes RecordOutcome
        // name the time limit as the cause, and the abort breaks off the FTP session.
        if (!Env.CheckRunning) return;
        TimeLimitReached = true;
        Client.Abort();
    });
    ApplyScanInterval(Env.Preferences.ScanInterval);
    Worker = std::make_unique<TFTPThread>(*this);
}

TCheckCycle::~TCheckCycle() {
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    Worker->Terminate();
    AbortRequested = true;
    // The timers stop first so no new check can start while the worker winds down. Terminate, the
    // flag and the client abort then break off any running session.
    Client.Abort();
    // The worker may be waiting for a hand-over; keep serving them until it has ended.
    while (!Worker->Finished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Worker->Join();
}

void TCheckCycle::ApplyScanInterval(std::int32_t minutes) {
    // Below one minute would check without pause; above the timer's range it would wrap.
    constexpr std::int32_t kLongest = std::numeric_limits<int>::max() / 60'000;
    Timer1.setInterval(std::clamp<std::int32_t>(minutes, 1, kLongest) * 60'000);
}

void TCheckCycle::StartTimers() {
    Timer1.start();
    Timer3.start();
}

void TCheckCycle::Timer1Timer() {
    if (!Env.ScanEnabled || IsMessageShown) return;
    if (Env.CheckRunning) {
        // A scan tick that arrives during a check is not lost. Timer2 keeps retrying until the
        // check is over.
        if (!Timer2.isActive()) Timer2.start();
        return;
    }
    Timer2.stop();
    SelectNextConnection();
}

void TCheckCycle::Timer2Timer() {
    if (!Env.ScanEnabled || IsMessageShown || Env.CheckRunning) return;
    Timer2.stop();
    SelectNextConnection();
}

void TCheckCycle::Timer3Timer() {
    for (const auto& hook : HousekeepingHooks) hook();
    if (IsMessageShown) {
        MessageMillisecondsLeft -= kHousekeepingMilliseconds;
        // With 5000 ms and 200 ms ticks, the message clears on the 25th tick.
        if (MessageMillisecondsLeft <= 0) {
            Env.View.SetStatusText("");
            IsMessageShown = false;
            Env.View.UpdateTrayIcon();
        }
    }
    const TBlinkStep step = StepBlink(Blink, Env.CheckRunning, IsMessageShown);
    Blink = step.Blink;
    if (step.UpdateIcon) Env.View.UpdateTrayIcon();
}

void TCheckCycle::AddHousekeepingHook(std::function<void()> hook) {
    HousekeepingHooks.push_back(std::move(hook));
}

void TCheckCycle::SelectNextConnection() {
    auto& table = Env.Table;
    if (table.ConnectionCount() < 1) return;
    Env.Busy.SelectingNext = true;
    // The index wraps at the end of the table, so one pass tries each connection once, starting
    // after the last one checked. If none is monitored, nothing starts and the selecting flag is
    // cleared.
    for (std::int32_t tries = 0; tries < table.ConnectionCount(); ++tries) {
        if (++table.ScannedConnection > table.ConnectionCount() - 1) table.ScannedConnection = 0;
        if (Checked().MonitoredConnection) {
            StartCheck();
            return;
        }
    }
    Env.Busy.SelectingNext = false;
}

void TCheckCycle::StartCheck() {
    // A tick during a check, or one with an invalid index, does nothing.
    if (Env.CheckRunning || !Env.Table.IsValidIndex(Env.Table.ScannedConnection)) return;
    Env.Alerts.StopSound();
    Env.CheckRunning = true;
    Blink = StartCheckBlink(Blink);
    Env.View.UpdateTrayIcon();
    Env.Busy.SelectingNext = false;
    Env.View.RefreshConnectionItem(Env.Table.ScannedConnection);
    Env.View.SetProgressActive(true);
    AbortRequested = false;
    {
        TFlagGuard preparing(Env.Busy.PreparingCheck);
        CheckContext = BuildCheckContext(Checked());
        Client.SetLogin(BuildLogin(Checked(), Env.Preferences));
        Sftp.SetLogin(BuildSftpLogin(Checked(), UserKnownHostsFile()));
        // Anonymous logins send no stored password, so an unreadable password refuses only named
        // logins. RecordOutcome reports this text ahead of any other.
        RefusedText = Checked().PasswordUnreadable && !Checked().Anonymous
                          ? "The stored password cannot be read; enter it again."
                          : "";
    }
    // Every per-check result is reset before the worker starts, because the worker and the steps
    // read them as this check's results.
    Counts = {};
    MessageMillisecondsLeft = 0;
    IsMessageShown = false;
    CompareOutcome = coUnchanged;
    ErrorAlert = eaNone;
    ResultAssigned = false;
    Listing = {};
    Client.ClearAbort();
    Sftp.ClearAbort();
    TimeLimitReached = false;
    // The limit starts before the worker does, so it covers the whole session.
    CheckLimit.start(CheckTimeLimitMinutes(Env.Preferences) * 60'000);
    CheckStartTime = Env.Clock.Now();
    // Comparing day numbers means a failure recorded on an earlier day no longer counts.
    CheckContext.RecursiveListingFailedToday =
        Checked().RecursiveListingFailedDay == DayNumber(CheckStartTime);
    Worker->RequestCheck();
}

void TCheckCycle::AbortCheck() {
    AbortRequested = true;
    Env.View.SetStatusText("Aborting process, please wait ...");
    Client.Abort();
    Sftp.Abort();
}

void TCheckCycle::ShowStatusText() {
    if (!StatusText.empty()) Env.View.SetStatusText(StatusText);
}

void TCheckCycle::ParseAndCompare() {
    CompareOutcome =
        Env.Snapshot.ParseAndCompare(CheckContext, Env.Table.ScannedConnection, CheckStartTime,
                                     ListingBuffer, Listing.Unread, Counts);
}

void TCheckCycle::RecordOutcome() {
    if (!ResultAssigned) return;
    TDb& db = Checked();
    const bool sftpFailed = CheckContext.Protocol == prSftp && Sftp.Failure() != TSftpFailure::None;
    // Precedence of the status text: first a refusal, then the listing's bound text on a failed
    // listing, then an SFTP failure, then the ordinary outcome text.
    std::string text = !RefusedText.empty() ? RefusedText
                       : (CheckResult == crListFailed && !Listing.BoundText.empty())
                           ? Listing.BoundText
                       : sftpFailed ? Sftp.FailureText()
                                    : OutcomeStatusText(CheckResult, db.ErrorCode,
                                                        Client.LastReply().Text(), CompareOutcome);
    // Only a successful check may have its text replaced by the listing's fallback.
    if (CheckResult == crOK) text = FallbackStatusText(text, Listing);
    // Whatever broke off when the limit came, the limit is why.
    if (CheckResult != crOK && TimeLimitReached)
        text = CheckTimeLimitText(CheckTimeLimitMinutes(Env.Preferences));
    db.IconID = OutcomeIconID(CheckResult);
    // DecideErrorAlert receives the previous check's error code and text, because these are
    // overwritten only below.
    ErrorAlert = DecideErrorAlert(CheckContext, CheckResult, db.ErrorCode, db.ErrorText, text);
    if (CheckResult != crOK)
        ShowStatusMessage(
            ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Error on server %1..."),
                          {CheckContext.ConnectionName}));
    db.ErrorText = text;
    db.ErrorCode = CheckResult;
    db.RecursiveListingFailedDay = RecursiveListingFailedDayAfter(
        db.RecursiveListingFailedDay, Listing, DayNumber(CheckStartTime));
}

void TCheckCycle::ShowStatusMessage(const std::string& text) {
    IsMessageShown = true;
    Env.View.UpdateTrayIcon();
    MessageMillisecondsLeft = kStatusMessageMilliseconds;
    StatusText = text;
    ShowStatusText();
}

void TCheckCycle::RaiseAlert() {
    // A message already on show is kept, so an error status is not replaced by the alert status.
    if (!IsMessageShown)
        ShowStatusMessage(
            ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Alert on server %1..."),
                          {CheckContext.ConnectionName}));
    const TDb& db = Checked();
    const TAlert alert{Env.Table.ScannedConnection, Counts, CompareOutcome, ErrorAlert};
    if (db.NotifySoundChecked) Env.Alerts.PlayAlertSound(alert);
    if (db.NotifyPopupChecked) Env.Alerts.ShowAlertBalloon(alert);
    if (db.NotifyLaunchAppChecked) Env.Alerts.LaunchAlertProgram(alert);
}

void TCheckCycle::ClearStatusText() {
    Env.View.SetStatusText("");
}

void TCheckCycle::FinishCheck() {
    const std::int32_t index = Env.Table.ScannedConnection;
    CheckLimit.stop();
    ListingBuffer.Clear();
    Env.View.SetProgressActive(false);
    Env.Snapshot.CommitAfterCheck();
    TDb& db = Checked();
    db.LastCheckTimeStamp = CheckStartTime;
    // Counters grow only by positive counts, and only a check with events marks the connection.
    const auto count = [&db](std::int32_t events, std::int32_t& counter) {
        if (events <= 0) return;
        counter += events;
        db.MarkStatus = true;
    };
    count(Counts.Added, db.AddedFilesCount);
    count(Counts.Deleted, db.DeletedFilesCount);
    count(Counts.Modified, db.ModifiedFilesCount);
    // Reaching the event limit turns monitoring off, so SelectNextConnection skips this connection
    // from then on.
    if (db.ErrorCode == crMaxEvents) db.MonitoredConnection = false;
    Env.View.RefreshSummary();
    Env.SaveConnection(index);
    Env.View.RefreshResultsHeader(index);
    // A dialog is considered only when the worker assigned a result.
    const auto message =
        ResultAssigned
            ? SeriousOutcomeMessage(db.ErrorCode, db.ConnectionName, Env.Folders.DataFolder,
                                    MountPointOf(Env.Folders.DataFolder))
            : std::nullopt;
    if (message) Env.Dialog.ShowMessageDialog(message->Caption, message->Text, mkError);
    // CheckRunning is cleared only after saving and any dialog, so StartCheck cannot begin the
    // next check before this point.
    Env.CheckRunning = false;
    Env.View.UpdateTrayIcon();
    Env.View.RefreshConnectionItem(index);
    // The callback runs last, when CheckRunning is already false.
    if (OnCheckFinished) OnCheckFinished(index);
}

}  // namespace orlith
