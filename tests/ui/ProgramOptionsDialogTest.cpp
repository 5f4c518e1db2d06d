#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "alerts/AlertSound.h"
#include "platform/Autostart.h"
#include "platform/QtMediaPlayer.h"
#include "support/SoundServer.h"
#include "support/TestEnvironment.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/ProgramOptionsDialog.h"

namespace orlith {

using TField = TProgramOptionsDialog::TField;
using TBox = TProgramOptionsDialog::TBox;

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 20'000;
// Faces of the play button: Play normal, Stop normal.
constexpr int kPlayFace = 4;
constexpr int kStopFace = 6;

// The dialog over a real engine and store in a temporary home, playing through the real
// player; what it stored is read back by a restarted engine.
struct TDialogFixture {
    // The default sound would lie beside the program, which the test home has not: the
    // field starts empty, so the options as loaded pass OK.
    TDialogFixture() {
        // Installed, so that start at login may be turned on.
        fs::create_directories(F.Home.Root() / "share" / "orlith");
        fs::create_directories(F.Home.Root() / "bin");
        test::WriteFile(F.Home.Root() / "bin" / "orlith", "");
        TOrlithTestAccess::Preferences(*F.Engine).DefaultSoundFile.clear();
        F.Engine->SavePreferences();
        MakeDialog();
    }

    void MakeDialog() {
        Dialog = std::make_unique<TProgramOptionsDialog>(*F.Engine, TestSound, F.Dialog);
    }
    // Runs act once the dialog shows; act closes it, or else a failed check left it open
    // and it is cancelled.
    bool AskAndDo(const std::function<void()>& act) {
        QTimer::singleShot(0, Dialog.get(), [this, act] {
            act();
            if (Dialog->isVisible()) Dialog->reject();
        });
        return Dialog->Ask();
    }
    void Click(TImageButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }
    void Type(TField field, const QString& text) {
        TValidatorEdit& edit = Dialog->Field(field);
        edit.selectAll();
        edit.del();
        QTest::keyClicks(&edit, text);
    }
    // The options as a fresh start of the program finds them.
    TProgramOptions StoredAfterRestart() {
        Dialog.reset();
        F.Restart();
        MakeDialog();
        return LoadProgramOptions(F.Engine->Preferences());
    }
    fs::path Entry() const { return AutostartEntryFile(); }

    test::TEngineFixture F;
    TQtMediaPlayer Player;
    TTestSound TestSound{Player};
    std::unique_ptr<TProgramOptionsDialog> Dialog;
};

// Every option away from its default, with blanks round the texts that may hold them.
TProgramOptions ChangedOptions(const std::string& sound) {
    return {.ScanInterval = "25",
            .CheckTimeLimit = "30",
            .DefaultSoundFile = "  " + sound + " ",
            .RunOnWindowsStartup = true,
            .StartMinimized = false,
            .CloseButtonMinimize = false,
            .UseColorRows = false,
            .ConfirmationOnExit = false,
            .ConfirmationOnDelete = false,
            .ConfirmationOnReset = false,
            .FTPAnonymousEmail = "me@example.org",
            .UseProxy = true,
            .ProxyServer = "proxy.example.org:3128"};
}

}  // namespace

// The program options dialog as a user meets it: its fields' limits, OK refused with the
// field at fault focused, OK storing and applying everything, Cancel storing nothing, the
// start-at-login entry, and the default sound's test button playing real sound.
class ProgramOptionsDialogTest : public QObject {
    Q_OBJECT

    std::optional<test::TSoundServer> Server;
    QTemporaryDir Sounds;

    QString Tone() const { return Sounds.filePath("tone.wav"); }
    QString NotASound() const { return Sounds.filePath("notes.wav"); }

private slots:
    void initTestCase() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Before the first player looks for audio devices, which Qt does once per process.
        Server.emplace();
        QVERIFY(test::OnPath("sox"));
        QVERIFY(test::MakeTone(Tone().toStdString(), 0.8, 880));
        test::WriteFile(NotASound().toStdString(), "plain text, not a sound\n");
    }
    void cleanupTestCase() { Server.reset(); }

    void TheFieldsTakeOnlyWhatTheirOptionsHold_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("interval: digits, four at most")
            << int(TProgramOptionsDialog::fdScanInterval) << "1a2 3-45"
            << "1234";
        QTest::newRow("sound: none of * ? \" < > |")
            << int(TProgramOptionsDialog::fdDefaultSoundFile) << "/a*b?c\"d<e>f|g.wav"
            << "/abcdefg.wav";
        QTest::newRow("e-mail: letters, digits, - _ . @")
            << int(TProgramOptionsDialog::fdAnonymousEmail) << "me+you @x.org"
            << "meyou@x.org";
        QTest::newRow("proxy: letters, digits, - _ . :")
            << int(TProgramOptionsDialog::fdProxyServer) << "http://p.org:80/"
            << "http:p.org:80";
    }
    void TheFieldsTakeOnlyWhatTheirOptionsHold() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TDialogFixture d;
        QTest::mouseClick(&d.Dialog->Box(TBox::bxUseProxy), Qt::LeftButton);
        d.Type(static_cast<TField>(field), typed);
        QCOMPARE(d.Dialog->Field(static_cast<TField>(field)).text(), kept);
    }

    // Each refusal shows its warning, puts the focus into the field at fault and keeps the
    // dialog open with what was typed; nothing is stored.
    void OkRefusesInvalidData_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString interval =
            "The monitoring interval is invalid.\rPlease enter a value from 1 to 9999.";
        QTest::newRow("interval 0")
            << int(TProgramOptionsDialog::fdScanInterval) << "0" << interval;
        QTest::newRow("no interval")
            << int(TProgramOptionsDialog::fdScanInterval) << "" << interval;
        QTest::newRow("missing sound file")
            << int(TProgramOptionsDialog::fdDefaultSoundFile) << "/nonexistent/alert.wav"
            << "Default Notification Sound file is invalid.\rPlease select a valid file or "
               "clear the field.";
        QTest::newRow("the settings page's placeholder is no file")
            << int(TProgramOptionsDialog::fdDefaultSoundFile) << "[Use Default Sound]"
            << "Default Notification Sound file is invalid.\rPlease select a valid file or "
               "clear the field.";
        QTest::newRow("blank proxy")
            << int(TProgramOptionsDialog::fdProxyServer) << ""
            << "Proxy server is blank.\rPlease disable Proxy settings or enter a valid proxy "
               "server.";
        QTest::newRow("proxy port out of range")
            << int(TProgramOptionsDialog::fdProxyServer) << "proxy.example.org:65536"
            << "An invalid port is specified for the proxy server.\rPlease select a valid port "
               "or leave it as default.";
    }
    void OkRefusesInvalidData() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TDialogFixture d;
        const TProgramOptions before = LoadProgramOptions(d.F.Engine->Preferences());
        TProgramOptionsDialog& dialog = *d.Dialog;
        const auto atFault = static_cast<TField>(field);
        bool stayedOpen = false;
        bool focused = false;
        const bool stored = d.AskAndDo([&] {
            if (!dialog.Box(TBox::bxUseProxy).Checked())
                QTest::mouseClick(&dialog.Box(TBox::bxUseProxy), Qt::LeftButton);
            d.Type(atFault, typed);
            dialog.Field(TProgramOptionsDialog::fdAnonymousEmail).setFocus();
            d.Click(dialog.OkButton());
            stayedOpen = dialog.isVisible();
            focused = QTest::qWaitFor([&] { return dialog.Field(atFault).hasFocus(); }, kWaitMs);
            QCOMPARE(dialog.Field(atFault).text(), typed);
            d.Click(dialog.CancelButton());
        });
        QVERIFY(!stored);
        QVERIFY(stayedOpen);
        QVERIFY(focused);
        QCOMPARE(d.F.Dialog.Shown.size(), std::size_t{1});
        QCOMPARE(d.F.Dialog.Shown[0].Caption, std::string("Invalid Data"));
        QCOMPARE(QString::fromStdString(d.F.Dialog.Shown[0].Text), message);
        QCOMPARE(d.F.Dialog.Shown[0].Kind, mkWarning);
        QCOMPARE(d.StoredAfterRestart(), before);
    }

    // OK stores every option trimmed, applies the start-at-login switch at once, and a
    // restarted program finds them all.
    void OkStoresEveryOption() {
        TDialogFixture d;
        const TProgramOptions typed = ChangedOptions(Tone().toStdString());
        QVERIFY(!fs::exists(d.Entry()));
        QVERIFY(d.AskAndDo([&] {
            d.Dialog->Field(TProgramOptionsDialog::fdScanInterval).setText("25");
            d.Dialog->Field(TProgramOptionsDialog::fdCheckTimeLimit)
                .setText(QString::fromStdString(typed.CheckTimeLimit));
            d.Dialog->Field(TProgramOptionsDialog::fdDefaultSoundFile)
                .setText(QString::fromStdString(typed.DefaultSoundFile));
            d.Dialog->Field(TProgramOptionsDialog::fdAnonymousEmail).setText("me@example.org");
            for (int b = 0; b < TProgramOptionsDialog::kBoxes; ++b)
                QTest::mouseClick(&d.Dialog->Box(TBox(b)), Qt::LeftButton);
            d.Dialog->Field(TProgramOptionsDialog::fdProxyServer).setText("proxy.example.org:3128");
            QCOMPARE(d.Dialog->Typed(), typed);
            d.Click(d.Dialog->OkButton());
        }));
        QVERIFY(d.F.Dialog.Shown.empty());
        QVERIFY(d.Dialog->RowColoursChanged());
        QVERIFY(fs::exists(d.Entry()));
        TProgramOptions trimmed = typed;
        trimmed.DefaultSoundFile = Tone().toStdString();
        QCOMPARE(d.StoredAfterRestart(), trimmed);
    }

    void TheEdgesThatPass_data() {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<bool>("useProxy");
        QTest::addColumn<QString>("proxy");
        QTest::newRow("1 minute, no sound") << "1"
                                            << "" << false << "";
        QTest::newRow("9999 minutes") << "9999"
                                      << "" << false << "";
        QTest::newRow("a bad proxy port while the proxy is off")
            << "10"
            << "" << false << "proxy.example.org:99999";
        QTest::newRow("a proxy without port") << "10"
                                              << "" << true << "proxy.example.org";
    }
    void TheEdgesThatPass() {
        QFETCH(QString, interval);
        QFETCH(QString, sound);
        QFETCH(bool, useProxy);
        QFETCH(QString, proxy);
        TDialogFixture d;
        TProgramOptions answer = LoadProgramOptions(d.F.Engine->Preferences());
        answer.ScanInterval = interval.toStdString();
        answer.DefaultSoundFile = sound.toStdString();
        answer.UseProxy = useProxy;
        answer.ProxyServer = proxy.toStdString();
        d.Dialog->ScriptAnswer(answer);
        QVERIFY(d.Dialog->Ask());
        QVERIFY(d.F.Dialog.Shown.empty());
        QVERIFY(!d.Dialog->RowColoursChanged());
        QCOMPARE(d.StoredAfterRestart(), answer);
    }

    // Cancel, its keys and the window's close button leave preferences and the entry alone.
    void CancelStoresNothing_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("C") << 2;
        QTest::newRow("closing the window") << 3;
    }
    void CancelStoresNothing() {
        QFETCH(int, way);
        TDialogFixture d;
        const TProgramOptions before = LoadProgramOptions(d.F.Engine->Preferences());
        fs::remove(d.Entry());
        TProgramOptionsDialog& dialog = *d.Dialog;
        QVERIFY(!d.AskAndDo([&] {
            d.Type(TProgramOptionsDialog::fdScanInterval, "42");
            QTest::mouseClick(&dialog.Box(TBox::bxConfirmationOnExit), Qt::LeftButton);
            dialog.setFocus();
            switch (way) {
                case 0:
                    d.Click(dialog.CancelButton());
                    break;
                case 1:
                case 2: {
                    const Qt::Key key = way == 1 ? Qt::Key_Escape : Qt::Key_C;
                    QTest::keyPress(&dialog, key);
                    QVERIFY(dialog.CancelButton().isDown());
                    QVERIFY(dialog.isVisible());  // the release acts
                    QTest::keyRelease(&dialog, key);
                    break;
                }
                default:
                    dialog.close();
            }
        }));
        QVERIFY(!fs::exists(d.Entry()));
        QCOMPARE(LoadProgramOptions(d.F.Engine->Preferences()), before);
        QCOMPARE(d.StoredAfterRestart(), before);
    }

    // Enter answers OK from a field as from anywhere; O is typing in a field and answers OK
    // only off the fields.
    void OkKeysActFromTheFieldsAndOffThem() {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_O}) {
            TDialogFixture d;
            TProgramOptionsDialog& dialog = *d.Dialog;
            bool answeredFromTheField = false;
            QVERIFY(d.AskAndDo([&] {
                TValidatorEdit& interval = dialog.Field(TProgramOptionsDialog::fdScanInterval);
                interval.setFocus();
                d.Type(TProgramOptionsDialog::fdScanInterval, "7");
                QTest::keyClick(&interval, key);
                answeredFromTheField = !dialog.isVisible();
                if (answeredFromTheField) return;
                QVERIFY(!dialog.OkButton().isDown());
                dialog.setFocus();
                QTest::keyClick(&dialog, key);
            }));
            QCOMPARE(answeredFromTheField, key == Qt::Key_Return);
            QCOMPARE(d.StoredAfterRestart().ScanInterval, std::string("7"));
        }
    }

    // Start at login is off until asked for: OK with nothing changed writes no entry; the
    // switch writes it, naming the program that wrote it, and removes it.
    void TheStartAtLoginSwitchWritesAndRemovesTheEntry() {
        TDialogFixture d;
        TProgramOptionsDialog& dialog = *d.Dialog;
        QVERIFY(d.AskAndDo([&] { d.Click(dialog.OkButton()); }));
        QVERIFY(!fs::exists(d.Entry()));
        QCOMPARE(d.Entry(), d.F.Home.ConfigHome() / "autostart" / "orlith.desktop");
        for (const bool on : {true, false}) {
            QVERIFY(d.AskAndDo([&] {
                QCOMPARE(dialog.Box(TBox::bxRunOnStartup).Checked(), !on);
                QTest::mouseClick(&dialog.Box(TBox::bxRunOnStartup), Qt::LeftButton);
                d.Click(dialog.OkButton());
            }));
            QCOMPARE(fs::exists(d.Entry()), on);
            QCOMPARE(d.F.Engine->Preferences().RunOnWindowsStartup, on);
            if (on)
                QVERIFY(test::ReadFile(d.Entry()).find(
                            "Exec=\"" + (d.F.Home.Root() / "bin" / "orlith").string() + "\"") !=
                        std::string::npos);
        }
    }

    // The proxy field, its label and its frame colour follow Use Proxy; the field keeps its
    // text.
    void UseProxyEnablesTheProxyField() {
        TDialogFixture d;
        TProgramOptions answer = LoadProgramOptions(d.F.Engine->Preferences());
        answer.ProxyServer = "proxy.example.org";
        d.Dialog->ScriptAnswer(answer);
        QVERIFY(d.Dialog->Ask());
        TProgramOptionsDialog& dialog = *d.Dialog;
        TValidatorEdit& proxy = dialog.Field(TProgramOptionsDialog::fdProxyServer);
        // The frame is drawn round the edit by the widget that holds it.
        const auto frameColour = [&proxy] {
            QWidget& frame = *proxy.parentWidget();
            return frame.grab().toImage().pixelColor(0, frame.height() / 2);
        };
        QVERIFY(!d.AskAndDo([&] {
            for (const bool on : {false, true, false}) {
                QCOMPARE(proxy.isEnabled(), on);
                QCOMPARE(dialog.ProxyLabel().isEnabled(), on);
                QCOMPARE(frameColour(), on ? QColor(1, 94, 146) : QColor(180, 186, 205));
                QTest::mouseClick(&dialog.Box(TBox::bxUseProxy), Qt::LeftButton);
            }
            QCOMPARE(proxy.text(), QString("proxy.example.org"));
            d.Click(dialog.CancelButton());
        }));
    }

    // Play is enabled exactly while the field names an existing file; there is no
    // placeholder: an empty field stays empty and stores as such.
    void PlayFollowsTheSoundField() {
        TDialogFixture d;
        TProgramOptionsDialog& dialog = *d.Dialog;
        TValidatorEdit& sound = dialog.Field(TProgramOptionsDialog::fdDefaultSoundFile);
        QVERIFY(d.AskAndDo([&] {
            struct Case {
                QString Text;
                bool Playable;
            };
            for (const Case& c :
                 {Case{Tone(), true}, Case{Tone() + "x", false}, Case{Sounds.path(), false},
                  Case{NotASound(), true}, Case{QString(), false}}) {
                sound.setText(c.Text);
                QCOMPARE(dialog.PlayButton().isEnabled(), c.Playable);
            }
            dialog.Field(TProgramOptionsDialog::fdScanInterval).setFocus();
            QVERIFY(sound.text().isEmpty());
            d.Click(dialog.OkButton());
        }));
        QCOMPARE(d.StoredAfterRestart().DefaultSoundFile, std::string());
    }

    // A real tone plays to the sound server's sink with the button on Stop, and at its end
    // the button shows Play again; the settings page hears of the end as well.
    void PlayPlaysTheFileToItsEnd() {
        if (!Server->SkipReason().empty()) QSKIP(Server->SkipReason().c_str());
        QVERIFY2(Server->StartError().empty(), Server->StartError().c_str());
        TDialogFixture d;
        int pageHeard = 0;
        QObject::connect(&d.TestSound, &TTestSound::PlaybackEnded, [&pageHeard] { ++pageHeard; });
        TProgramOptionsDialog& dialog = *d.Dialog;
        TImageButton& play = dialog.PlayButton();
        bool reachedSink = false;
        bool backToPlay = false;
        QVERIFY(!d.AskAndDo([&] {
            dialog.Field(TProgramOptionsDialog::fdDefaultSoundFile).setText(Tone());
            QCOMPARE(play.ShownFace(), kPlayFace);
            d.Click(play);
            QVERIFY(d.TestSound.IsPlaying());
            QCOMPARE(play.ShownFace(), kStopFace);
            QCOMPARE(play.toolTip(), QString("Stop"));
            reachedSink = QTest::qWaitFor(
                [&] { return test::PlayingStreams() == 1 || !d.TestSound.IsPlaying(); }, kWaitMs);
            reachedSink = reachedSink && test::PlayingStreams() == 1;
            backToPlay = QTest::qWaitFor(
                [&] { return !d.TestSound.IsPlaying() && play.ShownFace() == kPlayFace; }, kWaitMs);
            QCOMPARE(play.toolTip(), QString("Play default notification sound file"));
            d.Click(dialog.CancelButton());
        }));
        QVERIFY2(reachedSink, "the tone never reached the null sink");
        QVERIFY(backToPlay);
        QCOMPARE(pageHeard, 1);
        emit d.TestSound.PlaybackEnded();  // the page still hears; the dialog no longer does
        QCOMPARE(pageHeard, 2);
    }

    // A second click stops the sound; so do closing the dialog and any command in it. A
    // file that is not a sound plays nothing and brings no message: the button comes back.
    void PlayStopsAndRecovers_data() {
        QTest::addColumn<QString>("stopBy");
        QTest::newRow("second click") << "click";
        QTest::newRow("a box clicked") << "box";
        QTest::newRow("the field changed") << "field";
        QTest::newRow("the dialog closed") << "close";
        QTest::newRow("not a sound") << "notASound";
    }
    void PlayStopsAndRecovers() {
        QFETCH(QString, stopBy);
        if (!Server->SkipReason().empty()) QSKIP(Server->SkipReason().c_str());
        TDialogFixture d;
        TProgramOptionsDialog& dialog = *d.Dialog;
        TImageButton& play = dialog.PlayButton();
        TValidatorEdit& sound = dialog.Field(TProgramOptionsDialog::fdDefaultSoundFile);
        QVERIFY(test::MakeTone(Sounds.filePath("long.wav").toStdString(), 20, 660));
        bool stopped = false;
        d.AskAndDo([&] {
            sound.setText(stopBy == "notASound" ? NotASound() : Sounds.filePath("long.wav"));
            d.Click(play);
            if (stopBy == "click") d.Click(play);
            if (stopBy == "box")
                QTest::mouseClick(&dialog.Box(TBox::bxStartMinimized), Qt::LeftButton);
            if (stopBy == "field") sound.setText(Tone());
            if (stopBy == "close") dialog.close();
            stopped = QTest::qWaitFor([&] { return !d.TestSound.IsPlaying(); }, kWaitMs) &&
                      play.ShownFace() == kPlayFace;
            if (dialog.isVisible()) d.Click(dialog.CancelButton());
        });
        QVERIFY(stopped);
        QVERIFY(!d.TestSound.IsPlaying());
        QVERIFY(d.F.Dialog.Shown.empty());
    }

    // A field turns yellow while it holds the focus and white again when it loses it.
    void TheFocusedFieldTurnsYellow() {
        TDialogFixture d;
        TProgramOptionsDialog& dialog = *d.Dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        TValidatorEdit& email = dialog.Field(TProgramOptionsDialog::fdAnonymousEmail);
        const auto background = [&email] {
            return email.grab().toImage().pixelColor(email.width() - 3, email.height() / 2);
        };
        email.setFocus();
        QVERIFY(QTest::qWaitFor([&] { return background() == QColor(255, 255, 187); }, kWaitMs));
        dialog.Field(TProgramOptionsDialog::fdScanInterval).setFocus();
        QVERIFY(QTest::qWaitFor([&] { return background() == QColor(Qt::white); }, kWaitMs));
        dialog.reject();
    }

    // The dialog grows past its designed size where the font needs it: no caption is cut.
    void EveryCaptionShowsWhole() {
        TDialogFixture d;
        TProgramOptionsDialog& dialog = *d.Dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.width() >= 585 && dialog.height() >= 322);
        for (const QWidget* caption : dialog.findChildren<QWidget*>()) {
            if (!qobject_cast<const QLabel*>(caption) &&
                !qobject_cast<const TBitCheckBox*>(caption))
                continue;
            QVERIFY2(caption->width() >= caption->sizeHint().width(),
                     qPrintable(caption->objectName() + caption->property("text").toString()));
        }
        dialog.reject();
    }

    // The dialog as the user first sees it, for scripts/screenshots (ORLITH_SCREENSHOTS
    // names the folder).
    void DrawTheDialogForScreenshots() {
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        TDialogFixture d;
        TProgramOptionsDialog& dialog = *d.Dialog;
        QVERIFY(!d.AskAndDo([&] {
            dialog.Field(TProgramOptionsDialog::fdDefaultSoundFile).setText(Tone());
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.Field(TProgramOptionsDialog::fdScanInterval).setFocus();
            QVERIFY(dialog.grab().save(folder + "/dialog-options.png"));
            d.Click(dialog.CancelButton());
        }));
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::ProgramOptionsDialogTest)
#include "ProgramOptionsDialogTest.moc"
