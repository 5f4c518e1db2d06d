/*
 * Tests the engine's connection lifecycle through a test fixture: adding connections after their
 * fields are checked, renaming, changing passwords, guarding a connection under check, reset and
 * delete with confirmation, and the exit question. Each test drives F.Engine and reads or edits
 * stored records directly through TOrlithTestAccess. Most tests call F.Restart() before checking,
 * so the assertions read what was saved rather than what is held in memory. The fixture's Dialog
 * records every message shown and hands back scripted answers, so tests can count questions and
 * compare texts. F.Draw pins the numbers the engine draws, which makes a connection's file names
 * known beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/Orlith.h"
#include "store/ConnectionFiles.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// Builds fields that pass every check; the password keeps blanks around it to show creation stores
// it as typed, and "pub/" shows the directory being normalized.
TNewConnectionFields Fields(const std::string& name) {
    TNewConnectionFields fields;
    fields.ConnectionName = name;
    fields.FTPHost = "ftp.example.org";
    fields.FTPUsername = "walter";
    fields.FTPPassword = " secret ";
    fields.RemoteDirectory = "pub/";
    return fields;
}

class OrlithTest : public ::testing::Test {
protected:
    // Mirrors the dialog's order: the fields must be accepted before NewConnection is called, and
    // the new connection's index is returned.
    std::int32_t Add(TNewConnectionFields fields) {
        EXPECT_TRUE(F.Engine->AcceptNewConnectionFields(fields));
        return F.Engine->NewConnection(fields);
    }
    // Returns a reference into the engine's own table, so a test can also change a record in place
    // and then save it.
    TDb& Db(std::int32_t index) {
        return TOrlithTestAccess::Table(*F.Engine).Dbs[static_cast<std::size_t>(index)];
    }

    test::TEngineFixture F;
};

// Checks that the name "  site  " is trimmed to "site", "pub/" becomes "/pub", and the password is
// left alone, then checks every default of a new record.
TEST_F(OrlithTest, NewConnectionGetsTheDefaultsAndIsSaved) {
    const TDateTime before = Now();
    TNewConnectionFields fields = Fields("  site  ");
    fields.ScanRecursive = true;
    const std::int32_t index = Add(fields);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(F.Engine->Table().SelectedConnection, 0);
    // The record is read back after a restart, so each check below covers what was saved.
    F.Restart();
    const TDb& db = Db(0);
    EXPECT_EQ(db.ConnectionName, "site");
    EXPECT_EQ(db.RemoteDirectory, "/pub");
    EXPECT_EQ(db.FTPPassword, " secret ");  // taken as typed
    EXPECT_TRUE(db.ScanRecursive);
    EXPECT_TRUE(db.InitialAdd);
    EXPECT_TRUE(db.AlertOnAdded && db.AlertOnDeleted && db.AlertOnModified &&
                db.AlertOnErrorRaising && db.AlertOnErrorFixing && db.FilterDirItems &&
                db.FilterLinkItems && db.NotifyPopupChecked && db.NotifySoundChecked);
    EXPECT_FALSE(db.NotifyLaunchAppChecked || db.MonitoredConnection || db.MarkStatus);
    EXPECT_EQ(db.IconID, 0);
    EXPECT_EQ(db.ErrorText, "Connection not checked");
    // A new connection has never been checked, so its last check stamp stays 0.
    EXPECT_EQ(db.LastCheckTimeStamp, 0);
    // Bounding the reset stamp by the times before and after shows it is set when the connection
    // is created.
    EXPECT_GE(db.LastResetTimeStamp, before);
    EXPECT_LE(db.LastResetTimeStamp, Now());
}

// An anonymous connection drops the typed password, and an empty remote directory becomes the root
// "/".
TEST_F(OrlithTest, AnonymousConnectionStoresNoPassword) {
    TNewConnectionFields fields = Fields("anon");
    fields.Anonymous = true;
    fields.FTPUsername = "anonymous";
    fields.FTPPassword = "me@example.org";
    fields.RemoteDirectory = "";
    Add(fields);
    EXPECT_EQ(Db(0).FTPPassword, "");
    EXPECT_EQ(Db(0).RemoteDirectory, "/");
}

TEST_F(OrlithTest, NewConnectionDoesNotInheritAStaleSnapshot) {
    // Pinning the draw to 0xABCDEF gives the signature name "ABCDEF"; the restart makes the engine
    // use the new draw.
    F.Draw = [] { return 0xABCDEFu; };
    F.Restart();
    std::filesystem::create_directories(F.Engine->Folders().SignaturesFolder);
    const std::string stale = SignatureFilePath(F.Engine->Folders(), "ABCDEF");
    // A leftover file under that same name must be removed when the new connection is created.
    std::ofstream(stale) << "old snapshot";
    Add(Fields("fresh"));
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// A connection named "taken" exists first so the duplicate-name case has something to clash with;
// each case pairs a refused input with its exact message and the field that gets the focus.
TEST_F(OrlithTest, RefusedFieldsCreateNothing) {
    Add(Fields("taken"));
    struct TCase {
        TNewConnectionFields Fields;
        std::string Text;
        // The field the dialog puts the focus in.
        TTextField Refused;
    };
    const TCase cases[] = {
        {[] {
             auto f = Fields("   ");
             return f;
         }(),
         "Connection Name is blank.\rPlease enter a Connection Name", TTextField::ConnectionName},
        {Fields("taken"),
         "Connection Name already in use.\rPlease enter an unique Connection Name.",
         TTextField::ConnectionName},
        {[] {
             auto f = Fields("x");
             f.FTPHost = "h: ";  // the host's edit takes no blank, not even at the end
             return f;
         }(),
         "FTP Host may hold only letters, digits and the characters - _ . :", TTextField::FTPHost},
        {[] {
             auto f = Fields("x");
             f.FTPUsername = "  ";
             return f;
         }(),
         "Username is missing.\rPlease enter a Username", TTextField::FTPUsername},
        // What the edits would not take is refused as typed, before trimming.
        {Fields("a*b"), "Connection Name may not contain any of * ? \" < > |.",
         TTextField::ConnectionName},
        {Fields("x\x1b"), "Connection Name may not contain control characters.",
         TTextField::ConnectionName},
        {[] {
             auto f = Fields("x");
             // A port of 99999 is out of range and is reported against the host field.
             f.FTPHost = "h:99999";
             return f;
         }(),
         "An invalid port is specified.\rPlease select a valid port or leave it as default.",
         TTextField::FTPHost},
        {[] {
             auto f = Fields("x");
             // Passwords are otherwise taken as typed, but a control character such as a newline
             // is still refused.
             f.FTPPassword = "pw\n";
             return f;
         }(),
         "Password may not contain control characters.", TTextField::FTPPassword},
    };
    // Shown is cleared per case, so exactly one message must come from each refusal.
    for (auto [fields, text, field] : cases) {
        F.Dialog.Shown.clear();
        // The refused field is written through the pointer only on refusal; it starts
        // value-initialized.
        TTextField refused{};
        EXPECT_FALSE(F.Engine->AcceptNewConnectionFields(fields, &refused));
        ASSERT_EQ(F.Dialog.Shown.size(), 1u);
        EXPECT_EQ(F.Dialog.Shown[0].Text, text);
        EXPECT_EQ(refused, field) << text;
    }
    // After the restart only "taken" remains, so no refused case created a connection.
    F.Restart();
    EXPECT_EQ(F.Engine->Table().ConnectionCount(), 1);
}

// Renaming to the connection's own name is allowed, another connection's exact name or an empty
// name is refused, and "BETA", which differs from "beta" only in case, is accepted and shown in
// the view.
TEST_F(OrlithTest, RenameAcceptsItsOwnNameAndOtherCaseButNoOtherConnectionsName) {
    Add(Fields("alpha"));
    Add(Fields("beta"));
    TOrlithTestAccess::Table(*F.Engine).SelectedConnection = 0;
    EXPECT_TRUE(F.Engine->RenameConnection("alpha"));
    EXPECT_FALSE(F.Engine->RenameConnection("beta"));
    EXPECT_FALSE(F.Engine->RenameConnection(""));
    EXPECT_TRUE(F.Engine->RenameConnection("BETA"));
    EXPECT_EQ(F.View.Rows[0], "BETA");
    F.Restart();
    EXPECT_EQ(Db(0).ConnectionName, "BETA");
}

// Unlike creation, ChangePassword trims, so blanks alone give an empty password, and characters
// refused in names are kept.
TEST_F(OrlithTest, PasswordChangeTrimsAndAcceptsAnyCharacter) {
    Add(Fields("site"));
    F.Engine->ChangePassword("   ");
    EXPECT_EQ(Db(0).FTPPassword, "");
    F.Engine->ChangePassword(" *?<>|\" ");
    F.Restart();
    EXPECT_EQ(Db(0).FTPPassword, "*?<>|\"");
}

// Setting CheckRunning and ScannedConnection by hand makes connection 1 look as if it is being
// checked; both refusals show a message, disable first and delete second.
TEST_F(OrlithTest, TheConnectionBeingCheckedCanBeNeitherDisabledNorDeleted) {
    Add(Fields("a"));
    Add(Fields("b"));
    F.Engine->EnableMonitoring(1);
    TOrlithTestAccess::CheckRunning(*F.Engine) = true;
    TOrlithTestAccess::Table(*F.Engine).ScannedConnection = 1;
    TOrlithTestAccess::Table(*F.Engine).SelectedConnection = 1;
    F.Dialog.Shown.clear();
    EXPECT_FALSE(F.Engine->DisableMonitoring(1));
    EXPECT_FALSE(F.Engine->DeleteSelectedConnection());
    ASSERT_EQ(F.Dialog.Shown.size(), 2u);
    EXPECT_EQ(F.Dialog.Shown[0].Caption, "Action not allowed");
    EXPECT_NE(F.Dialog.Shown[0].Text.find("cannot disable it"), std::string::npos);
    EXPECT_NE(F.Dialog.Shown[1].Text.find("cannot delete it"), std::string::npos);
    F.Restart();
    EXPECT_EQ(F.Engine->Table().ConnectionCount(), 2);
    EXPECT_TRUE(Db(1).MonitoredConnection);
}

// StartupComplete is set so that questions are asked; the two No answers are used up by the reset
// and the delete in that order, and the unchanged count shows the reset did nothing.
TEST_F(OrlithTest, ResetAndDeleteAskFirstOnceStartedAndStopOnNo) {
    Add(Fields("a"));
    Db(0).MarkStatus = true;
    Db(0).AddedFilesCount = 4;
    F.Engine->SaveConnection(0);
    TOrlithTestAccess::StartupComplete(*F.Engine) = true;
    F.Dialog.Answers = {mrNo, mrNo};
    EXPECT_FALSE(F.Engine->ResetSelectedConnection());
    EXPECT_FALSE(F.Engine->DeleteSelectedConnection());
    EXPECT_EQ(F.Dialog.Shown.back().Text, "Are you sure you want to delete connection a?");
    EXPECT_EQ(Db(0).AddedFilesCount, 4);

    // With ConfirmationOnReset off, the reset runs without any question and clears the mark and
    // the counts in the saved record.
    TOrlithTestAccess::Preferences(*F.Engine).ConfirmationOnReset = false;
    F.Dialog.Shown.clear();
    EXPECT_TRUE(F.Engine->ResetSelectedConnection());
    EXPECT_TRUE(F.Dialog.Shown.empty());
    F.Restart();
    EXPECT_FALSE(Db(0).MarkStatus);
    EXPECT_EQ(Db(0).AddedFilesCount, 0);
}

TEST_F(OrlithTest, DeletingRemovesOnlyThatConnectionsEventFiles) {
    // The draw counts up from 1, so after the restart connection "a" gets prefix 000001 and "b"
    // gets 000002.
    F.Draw = [n = 0u]() mutable { return ++n; };
    F.Restart();
    Add(Fields("a"));
    Add(Fields("b"));
    const auto& events = F.Engine->Folders().EventsFolder;
    std::filesystem::create_directories(events);
    // Connection a's .idx and .evn files, with any suffix after the tilde, are expected to go; its
    // ".~id" file and all of b's files are expected to stay.
    const char* files[] = {"000001~20261216.idx", "000001~20261216.evn", "000001~20261215.evn",
                           "000001~20261216.~id", "000002~20261216.idx", "000002~20261216.evn"};
    for (const char* name : files) std::ofstream(events + name) << "x";
    TOrlithTestAccess::Table(*F.Engine).SelectedConnection = 0;
    EXPECT_TRUE(F.Engine->DeleteSelectedConnection());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(events))
        left.push_back(entry.path().filename());
    // Directory iteration order is unspecified, so the names are sorted before comparing.
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string>{"000001~20261216.~id", "000002~20261216.evn",
                                              "000002~20261216.idx"}));
}

}  // namespace
}  // namespace orlith

namespace orlith {
namespace {

// The exit asks only once started and only when the preference says so; No stays.
TEST(OrlithExit, AsksOnlyWhenStartedAndWantedAndStaysOnNo) {
    // Each case sets the preference and startup state, scripts the answers, and gives the expected
    // result and number of questions; closing the question (mrCancel) keeps the program running,
    // just as No does.
    struct TCase {
        const char* Label;
        bool Confirmation;
        bool Started;
        std::vector<TModalResult> Answers;
        bool Exits;
        std::size_t Questions;
    };
    const TCase cases[] = {
        {"asked, yes", true, true, {mrYes}, true, 1},
        {"asked, no", true, true, {mrNo}, false, 1},
        {"asked, closed", true, true, {mrCancel}, false, 1},
        {"not wanted", false, true, {}, true, 0},
        {"still starting", true, false, {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // A fresh fixture per case keeps answers and shown messages from carrying over.
        test::TEngineFixture f;
        TOrlithTestAccess::Preferences(*f.Engine).ConfirmationOnExit = c.Confirmation;
        TOrlithTestAccess::StartupComplete(*f.Engine) = c.Started;
        f.Dialog.Answers = c.Answers;
        EXPECT_EQ(f.Engine->PrepareExit(), c.Exits);
        ASSERT_EQ(f.Dialog.Shown.size(), c.Questions);
        if (c.Questions > 0) {
            EXPECT_EQ(f.Dialog.Shown[0].Caption, "Confirmation Required");
            EXPECT_EQ(f.Dialog.Shown[0].Text, "Are you sure you want to exit Orlith?");
            EXPECT_EQ(f.Dialog.Shown[0].Kind, mkConfirm);
        }
    }
}

}  // namespace
}  // namespace orlith
