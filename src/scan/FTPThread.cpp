/*
 * Runs checks on one worker thread. The loop sleeps until RequestCheck sets IsBusy or Terminate is
 * called, then runs one FTP or SFTP session against the shared TCheckCycle. It then records the
 * outcome, raises any alert and finishes the check. Each step that calls into the cycle's
 * main-thread methods goes through RunOnMain, which blocks the worker until the main thread has
 * run it. Session results reach the cycle through CheckResult, ResultAssigned, CompareOutcome and
 * the listing fields.
 */
#include "scan/FTPThread.h"

#include <QMetaObject>
#include <chrono>

#include "core/Translation.h"
#include "scan/CheckCycle.h"
#include "scan/ListingFetch.h"
#include "scan/SftpWalk.h"

namespace orlith {
namespace {

// The longest wait between checks of Terminated and IsBusy, so a change is noticed within 100 ms
// even if its notify is missed.
constexpr auto kIdlePoll = std::chrono::milliseconds(100);

}  // namespace

// Thread is declared after every other member, so the worker starts only once the flags, mutex and
// condition variable exist.
TFTPThread::TFTPThread(TCheckCycle& cycle) : Cycle(cycle), Thread([this] { Execute(); }) {}

void TFTPThread::Terminate() {
    Terminated = true;
    Wake.notify_all();
}

void TFTPThread::Join() {
    if (Thread.joinable()) Thread.join();
}

void TFTPThread::RequestCheck() {
    IsBusy = true;
    Wake.notify_all();
}

template <typename Step>
void TFTPThread::RunOnMain(Step step) {
    // BlockingQueuedConnection runs step on the thread that owns Cycle.Anchor and blocks until it
    // returns, so this must not be called from that thread itself.
    QMetaObject::invokeMethod(&Cycle.Anchor, step, Qt::BlockingQueuedConnection);
}

void TFTPThread::Execute() {
    while (!Terminated) {
        {
            std::unique_lock lock(WakeLock);
            Wake.wait_for(lock, kIdlePoll, [this] { return IsBusy || Terminated; });
        }
        // A timeout with no request loops back to wait; Terminated ends the loop at the while
        // test.
        if (!IsBusy || Terminated) continue;
        RunSession();
        // The end of the check, whatever happened in the session.
        RunOnMain([this] { Cycle.RecordOutcome(); });
        // Read after RecordOutcome has run on the main thread. An alert follows a changed listing,
        // the event limit, or an error raised or fixed.
        const bool alert = Cycle.CompareOutcome == coChanged ||
                           Cycle.CompareOutcome == coEventLimit || Cycle.ErrorAlert == eaFixed ||
                           Cycle.ErrorAlert == eaRaised;
        if (alert) RunOnMain([this] { Cycle.RaiseAlert(); });
        RunOnMain([this] {
            if (!Cycle.MessageShown()) Cycle.ClearStatusText();
        });
        // Busy clears on the main thread before the check is over there, so a check the
        // main thread starts right after is never wiped out by a late clear here.
        RunOnMain([this] {
            IsBusy = false;
            Cycle.FinishCheck();
        });
    }
    HasFinished = true;
}

void TFTPThread::RunSession() {
    TCheckCycle& c = Cycle;
    if (c.AbortRequested) return;
    TFtpClient& client = c.Client;
    // An aborted check keeps the outcome of the one before.
    const auto assign = [&c](TCheckResult result) {
        if (c.AbortRequested) return;
        c.CheckResult = result;
        c.ResultAssigned = true;
    };
    c.StatusText = ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "Checking %1..."),
                                 {c.CheckContext.ConnectionName});
    RunOnMain([this] { Cycle.ShowStatusText(); });

    // A refusal noted before the session counts as a connection failure, and no connection is
    // tried.
    if (!c.RefusedText.empty()) {
        assign(crConnectFailed);
        return;
    }
    if (c.CheckContext.Protocol == prSftp) {
        RunSftpSession();
        return;
    }
    // 200 stands for "no reply yet". A failed TCP connect leaves it, giving crNoResponse; a Refuse
    // sets code 0 and a server reply sets its own code, and both give crConnectFailed.
    client.SetLastReplyCode(200);
    if (!client.Connected()) client.Connect();
    if (!c.AbortRequested) {
        if (!client.Connected()) {
            assign(client.LastReplyCode() == 200 ? crNoResponse : crConnectFailed);
        } else if (!client.ChangeDir(c.CheckContext.RemoteDirectory)) {
            assign(crDirectoryFailed);
        } else if (!c.CheckContext.AlertOnAdded && !c.CheckContext.AlertOnDeleted &&
                   !c.CheckContext.AlertOnModified) {
            assign(crOK);  // reachability only; the snapshot stays as it is
        } else {
            // No unread directories are passed, and the listing goes into the reused
            // ListingBuffer.
            c.Listing = FetchListing(client, c.CheckContext, {}, c.ListingBuffer);
            if (c.Listing.Listed) {
                // The comparison runs on the main thread. The worker then maps the CompareOutcome
                // it left, so coChanged still gives crOK.
                RunOnMain([this] { Cycle.ParseAndCompare(); });
                assign(ResultOfComparison(c.CompareOutcome));
            } else {
                assign(crListFailed);
            }
        }
    }
    // Ends the session whatever the outcome, also after an abort.
    if (client.Connected()) client.Disconnect();
}

void TFTPThread::RunSftpSession() {
    TCheckCycle& c = Cycle;
    TSftpClient& client = c.Sftp;
    const auto assign = [&c](TCheckResult result) {
        if (c.AbortRequested) return;
        c.CheckResult = result;
        c.ResultAssigned = true;
    };
    std::string root;
    if (!client.Connect()) {
        // As with FTP, an unanswered connect gives crNoResponse and any other connect failure
        // gives crConnectFailed.
        assign(client.Failure() == TSftpFailure::NoAnswer ? crNoResponse : crConnectFailed);
    } else if (!client.EnterDirectory(c.CheckContext.RemoteDirectory, root)) {
        assign(client.Failure() == TSftpFailure::DirectoryUnreadable ? crDirectoryFailed
                                                                     : crListFailed);
    } else if (!c.CheckContext.AlertOnAdded && !c.CheckContext.AlertOnDeleted &&
               !c.CheckContext.AlertOnModified) {
        assign(crOK);  // reachability only; the snapshot stays as it is
    } else {
        const TWalkLimits limits;
        // The walk stops at the TWalkLimits defaults and fills Listing.Unread alongside the
        // buffer.
        const TWalkEnd end = WalkSftpTree(client, root, c.CheckContext.ScanRecursive, limits,
                                          c.ListingBuffer, c.Listing.Unread);
        c.Listing.Listed = end == TWalkEnd::Listed;
        c.Listing.BoundText = WalkBoundText(end, limits);
        // A failed walk records a ListFailed failure whose text names the remote directory.
        if (end == TWalkEnd::Failed)
            client.Fail(TSftpFailure::ListFailed,
                        ComposeStatus(
                            QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The listing of %1 failed."),
                            {c.CheckContext.RemoteDirectory}));
        if (c.Listing.Listed) {
            RunOnMain([this] { Cycle.ParseAndCompare(); });
            assign(ResultOfComparison(c.CompareOutcome));
        } else {
            // Nothing of a cut-short walk may reach the comparison.
            c.ListingBuffer.Clear();
            assign(crListFailed);
        }
    }
    client.Disconnect();
}

}  // namespace orlith
