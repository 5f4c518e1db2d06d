#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "scan/CheckCycle.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// A port that accepts connections (the kernel completes them) but never says a word,
// so a check against it runs until the read time-out.
class TSilentPort {
public:
    TSilentPort() : Fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(Fd, 16), 0);
        socklen_t length = sizeof address;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
    }
    ~TSilentPort() { ::close(Fd); }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(Port); }
    // A client has connected, and so waits for the greeting that never comes.
    bool Called() const {
        pollfd pending{Fd, POLLIN, 0};
        return ::poll(&pending, 1, 0) == 1;
    }

private:
    int Fd;
    int Port = 0;
};

// Port 1 on loopback refuses at once: a check that fails fast with "no response".
constexpr const char* kRefusingHost = "127.0.0.1:1";
constexpr int kWaitMs = 20'000;

class CheckCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQtApplication();
        TOrlithTestAccess::State(*F.Engine).ScanEnabled = true;
    }

    void Add(const std::string& name, const std::string& host, bool monitored) {
        TDb db = test::SampleConnection(name);
        db.FTPHost = host;
        db.MonitoredConnection = monitored;
        db.ErrorCode = crOK;
        db.ErrorText = "OK.";
        TOrlithTestAccess::Table(*F.Engine).Dbs.push_back(db);
        TOrlithTestAccess::Table(*F.Engine).NewConnectionID(F.Draw);
        F.Engine->SaveConnection(F.Engine->Table().ConnectionCount() - 1);
    }

    TCheckCycle& Start(int readTimeoutMs = 1'000) {
        TFtpLimits limits;
        limits.ConnectTimeoutMs = limits.ReadTimeoutMs = readTimeoutMs;
        TCheckCycle& cycle = F.Engine->StartCheckCycle(Alerts, limits);
        cycle.OnCheckFinished = [this](std::int32_t index) { Checked.push_back(index); };
        return cycle;
    }

    bool WaitForCheckEnd() {
        return test::WaitUntil([this] { return !F.Engine->CheckRunning(); }, kWaitMs);
    }

    // Lets the five-second status message run out, as Timer3 would.
    static void ExpireStatusMessage(TCheckCycle& cycle) {
        for (int tick = 0; tick < 25; ++tick) cycle.Timer3Timer();
    }

    test::TEngineFixture F;
    TAlertActions Alerts;
    std::vector<std::int32_t> Checked;
};

TEST_F(CheckCycleTest, TicksCheckMonitoredConnectionsRoundRobin) {
    Add("a", kRefusingHost, true);
    Add("b", kRefusingHost, false);
    Add("c", kRefusingHost, true);
    TCheckCycle& cycle = Start();
    for (int tick = 0; tick < 4; ++tick) {
        cycle.Timer1Timer();
        ASSERT_TRUE(WaitForCheckEnd());
        ExpireStatusMessage(cycle);
    }
    EXPECT_EQ(Checked, (std::vector<std::int32_t>{0, 2, 0, 2}));
    EXPECT_EQ(F.Engine->Table().Dbs[0].ErrorText, "No response from the FTP server.");
    EXPECT_EQ(F.Engine->Table().Dbs[1].ErrorText, "OK.");  // never checked
}

TEST_F(CheckCycleTest, WithNothingMonitoredOrScanningOffTicksDoNothing) {
    Add("a", kRefusingHost, false);
    TCheckCycle& cycle = Start();
    TOrlithTestAccess::Table(*F.Engine).ScannedConnection = 0;
    cycle.Timer1Timer();
    EXPECT_FALSE(F.Engine->CheckRunning());
    EXPECT_EQ(F.Engine->Table().ScannedConnection, 0);

    TOrlithTestAccess::Table(*F.Engine).Dbs[0].MonitoredConnection = true;
    TOrlithTestAccess::State(*F.Engine).ScanEnabled = false;
    cycle.Timer1Timer();
    cycle.Timer2Timer();
    EXPECT_FALSE(F.Engine->CheckRunning());
    // A check asked for by hand still runs.
    EXPECT_TRUE(F.Engine->CheckConnection(0));
    ASSERT_TRUE(WaitForCheckEnd());
    EXPECT_EQ(Checked, (std::vector<std::int32_t>{0}));
}

TEST_F(CheckCycleTest, ATickDuringACheckIsServedRightAfterIt) {
    TSilentPort silent;
    Add("slow", silent.HostPort(), true);
    Add("next", kRefusingHost, true);
    TCheckCycle& cycle = Start(1'500);
    cycle.Timer1Timer();
    ASSERT_TRUE(F.Engine->CheckRunning());
    cycle.Timer1Timer();  // comes while "slow" is checked
    EXPECT_TRUE(cycle.RetryTimerActive());
    cycle.Timer2Timer();  // still running: the retry keeps waiting
    EXPECT_TRUE(cycle.RetryTimerActive());
    ASSERT_TRUE(WaitForCheckEnd());
    ExpireStatusMessage(cycle);
    cycle.Timer2Timer();
    EXPECT_FALSE(cycle.RetryTimerActive());
    ASSERT_TRUE(WaitForCheckEnd());
    EXPECT_EQ(Checked, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(CheckCycleTest, RealRetryTimerStartsTheNextCheckWithinASecond) {
    TSilentPort silent;
    Add("slow", silent.HostPort(), true);
    Add("next", kRefusingHost, true);
    Add("other", kRefusingHost, false);
    TCheckCycle& cycle = Start(1'500);
    cycle.Timer1Timer();
    cycle.Timer1Timer();
    ASSERT_TRUE(WaitForCheckEnd());
    ExpireStatusMessage(cycle);  // as the running Timer3 would within five seconds
    ASSERT_TRUE(test::WaitUntil([this] { return Checked.size() == 2; }, kWaitMs));
    EXPECT_EQ(Checked[1], 1);
}

TEST_F(CheckCycleTest, TicksWhileAStatusMessageIsOnShowAreDropped) {
    Add("a", kRefusingHost, true);
    TCheckCycle& cycle = Start();
    cycle.Timer1Timer();
    ASSERT_TRUE(WaitForCheckEnd());
    ASSERT_TRUE(cycle.MessageShown());  // "Error on server a..."
    cycle.Timer1Timer();
    EXPECT_FALSE(F.Engine->CheckRunning());
    EXPECT_FALSE(cycle.RetryTimerActive());
    for (int tick = 0; tick < 24; ++tick) cycle.Timer3Timer();
    EXPECT_TRUE(cycle.MessageShown());
    cycle.Timer3Timer();  // the 25th tick of 200 ms ends the five seconds
    EXPECT_FALSE(cycle.MessageShown());
    cycle.Timer1Timer();
    EXPECT_TRUE(F.Engine->CheckRunning());
    ASSERT_TRUE(WaitForCheckEnd());
}

// Each housekeeping tick runs the front end's hooks, then counts the status message down,
// then steps the blinking, which redraws the tray icon only while there is a reason to.
TEST_F(CheckCycleTest, HousekeepingRunsHooksCountsDownAndBlinks) {
    Add("a", kRefusingHost, true);
    TCheckCycle& cycle = Start();
    std::vector<std::string> order;
    cycle.AddHousekeepingHook(
        [&] { order.push_back(cycle.MessageShown() ? "hook, message on" : "hook, message off"); });
    cycle.Timer1Timer();
    ASSERT_TRUE(WaitForCheckEnd());
    ASSERT_TRUE(cycle.MessageShown());

    std::vector<bool> phases;
    const int updatesBefore = F.View.TrayUpdates;
    for (int tick = 0; tick < 6; ++tick) {
        cycle.Timer3Timer();
        phases.push_back(cycle.BlinkPhase());
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, false, true, true, true, false}));
    EXPECT_EQ(F.View.TrayUpdates - updatesBefore, 6);
    for (int tick = 6; tick < 25; ++tick) cycle.Timer3Timer();
    EXPECT_FALSE(cycle.MessageShown());
    EXPECT_EQ(order.size(), 25u);
    EXPECT_EQ(order.back(), "hook, message on");  // the hook ran before the count-down

    const int updatesIdle = F.View.TrayUpdates;
    cycle.Timer3Timer();
    EXPECT_EQ(F.View.TrayUpdates, updatesIdle);
    EXPECT_EQ(order.back(), "hook, message off");
}

TEST_F(CheckCycleTest, AnAbortedCheckKeepsThePreviousOutcome) {
    TSilentPort silent;
    Add("slow", silent.HostPort(), true);
    TOrlithTestAccess::Table(*F.Engine).Dbs[0].ErrorCode = crListFailed;
    TOrlithTestAccess::Table(*F.Engine).Dbs[0].ErrorText = "Transfer aborted.";
    TCheckCycle& cycle = Start(10'000);
    ASSERT_TRUE(F.Engine->CheckConnection(0));
    ASSERT_TRUE(test::WaitUntil([&silent] { return silent.Called(); }, kWaitMs));
    cycle.AbortCheck();
    ASSERT_TRUE(WaitForCheckEnd());
    const TDb& db = F.Engine->Table().Dbs[0];
    EXPECT_EQ(db.ErrorCode, crListFailed);
    EXPECT_EQ(db.ErrorText, "Transfer aborted.");
    EXPECT_GT(db.LastCheckTimeStamp, 0);
    EXPECT_TRUE(F.Dialog.Shown.empty());
}

TEST_F(CheckCycleTest, ShuttingDownDuringACheckEndsIt) {
    TSilentPort silent;
    Add("slow", silent.HostPort(), true);
    Start(30'000);
    ASSERT_TRUE(F.Engine->CheckConnection(0));
    F.Engine.reset();  // must not hang on the worker blocked in its session
    SUCCEED();
}

TEST_F(CheckCycleTest, ACheckStartedAsTheLastOneEndsRunsToo) {
    Add("a", kRefusingHost, true);
    TCheckCycle& cycle = Start();
    // Starting the next check from the end of the last, before the worker is back in its
    // loop, must not lose the new request.
    cycle.OnCheckFinished = [this](std::int32_t index) {
        Checked.push_back(index);
        if (Checked.size() < 5) F.Engine->CheckConnection(0);
    };
    ASSERT_TRUE(F.Engine->CheckConnection(0));
    ASSERT_TRUE(test::WaitUntil([this] { return Checked.size() == 5 && !F.Engine->CheckRunning(); },
                                kWaitMs));
}

TEST_F(CheckCycleTest, OutcomeIsStoredAndSaved) {
    Add("a", kRefusingHost, true);
    Add("b", kRefusingHost, true);
    TCheckCycle& cycle = Start();
    TOrlithTestAccess::Table(*F.Engine).ScannedConnection = 0;
    cycle.Timer1Timer();
    ASSERT_TRUE(WaitForCheckEnd());
    F.Restart();
    const TDb& db = F.Engine->Table().Dbs[1];
    EXPECT_EQ(db.ErrorCode, crNoResponse);
    EXPECT_EQ(db.IconID, 2);
    EXPECT_GT(db.LastCheckTimeStamp, 0);
}

}  // namespace
}  // namespace orlith
