#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "store/EventStore.h"
#include "support/TestEnvironment.h"
#include "ui/WindowFixture.h"
#include "ui/main/EventColumns.h"
#include "ui/main/ResultsPage.h"

namespace orlith {

using test::TWindowFixture;

namespace {

const TDateTime kDay = EncodeDateTime({2026, 12, 16});

// A window with one connection, the clock at 13:00 of kDay, and its results page on show.
struct TResultsFixture : TWindowFixture {
    TResultsFixture() {
        F.Clock.Set(kDay + 13.0 / 24);
        Add("site");
        Window.resize(1000, 640);
        QTest::keyClick(&Window, Qt::Key_Tab, Qt::ControlModifier);  // to the results
        QApplication::processEvents();
    }
    TResultsPage& Page() { return Window.Results(); }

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
        QTest::newRow("a floor never widens a column beyond its share")
            << all << 509 << QList<int>{0, 80, 0, 0, 0, 0} << QList<int>{121, 43, 52, 129, 61, 103};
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
        w.Page().CopySelection();
        const QStringList lines =
            QGuiApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].contains("/pub/file2"));
        w.Page().CopySelectionAsUrls();
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QString("ftp://anonymous:anonymous%40example.com@ftp.example.org:21/pub/file2\r\n"
                    "ftp://anonymous:anonymous%40example.com@ftp.example.org:21/pub/file3\r\n"
                    "ftp://anonymous:anonymous%40example.com@ftp.example.org:21/pub/file4\r\n"));

        const auto first = w.F.Home.Root() / "first.txt";
        const auto second = w.F.Home.Root() / "second.html";
        test::WriteFile(first, "keep");
        QStringList answers = {QString::fromStdString(first.string()),
                               QString::fromStdString(second.string())};
        w.Page().AskSaveFile = [&answers] {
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
