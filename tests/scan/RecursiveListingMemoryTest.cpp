#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ftp/RecordingRelay.h"
#include "ftp/TestFtpServers.h"
#include "scan/CheckCycle.h"
#include "support/TestEnvironment.h"

namespace orlith::test {
namespace {

namespace fs = std::filesystem;

constexpr TDateTime kDay = 46'000;
constexpr int kWaitMs = 20'000;
const std::string kCutText =
    "OK. The server cut the recursive listing short, so each directory was listed on its own.";
const std::string kRememberedText =
    "OK. The server did not give the whole recursive listing earlier today, so each directory "
    "was listed on its own.";

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// An automatic connection to pure-ftpd, which cuts a recursive listing of more than ten
// entries short, through a relay that counts the recursive listings asked for.
class RecursiveListingMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORLITH_REQUIRE_TEST_SERVER(TServerKind::PureFtpd);
        EnsureQtApplication();
        for (const char* dir : {"a", "b", "c"}) {
            fs::create_directory(Tree.Path() / dir);
            for (const char* file : {"1", "2", "3", "4", "5"})
                WriteFile(Tree.Path() / dir / file, dir);
        }
        std::string error;
        Server = TTestFtpServer::Start(TServerKind::PureFtpd, Tree.Path(), error,
                                       {.PureFtpdListedEntries = 10});
        ASSERT_TRUE(Server) << error;
        Relay = std::make_unique<TRecordingRelay>(Server->Port());
        ASSERT_NE(Relay->Port(), 0);
        TDb db = SampleConnection("cut");
        db.FTPHost = "127.0.0.1:" + std::to_string(Relay->Port());
        db.RemoteDirectory = "/";
        db.ListingMethod = TListingMethod::Automatic;
        db.FileFilterMode = 0;
        db.FileFilter = db.DirectoryFilter = "";
        db.NotifySoundChecked = db.NotifyPopupChecked = db.NotifyLaunchAppChecked = false;
        db.InitialAdd = db.FilterDirItems = db.FilterLinkItems = false;
        db.AddedFilesCount = db.ModifiedFilesCount = db.DeletedFilesCount = 0;
        db.ErrorCode = crOK;
        db.ErrorText = "OK.";
        TableOf(*F.Engine).Dbs.push_back(db);
        TableOf(*F.Engine).NewConnectionID(F.Draw);
        F.Engine->SaveConnection(0);
        StartCycle();
    }

    void StartCycle() {
        TOrlithTestAccess::State(*F.Engine).ScanEnabled = true;
        F.Engine->StartCheckCycle(Alerts);
    }

    // The status text of a check run at that instant.
    std::string CheckAt(TDateTime instant) {
        F.Clock.Set(instant);
        EXPECT_TRUE(F.Engine->CheckConnection(0));
        EXPECT_TRUE(WaitUntil([this] { return !F.Engine->CheckRunning(); }, kWaitMs));
        return F.Engine->Table().Dbs[0].ErrorText;
    }

    std::size_t RecursiveListings() const {
        return Occurrences(Relay->FromClient(), "LIST -laR\r\n");
    }

    TTempDir Tree;
    std::unique_ptr<TTestFtpServer> Server;
    std::unique_ptr<TRecordingRelay> Relay;
    TEngineFixture F;
    TAlertActions Alerts;
};

TEST_F(RecursiveListingMemoryTest, ACutListingIsAskedForOnceADayOrAfterAReset) {
    EXPECT_EQ(CheckAt(kDay + 0.40), kCutText);
    EXPECT_EQ(RecursiveListings(), 1u);
    // The program restarts in between: what the server did is remembered in the store.
    F.Restart();
    StartCycle();
    EXPECT_EQ(CheckAt(kDay + 0.50), kRememberedText);
    EXPECT_EQ(CheckAt(kDay + 0.99), kRememberedText);
    EXPECT_EQ(RecursiveListings(), 1u);
    EXPECT_EQ(F.Engine->Table().Dbs[0].AddedFilesCount, 0);

    // A new day tries again, and the server still cuts it.
    EXPECT_EQ(CheckAt(kDay + 1.01), kCutText);
    EXPECT_EQ(RecursiveListings(), 2u);
    EXPECT_EQ(CheckAt(kDay + 1.02), kRememberedText);
    EXPECT_EQ(RecursiveListings(), 2u);

    // The user's reset forgets it at once.
    F.Engine->ResetConnectionCounters(0);
    EXPECT_EQ(CheckAt(kDay + 1.03), kCutText);
    EXPECT_EQ(RecursiveListings(), 3u);

    // The tree now fits into one listing, as after an upgrade of the server: the next day's
    // try succeeds, and every check after it lists recursively again.
    fs::remove_all(Tree.Path() / "b");
    fs::remove_all(Tree.Path() / "c");
    for (const char* file : {"3", "4", "5"}) fs::remove(Tree.Path() / "a" / file);
    EXPECT_EQ(CheckAt(kDay + 2.01), "OK.");
    EXPECT_EQ(CheckAt(kDay + 2.02), "OK.");
    EXPECT_EQ(RecursiveListings(), 5u);
    EXPECT_EQ(F.Engine->Table().Dbs[0].DeletedFilesCount, 15);
}

}  // namespace
}  // namespace orlith::test
