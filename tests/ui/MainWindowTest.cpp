#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QToolTip>
#include <QtTest>
#include <deque>
#include <memory>

#include "alerts/AlertSound.h"
#include "engine/ConnectionImport.h"
#include "ftp/TestCertificates.h"
#include "ftp/TestFtpServers.h"
#include "models/ModelsView.h"
#include "support/ImportLines.h"
#include "support/TestEnvironment.h"
#include "ui/WindowFixture.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/ConnectionItemDelegate.h"
#include "ui/main/ConnectionListView.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SettingsPage.h"
#include "ui/main/SummaryPanel.h"
#include "ui/main/SwitchesPanel.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/WindowImport.h"

namespace orlith {

using test::TWindowFixture;

namespace {

// Counts the paints a widget receives.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Count;
        return false;
    }
};

QString NameOrNone(const QString& name) {
    return name.isEmpty() ? QString("none") : name;
}

// The selected connection's name as the engine holds it.
QString SelectionStoryName(TWindowFixture& w) {
    const std::int32_t selected = w.Table().SelectedConnection;
    return w.Table().IsValidIndex(selected)
               ? QString::fromStdString(
                     w.Table().Dbs[static_cast<std::size_t>(selected)].ConnectionName)
               : QString();
}

// What the engine, the list, the page on show and the commands say is selected.
QString SelectionStory(TWindowFixture& w) {
    const int row = w.Window.ConnectionList().currentIndex().row();
    const QString listed = row < 0 ? QString() : w.List->index(row).data().toString();
    QString page;
    if (w.Window.CurrentPage() != TPage::NoConnections)
        page = w.Window.Settings().TitleText().section(": ", 1).remove(" (disabled)");
    const TConnectionCommands& commands = w.Window.Commands();
    const bool on = commands.Enabled(ccDelete) && commands.Enabled(ccRename) &&
                    commands.Enabled(ccChangePassword) && commands.Enabled(ccCheck);
    return QString("engine %1, list %2, page %3, commands %4")
        .arg(NameOrNone(SelectionStoryName(w)), NameOrNone(listed), NameOrNone(page),
             on ? "on" : "off");
}

// The story when all agree on name.
QString Story(const QString& name) {
    const bool any = name != "none";
    return QString("engine %1, list %1, page %1, commands %2").arg(name, any ? "on" : "off");
}

}  // namespace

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

    // Both clicks of a double click on a check box are clicks: it toggles twice, as the
    // X server sends press, release, double click, release.
    void ADoubleClickOnTheCheckBoxTogglesItTwice() {
        TWindowFixture w;
        w.Add("a");
        const QPoint at = w.RowPoint(0, 25);
        const QPoint global = w.ListArea()->mapToGlobal(at);
        const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(w.ListArea(), &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QVERIFY(w.Table().Dbs[0].MonitoredConnection);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QVERIFY(!w.Table().Dbs[0].MonitoredConnection);
        QCOMPARE(w.Window.Summary().Monitored(), QString("0"));
    }

    // Delete selects the connection that moves into the place (the new last one at the
    // end), with or without the question; the next Delete takes that one.
    void DeleteSelectsTheConnectionThatMovesIntoThePlace_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("afterTwo");
        for (const bool asked : {true, false}) {
            const char* how = asked ? ", asked" : ", not asked";
            QTest::addRow("first%s", how)
                << 5 << 0 << asked << QString("B") << QStringList{"C", "D", "E"};
            QTest::addRow("middle%s", how)
                << 5 << 2 << asked << QString("D") << QStringList{"A", "B", "E"};
            QTest::addRow("last%s", how)
                << 5 << 4 << asked << QString("D") << QStringList{"A", "B", "C"};
            QTest::addRow("only%s", how) << 1 << 0 << asked << QString("none") << QStringList{};
        }
    }
    void DeleteSelectsTheConnectionThatMovesIntoThePlace() {
        QFETCH(int, count);
        QFETCH(int, chosen);
        QFETCH(bool, asked);
        QFETCH(QString, selected);
        QFETCH(QStringList, afterTwo);
        TWindowFixture w;
        TOrlithTestAccess::Preferences(*w.F.Engine).ConfirmationOnDelete = asked;
        for (int i = 0; i < count; ++i) w.Add(std::string(1, char('A' + i)));
        QTest::mouseClick(w.ListArea(), Qt::LeftButton, {}, w.RowPoint(chosen, 60));
        QCOMPARE(SelectionStory(w), Story(QString(QChar('A' + chosen))));

        w.Window.Commands().Run(ccDelete);
        QCOMPARE(SelectionStory(w), Story(selected));
        QCOMPARE(w.F.Dialog.Shown.size(), std::size_t{asked ? 1U : 0U});
        w.Window.Commands().Run(ccDelete);
        QCOMPARE(w.Listed(), afterTwo);
        QCOMPARE(SelectionStory(w), Story(afterTwo.isEmpty() ? "none" : SelectionStoryName(w)));
    }

    // A name the dialog refuses leaves the selection where it was, whether the dialog is
    // then cancelled or OK is pressed again with a free name.
    void ARefusedNewConnectionLeavesTheSelection_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("refused, then Cancel") << QStringList{"B"} << QString("A");
        QTest::newRow("refused, then OK") << QStringList{"B", "D"} << QString("D");
        QTest::newRow("OK") << QStringList{"D"} << QString("D");
    }
    void ARefusedNewConnectionLeavesTheSelection() {
        QFETCH(QStringList, typed);
        QFETCH(QString, selected);
        TWindowFixture w;
        for (const char* name : {"A", "B", "C"}) w.Add(name);
        QTest::mouseClick(w.ListArea(), Qt::LeftButton, {}, w.RowPoint(0, 60));
        for (const QString& name : typed) w.NewAnswers.push_back(test::Fields(name.toStdString()));
        w.Window.Commands().Run(ccNew);
        QCOMPARE(SelectionStory(w), Story(selected));
        const bool refused = typed.front() == "B";
        QCOMPARE(w.F.Dialog.Shown.size(), std::size_t{refused ? 1U : 0U});
        if (refused) QCOMPARE(w.F.Dialog.Shown.front().Caption, std::string("Invalid Data"));
        QVERIFY(w.Window.Commands().Enabled(ccNew));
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

    // Delete, Space and Enter act when they are released in the list they were pressed in:
    // the release of an Enter that closed a dialog, or of a key pressed before the focus
    // came, does nothing.
    void TheListActsOnlyOnKeysPressedInIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << QByteArray(SIGNAL(DeleteKeyReleased()));
        QTest::newRow("Space") << int(Qt::Key_Space) << QByteArray(SIGNAL(SpaceKeyReleased()));
        QTest::newRow("Enter") << int(Qt::Key_Return) << QByteArray(SIGNAL(EnterKeyReleased()));
    }
    void TheListActsOnlyOnKeysPressedInIt() {
        QFETCH(int, key);
        QFETCH(QByteArray, signal);
        TConnectionListView list;
        QStringListModel names({"a", "b"});
        list.setModel(&names);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy acted(&list, signal.constData());
        const auto k = static_cast<Qt::Key>(key);

        QTest::keyRelease(&list, k);
        QCOMPARE(acted.count(), 0);
        QTest::keyPress(&list, k);
        QTest::keyRelease(&list, k);
        QCOMPARE(acted.count(), 1);
        QTest::keyRelease(&list, k);  // a second release has no press of its own
        QCOMPARE(acted.count(), 1);
        QTest::keyPress(&list, k);
        QFocusEvent away(QEvent::FocusOut);
        QApplication::sendEvent(&list, &away);
        QTest::keyRelease(&list, k);
        QCOMPARE(acted.count(), 1);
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
        TMessageDialogWindow notice;
        TWindowImport importer(*w.F.Engine, *w.Window.centralWidget(), notice);
        const auto file = w.F.Home.Root() / "connections.txt";
        // More lines than one group: a group's lines are read faster than the event loop
        // runs, and the press comes while the first group is written.
        constexpr int kLines = 3 * kImportLinesPerCommit;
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

    // The list fills while an import reads, but it is not painted for every line: the
    // event loop runs at most once an interval, whatever the number of lines.
    void TheListIsNotPaintedForEveryImportedLine() {
        TWindowFixture w;
        TMessageDialogWindow notice;
        TWindowImport importer(*w.F.Engine, *w.Window.centralWidget(), notice);
        const auto file = w.F.Home.Root() / "connections.txt";
        constexpr int kLines = 600;
        std::string lines;
        for (int i = 0; i < kLines; ++i) lines += test::ImportLine("c" + std::to_string(i)) + "\n";
        test::WriteFile(file, lines);
        importer.AskFile = [&](const QString&) { return QString::fromStdString(file.string()); };
        const TPaintCount paints(*w.ListArea());
        // Whenever the window runs, the summary counts what the list shows.
        QStringList totalsSeen;
        QTimer look;
        connect(&look, &QTimer::timeout, [&] {
            if (w.Window.Summary().Total() != QString::number(w.List->rowCount()))
                totalsSeen << w.Window.Summary().Total() + " of " +
                                  QString::number(w.List->rowCount());
        });
        look.start(0);
        QElapsedTimer clock;
        clock.start();
        const auto result = importer.Run();
        const qint64 intervals = clock.elapsed() / kImportPumpInterval.count();

        QVERIFY(result);
        QCOMPARE(result->Counts.Imported, kLines);
        QCOMPARE(w.Listed().size(), kLines);
        QCOMPARE(totalsSeen, QStringList());
        // The first look at the event loop, and one for each interval after it.
        QVERIFY2(paints.Count <= intervals + 2,
                 qPrintable(QString("%1 paints in %2 intervals").arg(paints.Count).arg(intervals)));
    }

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

    // The Web Site items of the tray menu and the help menu are there while the build
    // names a home page, and ask for it; the tray's waits while a message dialog is up.
    void TheWebSiteItemsFollowTheHomePage() {
        TWindowFixture w;
        const auto item = [](const QMenu& menu, const QString& text) {
            for (QAction* action : menu.actions())
                if (action->text() == text) return action;
            return static_cast<QAction*>(nullptr);
        };
        QAction* tray = item(*w.Tray.Menu(), "Orlith Web Site");
        QAction* help = item(*w.Window.HelpMenu(), "Orlith &Web Site");
        QVERIFY(tray && help);
        for (const QString& page : {QString("https://orlith.example.org/"), QString()}) {
            w.Tray.SetHomePage(page);
            w.Window.SetHomePage(page);
            QCOMPARE(tray->isVisible(), !page.isEmpty());
            QCOMPARE(help->isVisible(), !page.isEmpty());
        }
        QSignalSpy fromTray(&w.Tray, &TTrayIcon::WebSiteRequested);
        QSignalSpy fromHelp(&w.Window, &TMainWindow::WebSiteRequested);
        tray->trigger();
        help->trigger();
        QCOMPARE(fromTray.count(), 1);
        QCOMPARE(fromHelp.count(), 1);
        w.Tray.SetMenuState(false, false, true);
        QVERIFY(!tray->isEnabled());
        QVERIFY(w.Tray.Menu()->actions().front()->isEnabled());
    }

    // The hint line follows a hint that changes under a still pointer: the switch's after
    // its click, the Delete button's after it disables itself.
    void TheHintLineFollowsTheControlUnderThePointer() {
        TWindowFixture w;
        w.Add("a");
        QLabel& word = w.Window.Switches().MonitoringWord();
        QTest::mouseMove(&word);
        QTRY_COMPARE(w.Window.HintText(), word.statusTip());
        const QString before = word.statusTip();
        QTest::mouseClick(&word, Qt::LeftButton);
        QVERIFY(word.statusTip() != before);
        QTRY_COMPARE(w.Window.HintText(), word.statusTip());

        TOrlithTestAccess::Preferences(*w.F.Engine).ConfirmationOnDelete = false;
        TImageButton& remove = w.Window.Commands().Button(ccDelete);
        QTest::mouseMove(&remove);
        QTRY_COMPARE(w.Window.HintText(), QString("Delete selected connection"));
        QTest::mouseClick(&remove, Qt::LeftButton);
        QCOMPARE(w.Listed(), QStringList());
        QTRY_COMPARE(w.Window.HintText(), QString());
    }

    // The switches' tooltips are plain text, not the words' bold coloured style.
    void TheSwitchTooltipsArePlain() {
        TWindowFixture w;
        QLabel& word = w.Window.Switches().MonitoringWord();
        QToolTip::showText(word.mapToGlobal(word.rect().center()), word.toolTip(), &word);
        const auto shownTip = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "qtooltip_label" && top->isVisible())
                    return qobject_cast<QLabel*>(top);
            return static_cast<QLabel*>(nullptr);
        };
        QTRY_VERIFY(shownTip());
        const QLabel* tip = shownTip();
        QVERIFY(!tip->font().bold());
        QVERIFY(!tip->font().underline());
        QVERIFY(tip->palette().color(QPalette::WindowText) != QColor("#00D100"));
        QToolTip::hideText();
    }

    // The gauge stands in the status line all the time: moving while a check runs,
    // disabled otherwise.
    void TheBusyGaugeShowsDisabledWhenIdle() {
        TWindowFixture w;
        const QProgressBar& gauge = w.Window.Gauge();
        QVERIFY(gauge.isVisible() && !gauge.isEnabled());
        w.Window.SetProgressActive(true);
        QVERIFY(gauge.isVisible() && gauge.isEnabled());
        QCOMPARE(gauge.maximum(), 0);  // moving
        w.Window.SetProgressActive(false);
        QVERIFY(gauge.isVisible() && !gauge.isEnabled());
        QVERIFY(gauge.maximum() > 0);
    }

    // Long names are elided in lines as wide as the list: no bar to scroll sideways,
    // which would hide the last line.
    void TheListNeverScrollsSideways() {
        TWindowFixture w;
        QListView& list = w.Window.ConnectionList();
        bool sideways = false;
        // Row by row, so the vertical bar comes while lines are there.
        for (int i = 0; i < 40; ++i) {
            w.Add(std::string(17, 'W') + std::to_string(100 + i));
            QTest::qWait(1);
            sideways = sideways || list.horizontalScrollBar()->isVisible() ||
                       list.horizontalScrollBar()->maximum() > 0;
        }
        QCOMPARE(w.Listed().size(), 40);
        QTRY_VERIFY(list.verticalScrollBar()->isVisible());
        QVERIFY(!sideways);
        QVERIFY(!list.horizontalScrollBar()->isVisible());
        QCOMPARE(list.visualRect(w.List->index(0)).width(), list.viewport()->width());
    }

    // After a check refused a self-signed certificate the settings page shows the
    // fingerprint the server presented, whole, and its button puts it into the trusted
    // field; Apply stores it, and the next check passes.
    void ARefusedCertificateIsTrustedFromTheSettingsPage() {
        const std::string whyNot =
            test::TTestFtpServer::WhyTlsUnavailable(test::TServerKind::Pyftpdlib);
        if (!whyNot.empty()) {
            if (test::RealServersRequired()) QFAIL(whyNot.c_str());
            QSKIP(whyNot.c_str());
        }
        const test::TTempDir tree;
        const test::TTempDir certificateFolder;
        const test::TTestCertificates certificates(certificateFolder.Path());
        QCOMPARE(certificates.Error(), std::string());
        const test::TTrustStore trust(certificates.AuthorityFile());
        const test::TCertificateFiles& self = certificates.SelfSigned();
        test::WriteFile(tree.Path() / "file.txt", "x");
        std::string error;
        const auto server = test::TTestFtpServer::StartTls(
            test::TServerKind::Pyftpdlib, tree.Path(), {self.Certificate, self.Key}, error);
        QVERIFY2(server, error.c_str());

        TWindowFixture w;
        TNewConnectionFields fields = test::Fields("site");
        fields.FTPHost = server->HostPort();
        fields.Anonymous = false;
        fields.FTPUsername = "tester";
        fields.FTPPassword = "secret";
        fields.TLSMode = tmExplicit;
        w.NewAnswers.push_back(fields);
        w.Window.Commands().Run(ccNew);
        test::TRunningChecks checks(w);
        checks.CheckNow();
        TSettingsPage& page = w.Window.Settings();
        QVERIFY(page.PresentedCertificate().isVisibleTo(&page));
        QVERIFY(
            page.PresentedCertificate().text().endsWith(QString::fromStdString(self.Fingerprint)));
        QVERIFY(page.PresentedCertificate().textInteractionFlags() & Qt::TextSelectableByMouse);

        page.TrustPresentedButton().click();
        QCOMPARE(page.FingerprintField().text(), QString::fromStdString(self.Fingerprint));
        QVERIFY(!page.TrustPresentedButton().isVisibleTo(&page));
        QVERIFY(page.Dirty());
        QVERIFY(page.ApplyConnectionChanges());
        QCOMPARE(w.Table().Dbs[0].TLSFingerprint, self.Fingerprint);
        checks.CheckNow();
        QVERIFY2(w.Table().Dbs[0].IconID == 1, w.Table().Dbs[0].ErrorText.c_str());
        QVERIFY(!page.PresentedCertificate().isVisibleTo(&page));
    }

    // A long status text shows whole in its tooltip, and can be selected and copied.
    void TheStatusTextCanBeReadWholeAndCopied() {
        TWindowFixture w;
        const std::string text =
            "Error on server a very long name that the status line cuts off...";
        w.Window.SetStatusText(text);
        QLabel& status = w.Window.StatusLabel();
        QCOMPARE(status.toolTip(), QString::fromStdString(text));
        QVERIFY(status.textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(status.textInteractionFlags() & Qt::TextSelectableByKeyboard);
        status.setFocus();
        status.setSelection(0, static_cast<int>(text.size()));
        QTest::keyClick(&status, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(text));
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
