#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "platform/QtMediaPlayer.h"
#include "support/SoundServer.h"
#include "ui/WindowFixture.h"
#include "ui/main/HeaderBar.h"

namespace orlith {
namespace {

// Long enough to be playing still when the menu opens on a loaded machine.
constexpr double kToneSeconds = 20;
constexpr int kWaitMs = 10'000;

// Closes the menu that a blocking popup is about to run, once it runs.
void CloseThePopupOnceItShows() {
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
}

// Opens the window's menu of that name as a person does, and lets it close.
void OpenMenu(test::TWindowFixture& w, const QString& menu) {
    if (menu == "help") {
        CloseThePopupOnceItShows();
        emit w.Window.findChild<THeaderBar*>()->Chosen(THeader::Help);
        return;
    }
    QMenu& popup = menu == "tray" ? *w.Tray.Menu() : *w.Window.Commands().PopupMenu();
    popup.popup(QPoint(10, 10));
    popup.close();
}

}  // namespace

// A test sound is a preview: whatever menu the person opens next (the tray's, Help, the
// connection list's) ends it, through a real player into a sound server of the test's own.
class TestSoundStopTest : public QObject {
    Q_OBJECT

    std::optional<test::TSoundServer> Server;
    QTemporaryDir Sounds;

    QString Tone() const { return Sounds.filePath("long.wav"); }

private slots:
    void initTestCase() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Before the first player looks for audio devices, which Qt does once per process.
        Server.emplace();
        QVERIFY(test::OnPath("sox"));
        QVERIFY(test::MakeTone(Tone().toStdString(), kToneSeconds, 440));
    }
    void cleanupTestCase() { Server.reset(); }

    void EveryMenuStopsTheTestSound_data() {
        QTest::addColumn<QString>("menu");
        for (const char* menu : {"tray", "help", "connection"}) QTest::newRow(menu) << menu;
    }
    void EveryMenuStopsTheTestSound() {
        if (!Server->SkipReason().empty()) QSKIP(Server->SkipReason().c_str());
        QVERIFY2(Server->StartError().empty(), Server->StartError().c_str());
        QFETCH(QString, menu);
        TQtMediaPlayer player;
        test::TWindowFixture w(&player);
        w.Add("a");
        QVERIFY(w.TestSound.Toggle(Tone().toStdString(), ""));
        QVERIFY(QTest::qWaitFor([] { return test::PlayingStreams() == 1; }, kWaitMs));

        OpenMenu(w, menu);
        QVERIFY(!w.TestSound.IsPlaying());
        QVERIFY(QTest::qWaitFor([] { return test::PlayingStreams() == 0; }, kWaitMs));
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::TestSoundStopTest)
#include "TestSoundStopTest.moc"
