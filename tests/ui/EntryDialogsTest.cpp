/*
 * Exercises the new-connection and text entry dialogs end to end: typing or scripting input,
 * pressing OK, then checking the refusal the fixture recorded, where the focus lands, what
 * Accepted hands back and what the engine holds after F.Restart. TDialogs owns a fresh engine
 * fixture and one dialog of each kind wired to its recorder, and finds fields by object name. Add
 * runs a connection through ScriptAnswer, Ask and the engine's NewConnection, while Rename and
 * ChangePassword prepare the text entry dialog with a check that calls the engine. ShowActive
 * shows a dialog and waits for it to become active, and SaveSheet composes screenshots when an
 * environment variable names a folder.
 */
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "support/TestEnvironment.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/Palette.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/NewConnectionDialog.h"
#include "ui/dialogs/TextEntryDialog.h"

namespace orlith {

// The new-connection and text entry dialogs over a real engine and settings store, shown
// without waiting; the engine's messages are recorded and answered at once.
class EntryDialogsTest : public QObject {
    Q_OBJECT

private:
    // F is declared first so its engine and recorder exist before the dialogs built over *F.Engine
    // and F.Dialog.
    struct TDialogs {
        test::TEngineFixture F;
        TNewConnectionDialog NewConnection{*F.Engine, F.Dialog};
        TTextEntryDialog TextEntry{F.Dialog};

        TOrlith& Engine() { return *F.Engine; }
        // Dereferences findChild directly, so the name must match one of the dialog's framed
        // fields exactly.
        TFramedEdit& Field(const char* name) {
            return *NewConnection.findChild<TFramedEdit*>(QString::fromLatin1(name));
        }
        TValidatorEdit& Edit(const char* name) { return Field(name).Edit(); }
        TBitCheckBox& Box(const char* name) {
            return *NewConnection.findChild<TBitCheckBox*>(QString::fromLatin1(name));
        }
        // The text entry dialog's one field is named edit1 whichever kind it is prepared as.
        TValidatorEdit& EntryEdit() {
            return TextEntry.findChild<TFramedEdit*>(QStringLiteral("edit1"))->Edit();
        }
        // Adds a connection through the dialog's own path, as the main window does.
        void Add(const std::string& name) {
            // Only name, host and username are set; every other field keeps its default.
            TNewConnectionFields fields;
            fields.ConnectionName = name;
            fields.FTPHost = "ftp.example.org";
            fields.FTPUsername = "walter";
            // ScriptAnswer queues the fields and Ask types them in and checks them without showing
            // the dialog; Ask's result is dereferenced, so the name passed must be free.
            NewConnection.ScriptAnswer(fields);
            Engine().NewConnection(*NewConnection.Ask());
        }
        // Only prepares the dialog; the check returns the engine's verdict, so a refused rename
        // keeps the dialog open with its message recorded.
        void Rename(const QString& text) {
            TextEntry.Prepare("Connection name changing", "Please enter new connection name:", text,
                              TTextField::ConnectionName, [this](const std::string& name) {
                                  return Engine().RenameConnection(name);
                              });
        }
        // The check always returns true, so a password change is never refused once the field
        // accepts the text.
        void ChangePassword(const QString& text) {
            TextEntry.Prepare("Password changing", "Please enter new password:", text,
                              TTextField::FTPPassword, [this](const std::string& password) {
                                  Engine().ChangePassword(password);
                                  return true;
                              });
        }
        // Empty when nothing was recorded, so rows expecting no refusal can compare against an
        // empty message.
        std::string LastMessage() const {
            return F.Dialog.Shown.empty() ? std::string() : F.Dialog.Shown.back().Text;
        }
    };

    // Returns whether the window became active so callers can QVERIFY it; the focus checks need an
    // active window.
    static bool ShowActive(QDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }

    // Cleared first because the entry may be prepared with text, and keyClicks would append to it.
    static void Retype(QLineEdit& edit, const QString& text) {
        edit.clear();
        QTest::keyClicks(&edit, text);
    }

private slots:
    void RefusalsShowTheirTextAndKeepTheFocusInTheField_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank name") << "   "
                                    << "ftp.example.org"
                                    << "walter"
                                    << "edConnectionName"
                                    << "Connection Name is blank.\rPlease enter a Connection Name";
        // Clashes with the connection each run adds before showing the dialog.
        QTest::newRow("name in use")
            << "taken"
            << "ftp.example.org"
            << "walter"
            << "edConnectionName"
            << "Connection Name already in use.\rPlease enter an unique Connection Name.";
        QTest::newRow("no host") << "site"
                                 << ""
                                 << "walter"
                                 << "edFTPServer"
                                 << "FTP Host is missing.\rPlease enter a FTP Host";
        // A bare colon and a non-numeric port get the same refusal text.
        for (const char* host : {"ftp.example.org:", "ftp.example.org:2x"})
            QTest::newRow(host)
                << "site" << host << "walter"
                << "edFTPServer"
                << "An invalid port is specified.\rPlease select a valid port or leave it as "
                   "default.";
        QTest::newRow("no username") << "site"
                                     << "ftp.example.org"
                                     << "  "
                                     << "edFTPUsername"
                                     << "Username is missing.\rPlease enter a Username";
    }
    void RefusalsShowTheirTextAndKeepTheFocusInTheField() {
        QFETCH(QString, name);
        QFETCH(QString, host);
        QFETCH(QString, username);
        QFETCH(QString, field);
        QFETCH(QString, text);
        TDialogs d;
        // Gives the name-in-use row a name to clash with; the list is cleared so only this test's
        // refusal is counted.
        d.Add("taken");
        d.F.Dialog.Shown.clear();
        QVERIFY(ShowActive(d.NewConnection));
        QTest::keyClicks(&d.Edit("edConnectionName"), name);
        QTest::keyClicks(&d.Edit("edFTPServer"), host);
        QTest::keyClicks(&d.Edit("edFTPUsername"), username);
        // The password is typed so the test can show it survives a refusal.
        QTest::keyClicks(&d.Edit("edFTPPassword"), "secret");
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);

        // Exactly one message per press of OK, whatever the refusal.
        QCOMPARE(d.F.Dialog.Shown.size(), std::size_t{1});
        QCOMPARE(d.F.Dialog.Shown[0].Caption, std::string("Invalid Data"));
        QCOMPARE(int(d.F.Dialog.Shown[0].Kind), int(mkWarning));
        QCOMPARE(d.LastMessage(), text.toStdString());
        QVERIFY(d.NewConnection.isVisible());
        QVERIFY(!d.NewConnection.Accepted());
        // The focus goes to the field named by the row's refusal.
        QVERIFY(d.Edit(field.toLatin1()).hasFocus());
        // Typed values stay, trimmed as the engine trimmed them.
        QCOMPARE(d.Edit("edConnectionName").text(), name.trimmed());
        QCOMPARE(d.Edit("edFTPPassword").text(), QString("secret"));
        // Only the connection added first exists; a refused OK stores nothing.
        QCOMPARE(d.Engine().Table().ConnectionCount(), 1);
    }

    // OK hands over the fields trimmed, the directory made absolute and the password as
    // typed; the caller's NewConnection stores them.
    void OkCreatesTheConnectionThroughTheEngine() {
        TDialogs d;
        QVERIFY(ShowActive(d.NewConnection));
        // Outer blanks of name and username are trimmed on OK while the password keeps them; "pub/
        // " becomes "/pub".
        QTest::keyClicks(&d.Edit("edConnectionName"), "  Mirror ");
        // An explicit port stays part of the host string.
        QTest::keyClicks(&d.Edit("edFTPServer"), "ftp.example.org:2121");
        QTest::keyClicks(&d.Edit("edFTPUsername"), " walter");
        QTest::keyClicks(&d.Edit("edFTPPassword"), " pw ");
        QTest::keyClicks(&d.Edit("edFTPDirectory"), "pub/ ");
        auto& listing = *d.NewConnection.findChild<QComboBox*>("cbListingMethod");
        // The listing method is greyed until recursive scanning is ticked.
        QVERIFY(!listing.isEnabled());
        QTest::mouseClick(&d.Box("ckbFTPRecursive"), Qt::LeftButton);
        QVERIFY(listing.isEnabled());
        // Index 2 is checked below as TListingMethod::Walk.
        listing.setCurrentIndex(2);
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);

        QVERIFY(!d.NewConnection.isVisible());
        QVERIFY(d.F.Dialog.Shown.empty());
        // The field itself shows the directory as it was handed over.
        QCOMPARE(d.Edit("edFTPDirectory").text(), QString("/pub"));
        const TNewConnectionFields fields = d.NewConnection.Accepted().value();
        QCOMPARE(fields.ConnectionName, std::string("Mirror"));
        QCOMPARE(fields.FTPUsername, std::string("walter"));
        QCOMPARE(fields.FTPPassword, std::string(" pw "));
        QCOMPARE(fields.RemoteDirectory, std::string("/pub"));
        // Initial add is on by default and anonymous was never ticked.
        QVERIFY(fields.ScanRecursive && fields.InitialAdd && !fields.Anonymous);
        QVERIFY(fields.ListingMethod == TListingMethod::Walk);
        // The dialog only hands the fields over; the connection exists once the engine's
        // NewConnection stores them.
        d.Engine().NewConnection(fields);

        // Read from F.Engine again after Restart, so the checks cover what the store kept.
        d.F.Restart();
        const TDb& db = d.F.Engine->Table().Dbs.at(0);
        QCOMPARE(db.ConnectionName, std::string("Mirror"));
        QCOMPARE(db.FTPHost, std::string("ftp.example.org:2121"));
        QCOMPARE(db.FTPPassword, std::string(" pw "));
        QVERIFY(db.ScanRecursive && db.InitialAdd && !db.MonitoredConnection);
        QVERIFY(db.ListingMethod == TListingMethod::Walk);
    }

    // The TLS mode is one of three boxes, off on every show; the fingerprint is handed over
    // in its canonical form, and one that is none is refused with the focus on it.
    void TheTlsModeAndFingerprintGoWithTheConnection() {
        TDialogs d;
        QVERIFY(ShowActive(d.NewConnection));
        // TLS off is ticked on show.
        QVERIFY(d.Box("ckbTlsOff").Checked() && !d.Box("ckbTlsExplicit").Checked());
        QTest::keyClicks(&d.Edit("edConnectionName"), "secure");
        QTest::keyClicks(&d.Edit("edFTPServer"), "ftps.example.org:990");
        QTest::keyClicks(&d.Edit("edFTPUsername"), "walter");
        // The three TLS boxes act as one choice: ticking implicit clears off.
        QTest::mouseClick(&d.Box("ckbTlsImplicit"), Qt::LeftButton);
        QVERIFY(!d.Box("ckbTlsOff").Checked() && d.Box("ckbTlsImplicit").Checked());
        QTest::keyClicks(&d.Edit("edTLSFingerprint"), "AB:CD");
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(d.NewConnection.isVisible());
        // Compares only the first 49 characters, the first sentence of the refusal.
        QCOMPARE(d.F.Dialog.Shown.back().Text.substr(0, 49),
                 std::string("Trusted fingerprint is not a SHA-256 fingerprint."));
        // The focus reaches the field after the message is answered, hence the wait.
        QVERIFY(QTest::qWaitFor([&] { return d.Edit("edTLSFingerprint").hasFocus(); }, 2000));

        // Sixty-four hex digits, the length of a SHA-256 digest; the canonical form is 32
        // upper-case pairs joined by colons, "DD:DD:…:DD".
        d.Edit("edTLSFingerprint").setText(QString(64, QChar('d')));
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(!d.NewConnection.isVisible());
        const TNewConnectionFields fields = d.NewConnection.Accepted().value();
        QCOMPARE(fields.TLSMode, std::uint8_t{tmImplicit});
        std::string canonical;
        for (int i = 0; i < 32; ++i) canonical += (i ? ":DD" : "DD");
        QCOMPARE(fields.TLSFingerprint, canonical);
        d.Engine().NewConnection(fields);

        // A fresh show after a successful OK resets the TLS boxes and empties the fingerprint.
        QVERIFY(ShowActive(d.NewConnection));
        QVERIFY(d.Box("ckbTlsOff").Checked() && !d.Box("ckbTlsImplicit").Checked());
        QCOMPARE(d.Edit("edTLSFingerprint").text(), QString());
        QTest::mouseClick(&d.NewConnection.CancelButton(), Qt::LeftButton);

        d.F.Restart();
        // Both the mode and the canonical fingerprint are kept by the store across the restart.
        QCOMPARE(d.F.Engine->Table().Dbs.at(0).TLSMode, std::uint8_t{tmImplicit});
        QCOMPARE(d.F.Engine->Table().Dbs.at(0).TLSFingerprint, canonical);
    }

    // SFTP greys anonymous, TLS and the listing method and opens the key file; the host's
    // default port follows the protocol both ways, a port of the user's own stays; what the
    // greyed controls hold stays in them but is not handed over.
    void AnSftpConnectionIsMadeWithItsKeyFile() {
        TDialogs d;
        QVERIFY(ShowActive(d.NewConnection));
        auto& protocol = *d.NewConnection.findChild<QComboBox*>("cbProtocol");
        auto& listing = *d.NewConnection.findChild<QComboBox*>("cbListingMethod");
        QCOMPARE(protocol.currentIndex(), int(prFtp));
        // The SSH key file and host key fields are greyed while FTP is chosen.
        QVERIFY(!d.Field("edSSHKeyFile").isEnabled() && !d.Field("edSSHFingerprint").isEnabled());
        QTest::keyClicks(&d.Edit("edConnectionName"), "backup");
        QTest::keyClicks(&d.Edit("edFTPServer"), "backup.example.org:21");
        // Anonymous, recursive and explicit TLS are ticked so switching to SFTP has each of them
        // to grey.
        QTest::mouseClick(&d.Box("ckbFTPAnonymous"), Qt::LeftButton);
        QTest::mouseClick(&d.Box("ckbFTPRecursive"), Qt::LeftButton);
        QTest::mouseClick(&d.Box("ckbTlsExplicit"), Qt::LeftButton);
        QVERIFY(listing.isEnabled());

        // Steps the combo by key from the focused box as a user would: Down reaches SFTP from FTP
        // and Up returns, so the two must sit next to each other.
        const auto choose = [&](int index) {
            protocol.setFocus();
            QTest::keyClick(&protocol, index == prSftp ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(protocol.currentIndex(), index);
        };
        choose(prSftp);
        // Port 21 was FTP's default, so it follows the protocol to 22.
        QCOMPARE(d.Edit("edFTPServer").text(), QString("backup.example.org:22"));
        // Anonymous is unticked as well as greyed; the username stays open since SFTP needs one.
        QVERIFY(!d.Box("ckbFTPAnonymous").isEnabled() && !d.Box("ckbFTPAnonymous").Checked());
        QVERIFY(d.Field("edFTPUsername").isEnabled());
        QVERIFY(!d.Box("ckbTlsExplicit").isEnabled() && !d.Field("edTLSFingerprint").isEnabled());
        QVERIFY(!listing.isEnabled());
        QVERIFY(d.Field("edSSHKeyFile").isEnabled() && d.Field("edSSHFingerprint").isEnabled());
        choose(prFtp);
        QCOMPARE(d.Edit("edFTPServer").text(), QString("backup.example.org:21"));
        QVERIFY(listing.isEnabled() && !d.Field("edSSHKeyFile").isEnabled());
        // A port that is not the protocol's default is the user's own and survives a protocol
        // change.
        d.Edit("edFTPServer").setText("backup.example.org:2222");
        choose(prSftp);
        QCOMPARE(d.Edit("edFTPServer").text(), QString("backup.example.org:2222"));

        // A missing user name is refused and nothing typed is lost.
        QTest::keyClicks(&d.Edit("edSSHKeyFile"), "/home/me/.ssh/id_ed25519");
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(d.NewConnection.isVisible());
        // Anonymous was ticked earlier and then cleared by SFTP, leaving the username empty.
        QCOMPARE(d.LastMessage(), std::string("Username is missing.\rPlease enter a Username"));
        QVERIFY(QTest::qWaitFor([&] { return d.Edit("edFTPUsername").hasFocus(); }, 2000));
        QCOMPARE(d.Edit("edSSHKeyFile").text(), QString("/home/me/.ssh/id_ed25519"));
        QCOMPARE(protocol.currentIndex(), int(prSftp));
        QTest::keyClicks(&d.Edit("edFTPUsername"), "walter");

        // A host key that is no fingerprint is refused at its own field; a good one is kept
        // in the form ssh-keygen prints.
        const QString hostKey = "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
        // A truncated key is refused.
        QTest::keyClicks(&d.Edit("edSSHFingerprint"), "SHA256:uNiVztks");
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(d.NewConnection.isVisible());
        QVERIFY(d.LastMessage().starts_with("Trusted host key is not a SHA-256 fingerprint."));
        QVERIFY(QTest::qWaitFor([&] { return d.Edit("edSSHFingerprint").hasFocus(); }, 2000));
        // Outer blanks and a lower-case prefix are accepted; mid(7) drops the 7-character
        // "SHA256:" prefix, and the handed-over value must equal hostKey with its upper-case
        // prefix.
        d.Edit("edSSHFingerprint").setText(" sha256:" + hostKey.mid(7) + " ");
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(!d.NewConnection.isVisible());
        const TNewConnectionFields fields = d.NewConnection.Accepted().value();
        QCOMPARE(fields.Protocol, std::uint8_t{prSftp});
        QCOMPARE(fields.FTPHost, std::string("backup.example.org:2222"));
        QCOMPARE(fields.SSHKeyFile, std::string("/home/me/.ssh/id_ed25519"));
        QCOMPARE(fields.SSHFingerprint, hostKey.toStdString());
        // The greyed controls kept their ticks but hand nothing over: anonymous false and TLS off.
        QVERIFY(!fields.Anonymous);
        QCOMPARE(fields.TLSMode, std::uint8_t{tmOff});
        d.Engine().NewConnection(fields);
        d.F.Restart();
        QCOMPARE(d.F.Engine->Table().Dbs.at(0).Protocol, std::uint8_t{prSftp});
        QCOMPARE(d.F.Engine->Table().Dbs.at(0).SSHKeyFile, fields.SSHKeyFile);
        QCOMPARE(d.F.Engine->Table().Dbs.at(0).SSHFingerprint, fields.SSHFingerprint);

        // The next show starts at FTP with the SSH fields empty and anonymous open again.
        QVERIFY(ShowActive(d.NewConnection));
        QCOMPARE(protocol.currentIndex(), int(prFtp));
        QCOMPARE(d.Edit("edSSHKeyFile").text(), QString());
        QCOMPARE(d.Edit("edSSHFingerprint").text(), QString());
        QVERIFY(d.Box("ckbFTPAnonymous").isEnabled());
        QTest::mouseClick(&d.NewConnection.CancelButton(), Qt::LeftButton);
    }

    void RefusedCharactersNeverReachNameOrHost_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Each of * ? " < > | is dropped from a name.
        QTest::newRow("name") << "edConnectionName"
                              << "a*b?c\"d<e>f|g"
                              << "abcdefg";
        // A name is capped at 20 characters.
        QTest::newRow("name, 20 at most")
            << "edConnectionName" << QString(25, 'n') << QString(20, 'n');
        // Blanks and slashes are dropped from a host.
        QTest::newRow("host") << "edFTPServer"
                              << "ftp example.org/x:21"
                              << "ftpexample.orgx:21";
        QTest::newRow("host, letters digits - _ . :") << "edFTPServer"
                                                      << "My-host_2.example:21"
                                                      << "My-host_2.example:21";
        // The directory field filters nothing.
        QTest::newRow("directory takes anything") << "edFTPDirectory"
                                                  << "/a b*?"
                                                  << "/a b*?";
    }
    void RefusedCharactersNeverReachNameOrHost() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TDialogs d;
        // The dialog is never shown: the field filters text whether or not it is visible.
        TValidatorEdit& edit = d.Edit(field.toLatin1());
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), kept);
        // insert sends no key events, so the filter must act on inserted text as well.
        edit.clear();
        edit.insert(typed);  // as pasted
        QCOMPARE(edit.text(), kept);
    }

    // A scripted answer is typed in and checked as the user's would be.
    void ScriptedAnswersAreTypedInAndChecked() {
        TDialogs d;
        d.Add("taken");
        TNewConnectionFields fields;
        // The first answer holds refused characters, which are dropped as if typed.
        fields.ConnectionName = "a*b";
        fields.FTPHost = "ftp example.org";
        fields.FTPUsername = "walter";
        d.NewConnection.ScriptAnswer(fields);
        // An empty answer makes its Ask return nothing and record no message.
        d.NewConnection.ScriptAnswer(std::nullopt);
        fields.ConnectionName = "taken";
        // The third answer clashes with the connection added above.
        d.NewConnection.ScriptAnswer(fields);

        // Each Ask takes the next scripted answer in the order queued.
        const auto typed = d.NewConnection.Ask();
        QVERIFY(typed);
        QCOMPARE(typed->ConnectionName, std::string("ab"));
        QCOMPARE(typed->FTPHost, std::string("ftpexample.org"));
        // The empty answer records nothing.
        QVERIFY(!d.NewConnection.Ask());
        QVERIFY(d.F.Dialog.Shown.empty());
        // The taken name is refused with the dialog's own message, and Ask returns nothing.
        QVERIFY(!d.NewConnection.Ask());
        QCOMPARE(d.LastMessage(),
                 std::string(
                     "Connection Name already in use.\rPlease enter an unique Connection Name."));
        // Ask answered from the script without ever showing the dialog.
        QVERIFY(!d.NewConnection.isVisible());
    }

    void AnonymousFillsTheLoginAndAClearEmptiesIt_data() {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("password");
        QTest::newRow("the e-mail preference") << "me@example.org"
                                               << "me@example.org";
        // With no preference the password falls back to a fixed default address.
        QTest::newRow("no preference: the default") << ""
                                                    << "anonymous@example.com";
    }
    void AnonymousFillsTheLoginAndAClearEmptiesIt() {
        QFETCH(QString, preference);
        QFETCH(QString, password);
        TDialogs d;
        // The test access writes the preference straight into the engine before the dialog shows.
        TOrlithTestAccess::Preferences(d.Engine()).FTPAnonymousEmail = preference.toStdString();
        QVERIFY(ShowActive(d.NewConnection));
        QTest::keyClicks(&d.Edit("edFTPUsername"), "walter");
        QTest::keyClicks(&d.Edit("edFTPPassword"), "secret");

        TBitCheckBox& anonymous = d.Box("ckbFTPAnonymous");
        // Ticking greys both fields, frames them in the disabled colour and fills them.
        QTest::mouseClick(&anonymous, Qt::LeftButton);
        for (const char* name : {"edFTPUsername", "edFTPPassword"}) {
            QVERIFY(!d.Field(name).isEnabled());
            QCOMPARE(d.Field(name).FrameColour(), Colours().DisabledFrame);
        }
        QCOMPARE(d.Edit("edFTPUsername").text(), QString("anonymous"));
        QCOMPARE(d.Edit("edFTPPassword").text(), password);

        // Unticking empties both fields, discarding the values typed before as well.
        QTest::mouseClick(&anonymous, Qt::LeftButton);
        for (const char* name : {"edFTPUsername", "edFTPPassword"}) {
            QVERIFY(d.Field(name).isEnabled());
            QCOMPARE(d.Field(name).FrameColour(), Colours().Frame);
            QCOMPARE(d.Edit(name).text(), QString());
        }

        // Ticked again before OK so the connection is stored as anonymous.
        QTest::mouseClick(&anonymous, Qt::LeftButton);
        QTest::keyClicks(&d.Edit("edConnectionName"), "anon");
        QTest::keyClicks(&d.Edit("edFTPServer"), "ftp.example.org");
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(d.NewConnection.Accepted());
        // NewConnection returns the new row's index into Dbs.
        const TDb& db = d.Engine().Table().Dbs.at(
            static_cast<std::size_t>(d.Engine().NewConnection(*d.NewConnection.Accepted())));
        QVERIFY(db.Anonymous);
        QCOMPARE(db.FTPUsername, std::string("anonymous"));
        // Stored empty although the field showed an address.
        QCOMPARE(db.FTPPassword, std::string());
        // An empty directory is stored as the root.
        QCOMPARE(db.RemoteDirectory, std::string("/"));
    }

    // Every show starts empty with the focus in the name; only "Get initial content:"
    // keeps the last choice.
    void EachShowStartsEmptyButKeepsGetInitialContent() {
        TDialogs d;
        TBitCheckBox& initialAdd = d.Box("ckbInitialAdd");
        QVERIFY(ShowActive(d.NewConnection));
        // Get initial content starts ticked on the first show.
        QVERIFY(initialAdd.Checked());
        for (const char* name :
             {"edConnectionName", "edFTPServer", "edFTPUsername", "edFTPDirectory"})
            QTest::keyClicks(&d.Edit(name), "x");
        QTest::mouseClick(&d.Box("ckbFTPRecursive"), Qt::LeftButton);
        QTest::mouseClick(&d.Box("ckbFTPAnonymous"), Qt::LeftButton);
        // Unticking it is the choice the next show must keep.
        QTest::mouseClick(&initialAdd, Qt::LeftButton);
        QTest::mouseClick(&d.NewConnection.CancelButton(), Qt::LeftButton);
        QVERIFY(!d.NewConnection.isVisible());
        QVERIFY(!d.NewConnection.Accepted());

        QVERIFY(ShowActive(d.NewConnection));
        for (const char* name : {"edConnectionName", "edFTPServer", "edFTPUsername",
                                 "edFTPPassword", "edFTPDirectory"}) {
            QCOMPARE(d.Edit(name).text(), QString());
            QVERIFY(d.Field(name).isEnabled());
        }
        QVERIFY(!d.Box("ckbFTPAnonymous").Checked());
        QVERIFY(!d.Box("ckbFTPRecursive").Checked());
        const auto& listing = *d.NewConnection.findChild<QComboBox*>("cbListingMethod");
        // The listing method is greyed again and back at its first entry.
        QVERIFY(!listing.isEnabled() && listing.currentIndex() == 0);
        QVERIFY(!initialAdd.Checked());
        QVERIFY(d.Edit("edConnectionName").hasFocus());
        // Cancel stored nothing.
        QCOMPARE(d.Engine().Table().ConnectionCount(), 0);
    }

    void KeysStandInForTheButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("O") << int(Qt::Key_O) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("C") << int(Qt::Key_C) << false;
    }
    void KeysStandInForTheButtons() {
        QFETCH(int, key);
        QFETCH(bool, accepted);
        TDialogs d;
        // A connection is added and selected so the rename has one to act on.
        d.Add("site");
        d.Engine().SelectConnectionQuietly(0);
        d.Rename("renamed");
        QVERIFY(ShowActive(d.TextEntry));
        QVERIFY(d.EntryEdit().hasFocus());

        // In the field, letters are typing: they answer nothing.
        QTest::keyClick(&d.EntryEdit(), Qt::Key_O);
        QTest::keyClick(&d.EntryEdit(), Qt::Key_C);
        QVERIFY(d.EntryEdit().text().endsWith("oc"));
        QVERIFY(d.TextEntry.isVisible());
        // Puts the name back after the test letters.
        d.EntryEdit().setText("renamed");
        QVERIFY(!d.TextEntry.OkButton().isDown());
        QVERIFY(!d.TextEntry.CancelButton().isDown());

        // A click on the dialog's body takes the focus out of the field, so letters act as
        // buttons.
        QTest::mouseClick(&d.TextEntry, Qt::LeftButton, {}, QPoint(150, 80));
        QVERIFY(!d.EntryEdit().hasFocus());
        QSignalSpy finished(&d.TextEntry, &QDialog::finished);
        // The press only draws the button down; the dialog closes on release.
        QTest::keyPress(&d.TextEntry, static_cast<Qt::Key>(key));
        QTest::keyPress(&d.TextEntry, static_cast<Qt::Key>(key));  // repeated: still once
        TImageButton& button = accepted ? d.TextEntry.OkButton() : d.TextEntry.CancelButton();
        QVERIFY(button.isDown());
        QVERIFY(d.TextEntry.isVisible());
        QTest::keyRelease(&d.TextEntry, static_cast<Qt::Key>(key));
        QVERIFY(!button.isDown());
        // Two presses and one release finish the dialog exactly once.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(d.TextEntry.result() == QDialog::Accepted, accepted);
        // Only an accepted rename reaches the engine; Cancel keeps the old name.
        QCOMPARE(d.Engine().Table().Dbs.at(0).ConnectionName,
                 std::string(accepted ? "renamed" : "site"));
    }

    // Every field turns yellow while it holds the focus and white again when it leaves,
    // the masked password too.
    void TheFocusedFieldTurnsYellow_data() {
        QTest::addColumn<QString>("field");
        for (const char* field : {"edConnectionName", "edFTPServer", "edFTPUsername",
                                  "edFTPPassword", "edFTPDirectory", "edTLSFingerprint"})
            QTest::newRow(field) << field;
        QTest::newRow("new password") << "edit1";
    }
    void TheFocusedFieldTurnsYellow() {
        QFETCH(QString, field);
        TDialogs d;
        QDialog* dialog = &d.NewConnection;
        if (field == "edit1") {
            d.ChangePassword("secret");
            dialog = &d.TextEntry;
        }
        QVERIFY(ShowActive(*dialog));
        TValidatorEdit& edit = dialog->findChild<TFramedEdit*>(field)->Edit();
        QTest::keyClicks(&edit, "pw");
        // Samples one pixel near the right edge at mid-height, clear of the short typed text, so
        // it shows the background.
        const auto background = [&edit] {
            return edit.grab().toImage().pixelColor(edit.width() - 3, edit.height() / 2);
        };
        edit.setFocus();
        // The colour changes when the focus event is handled, hence the waits.
        QVERIFY(QTest::qWaitFor([&] { return background() == Colours().Focus; }));
        edit.clearFocus();
        QVERIFY(QTest::qWaitFor([&] { return background() == QColor(Qt::white); }));
    }

    // The new-connection dialog is a form: a label and its control on each row, every
    // label whole and clear of its control, the controls in one column, at the width
    // designed for it or the one its title needs.
    void TheNewConnectionDialogIsOneForm() {
        TDialogs d;
        QVERIFY(ShowActive(d.NewConnection));
        // Width is 365 unless the title needs more.
        QCOMPARE(d.NewConnection.width(), std::max(365, d.NewConnection.TitleWidth()));
        QVERIFY(d.NewConnection.height() >= 223);
        auto* form = d.NewConnection.findChild<QFormLayout*>();
        QVERIFY(form != nullptr);
        // Fourteen rows, each checked below.
        QCOMPARE(form->rowCount(), 14);
        std::optional<int> column;
        for (int row = 0; row < form->rowCount(); ++row) {
            const QRect field = form->itemAt(row, QFormLayout::FieldRole)->geometry();
            // Every field ends at least 4 pixels inside the dialog.
            QVERIFY(field.right() < d.NewConnection.width() - 4);
            // The first row sets the column every other field must start at.
            if (!column) column = field.left();
            QCOMPARE(field.left(), *column);
            const QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            // Rows without a label skip the label checks.
            if (label == nullptr) continue;
            auto* caption = qobject_cast<QLabel*>(label->widget());
            // A label is never narrower than its text needs.
            QVERIFY(caption->width() >= caption->sizeHint().width());
            // At least 4 pixels between a label and its field; a failure names the label.
            QVERIFY2(caption->geometry().right() + 4 < field.left(), qPrintable(caption->text()));
            // Labels start right of the logo strip.
            QVERIFY(caption->geometry().left() > TLogoDialog::kLogoWidth + 4);
        }
        for (const TBitCheckBox* box : d.NewConnection.findChildren<TBitCheckBox*>())
            QVERIFY2(box->width() >= box->minimumSizeHint().width(), qPrintable(box->objectName()));
        const QRect ok = d.NewConnection.OkButton().geometry();
        const QRect cancel = d.NewConnection.CancelButton().geometry();
        QCOMPARE(ok.top(), cancel.top());
        // The buttons share one row below the form.
        QVERIFY(ok.top() > form->geometry().bottom());
        QVERIFY(cancel.right() < d.NewConnection.width());
    }

    void RenameRefusesABlankOrTakenNameAndStoresAnyOther_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << ""
                               << "Connection Name is blank.\rPlease enter a Connection Name";
        // The last of the three names added below.
        QTest::newRow("the last one's name")
            << "gamma"
            << "Connection Name already in use.\rPlease enter an unique Connection Name.";
        // Keeping its own name is allowed.
        QTest::newRow("its own name") << "alpha"
                                      << "";
        // The name differs in case only, so it does not clash.
        QTest::newRow("another's in other case") << "GAMMA"
                                                 << "";
        // The refused characters are dropped before the check, leaving a free name.
        QTest::newRow("refused characters dropped") << "de*l<ta>"
                                                    << "";
    }
    void RenameRefusesABlankOrTakenNameAndStoresAnyOther() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TDialogs d;
        // Three connections are added and the first is selected to be renamed.
        for (const char* existing : {"alpha", "beta", "gamma"}) d.Add(existing);
        d.F.Dialog.Shown.clear();
        d.Engine().SelectConnectionQuietly(0);
        d.Rename("alpha");
        QVERIFY(ShowActive(d.TextEntry));
        QCOMPARE(d.TextEntry.windowTitle(), QString("Connection name changing"));
        QCOMPARE(d.TextEntry.findChild<QLabel*>("Label1")->text(),
                 QString("Please enter new connection name:"));
        QCOMPARE(d.EntryEdit().text(), QString("alpha"));
        Retype(d.EntryEdit(), name);
        QTest::mouseClick(&d.TextEntry.OkButton(), Qt::LeftButton);

        const bool refused = !message.isEmpty();
        QCOMPARE(d.LastMessage(), message.toStdString());
        QCOMPARE(d.TextEntry.isVisible(), refused);
        if (refused) QVERIFY(d.EntryEdit().hasFocus());
        // Cleaned is the field's filtered form of the typed text: "de*l<ta>" comes out as "delta".
        QCOMPARE(d.EntryEdit().text(), d.EntryEdit().Cleaned(name));
        d.F.Restart();
        QCOMPARE(d.F.Engine->Table().Dbs.at(0).ConnectionName,
                 refused ? std::string("alpha") : d.EntryEdit().text().toStdString());
    }

    // A dialog that just renamed still holds the name's refused keys; the password that
    // follows must not lose them.
    void TheFieldTakesTheSettingsOfItsKind() {
        TDialogs d;
        d.Rename("a*b");
        TValidatorEdit& edit = d.EntryEdit();
        // Prepare filters the initial text, so "a*b" shows as "ab".
        QCOMPARE(edit.text(), QString("ab"));
        QCOMPARE(edit.echoMode(), QLineEdit::Normal);
        QCOMPARE(edit.maxLength(), 20);
        QCOMPARE(edit.toolTip(), QString("Connection name"));

        d.ChangePassword("p*w");
        // The same edit prepared as a password keeps "*" and its length cap goes from 20 to 255.
        QCOMPARE(edit.text(), QString("p*w"));
        QCOMPARE(edit.echoMode(), QLineEdit::Password);
        QCOMPARE(edit.maxLength(), 255);
        QCOMPARE(edit.toolTip(), QString("Password for the FTP Server"));
        QCOMPARE(d.TextEntry.windowTitle(), QString("Password changing"));
    }

    void ThePasswordIsStoredTrimmed_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Characters refused in a name are kept in a password; only the outer blanks go.
        QTest::newRow("blanks round it") << "  *?<>| pw  "
                                         << "*?<>| pw";
        // A password of blanks only is stored empty.
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void ThePasswordIsStoredTrimmed() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TDialogs d;
        d.Add("site");
        d.Engine().SelectConnectionQuietly(0);
        d.ChangePassword("old");
        QVERIFY(ShowActive(d.TextEntry));
        Retype(d.EntryEdit(), typed);
        QTest::mouseClick(&d.TextEntry.OkButton(), Qt::LeftButton);
        QVERIFY(!d.TextEntry.isVisible());
        d.F.Restart();
        QCOMPARE(QString::fromStdString(d.F.Engine->Table().Dbs.at(0).FTPPassword), stored);
    }

    void ScriptedTextIsTypedInAndChecked() {
        TDialogs d;
        for (const char* existing : {"alpha", "beta"}) d.Add(existing);
        d.Engine().SelectConnectionQuietly(0);
        const auto rename = [&d] {
            return d.TextEntry.Ask(
                "Connection name changing", "Please enter new connection name:", "alpha",
                TTextField::ConnectionName,
                [&d](const std::string& name) { return d.Engine().RenameConnection(name); });
        };
        // Three answers are queued: a taken name, an empty answer and a name with a refused
        // character.
        d.TextEntry.ScriptAnswer(QString("beta"));
        d.TextEntry.ScriptAnswer(std::nullopt);
        d.TextEntry.ScriptAnswer(QString("al|pha2"));
        // "beta" is taken, so the rename is refused with its message.
        QVERIFY(!rename());
        QCOMPARE(d.LastMessage(),
                 std::string(
                     "Connection Name already in use.\rPlease enter an unique Connection Name."));
        // The empty answer gives false without renaming.
        QVERIFY(!rename());
        // "al|pha2" loses "|" and renames the first connection to "alpha2".
        QVERIFY(rename());
        QCOMPARE(d.Engine().Table().Dbs.at(0).ConnectionName, std::string("alpha2"));
        QVERIFY(!d.TextEntry.isVisible());
    }

    // Both dialogs with a refusal on show, for scripts/screenshots (ORLITH_SCREENSHOTS
    // names the folder): each grabbed with its caption, the message over it.
    void DrawTheDialogsWithARefusal() {
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        // Skipped unless the variable names a folder.
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        TDialogs d;
        for (const char* existing : {"Mirror site", "Releases"}) d.Add(existing);
        QVERIFY(ShowActive(d.NewConnection));
        QTest::keyClicks(&d.Edit("edConnectionName"), "Uploads");
        // A port that is not numeric is refused and the focus stays in the host field.
        QTest::keyClicks(&d.Edit("edFTPServer"), "ftp.example.org:ftp");
        QTest::keyClicks(&d.Edit("edFTPUsername"), "walter");
        QTest::keyClicks(&d.Edit("edFTPPassword"), "secret");
        QTest::keyClicks(&d.Edit("edFTPDirectory"), "/pub/releases");
        QTest::mouseClick(&d.Box("ckbFTPRecursive"), Qt::LeftButton);
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(d.Edit("edFTPServer").hasFocus());
        QVERIFY(SaveSheet(d, d.NewConnection, folder + "/dialog-new-connection.png"));
        d.NewConnection.hide();

        QVERIFY(ShowActive(d.NewConnection));
        QTest::keyClicks(&d.Edit("edConnectionName"), "Backups");
        // The protocol is set directly here, not by key.
        d.NewConnection.findChild<QComboBox*>("cbProtocol")->setCurrentIndex(prSftp);
        QTest::keyClicks(&d.Edit("edFTPServer"), "backup.example.org");
        QTest::keyClicks(&d.Edit("edSSHKeyFile"), "/home/walter/.ssh/id_ed25519");
        QTest::keyClicks(&d.Edit("edFTPDirectory"), "/srv/backups");
        // No username is typed, so OK is refused for SFTP.
        QTest::mouseClick(&d.NewConnection.OkButton(), Qt::LeftButton);
        QVERIFY(SaveSheet(d, d.NewConnection, folder + "/dialog-new-connection-sftp.png"));
        d.NewConnection.hide();

        d.Engine().SelectConnectionQuietly(0);
        d.Rename("Mirror site");
        QVERIFY(ShowActive(d.TextEntry));
        // "Releases" is taken, so the rename is refused.
        Retype(d.EntryEdit(), "Releases");
        QTest::mouseClick(&d.TextEntry.OkButton(), Qt::LeftButton);
        QVERIFY(SaveSheet(d, d.TextEntry, folder + "/dialog-text-entry.png"));
    }

private:
    // The dialog with a caption bar as a desktop draws one, and the engine's last message
    // in the program's message dialog below it, overlapping as on screen.
    static bool SaveSheet(TDialogs& d, QDialog& dialog, const QString& file) {
        // Height in pixels of the painted caption bar.
        constexpr int kCaption = 24;
        // Callers must have triggered a refusal first, since back() needs a recorded message.
        const test::TShownMessage& shown = d.F.Dialog.Shown.back();
        TMessageDialogWindow message;
        // The message dialog is laid out against a 1280 × 800 screen size.
        message.Prepare(shown.Caption, shown.Text, shown.Kind, QSize(1280, 800));
        // The message starts a third of the way across and half a caption below the dialog's
        // bottom, so the two overlap.
        const QPoint messageAt(dialog.width() / 3, dialog.height() + kCaption / 2);
        // Wide enough for both windows plus a 20-pixel margin: a dialog 400 wide puts the message
        // at x 133; a message 300 wide gives max(400, 433) + 20 = 453.
        const QSize size(std::max(dialog.width(), messageAt.x() + message.width()) + 20,
                         messageAt.y() + kCaption + message.height() + 20);
        QImage sheet(size, QImage::Format_ARGB32);
        sheet.fill(Colours().Window);
        QPainter painter(&sheet);
        // Paints a caption bar with the window's title, then the window's own grab under it.
        const auto drawWindow = [&painter](QWidget& window, QPoint at) {
            painter.fillRect(QRect(at, QSize(window.width(), kCaption)), Colours().TitleBar);
            painter.setPen(Colours().TitleText);
            painter.drawText(QRect(at + QPoint(8, 0), QSize(window.width() - 8, kCaption)),
                             Qt::AlignLeft | Qt::AlignVCenter, window.windowTitle());
            painter.drawPixmap(at + QPoint(0, kCaption), window.grab());
        };
        // Both windows are offset by 10 pixels from the sheet's corner.
        drawWindow(dialog, QPoint(10, 10));
        drawWindow(message, messageAt + QPoint(10, 10));
        painter.end();
        return sheet.save(file);
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::EntryDialogsTest)
#include "EntryDialogsTest.moc"
