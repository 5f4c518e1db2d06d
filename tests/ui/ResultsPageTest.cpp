#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QtTest>
#include <optional>

#include "store/EventStore.h"
#include "support/TestEnvironment.h"
#include "ui/WindowFixture.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/EventColumns.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/ResultsPage.h"
#include "ui/main/WindowImport.h"

namespace orlith {

using test::TWindowFixture;

namespace {

const TDateTime kDay = EncodeDateTime({2026, 12, 16});

// A window with one connection, the clock at 13:00 of kDay, and its results page on show
// unless the test shows it itself.
struct TResultsFixture : TWindowFixture {
    explicit TResultsFixture(bool showResults = true) {
        F.Clock.Set(kDay + 13.0 / 24);
        Add("site");
        Window.resize(1000, 640);
        if (showResults) ShowResults();
    }
    void ShowResults() {
        QTest::keyClick(&Window, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(&Window, Qt::Key_Control);
        QApplication::processEvents();
    }
    TResultsPage& Page() { return Window.Results(); }
    QTableView& Grid() { return Page().Grid(); }
    QPoint RowPoint(int row) { return Grid().visualRect(Grid().model()->index(row, 1)).center(); }
    void Click(int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, keys, RowPoint(row));
    }
    // The menu opens as the button goes down and stays open after it comes up.
    void RightPress(const QPoint& at) {
        QWidget* viewport = Grid().viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &menu);
    }
    QList<int> SelectedRows() {
        QList<int> rows;
        for (int row = 0; row < Grid().model()->rowCount(); ++row)
            if (Grid().selectionModel()->isRowSelected(row)) rows << row;
        return rows;
    }
    // The menu's items as they read, "-" for a separator, with "(off)" after a disabled one.
    QStringList RowMenuItems() {
        QStringList items;
        for (const QAction* item : Page().RowMenu().actions())
            items << (item->isSeparator() ? QString("-")
                                          : item->text() + (item->isEnabled() ? "" : " (off)"));
        return items;
    }

    // One check's events, appended and committed as a check does.
    void CommitCheck(int count, const std::string& statuses = "A") {
        TEventStore& events = TOrlithTestAccess::Events(*F.Engine);
        events.BeginAppend(F.Engine->Table().GetConnectionID(0), F.Clock.Now());
        for (int n = 0; n < count; ++n)
            QCOMPARE(
                events.AppendEvent(statuses[static_cast<std::size_t>(n) % statuses.size()],
                                   "wpub/file" + std::to_string(n), std::to_string(n), "46372.5"),
                TAppendResult::Appended);
        QVERIFY(events.FinishAppend(true));
        QVERIFY(events.CommitAfterCheck());
    }
};

}  // namespace

// The results page as a user reads it: its header, the day buttons, the columns and the
// lazily read rows.
class ResultsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    void FittedColumnsShareTheWidth_data() {
        QTest::addColumn<QList<int>>("current");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("floors");
        QTest::addColumn<QList<int>>("fitted");
        const QList<int> all{1, 1, 1, 1, 1, 1};
        const QList<int> none{0, 0, 0, 0, 0, 0};
        // 509 is the sum of the defaults: at that width every column has its default.
        QTest::newRow("defaults") << all << 509 << none << QList<int>{121, 43, 52, 129, 61, 103};
        QTest::newRow("wide: capped, Filename takes the rest")
            << all << 1018 << none << QList<int>{141, 58, 72, 548, 81, 118};
        QTest::newRow("a floor above its cap raises the cap")
            << all << 1018 << QList<int>{0, 80, 50, 0, 0, 0}
            << QList<int>{141, 80, 72, 526, 81, 118};
        QTest::newRow("a floor widens a narrow share, Filename gives way")
            << all << 509 << QList<int>{0, 80, 0, 0, 0, 0} << QList<int>{121, 80, 52, 92, 61, 103};
        QTest::newRow("the filler keeps its floor") << all << 509 << QList<int>{0, 0, 0, 200, 0, 0}
                                                    << QList<int>{121, 43, 52, 200, 61, 103};
        QTest::newRow("Filename hidden: the first visible fills")
            << QList<int>{0, 1, 1, 0, 1, 1} << 517 << none << QList<int>{0, 88, 103, 0, 121, 205};
        QTest::newRow("nothing visible") << none << 500 << none << none;
    }
    void FittedColumnsShareTheWidth() {
        QFETCH(QList<int>, current);
        QFETCH(int, available);
        QFETCH(QList<int>, floors);
        QFETCH(QList<int>, fitted);
        TColumnWidths widths{};
        TColumnWidths floorWidths{};
        std::copy(current.begin(), current.end(), widths.begin());
        std::copy(floors.begin(), floors.end(), floorWidths.begin());
        const TColumnWidths result = FitColumns(widths, available, floorWidths);
        QCOMPARE(QList<int>(result.begin(), result.end()), fitted);
    }

    // The last visible column cannot go; a column shown again comes back at the width it
    // had when widths were last taken, not at one dragged since.
    void ColumnsHideAndComeBack() {
        TResultsFixture w;
        TResultsPage& page = w.Page();
        page.SetAutoSize(false);
        page.Grid().setColumnWidth(0, 300);
        page.ToggleColumn(0);
        QCOMPARE(page.ColumnWidths()[0], 0);
        page.ToggleColumn(0);
        QCOMPARE(page.ColumnWidths()[0], w.F.Engine->State().ColumnWidths[0]);
        for (int column = 0; column < kEventColumns - 1; ++column) page.ToggleColumn(column);
        QVERIFY(w.F.Dialog.Shown.empty());
        page.ToggleColumn(kEventColumns - 1);
        QCOMPARE(w.F.Dialog.Shown.back().Text, std::string("You cannot hide all columns."));
        QVERIFY(page.ColumnWidths()[kEventColumns - 1] > 0);
        page.ResetColumns();
        for (int column = 0; column < kEventColumns; ++column)
            QVERIFY(page.ColumnWidths()[static_cast<std::size_t>(column)] > 0);
    }

    void TheDaysStayWithinTwoThousandAndToday() {
        TResultsFixture w;
        TResultsPage& page = w.Page();
        page.ShowNextDay();
        QCOMPARE(w.F.Engine->ShownDay(), kDay);
        page.ShowPreviousDay();
        QCOMPARE(w.F.Engine->ShownDay(), kDay - 1);
        QVERIFY(page.TitleText().startsWith("Monitoring results for connection site for "));
        page.AskDate = [](QDate, QDate) { return std::optional<QDate>(QDate(2000, 1, 1)); };
        page.ShowSelectedDay();
        QCOMPARE(w.F.Engine->ShownDay(), EncodeDateTime({2000, 1, 1}));
        page.ShowPreviousDay();
        QCOMPARE(w.F.Engine->ShownDay(), EncodeDateTime({2000, 1, 1}));
        page.AskDate = [](QDate, QDate) { return std::optional<QDate>(); };
        page.ShowSelectedDay();
        QCOMPARE(w.F.Engine->ShownDay(), EncodeDateTime({2000, 1, 1}));
    }

    void TheHeaderShowsCountsStatusAndTimes() {
        TResultsFixture w;
        TResultsPage& page = w.Page();
        QCOMPARE(page.HeaderText(0),
                 QString("Directory items changed since last reset: No changed items detected"));
        QCOMPARE(page.HeaderText(1), QString("Monitoring Status: Connection not checked"));
        QCOMPARE(page.HeaderText(3), QString("Last Check: No checks performed"));
        TDb& db = w.Table().Dbs[0];
        db.AddedFilesCount = 3;
        db.DeletedFilesCount = 2;
        db.MarkStatus = true;
        page.RefreshResultsHeader(0);
        QCOMPARE(page.HeaderText(0),
                 QString("Directory items changed since last reset: Added:3, Deleted:2"));
    }

    // Rows are read as they come into view; the rows that left it are let go, and a check
    // that adds to the day on show keeps the selection.
    void RowsAreReadOnlyWhileInView() {
        TResultsFixture w;
        constexpr int kEvents = 20'000;
        w.CommitCheck(kEvents);
        QTableView& grid = w.Page().Grid();
        QCOMPARE(grid.model()->rowCount(), kEvents);
        QCOMPARE(w.Window.CurrentPage(), TPage::Results);
        QApplication::processEvents();
        QScrollBar& scroll = *grid.verticalScrollBar();
        QVERIFY2(scroll.maximum() > kEvents / 2, qPrintable(QString::number(scroll.maximum())));
        for (int step = 0, at = 0; step <= 20; ++step, at = scroll.maximum() * step / 20) {
            scroll.setValue(at);
            grid.viewport()->repaint();
            QVERIFY(w.Day->CachedRows() <=
                    static_cast<std::size_t>(grid.viewport()->height() / 24 + 3));
        }
        QCOMPARE(grid.model()->index(kEvents - 1, 3).data().toString(),
                 QString("/pub/file%1").arg(kEvents - 1));

        grid.selectRow(5);
        QCOMPARE(w.Page().SelectionText(), QString("1 of %1 rows selected").arg(kEvents));
        grid.selectAll();
        QCOMPARE(w.Page().SelectionText(), QString("%1 of %1 rows selected").arg(kEvents));
    }

    // The selected rows go to the clipboard as lines or as URLs, or to a file; an existing
    // file is replaced only after Yes, a No asks for another name.
    void TheSelectionIsExported() {
        TResultsFixture w;
        w.CommitCheck(10);
        QTableView& grid = w.Page().Grid();
        grid.selectionModel()->select(
            QItemSelection(grid.model()->index(2, 0), grid.model()->index(4, 5)),
            QItemSelectionModel::ClearAndSelect);
        w.Page().CopySelection(TExportKind::ClipboardText);
        const QStringList lines =
            QGuiApplication::clipboard()->text().split("\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].contains("/pub/file2"));
        w.Page().CopySelection(TExportKind::ClipboardUrls);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("ftp://anonymous@ftp.example.org:21/pub/file2\n"
                         "ftp://anonymous@ftp.example.org:21/pub/file3\n"
                         "ftp://anonymous@ftp.example.org:21/pub/file4\n"));

        const auto first = w.F.Home.Root() / "first.txt";
        const auto second = w.F.Home.Root() / "second.html";
        test::WriteFile(first, "keep");
        QStringList answers = {QString::fromStdString(first.string()),
                               QString::fromStdString(second.string())};
        w.Page().AskSaveFile = [&answers](const QString&) {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        w.F.Dialog.Answers = {mrNo};
        w.Page().SaveSelection();
        QCOMPARE(w.F.Dialog.Shown.back().Caption, std::string("Overwrite Confirmation Required"));
        QCOMPARE(test::ReadFile(first), std::string("keep"));
        QVERIFY(test::ReadFile(second).find("/pub/file3") != std::string::npos);
        QVERIFY(test::ReadFile(second).rfind("<!DOCTYPE HTML", 0) == 0);
        QVERIFY(w.Page().SelectionText().startsWith("3 of 10"));
    }

    // The results page shown for the first time after the day was loaded behind another
    // page: every column shows its title and its longest fixed word whole, the six fill the
    // grid less its scroll bar, and End never shifts the grid sideways. Without a scroll bar
    // the columns fill the width it leaves.
    void TheFirstShowFitsTheGrid() {
        TResultsFixture w(false);
        w.CommitCheck(40, "AMD");
        QCOMPARE(w.Window.CurrentPage(), TPage::Settings);
        w.ShowResults();
        QCOMPARE(w.Window.CurrentPage(), TPage::Results);
        QTableView& grid = w.Grid();
        QVERIFY(grid.verticalScrollBar()->isVisible());
        const QHeaderView& header = *grid.horizontalHeader();
        const int textMargins =
            2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        const auto widest = [&](const QStringList& words) {
            int width = 0;
            for (const QString& word : words)
                width = std::max(width, grid.fontMetrics().horizontalAdvance(word) + textMargins);
            return width;
        };
        const auto fillsTheGrid = [&] {
            int sum = 0;
            for (int column = 0; column < kEventColumns; ++column) {
                const int width = grid.columnWidth(column);
                QVERIFY2(width >= header.sectionSizeHint(column),
                         qPrintable(QString("column %1: %2").arg(column).arg(width)));
                sum += width;
            }
            QVERIFY(grid.columnWidth(1) >= widest({"Added", "Modified", "Deleted", "Unknown"}));
            QVERIFY(grid.columnWidth(2) >= widest({"File", "Directory", "Link"}));
            QVERIFY2(sum <= grid.viewport()->width() && sum >= grid.viewport()->width() - 5,
                     qPrintable(QString("%1 of %2").arg(sum).arg(grid.viewport()->width())));
        };
        fillsTheGrid();
        grid.setFocus();
        for (const auto keys :
             {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ControlModifier}}) {
            QTest::keyClick(&grid, Qt::Key_End, keys);
            QCOMPARE(grid.horizontalScrollBar()->value(), 0);
            QCOMPARE(grid.columnViewportPosition(0), 0);
        }
        w.Page().ShowPreviousDay();
        QTRY_VERIFY(!grid.verticalScrollBar()->isVisible());
        fillsTheGrid();
    }

    // Ctrl+click extends the range: rows 1 to 3 are selected, counted and exported, to the
    // clipboard with line feeds and to a file with CR LF. A URL names the user, never the
    // password.
    void CtrlClickSelectsTheRangeThatIsExported() {
        TResultsFixture w;
        w.CommitCheck(10);
        TDb& db = w.Table().Dbs[0];
        db.Anonymous = false;
        db.FTPUsername = "me";
        db.FTPPassword = "secret";
        w.Click(0);
        w.Click(2, Qt::ControlModifier);
        QCOMPARE(w.SelectedRows(), (QList<int>{0, 1, 2}));
        QCOMPARE(w.Page().SelectionText(), QString("3 of 10 rows selected"));

        w.Page().CopySelection(TExportKind::ClipboardText);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(!copied.contains('\r'));
        QStringList files;
        for (const QString& line : copied.split('\n', Qt::SkipEmptyParts))
            files << line.section('\t', 3, 3);
        QCOMPARE(files, (QStringList{"/pub/file0", "/pub/file1", "/pub/file2"}));

        w.Page().CopySelection(TExportKind::ClipboardUrls);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("ftp://me@ftp.example.org:21/pub/file0\n"
                         "ftp://me@ftp.example.org:21/pub/file1\n"
                         "ftp://me@ftp.example.org:21/pub/file2\n"));

        const auto file = w.F.Home.Root() / "rows.txt";
        w.Page().AskSaveFile = [&](const QString&) {
            return QString::fromStdString(file.string());
        };
        w.Page().SaveSelection();
        const std::string saved = test::ReadFile(file);
        QCOMPARE(std::count(saved.begin(), saved.end(), '\n'), 3L);
        QCOMPARE(std::count(saved.begin(), saved.end(), '\r'), 3L);
        QVERIFY(saved.find("/pub/file2") != std::string::npos);
        QVERIFY(saved.find("/pub/file3") == std::string::npos);
    }

    // The row menu opens on a right click, the Menu key and Shift+F10; a right click outside
    // the selection selects that row alone, one inside keeps it.
    void TheRowMenuOpensWithItsEnabling() {
        TResultsFixture w;
        w.CommitCheck(10);
        QMenu& menu = w.Page().RowMenu();
        const auto opened = [&] {
            const bool shown = menu.isVisible();
            menu.hide();
            return shown;
        };
        w.Click(1);
        w.Click(3, Qt::ShiftModifier);
        w.RightPress(w.RowPoint(2));
        QVERIFY(opened());
        QCOMPARE(w.SelectedRows(), (QList<int>{1, 2, 3}));
        QCOMPARE(w.RowMenuItems(), (QStringList{"&Copy To Clipboard", "Copy To Clipboard as &URLs",
                                                "-", "&Save To File", "-", "Select &All"}));
        w.RightPress(w.RowPoint(6));
        QVERIFY(opened());
        QCOMPARE(w.SelectedRows(), QList<int>{6});
        QCOMPARE(w.RowMenuItems()[1], QString("Copy To Clipboard as &URL"));

        w.Grid().setFocus();
        QTest::keyClick(&w.Grid(), Qt::Key_Menu);
        QVERIFY(opened());
        QTest::keyClick(&w.Grid(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(opened());
        // From the keyboard the current row is the one the menu is for.
        w.Grid().clearSelection();
        QTest::keyClick(&w.Grid(), Qt::Key_Menu);
        QVERIFY(opened());
        QCOMPARE(w.SelectedRows(), QList<int>{6});
        menu.actions().back()->trigger();
        QCOMPARE(w.Page().SelectionText(), QString("10 of 10 rows selected"));

        // No row under the pointer, or none at all: no menu.
        w.Page().ShowPreviousDay();
        w.RightPress(QPoint(5, 5));
        QVERIFY(!opened());
        QTest::keyClick(&w.Grid(), Qt::Key_Menu);
        QVERIFY(!opened());
    }

    // Ctrl+C copies the selected rows, not one cell, and the grid keeps the focus, so the
    // key's release does not reach another control; Ctrl+A selects every row.
    void CtrlCCopiesTheRowsAndCtrlASelectsAll() {
        TResultsFixture w;
        w.CommitCheck(10);
        w.Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.Window));
        w.Click(3);
        w.Click(4, Qt::ShiftModifier);
        w.Grid().setFocus();
        QTest::keyClick(&w.Grid(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(w.Grid().hasFocus());
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("\tAdded\tFile\t/pub/file3\t3\t" + lines[0].section('\t', 5)));
        QVERIFY(lines[1].contains("/pub/file4"));
        QTest::keyClick(&w.Grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.Page().SelectionText(), QString("10 of 10 rows selected"));
    }

    // Tab leaves a grid full of rows at once, leaving the selection as it was; the arrows
    // move within it.
    void TabLeavesTheGrid() {
        TResultsFixture w;
        w.CommitCheck(10);
        w.Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.Window));
        w.Click(3);
        QTest::keyClick(&w.Grid(), Qt::Key_Tab);
        QVERIFY(!w.Grid().hasFocus());
        QCOMPARE(w.SelectedRows(), QList<int>{3});
        w.Grid().setFocus();
        QTest::keyClick(&w.Grid(), Qt::Key_Down);
        QCOMPARE(w.SelectedRows(), QList<int>{4});
    }

    // The chosen type decides the format and gives a name without an extension its own;
    // a name with an extension keeps it and is written as the extension says. The dialog
    // proposes the connection's name and the day.
    void TheSaveTypeDecidesTheFormat_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("html");
        QTest::newRow("text, bare") << 0 << "report"
                                    << "report.txt" << false;
        QTest::newRow("web page, bare") << 1 << "report"
                                        << "report.html" << true;
        QTest::newRow("all files, bare") << 2 << "report"
                                         << "report.txt" << false;
        QTest::newRow("text, .HTM") << 0 << "report.HTM"
                                    << "report.HTM" << true;
        QTest::newRow("web page, .txt") << 1 << "report.txt"
                                        << "report.txt" << false;
        QTest::newRow("web page, .htm") << 1 << "report.htm"
                                        << "report.htm" << true;
        QTest::newRow("all files, .log") << 2 << "report.log"
                                         << "report.log" << false;
    }
    void TheSaveTypeDecidesTheFormat() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, html);
        TResultsFixture w;
        w.CommitCheck(3);
        w.Click(0);
        const QString folder = QString::fromStdString(w.F.Home.Root().string());
        QString proposed;
        QStringList types;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            types = dialog->nameFilters();
            dialog->setDirectory(folder);
            dialog->selectNameFilter(types.value(type));
            dialog->selectFile(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        w.Page().SaveSelection();
        QCOMPARE(proposed, QString("site 2026-12-16.txt"));
        QCOMPARE(types,
                 (QStringList{"Text Files (*.txt)", "Web Pages (*.htm *.html)", "All Files (*)"}));
        const std::string text = test::ReadFile(w.F.Home.Root() / saved.toStdString());
        QVERIFY(!text.empty());
        QCOMPARE(text.rfind("<!DOCTYPE HTML", 0) == 0, html);
    }

    // The import's file dialog offers configuration files as text or tab-separated values.
    void TheImportDialogOffersTextTsvAndAllFiles() {
        TWindowFixture w;
        TMessageDialogWindow notice;
        TWindowImport importer(*w.F.Engine, *w.Window.centralWidget(), notice);
        QStringList types;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            types = dialog->nameFilters();
            dialog->reject();
        });
        QVERIFY(!importer.Run());
        QCOMPARE(types, (QStringList{"Connection Configuration File (*.txt)",
                                     "Tab-Separated Values (*.tsv)", "All Files (*)"}));
    }

    // The exit command chosen while an export runs (here from the export's first look at
    // the event loop) asks whether to abort it: Yes stops it and nothing is delivered, No
    // keeps the program and the export running.
    void TheExitAsksAboutARunningExport_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("exits");
        QTest::newRow("Yes") << int(mrYes) << true;
        QTest::newRow("No") << int(mrNo) << false;
    }
    void TheExitAsksAboutARunningExport() {
        QFETCH(int, answer);
        QFETCH(bool, exits);
        TResultsFixture w;
        w.CommitCheck(5);
        TOrlithTestAccess::Preferences(*w.F.Engine).ConfirmationOnExit = false;
        QVERIFY(w.Window.PrepareExit());
        QVERIFY(w.F.Dialog.Shown.empty());

        w.Click(0);
        w.Click(2, Qt::ShiftModifier);
        QGuiApplication::clipboard()->setText("before");
        w.F.Dialog.Answers = {static_cast<TModalResult>(answer)};
        std::optional<bool> exited;
        QTimer::singleShot(0, [&] { exited = w.Window.PrepareExit(); });
        w.Page().CopySelection(TExportKind::ClipboardText);
        QCOMPARE(exited, std::optional<bool>(exits));
        QCOMPARE(w.F.Dialog.Shown.size(), std::size_t{1});
        QCOMPARE(w.F.Dialog.Shown[0].Caption, std::string("Confirmation Required"));
        QCOMPARE(w.F.Dialog.Shown[0].Text,
                 std::string("Copying to clipboard is in progress. Do you want to abort it?"));
        QCOMPARE(QGuiApplication::clipboard()->text().count('\n'), exits ? 0 : 3);
        QVERIFY(w.Grid().isEnabled());
    }

    // A cell's hint goes to the hint line only: the grid shows no tooltip of its own.
    void CellHintsGoToTheHintLineOnly() {
        TResultsFixture w;
        w.CommitCheck(3);
        QTableView& grid = w.Grid();
        const QPoint cell = w.RowPoint(0);
        QMouseEvent move(QEvent::MouseMove, cell, grid.viewport()->mapToGlobal(cell), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
        QCOMPARE(w.Window.HintText(), QString("Status: Added"));
        QHelpEvent help(QEvent::ToolTip, cell, grid.viewport()->mapToGlobal(cell));
        QApplication::sendEvent(grid.viewport(), &help);
        QVERIFY(!QToolTip::isVisible());
    }

    // "Orlith Help" opens the overview, whichever page is on show; F1 the page's own help.
    void TheHelpItemOpensTheOverview() {
        TResultsFixture w;
        QSignalSpy overview(&w.Window, &TMainWindow::HelpOverviewRequested);
        QSignalSpy pageHelp(&w.Window, &TMainWindow::HelpRequested);
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->defaultAction()->text(), QString("Orlith &Help"));
            QTest::keyClick(menu, Qt::Key_H);
        });
        emit w.Window.findChild<THeaderBar*>()->Chosen(THeader::Help);
        QCOMPARE(overview.count(), 1);
        QCOMPARE(pageHelp.count(), 0);
        QTest::keyClick(&w.Window, Qt::Key_F1);
        QCOMPARE(pageHelp.count(), 1);
    }

    // A busy day in colour, for scripts/screenshots (ORLITH_SCREENSHOTS names the folder).
    void DrawABusyDayForScreenshots() {
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        TResultsFixture w;
        TOrlithTestAccess::Preferences(*w.F.Engine).UseColorRows = true;
        w.CommitCheck(300, "AAMDAM");
        w.Page().Grid().selectRow(3);
        QApplication::processEvents();
        QVERIFY(w.Window.grab().save(folder + "/window-results.png"));
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::ResultsPageTest)
#include "ResultsPageTest.moc"
