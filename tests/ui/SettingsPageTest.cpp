#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "engine/ConnectionSettings.h"
#include "ftp/TestFtpServers.h"
#include "platform/MediaPlayer.h"
#include "sftp/TestSshServer.h"
#include "support/TestEnvironment.h"
#include "ui/WindowFixture.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/SettingsPage.h"

namespace orlith {

using test::TWindowFixture;
using TBox = TSettingsPage::TBox;

namespace {

// A window with one connection selected and its settings page on show.
struct TPageFixture : TWindowFixture {
    TPageFixture() {
        Add("site");
        QApplication::processEvents();
    }
    TSettingsPage& Page() { return Window.Settings(); }
    void Click(TBox box) { QTest::mouseClick(&Page().Box(box), Qt::LeftButton); }
    const TDb& Db() { return Table().Dbs[0]; }
};

}  // namespace

// The settings page as a user edits it: the enabling of the notification boxes, the
// sound field, Apply refused and Apply and Cancel done.
class SettingsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    void ANewConnectionShowsCleanWithItsDefaults() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        // A new connection names no sound: the field shows, and Apply would store, the
        // placeholder.
        TConnectionSettings stored = ConnectionSettingsOf(w.Db());
        QCOMPARE(stored.NotifySound, std::string());
        stored.NotifySound = kUseDefaultSound;
        QCOMPARE(page.Settings(), stored);
        QVERIFY(!page.Dirty() && !page.ApplyButton().isEnabled() &&
                !page.CancelButton().isEnabled());
        QCOMPARE(page.TitleText(), QString("Monitoring settings for connection: site (disabled)"));
        QCOMPARE(page.SoundField().text(), QString(kUseDefaultSound));
    }

    // With no change alert and no error-raising alert there is nothing to notify: the
    // three notification boxes grey and uncheck, "Error fixing" greys and keeps its check;
    // one alert back enables them, still unchecked.
    void NotificationsFollowTheAlerts() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        for (TBox box :
             {TBox::bxModification, TBox::bxDeletion, TBox::bxAddition, TBox::bxErrorRaising})
            w.Click(box);
        for (TBox box : {TBox::bxPopup, TBox::bxPlaySound, TBox::bxLaunchApp}) {
            QVERIFY(!page.Box(box).isEnabled());
            QVERIFY(!page.Box(box).Checked());
        }
        QVERIFY(!page.Box(TBox::bxErrorFixing).isEnabled());
        QVERIFY(page.Box(TBox::bxErrorFixing).Checked());
        QVERIFY(!page.SoundField().isEnabled() && !page.PlayButton().isEnabled());
        QVERIFY(!page.BrowseSoundButton().isEnabled());

        w.Click(TBox::bxAddition);
        for (TBox box : {TBox::bxPopup, TBox::bxPlaySound, TBox::bxLaunchApp}) {
            QVERIFY(page.Box(box).isEnabled());
            QVERIFY(!page.Box(box).Checked());
        }
        QVERIFY(page.Dirty() && page.ApplyButton().isEnabled());
        QVERIFY(w.Window.SettingsDirty());
    }

    void ApplyRefusesWhatCannotBeStored_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing sound file")
            << 0 << "/nonexistent/alert.wav"
            << "Sound file is invalid.\rPlease select a valid file or clear the field.";
        QTest::newRow("ONLY with no extensions") << 1 << ""
                                                 << "Missed file types.\rPlease select correct "
                                                    "File Type Filter Mode or enter file types.";
    }
    void ApplyRefusesWhatCannotBeStored() {
        QFETCH(int, mode);
        QFETCH(QString, sound);
        QFETCH(QString, message);
        TPageFixture w;
        TSettingsPage& page = w.Page();
        const TDb before = w.Db();
        page.SoundField().setFocus();
        page.SoundField().setText(sound);
        if (mode == 1) w.Click(TBox::bxModeOnly);
        page.FileTypes().setFocus();  // the focus moves to the field at fault
        QVERIFY(!page.ApplyConnectionChanges());
        QCOMPARE(w.F.Dialog.Shown.back().Caption, std::string("Invalid Data"));
        QCOMPARE(QString::fromStdString(w.F.Dialog.Shown.back().Text), message);
        QWidget* atFault = mode == 1 ? static_cast<QWidget*>(&page.FileTypes())
                                     : static_cast<QWidget*>(&page.SoundField());
        QVERIFY(QTest::qWaitFor([&] { return atFault->hasFocus(); }, 2000));
        QVERIFY(page.Dirty());
        QCOMPARE(ConnectionSettingsOf(w.Db()), ConnectionSettingsOf(before));
    }

    // The placeholder stands for the default sound: it passes, and it is stored as such.
    // The lists are stored trimmed; a missing sound file passes while Play Sound is off.
    void ApplyStoresWhatThePageShows() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        w.Click(TBox::bxModeOnly);
        w.Click(TBox::bxModeOnly);  // already checked: stays checked, still an edit
        QVERIFY(page.Box(TBox::bxModeOnly).Checked() && !page.Box(TBox::bxModeAllExcept).Checked());
        page.FileTypes().setPlainText("  .zip\n.tar.gz\n");
        page.IgnoredDirectories().setPlainText("\n/pub/old  ");
        page.ListingMethodBox().setCurrentIndex(2);
        QVERIFY(page.ApplyConnectionChanges());
        QVERIFY(w.Db().ListingMethod == TListingMethod::Walk);
        QCOMPARE(w.Db().NotifySound, std::string(kUseDefaultSound));
        QCOMPARE(w.Db().FileFilter, std::string(".zip\r\n.tar.gz"));
        QCOMPARE(w.Db().DirectoryFilter, std::string("/pub/old"));
        QCOMPARE(w.Db().FileFilterMode, std::uint8_t{1});
        QCOMPARE(page.FileTypes().toPlainText(), QString(".zip\n.tar.gz"));
        QVERIFY(!page.Dirty() && !page.ApplyButton().isEnabled() && !w.Window.SettingsDirty());

        w.Click(TBox::bxPlaySound);
        page.SoundField().setText("/nonexistent/alert.wav");
        QVERIFY(page.ApplyConnectionChanges());
        QCOMPARE(w.Db().NotifySound, std::string("/nonexistent/alert.wav"));
        QVERIFY(!w.Db().NotifySoundChecked);
    }

    void CancelBringsBackEveryStoredValue() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        TConnectionSettings stored = ConnectionSettingsOf(w.Db());
        stored.NotifySound = kUseDefaultSound;
        for (TBox box : {TBox::bxDeletion, TBox::bxPopup, TBox::bxLaunchApp, TBox::bxModeOnly,
                         TBox::bxFilterDirItems, TBox::bxFilterLinkItems})
            w.Click(box);
        page.LaunchField().setText("/usr/bin/true");
        page.IgnoredDirectories().setPlainText("/tmp");
        page.ListingMethodBox().setCurrentIndex(1);
        QVERIFY(page.Settings() != stored);
        QTest::mouseClick(&page.CancelButton(), Qt::LeftButton);
        QCOMPARE(page.Settings(), stored);
        QVERIFY(!page.Dirty() && !page.CancelButton().isEnabled() &&
                !page.ApplyButton().isEnabled());
        QVERIFY(page.LaunchField().isEnabled() == stored.NotifyLaunchAppChecked);
    }

    // The TLS mode is one of three boxes; the trusted fingerprint is stored in its canonical
    // form, and one that is not a fingerprint is refused with the focus on it.
    void TheTlsModeAndTheTrustedFingerprintApply() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        QVERIFY(page.Box(TBox::bxTlsOff).Checked());
        QVERIFY(!page.Box(TBox::bxTlsExplicit).Checked() &&
                !page.Box(TBox::bxTlsImplicit).Checked());
        QCOMPARE(page.FingerprintField().text(), QString());
        w.Click(TBox::bxTlsExplicit);
        QVERIFY(page.Dirty());
        QVERIFY(!page.Box(TBox::bxTlsOff).Checked() && page.Box(TBox::bxTlsExplicit).Checked());
        page.FingerprintField().setText(QString(64, QChar('e')));
        QVERIFY(page.ApplyConnectionChanges());
        QCOMPARE(w.Db().TLSMode, std::uint8_t{tmExplicit});
        std::string canonical;
        for (int i = 0; i < 32; ++i) canonical += (i ? ":EE" : "EE");
        QCOMPARE(w.Db().TLSFingerprint, canonical);
        QCOMPARE(page.FingerprintField().text(), QString::fromStdString(canonical));
        QVERIFY(!page.Dirty());

        w.Click(TBox::bxTlsImplicit);
        page.FingerprintField().setText("AB:CD");
        page.FileTypes().setFocus();
        QVERIFY(!page.ApplyConnectionChanges());
        QCOMPARE(QString::fromStdString(w.F.Dialog.Shown.back().Text),
                 QString("Trusted fingerprint is not a SHA-256 fingerprint.\rPlease enter its 64 "
                         "hexadecimal digits, in pairs separated by colons or not at all, or clear "
                         "the field."));
        QVERIFY(QTest::qWaitFor([&] { return page.FingerprintField().hasFocus(); }, 2000));
        QCOMPARE(w.Db().TLSMode, std::uint8_t{tmExplicit});
        QTest::mouseClick(&page.CancelButton(), Qt::LeftButton);
        QVERIFY(page.Box(TBox::bxTlsExplicit).Checked() &&
                !page.Box(TBox::bxTlsImplicit).Checked());
        QCOMPARE(page.FingerprintField().text(), QString::fromStdString(canonical));
    }

    // The protocol greys the other protocol's controls, and the host shows the port the check
    // will use: the protocol's default, or the one the host names.
    void TheProtocolDecidesWhichControlsAndPortApply_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QString>("ftpFact");
        QTest::addColumn<QString>("sftpFact");
        QTest::newRow("default port") << "h" << true << "Host: h, port 21"
                                      << "Host: h, port 22";
        QTest::newRow("own port") << "h:2121" << true << "Host: h, port 2121"
                                  << "Host: h, port 2121";
        QTest::newRow("not recursive") << "h" << false << "Host: h, port 21"
                                       << "Host: h, port 22";
    }
    void TheProtocolDecidesWhichControlsAndPortApply() {
        QFETCH(QString, host);
        QFETCH(bool, recursive);
        QFETCH(QString, ftpFact);
        QFETCH(QString, sftpFact);
        TPageFixture w;
        TSettingsPage& page = w.Page();
        w.Table().Dbs[0].FTPHost = host.toStdString();
        w.Table().Dbs[0].ScanRecursive = recursive;
        page.ShowConnectionSettings(0);
        const auto enabling = [&](bool sftp) {
            QCOMPARE(page.ProtocolBox().currentIndex(), sftp ? int(prSftp) : int(prFtp));
            QCOMPARE(page.Box(TBox::bxTlsOff).isEnabled(), !sftp);
            QCOMPARE(page.FingerprintField().isEnabled(), !sftp);
            QCOMPARE(page.ListingMethodBox().isEnabled(), recursive && !sftp);
            QCOMPARE(page.KeyFileField().isEnabled(), sftp);
            QCOMPARE(page.BrowseKeyButton().isEnabled(), sftp);
            QCOMPARE(page.HostKeyField().isEnabled(), sftp);
            QCOMPARE(page.HostFact().text(), sftp ? sftpFact : ftpFact);
        };
        enabling(false);
        QVERIFY(!page.Dirty());
        page.ProtocolBox().setCurrentIndex(prSftp);
        enabling(true);
        QVERIFY(page.Dirty());
        page.ProtocolBox().setCurrentIndex(prFtp);
        enabling(false);
        page.ProtocolBox().setCurrentIndex(prSftp);
        QTest::mouseClick(&page.CancelButton(), Qt::LeftButton);
        enabling(false);
    }

    // Apply stores the protocol, the key file and the host key in its canonical form; the
    // page shows them again as stored, and refuses a host key that is no fingerprint.
    void TheSftpSettingsApply() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        page.ProtocolBox().setCurrentIndex(prSftp);
        page.KeyFileField().setText("/home/me/.ssh/id_ed25519");
        const QString digest = "uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
        page.HostKeyField().setText(" sha256:" + digest);
        QVERIFY(page.ApplyConnectionChanges());
        QCOMPARE(w.Db().Protocol, std::uint8_t{prSftp});
        QCOMPARE(w.Db().SSHKeyFile, std::string("/home/me/.ssh/id_ed25519"));
        QCOMPARE(w.Db().SSHFingerprint, "SHA256:" + digest.toStdString());
        QCOMPARE(page.HostKeyField().text(), "SHA256:" + digest);
        page.ShowConnectionSettings(0);
        QCOMPARE(page.Settings(), ConnectionSettingsOf(w.Db()));

        page.HostKeyField().setText("SHA256:" + digest.left(20));
        page.FileTypes().setFocus();
        QVERIFY(!page.ApplyConnectionChanges());
        QCOMPARE(QString::fromStdString(w.F.Dialog.Shown.back().Text),
                 QString("Trusted host key is not a SHA-256 fingerprint.\rPlease enter it as "
                         "ssh-keygen -l prints it (SHA256:...), or clear the field."));
        QVERIFY(QTest::qWaitFor([&] { return page.HostKeyField().hasFocus(); }, 2000));
        QCOMPARE(w.Db().SSHFingerprint, "SHA256:" + digest.toStdString());
    }

    // After a check refused the host key, the page offers its fingerprint; only the button
    // and then Apply trust it, and the offer goes once the field holds it.
    void ARefusedHostKeyIsTrustedByTheUsersActOnly() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        const std::string fingerprint = "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
        w.Table().Dbs[0].Protocol = prSftp;
        w.Table().Dbs[0].ErrorText =
            "The server's ED25519 host key " + fingerprint +
            " is not trusted: it is neither in /root/.ssh/known_hosts nor the connection's "
            "fingerprint. Nothing was sent. If it is the server's key, trust it with "
            "SSHFingerprint=" +
            fingerprint + " or add it to ~/.ssh/known_hosts (ssh-keyscan).";
        page.ShowConnectionSettings(0);
        QVERIFY(!page.PresentedHostKey().isHidden() && !page.TrustHostKeyButton().isHidden());
        QCOMPARE(page.PresentedHostKey().text(), QString::fromStdString(fingerprint));
        QVERIFY(page.PresentedCertificate().isHidden());
        QCOMPARE(page.HostKeyField().text(), QString());
        QVERIFY(!page.Dirty());

        QTest::mouseClick(&page.TrustHostKeyButton(), Qt::LeftButton);
        QCOMPARE(page.HostKeyField().text(), QString::fromStdString(fingerprint));
        QVERIFY(page.TrustHostKeyButton().isHidden());
        QVERIFY(page.Dirty());
        QCOMPARE(w.Db().SSHFingerprint, std::string());
        QVERIFY(page.ApplyConnectionChanges());
        QCOMPARE(w.Db().SSHFingerprint, fingerprint);
    }

    // A real SFTP check refuses the unknown host key of sshd; the page offers the key, its
    // button and Apply trust it, and the next check passes.
    void ARefusedHostKeyIsTrustedAndTheNextCheckPasses() {
        const std::string whyNot = test::TTestSshServer::WhyUnavailable();
        if (!whyNot.empty()) {
            if (test::RealServersRequired()) QFAIL(whyNot.c_str());
            QSKIP(whyNot.c_str());
        }
        std::string error;
        const auto server = test::TTestSshServer::Start(error);
        QVERIFY2(server, error.c_str());
        const test::TTempDir tree;
        test::WriteFile(tree.Path() / "file.txt", "x");

        TWindowFixture w;
        TNewConnectionFields fields = test::Fields("site");
        fields.Protocol = prSftp;
        fields.FTPHost = server->HostPort();
        fields.Anonymous = false;
        fields.FTPUsername = test::CurrentUserName();
        fields.SSHKeyFile = server->UserKey().PrivateKey.string();
        fields.RemoteDirectory = tree.Path().string();
        w.NewAnswers.push_back(fields);
        w.Window.Commands().Run(ccNew);
        test::TRunningChecks checks(w);
        checks.CheckNow();
        TSettingsPage& page = w.Window.Settings();
        QVERIFY2(page.TrustHostKeyButton().isVisibleTo(&page), w.Table().Dbs[0].ErrorText.c_str());
        const QString fingerprint = QString::fromStdString(server->HostKey().Fingerprint);
        QCOMPARE(page.PresentedHostKey().text(), fingerprint);

        page.TrustHostKeyButton().click();
        QVERIFY(page.ApplyConnectionChanges());
        QCOMPARE(QString::fromStdString(w.Table().Dbs[0].SSHFingerprint), fingerprint);
        checks.CheckNow();
        QVERIFY2(w.Table().Dbs[0].IconID == 1, w.Table().Dbs[0].ErrorText.c_str());
        QVERIFY(!page.TrustHostKeyButton().isVisibleTo(&page));
    }

    // At the default size the two columns stand side by side with nothing to scroll; in the
    // smallest window the filters go below the alert options, every group keeps the height it
    // needs and the page scrolls, also to the field Apply refused.
    void ASmallWindowScrollsThePageRatherThanSqueezingIt() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        const auto* scroller = page.findChild<QScrollArea*>();
        const auto groupsWhole = [&] {
            for (const QGroupBox* group : page.findChildren<QGroupBox*>())
                if (group->height() < group->minimumSizeHint().height()) return false;
            return true;
        };
        const auto top = [&](const QWidget& widget) { return widget.mapTo(&page, QPoint()); };
        w.Window.resize(1000, 640);
        QApplication::processEvents();
        QVERIFY(groupsWhole());
        QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
        QVERIFY(top(page.FileTypes()).x() > top(page.FingerprintField()).x());

        w.Window.resize(w.Window.minimumSize());
        QApplication::processEvents();
        QVERIFY(groupsWhole());
        QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
        QVERIFY(top(page.FileTypes()).y() > top(page.FingerprintField()).y());

        page.FingerprintField().setText("AB:CD");
        QVERIFY(!page.ApplyConnectionChanges());
        const QRect shown(QPoint(), scroller->viewport()->size());
        const QWidget& field = page.FingerprintField();
        QVERIFY(shown.contains(QRect(field.mapTo(scroller->viewport(), QPoint()), field.size())));
    }

    // Focus takes the placeholder away and leaving the field empty brings it back; neither
    // is an edit. With no default sound the play button has nothing to play.
    void TheSoundFieldsPlaceholderIsNoEdit() {
        TPageFixture w;
        TSettingsPage& page = w.Page();
        page.SoundField().setFocus();
        QVERIFY(QTest::qWaitFor([&] { return page.SoundField().hasFocus(); }, 2000));
        QCOMPARE(page.SoundField().text(), QString());
        page.FileTypes().setFocus();
        QVERIFY(QTest::qWaitFor([&] { return !page.SoundField().hasFocus(); }, 2000));
        QCOMPARE(page.SoundField().text(), QString(kUseDefaultSound));
        QVERIFY(!page.Dirty());
        QVERIFY(!page.PlayButton().isEnabled());  // the test home has no default sound
    }

    // A check of the connection runs: Apply still stores, for the next check to take.
    void AnEditAppliesWhileItsConnectionIsChecked() {
        TPageFixture w;
        w.Table().ScannedConnection = 0;
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = true;
        w.Click(TBox::bxFilterDirItems);
        QVERIFY(w.Page().ApplyConnectionChanges());
        QVERIFY(!w.Db().FilterDirItems);
    }

    // With edits pending, the exit question applies them on Yes, drops them on No and
    // keeps the program on Cancel or a refused Apply.
    void TheExitQuestionSettlesTheEdits_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refusedApply");
        QTest::addColumn<bool>("exits");
        QTest::addColumn<bool>("stored");
        QTest::newRow("yes") << int(mrYes) << false << true << true;
        QTest::newRow("no") << int(mrNo) << false << true << false;
        QTest::newRow("cancel") << int(mrCancel) << false << false << false;
        QTest::newRow("yes, refused") << int(mrYes) << true << false << false;
    }
    void TheExitQuestionSettlesTheEdits() {
        QFETCH(int, answer);
        QFETCH(bool, refusedApply);
        QFETCH(bool, exits);
        QFETCH(bool, stored);
        TPageFixture w;
        w.Click(TBox::bxFilterLinkItems);
        if (refusedApply) w.Click(TBox::bxModeOnly);
        w.F.Dialog.Answers = {static_cast<TModalResult>(answer)};
        QCOMPARE(w.Window.SettlePendingEdits(), exits);
        QCOMPARE(w.Db().FilterLinkItems, !stored);
        QCOMPARE(w.Window.Settings().Dirty(), !exits);
    }

    // The page edited, and refused with its message, for scripts/screenshots
    // (ORLITH_SCREENSHOTS names the folder).
    void DrawThePageForScreenshots() {
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        TPageFixture w;
        w.Window.resize(1000, 640);
        w.Click(TBox::bxLaunchApp);
        w.Page().LaunchField().setText("/usr/bin/notify-send");
        w.Page().IgnoredDirectories().setPlainText("/pub/old\n/tmp");
        w.Click(TBox::bxTlsExplicit);
        w.Page().FingerprintField().setText(
            "3F:A9:12:6B:C0:44:E1:7D:95:08:B2:5E:CA:71:0D:F6:28:9B:43:E0:5A:D7:16:8C:B4:2F:69:"
            "E3:01:7A:C5:9D");
        QApplication::processEvents();
        QVERIFY(w.Window.grab().save(folder + "/window-settings-edited.png"));
        w.Window.resize(w.Window.minimumSize());
        QApplication::processEvents();
        QVERIFY(w.Window.grab().save(folder + "/window-settings-smallest.png"));
        w.Window.resize(1000, 640);

        w.Click(TBox::bxModeOnly);
        TMessageDialogWindow message;
        message.Prepare("Invalid Data",
                        "Missed file types.\rPlease select correct File Type Filter Mode or "
                        "enter file types.",
                        mkWarning, QSize(1000, 640));
        message.show();
        QVERIFY(QTest::qWaitForWindowExposed(&message));
        QImage picture = w.Window.grab().toImage();
        QPainter painter(&picture);
        painter.drawImage(QPoint(300, 230), message.grab().toImage());
        painter.end();
        QVERIFY(picture.save(folder + "/window-settings-refused.png"));
        message.hide();

        // An SFTP connection whose last check refused the host key.
        const std::string refused = "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
        w.Table().Dbs[0].ErrorText =
            "The server's ED25519 host key " + refused +
            " is not trusted. If it is the server's key, trust it with SSHFingerprint=" + refused +
            " or add it to ~/.ssh/known_hosts (ssh-keyscan).";
        w.Page().ShowConnectionSettings(0);
        w.Page().ProtocolBox().setCurrentIndex(prSftp);
        w.Page().KeyFileField().setText("/home/walter/.ssh/id_ed25519");
        QApplication::processEvents();
        QVERIFY(w.Window.grab().save(folder + "/window-settings-sftp.png"));
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::SettingsPageTest)
#include "SettingsPageTest.moc"
