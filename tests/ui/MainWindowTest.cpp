#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <deque>
#include <memory>

#include "alerts/AlertSound.h"
#include "engine/ConnectionImport.h"
#include "models/ModelsView.h"
#include "support/ImportLines.h"
#include "support/TestEnvironment.h"
#include "ui/WindowFixture.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageButtonRegistry.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/ConnectionItemDelegate.h"
#include "ui/main/ConnectionListView.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SummaryPanel.h"
#include "ui/main/SwitchesPanel.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/WindowImport.h"

namespace orlith {

using test::TWindowFixture;

// The main window as a user drives it: the command row and its enabling, the keys, the
// list's check boxes, the summary and the pages.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // Buttons and popup items share one state; edits lock everything, a check locks
    // Check and Delete.
    void ButtonsAndMenuFollowTheSelectionEditsAndCheck() {
        TWindowFixture w;
        TConnectionCommands& commands = w.Window.Commands();
        QVERIFY(commands.Enabled(ccNew) && commands.Enabled(ccImport));
        QVERIFY(!commands.Enabled(ccDelete) && !commands.Enabled(ccRename));
        w.Add("a");
        QVERIFY(commands.Enabled(ccCheck) && commands.Enabled(ccDelete));
        QVERIFY(!commands.Enabled(ccReset));  // nothing to reset yet
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = true;
        w.Window.UpdateCommandStates();
        QVERIFY(!commands.Enabled(ccCheck) && !commands.Enabled(ccDelete));
        QVERIFY(commands.Enabled(ccRename));
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = false;
        w.Window.SetSettingsDirty(true);
        for (int command = 0; command < kConnectionCommands; ++command) {
            QVERIFY(!commands.Enabled(static_cast<TConnectionCommand>(command)));
        }
        for (QAction* item : commands.PopupMenu()->actions())
            QVERIFY(item->isSeparator() || !item->isEnabled());
    }

    // Ctrl+D with the Delete button disabled does nothing; Ctrl+Delete in the list
    // neither.
    void KeysFollowTheirButtons() {
        TWindowFixture w;
        w.Add("a");
        w.Add("b");
        w.Table().ScannedConnection = 1;
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = true;
        w.Window.UpdateCommandStates();
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_Delete);
        QCOMPARE(w.Listed(), QStringList({"a", "b"}));
        QVERIFY(w.F.Dialog.Shown.empty());

        TOrlithTestAccess::CheckRunning(*w.F.Engine) = false;
        w.Window.UpdateCommandStates();
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w.Listed(), QStringList({"a", "b"}));
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.Listed(), QStringList({"a"}));
        QCOMPARE(w.F.Dialog.Shown.back().Caption, std::string("Confirmation Required"));
    }

    void TheCheckBoxTakesTwentyToThirtyPixels_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("19") << 19 << false;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("30") << 30 << true;
        QTest::newRow("31") << 31 << false;
    }
    void TheCheckBoxTakesTwentyToThirtyPixels() {
        QFETCH(int, x);
        QFETCH(bool, toggles);
        TWindowFixture w;
        w.Add("a");
        w.Add("b");
        QCOMPARE(w.Table().SelectedConnection, 1);
        QTest::mouseClick(w.ListArea(), Qt::LeftButton, {}, w.RowPoint(0, x));
        QCOMPARE(w.Table().SelectedConnection, 0);
        QCOMPARE(w.Table().Dbs[0].MonitoredConnection, toggles);
        QCOMPARE(w.Table().Dbs[1].MonitoredConnection, false);
        QCOMPARE(w.Window.Summary().Monitored(), QString::number(toggles ? 1 : 0));
    }

    // With edits not applied the list keeps its selection and says why; the header
    // buttons refuse the same way; Ctrl+Tab still changes the page.
    void UnsavedEditsHoldTheSelectionAndThePage() {
        TWindowFixture w;
        w.Add("a");
        w.Add("b");
        w.Window.SetSettingsDirty(true);
        w.Window.ConnectionList().setFocus();
        QVERIFY(QTest::qWaitFor([&] { return w.Window.ConnectionList().hasFocus(); }, 2000));
        QTest::mouseClick(w.ListArea(), Qt::LeftButton, {}, w.RowPoint(0, 60));
        QCOMPARE(w.Table().SelectedConnection, 1);
        QCOMPARE(w.F.Dialog.Shown.size(), std::size_t{1});
        QCOMPARE(w.F.Dialog.Shown[0].Caption, std::string("Unsaved Data"));
        QVERIFY(!w.Window.ConnectionList().hasFocus());

        // Without the focus the refusal is silent.
        QTest::mouseClick(w.ListArea(), Qt::LeftButton, {}, w.RowPoint(0, 25));
        QCOMPARE(w.Table().SelectedConnection, 1);
        QCOMPARE(w.Table().Dbs[0].MonitoredConnection, false);

        QVERIFY(!w.Window.CanLeavePage());
        QCOMPARE(w.F.Dialog.Shown.back().Caption, std::string("Unsaved Data"));
        QCOMPARE(w.Window.CurrentPage(), TPage::Settings);
        QTest::keyClick(&w.Window, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.Window.CurrentPage(), TPage::Results);
    }

    // The connection under check can be neither disabled nor deleted.
    void TheConnectionUnderCheckStays() {
        TWindowFixture w;
        w.Add("a");
        QTest::mouseClick(w.ListArea(), Qt::LeftButton, {}, w.RowPoint(0, 25));
        QVERIFY(w.Table().Dbs[0].MonitoredConnection);
        w.Table().ScannedConnection = 0;
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = true;
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_Space);
        QVERIFY(w.Table().Dbs[0].MonitoredConnection);
        QCOMPARE(w.F.Dialog.Shown.back().Caption, std::string("Action not allowed"));
        w.Window.Commands().Run(ccDelete);
        QCOMPARE(w.Listed(), QStringList({"a"}));
    }

    // The list keeps step with the table: names, selection and scroll position.
    void TheListFollowsTheTable() {
        TWindowFixture w;
        for (int i = 0; i < 60; ++i) w.Add("c" + std::to_string(i));
        QCOMPARE(w.Listed().size(), 60);
        QCOMPARE(w.Window.Summary().Total(), QString("60"));
        w.F.Engine->SelectConnection(30);
        w.Window.SelectConnectionItem(30);
        QScrollBar& scroll = *w.Window.ConnectionList().verticalScrollBar();
        const int scrolled = scroll.value();
        QVERIFY(scrolled > 0);

        w.TextAnswers = {"renamed"};
        w.Window.Commands().Run(ccRename);
        QCOMPARE(w.AskedCaptions.back(), QString("Connection name changing"));
        QCOMPARE(w.Listed()[30], QString("renamed"));

        // A running check refreshes its row: nothing moves.
        w.Table().ScannedConnection = 30;
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = true;
        w.Window.RefreshConnectionItem(30);
        QCOMPARE(w.List->index(30).data(TConnectionListModel::StateIconRole).toInt(), 6);
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = false;
        w.Window.RefreshConnectionItem(30);
        QCOMPARE(scroll.value(), scrolled);
        QCOMPARE(w.Window.ConnectionList().currentIndex().row(), 30);

        w.Window.Commands().Run(ccDelete);
        QCOMPARE(w.Listed().size(), 59);
        QCOMPARE(w.Listed()[30], QString("c31"));
        QCOMPARE(w.Window.ConnectionList().currentIndex().row(), w.Table().SelectedConnection);

        const auto file = w.F.Home.Root() / "connections.txt";
        test::WriteFile(file, test::ImportLine("x") + "\n" + test::ImportLine("y") + "\n");
        TImportOptions options;
        options.ShowSummary = false;
        ImportConnections(*w.F.Engine, file.string(), options);
        QCOMPARE(w.Listed().size(), 61);
        QCOMPARE(w.Listed().back(), QString("y"));
        QCOMPARE(w.Window.Summary().Total(), QString("61"));
    }

    // The notice's Cancel, pressed while lines are read, stops the import before the next
    // line: what was saved stays listed, the panel comes back and the summary says so.
    void TheImportNoticeCancelsBetweenLines() {
        TWindowFixture w;
        TMessageDialogWindow notice(w.Registry);
        TWindowImport importer(*w.F.Engine, *w.Window.centralWidget(), notice);
        const auto file = w.F.Home.Root() / "connections.txt";
        constexpr int kLines = 2000;
        std::string lines;
        for (int i = 0; i < kLines; ++i) lines += test::ImportLine("c" + std::to_string(i)) + "\n";
        test::WriteFile(file, lines);
        QString askedIn;
        importer.AskFile = [&](const QString& folder) {
            askedIn = folder;
            return QString::fromStdString(file.string());
        };

        bool panelDisabledMeanwhile = false;
        QTimer presser;
        connect(&presser, &QTimer::timeout, [&] {
            if (!notice.isVisible() || w.List->rowCount() < 5) return;
            panelDisabledMeanwhile = !w.Window.centralWidget()->isEnabled();
            QList<TImageButton*> shown;
            for (TImageButton* button : notice.findChildren<TImageButton*>())
                if (button->isVisible()) shown << button;
            QCOMPARE(shown.size(), 1);
            QTest::mouseClick(shown.front(), Qt::LeftButton, {}, shown.front()->rect().center());
            presser.stop();
        });
        presser.start(0);
        const auto result = importer.Run();

        QVERIFY(result);
        QCOMPARE(int(result->Outcome), int(TImportOutcome::Cancelled));
        QVERIFY(panelDisabledMeanwhile);
        const int imported = result->Counts.Imported;
        QVERIFY(imported >= 5 && imported < kLines);
        QCOMPARE(w.Listed().size(), imported);
        QCOMPARE(w.Table().ConnectionCount(), imported);
        QCOMPARE(w.Window.Summary().Total(), QString::number(imported));
        QVERIFY(!notice.isVisible());
        QVERIFY(w.Window.centralWidget()->isEnabled());
        QCOMPARE(QString::fromStdString(w.F.Dialog.Shown.back().Caption),
                 QString("Import cancelled"));

        // The next file dialog opens where the last file was.
        importer.AskFile = [&](const QString& folder) {
            askedIn = folder;
            return QString();
        };
        QVERIFY(!importer.Run());
        QCOMPARE(askedIn, QString::fromStdString(w.F.Home.Root().string()));
    }  // namespace orlith

    void TheSummaryAndThePageFollowTheConnections() {
        TWindowFixture w;
        QCOMPARE(w.Window.CurrentPage(), TPage::NoConnections);
        w.Add("a");
        QCOMPARE(w.Window.CurrentPage(), TPage::Settings);
        w.Add("b");
        w.Add("c");
        w.Table().Dbs[0].IconID = 0;
        w.Table().Dbs[1].IconID = 1;
        w.Table().Dbs[2].IconID = 4;
        w.Table().Dbs[2].MarkStatus = true;
        w.Window.RefreshSummary();
        QCOMPARE(w.Window.Summary().InError(), QString("1"));
        QCOMPARE(w.Window.Summary().Changed(), QString("1"));
        for (int i = 0; i < 3; ++i) w.Window.Commands().Run(ccDelete);
        QCOMPARE(w.Listed(), QStringList());
        QCOMPARE(w.Window.CurrentPage(), TPage::NoConnections);
        QCOMPARE(w.Window.Summary().Total(), QString("0"));
    }

    // The key, the ON/OFF word and the tray item leave the switch, its word and the
    // engine in agreement.
    void TheSwitchesAgreeWhicheverWayTheyTurn() {
        TWindowFixture w;
        const bool before = w.F.Engine->State().ScanEnabled;
        const auto word = [&w] { return w.Window.Switches().MonitoringText(); };
        const auto expected = [&w] {
            return QString(w.F.Engine->State().ScanEnabled ? "ON" : "OFF");
        };
        QCOMPARE(word(), expected());
        QTest::keyClick(&w.Window, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.F.Engine->State().ScanEnabled, !before);
        QCOMPARE(word(), expected());
        w.Window.ToggleMonitoring();  // as the tray item does
        QCOMPARE(w.F.Engine->State().ScanEnabled, before);
        QCOMPARE(word(), expected());

        bool stopped = false;
        w.Window.StopAlertSound = [&stopped] { stopped = true; };
        const bool sound = w.F.Engine->State().SoundEnabled;
        QTest::keyClick(&w.Window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.F.Engine->State().SoundEnabled, !sound);
        QCOMPARE(stopped, sound);
        QCOMPARE(w.Window.Switches().SoundText(), QString(sound ? "OFF" : "ON"));
    }

    // The window with no connections, and with one in every state while the last is
    // checked, for scripts/screenshots (ORLITH_SCREENSHOTS names the folder).
    void DrawTheWindowForScreenshots() {
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        TWindowFixture w;
        w.Window.resize(1000, 640);
        QVERIFY(w.Window.grab().save(folder + "/window-empty.png"));
        const char* names[] = {"Never checked",  "Mirror site", "Old server", "Wrong login",
                               "Missing folder", "Odd listing", "Releases"};
        for (const char* name : names) w.Add(name);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            TDb& db = w.Table().Dbs[i];
            db.IconID = static_cast<std::int32_t>(i % 6);
            db.MonitoredConnection = i % 3 != 0;
            db.MarkStatus = i == 1 || i == 6;
        }
        w.Table().ScannedConnection = 6;
        TOrlithTestAccess::CheckRunning(*w.F.Engine) = true;
        w.F.Engine->SelectConnection(1);
        w.Window.SelectConnectionItem(1);
        w.Window.RefreshSummary();
        w.Window.SetStatusText("Checking Releases ...");
        w.Window.SetProgressActive(true);
        QApplication::processEvents();
        QVERIFY(w.Window.grab().save(folder + "/window-states.png"));
    }

    // A stored place off the screen comes back onto it; a store without a size (orlithctl
    // writes zeros) leaves the window its own size.
    void TheStoredPlacementIsKeptOnTheScreen_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("on the screen") << QRect(100, 50, 800, 500) << QRect(100, 50, 800, 500);
        QTest::newRow("off the screen")
            << QRect(5000, -300, 800, 500) << QRect(1280 - 800, 0, 800, 500);
        QTest::newRow("below the minimum") << QRect(10, 10, 100, 100) << QRect(10, 10, 750, 461);
        QTest::newRow("no size") << QRect(0, 0, 0, 0) << QRect(0, 0, 1000, 640);
    }
    void TheStoredPlacementIsKeptOnTheScreen() {
        QFETCH(QRect, stored);
        QFETCH(QRect, shown);
        TWindowFixture w;
        w.Window.hide();
        w.Window.resize(1000, 640);
        w.Window.move(0, 0);
        w.Window.ApplyPlacement({stored.left(), stored.top(), stored.width(), stored.height()},
                                QSize(1280, 800));
        QCOMPARE(QRect(w.Window.pos(), w.Window.size()), shown);
    }

    // Pointing at a command button puts its hint in the hint line.
    void HintsGoToTheHintLine() {
        TWindowFixture w;
        QStatusTipEvent tip(w.Window.Commands().Button(ccNew).statusTip());
        QApplication::sendEvent(&w.Window.Commands().Button(ccNew), &tip);
        QCOMPARE(w.Window.HintText(), QString("Create new connection"));
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::MainWindowTest)
#include "MainWindowTest.moc"
