/*
 * QtTest suite for the date dialog, the About box and the help pages. Each test builds a fresh
 * TDialogs, prepares a dialog with fixed dates or with the running system's facts, drives it
 * through QTest keys or mouse clicks, and checks what the widgets show. Calls to the modal Ask are
 * answered by zero-delay timers that fire inside the dialog's own event loop, with a second timer
 * that rejects the dialog if nothing else closes it. Every slot ending in _data supplies the rows
 * of the slot with the same name.
 */
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "core/MessageDialog.h"
#include "core/ProgramVersion.h"
#include "platform/PhysicalMemory.h"
#include "ui/OpenedPages.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/Palette.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/AboutLines.h"
#include "ui/dialogs/DateDialog.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/HelpWindow.h"
#include "ui/dialogs/MessageDialogWindow.h"

namespace orlith {

// The date dialog, the About box and the help as a user meets them. Dialogs are shown
// without waiting where keys are pressed; a modal one is answered by a timer.
class AboutDateHelpTest : public QObject {
    Q_OBJECT

private:
    // The longest a modal question may wait before the safety timer rejects it, so a broken test
    // fails instead of hanging.
    static constexpr int kSafetyMs = 5000;
    // Fixed dates in March 2024 keep the calendar's page and its limits independent of the real
    // date; Today falls fifteen days after Shown.
    const QDate Shown{2024, 3, 5};
    const QDate Today{2024, 3, 20};

    // The dialogs' company: the picture buttons and the message dialog for help errors.
    struct TDialogs {
        // Messages is declared first because Date and About take it in their constructors, and
        // members are built in declaration order.
        TMessageDialogWindow Messages;
        TDateDialog Date{Messages};
        TAboutDialog About{Messages};
    };

    // The day grid is the calendar's QTableView child; keys are sent there because the grid
    // handles day navigation.
    static QTableView& Grid(TDateDialog& dialog) {
        return *dialog.Calendar().findChild<QTableView*>();
    }
    // Both press and release are sent, because the dialogs give their answer on the release.
    static void Type(QWidget* target, int key) {
        QTest::keyPress(target, static_cast<Qt::Key>(key));
        QTest::keyRelease(target, static_cast<Qt::Key>(key));
    }
    // Labels are found by object name.
    static QString LineOf(const QDialog& dialog, const char* name) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

private slots:
    // ----- The date dialog

    void CalendarOffersTheDaysFromTwoThousandToToday_data() {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("selected");
        QTest::newRow("a day between") << QDate(2024, 3, 5) << QDate(2024, 3, 5);
        QTest::newRow("the first day") << QDate(2000, 1, 1) << QDate(2000, 1, 1);
        // Asked days are clamped into 2000-01-01 to Today: 1999-12-31 becomes 2000-01-01, and
        // 2024-03-21 becomes 2024-03-20.
        QTest::newRow("before the first day") << QDate(1999, 12, 31) << QDate(2000, 1, 1);
        QTest::newRow("after today") << QDate(2024, 3, 21) << Today;
    }
    void CalendarOffersTheDaysFromTwoThousandToToday() {
        QFETCH(QDate, shown);
        QFETCH(QDate, selected);
        TDialogs dialogs;
        QVERIFY(dialogs.Date.Prepare(shown, Today));
        QCOMPARE(dialogs.Date.Calendar().minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(dialogs.Date.Calendar().maximumDate(), Today);
        QCOMPARE(dialogs.Date.Calendar().selectedDate(), selected);
        // The page shown follows the clamped day, not the one asked for.
        QCOMPARE(dialogs.Date.Calendar().monthShown(), selected.month());
    }

    // A month paged to last time gives way to the day on show.
    void TheDayOnShowComesBackOnTheNextQuestion() {
        TDialogs dialogs;
        dialogs.Date.Prepare(Shown, Today);
        // This pages to January 2023 without changing the selection, so the second Prepare has to
        // page back on its own.
        dialogs.Date.Calendar().setCurrentPage(2023, 1);
        dialogs.Date.Prepare(Shown, Today);
        QCOMPARE(dialogs.Date.Calendar().yearShown(), Shown.year());
        QCOMPARE(dialogs.Date.Calendar().monthShown(), Shown.month());
    }

    // A day beyond today cannot be chosen and reads so, as other months' days do; the
    // days up to today keep the one text colour.
    void DaysBeyondTodayAreGreyed_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("greyed");
        QTest::newRow("a day before today") << 19 << false;
        QTest::newRow("today") << 20 << false;
        QTest::newRow("the day after") << 21 << true;
        QTest::newRow("the month's last day") << 31 << true;
    }
    void DaysBeyondTodayAreGreyed() {
        QFETCH(int, day);
        QFETCH(bool, greyed);
        TDialogs dialogs;
        dialogs.Date.Prepare(Shown, Today);
        // Row 0 of this model holds the weekday headers, which is why the search starts at row 1.
        const QAbstractItemModel& days = *Grid(dialogs.Date).model();
        // text stays empty when the day is never found, which the check below reports; when the
        // day appears more than once, the last cell found wins.
        std::optional<QColor> text;
        // March 2024's page shows days 21 to 31 once, 19 and 20 once.
        for (int row = 1; row < days.rowCount(); ++row)
            for (int column = 0; column < days.columnCount(); ++column)
                if (days.index(row, column).data().toInt() == day)
                    text = days.index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
        QVERIFY(text);
        // A day counts as greyed when its foreground matches the palette's disabled text colour.
        QCOMPARE(*text == Colours().DisabledText, greyed);
    }

    // The arrow keys walk the days but stop at either limit.
    void ArrowKeysStopAtTheLimits_data() {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("reached");
        // Left goes back one day. Down goes forward a week: from 18 March that would be 25 March,
        // but the calendar stops at Today, 20 March.
        QTest::newRow("back a day") << Shown << int(Qt::Key_Left) << Shown.addDays(-1);
        QTest::newRow("back from the first day")
            << QDate(2000, 1, 1) << int(Qt::Key_Left) << QDate(2000, 1, 1);
        QTest::newRow("on from today") << Today << int(Qt::Key_Right) << Today;
        QTest::newRow("a week on from near today")
            << Today.addDays(-2) << int(Qt::Key_Down) << Today;
    }
    void ArrowKeysStopAtTheLimits() {
        QFETCH(QDate, shown);
        QFETCH(int, key);
        QFETCH(QDate, reached);
        TDialogs dialogs;
        dialogs.Date.Prepare(shown, Today);
        // The dialog is shown without exec, so the test itself can send the keys and inspect the
        // result.
        dialogs.Date.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.Date));
        Type(&Grid(dialogs.Date), key);
        QCOMPARE(dialogs.Date.Calendar().selectedDate(), reached);
    }

    // Before 2 January 2000 there is no day to choose; nothing is shown.
    void NoQuestionWithoutADayToChoose_data() {
        QTest::addColumn<QDate>("today");
        QTest::newRow("the first day") << QDate(2000, 1, 1);
        QTest::newRow("before it") << QDate(1999, 6, 1);
    }
    void NoQuestionWithoutADayToChoose() {
        QFETCH(QDate, today);
        TDialogs dialogs;
        bool shown = false;
        // The timer fires only if an event loop runs: if Ask ran the dialog modally, this records
        // it as shown and rejects it so the test still ends.
        QTimer::singleShot(0, &dialogs.Date, [&] {
            shown = dialogs.Date.isVisible();
            dialogs.Date.reject();
        });
        // Without a day to choose, Ask returns no date.
        QCOMPARE(dialogs.Date.Ask(Shown, today), std::optional<QDate>());
        // This lets the zero-delay timer fire in case Ask returned without running a loop, so
        // shown reflects the state after Ask.
        QCoreApplication::processEvents();
        QVERIFY(!shown);
    }

    // The window holds the keys when shown; the answer comes with the release.
    void DateKeysAnswerAsTheButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("accepted");
        // Enter and O accept, Escape and C reject, and X leaves the dialog open.
        QTest::newRow("Enter") << int(Qt::Key_Return) << true << true;
        QTest::newRow("O") << int(Qt::Key_O) << true << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true << false;
        QTest::newRow("C") << int(Qt::Key_C) << true << false;
        QTest::newRow("X") << int(Qt::Key_X) << false << false;
    }
    void DateKeysAnswerAsTheButtons() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, accepted);
        TDialogs dialogs;
        dialogs.Date.Prepare(Shown, Today);
        dialogs.Date.show();
        dialogs.Date.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialogs.Date));
        QCOMPARE(dialogs.Date.windowTitle(), QStringLiteral("Select a date"));
        // The dialog keeps a fixed size of 489 by 200.
        QCOMPARE(dialogs.Date.size(), QSize(489, 200));
        // Keys go to whichever widget holds the focus, as a user's keys would.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyPress(focus, static_cast<Qt::Key>(key));
        // After the press alone the dialog is still open, because the answer waits for the
        // release.
        QVERIFY(dialogs.Date.isVisible());
        QTest::keyRelease(focus, static_cast<Qt::Key>(key));
        QCOMPARE(!dialogs.Date.isVisible(), closes);
        // result() is Rejected until something accepts, so the X row also reads as not accepted.
        QCOMPARE(dialogs.Date.result() == QDialog::Accepted, accepted);
    }

    // Enter answers OK also after the arrows have moved the day in the calendar.
    void EnterInTheCalendarTakesTheDayReached() {
        TDialogs dialogs;
        dialogs.Date.Prepare(Shown, Today);
        dialogs.Date.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.Date));
        // Right moves from 5 March to 6 March; Enter then accepts with that day, as the last check
        // shows.
        Type(&Grid(dialogs.Date), Qt::Key_Right);
        Type(&Grid(dialogs.Date), Qt::Key_Return);
        QVERIFY(!dialogs.Date.isVisible());
        QCOMPARE(dialogs.Date.result(), int(QDialog::Accepted));
        QCOMPARE(dialogs.Date.Calendar().selectedDate(), Shown.addDays(1));
    }

    // A click on OK or Cancel while the question waits: OK gives the day, Cancel none.
    void ButtonsAnswerTheQuestion_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<QDate>>("answer");
        QTest::newRow("OK") << "ImgBtnOk" << std::optional<QDate>(Shown.addDays(-7));
        QTest::newRow("Cancel") << "ImgBtnCancel" << std::optional<QDate>();
    }
    void ButtonsAnswerTheQuestion() {
        QFETCH(QString, button);
        QFETCH(std::optional<QDate>, answer);
        TDialogs dialogs;
        // Inside Ask's loop, Up moves back a week from 5 March to 27 February (2024 is a leap
        // year), and then the named button is clicked.
        QTimer::singleShot(0, &dialogs.Date, [&] {
            Type(&Grid(dialogs.Date), Qt::Key_Up);
            QTest::mouseClick(dialogs.Date.findChild<TImageButton*>(button), Qt::LeftButton);
        });
        // If the click never closes the dialog, this rejects it and the comparison fails instead
        // of hanging.
        QTimer::singleShot(kSafetyMs, &dialogs.Date, &QDialog::reject);
        QCOMPARE(dialogs.Date.Ask(Shown, Today), answer);
    }

    void ScriptedAnswersAreChosenWithinTheLimits() {
        TDialogs dialogs;
        // Scripted answers are used in order without showing the dialog; nullopt stands for
        // Cancel, and the 1990 date is clamped to the first day, 2000-01-01.
        dialogs.Date.ScriptAnswers({QDate(2024, 1, 5), std::nullopt, QDate(1990, 1, 1)});
        QCOMPARE(dialogs.Date.Ask(Shown, Today), std::optional<QDate>(QDate(2024, 1, 5)));
        QCOMPARE(dialogs.Date.Ask(Shown, Today), std::optional<QDate>());
        QCOMPARE(dialogs.Date.Ask(Shown, Today), std::optional<QDate>(QDate(2000, 1, 1)));
        QVERIFY(!dialogs.Date.isVisible());
    }

    // ----- The About box

    void AboutTellsVersionSystemAndMemory() {
        TDialogs dialogs;
        dialogs.About.Prepare(RunningSystemFacts());
        // Only major.minor is shown: a version of 3.2.1 would read "Version: 3.2".
        const QString version = QString::fromLatin1(ORLITH_VERSION).section(QLatin1Char('.'), 0, 1);
        QCOMPARE(LineOf(dialogs.About, "lbVersion"), "Version: " + version);
        // The line must hold exactly two numeric parts.
        QVERIFY(QRegularExpression(R"(^Version: \d+\.\d+$)")
                    .match(LineOf(dialogs.About, "lbVersion"))
                    .hasMatch());
        QVERIFY(LineOf(dialogs.About, "lbWinVer").contains(QSysInfo::kernelVersion()));
        // The memory line below is compared against this value, so the running system must report
        // its memory.
        const auto memory = PhysicalMemoryKiB();
        QVERIFY(memory.has_value());
        QCOMPARE(LineOf(dialogs.About, "lbMem"),
                 QStringLiteral("Physical memory available to Linux: %1 KB")
                     .arg(static_cast<qulonglong>(*memory)));
        // The home page the build names (ORLITH_HOME_PAGE), shown only when there is one.
        QCOMPARE(LineOf(dialogs.About, "lbHomePage"), QString::fromStdString(ProgramHomePage()));
        // isVisibleTo checks the label's own visibility within the dialog, since the dialog itself
        // is never shown in this test.
        QCOMPARE(dialogs.About.findChild<QLabel*>("lbHomePage")->isVisibleTo(&dialogs.About),
                 !ProgramHomePage().empty());
        QCOMPARE(LineOf(dialogs.About, "lbLicence"), "Licence: GNU GPL, version 3 or later");
        const auto* licence = dialogs.About.findChild<QLabel*>("lbLicence");
        // The text's pixel width must fit inside the label's width, or the line would be cut.
        QVERIFY2(licence->fontMetrics().horizontalAdvance(licence->text()) <= licence->width(),
                 "the licence line is cut");
        QCOMPARE(dialogs.About.size(), QSize(293, 256));
        QCOMPARE(dialogs.About.windowTitle(), QStringLiteral("About Orlith"));
    }

    void SystemLinesFollowTheFacts_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qulonglong>("kib");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("memory");
        // The system line is the product name, ", kernel " and the version; the memory line names
        // Linux or Windows after the kernel type.
        QTest::newRow("Debian") << "Debian GNU/Linux 12 (bookworm)"
                                << "linux"
                                << "6.1.0-28-amd64" << 16318452ULL
                                << "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-28-amd64"
                                << "Physical memory available to Linux: 16318452 KB";
        // With an empty product name, the system line falls back to "Linux".
        QTest::newRow("no product name") << ""
                                         << "linux"
                                         << "6.8.0" << 1024ULL << "Linux, kernel 6.8.0"
                                         << "Physical memory available to Linux: 1024 KB";
        // An empty version leaves the product name alone, and unknown memory gives an empty memory
        // line.
        QTest::newRow("memory unknown") << "Fedora Linux 40"
                                        << "linux"
                                        << "" << 0ULL << "Fedora Linux 40"
                                        << "";
        QTest::newRow("Windows") << "Windows 10 Version 22H2"
                                 << "winnt"
                                 << "10.0.19045" << 8388608ULL
                                 << "Windows 10 Version 22H2, kernel 10.0.19045"
                                 << "Physical memory available to Windows: 8388608 KB";
    }
    void SystemLinesFollowTheFacts() {
        QFETCH(QString, product);
        QFETCH(QString, kernel);
        QFETCH(QString, version);
        QFETCH(qulonglong, kib);
        QFETCH(QString, system);
        QFETCH(QString, memory);
        TSystemFacts facts{product, kernel, version, std::nullopt};
        // In the data, 0 stands for unknown memory, so MemoryKiB stays nullopt.
        if (kib != 0) facts.MemoryKiB = kib;
        QCOMPARE(SystemLine(facts), system);
        QCOMPARE(MemoryLine(facts), memory);
    }

    void MemTotalIsReadFromMeminfo_data() {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<qulonglong>("kib");  // 0: none
        // MemTotal is found on any line, even without a final line end; a missing line, a value
        // that is not a number, a missing kB unit and an empty input all give no value.
        QTest::newRow("first line")
            << QByteArray("MemTotal:       16318452 kB\nMemFree: 1 kB\n") << 16318452ULL;
        QTest::newRow("later line, no final line end")
            << QByteArray("MemFree:  1 kB\nMemTotal:  2048 kB") << 2048ULL;
        QTest::newRow("missing") << QByteArray("MemFree:  1 kB\n") << 0ULL;
        QTest::newRow("not a number") << QByteArray("MemTotal:  lots kB\n") << 0ULL;
        QTest::newRow("no unit") << QByteArray("MemTotal:  2048\n") << 0ULL;
        QTest::newRow("empty") << QByteArray() << 0ULL;
    }
    void MemTotalIsReadFromMeminfo() {
        QFETCH(QByteArray, meminfo);
        QFETCH(qulonglong, kib);
        // The view is built with an explicit size, so exactly the array's bytes are read, with or
        // without a terminator.
        const auto read = MemTotalKiB(std::string_view(meminfo.constData(), meminfo.size()));
        // value_or(0) maps "no value" to the 0 in the data.
        QCOMPARE(read.value_or(0), kib);
    }

    void AboutKeysClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        // Enter, Escape and O close the About box; C, which cancels the date dialog, does nothing
        // here.
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("O") << int(Qt::Key_O) << true;
        QTest::newRow("C") << int(Qt::Key_C) << false;
    }
    void AboutKeysClose() {
        QFETCH(int, key);
        QFETCH(bool, closes);
        TDialogs dialogs;
        dialogs.About.Prepare(RunningSystemFacts());
        dialogs.About.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.About));
        QTest::keyPress(&dialogs.About, static_cast<Qt::Key>(key));
        // The second press acts as an auto-repeat; the box must still wait for the release.
        QTest::keyPress(&dialogs.About, static_cast<Qt::Key>(key));  // a repeat
        QVERIFY(dialogs.About.isVisible());
        QTest::keyRelease(&dialogs.About, static_cast<Qt::Key>(key));
        QCOMPARE(!dialogs.About.isVisible(), closes);
    }

    // ----- Help

    void PageFollowsTheRequester_data() {
        QTest::addColumn<QString>("requester");
        QTest::addColumn<int>("mainPage");
        QTest::addColumn<QString>("page");
        const int none = int(THelpMainPage::NoConnections);
        // Requester names match in any case; only the main window's page depends on the main page,
        // and About or an unknown requester gets the overview.
        QTest::newRow("main window, no connections")
            << "Form1" << none << "doc_Creating_connections.html";
        QTest::newRow("main window, results")
            << "Form1" << int(THelpMainPage::Results) << "doc_Monitoring_results.html";
        QTest::newRow("main window, settings")
            << "form1" << int(THelpMainPage::Settings) << "doc_Monitoring_settings.html";
        QTest::newRow("new connection")
            << "FrmNewServer" << none << "doc_Creating_connections.html";
        QTest::newRow("options, other case")
            << "frmprogramoptions" << none << "doc_Program_options.html";
        QTest::newRow("date") << "frmSelectDate" << none << "doc_Monitoring_results.html";
        QTest::newRow("text entry") << "FrmEditDialog" << none << "doc_Orlith_overview.html";
        QTest::newRow("message") << "frmCustomMessageDialog" << none << "doc_Orlith_overview.html";
        QTest::newRow("splash") << "frmSplash" << none << "doc_Orlith_overview.html";
        QTest::newRow("About, with a page")
            << "FrmAbout" << int(THelpMainPage::Results) << "doc_Orlith_overview.html";
        QTest::newRow("none") << "" << none << "doc_Orlith_overview.html";
    }
    void PageFollowsTheRequester() {
        QFETCH(QString, requester);
        QFETCH(int, mainPage);
        QFETCH(QString, page);
        QCOMPARE(HelpPageFor(requester, static_cast<THelpMainPage>(mainPage)), page);
    }

    void MissingPageIsReportedWithItsPath() {
        // The fresh temporary folder has no Help subfolder, so the page is missing.
        QTemporaryDir program;
        const QString folder = program.path() + "/Help";
        TMessageDialogWindow messages;
        // The scripted OK answers the error message without a modal loop.
        messages.ScriptAnswers({mrOk});
        TOpenedPages opened;
        QVERIFY(!OpenHelp("doc_Orlith_overview.html", messages, folder));
        QCOMPARE(messages.windowTitle(), QStringLiteral("Help File Not Found"));
        QCOMPARE(messages.findChild<QLabel*>()->text(),
                 "Sorry, the help file " + folder + "/doc_Orlith_overview.html doesn't exist");
        // A missing file is never handed on to be opened.
        QVERIFY(opened.Pages.isEmpty());
    }

    // The build puts every page beside the program, and the pages' links all lead somewhere.
    void EveryPageIsBesideTheProgram() {
        const QDir help(HelpFolder());
        QStringList pages = {"doc_Import_file_format.html"};
        // The pages checked are each requester's page, both main-window pages and the import
        // format page; duplicates are simply checked twice.
        for (const char* requester : {"", "FrmNewServer", "FrmProgramOptions", "frmSelectDate"})
            pages << HelpPageFor(QString::fromLatin1(requester));
        for (const auto main : {THelpMainPage::Results, THelpMainPage::Settings})
            pages << HelpPageFor("Form1", main);
        // Only values free of '#', ':' and quotes match, so links that carry a fragment or a
        // scheme are not checked here.
        const QRegularExpression links(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
        for (const QString& page : pages) {
            QFile file(help.filePath(page));
            // The failure message names the file that could not be opened.
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QString html = QString::fromUtf8(file.readAll());
            for (const auto& link : links.globalMatch(html))
                QVERIFY2(help.exists(link.captured(1)), qPrintable(page + ": " + link.captured(1)));
        }
    }

    // A desktop that cannot open the page (here: no browser on the offscreen platform) gets
    // the program's own help window, whose links lead from page to page and back.
    void WithoutABrowserThePageShowsInTheProgramsOwnWindow() {
        TMessageDialogWindow messages;
        const QString overview = HelpFolder() + "/doc_Orlith_overview.html";
        // No help window may be open yet, or the search below could find an old one.
        QVERIFY(!HelpStillShowing());
        QVERIFY(OpenHelp("doc_Orlith_overview.html", messages));
        THelpWindow* window = nullptr;
        // The help window is searched among the visible top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && qobject_cast<THelpWindow*>(widget))
                window = qobject_cast<THelpWindow*>(widget);
        QVERIFY(window);
        QVERIFY(HelpStillShowing());
        QCOMPARE(window->windowTitle(), QStringLiteral("Orlith Help"));
        QCOMPARE(window->ShownPage(), overview);
        QVERIFY(window->Browser().toPlainText().contains("Orlith"));

        QTextBrowser& browser = window->Browser();
        browser.setFocus();
        // The first link is the page itself, the second the next page of the contents.
        QTest::keyClick(&browser, Qt::Key_Tab);
        QTest::keyClick(&browser, Qt::Key_Tab);
        QTest::keyClick(&browser, Qt::Key_Return);
        QCOMPARE(window->ShownPage(), HelpFolder() + "/doc_Creating_connections.html");
        // Going back returns to the overview.
        browser.backward();
        QCOMPARE(window->ShownPage(), overview);

        window->close();
        // Closing the window ends HelpStillShowing.
        QVERIFY(!HelpStillShowing());
    }

    // F1 in a dialog opens the page that explains it.
    void F1OpensTheDialogsPage() {
        TDialogs dialogs;
        TOpenedPages opened;
        dialogs.Date.Prepare(Shown, Today);
        dialogs.Date.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.Date));
        // F1 in the date dialog comes first, so its page has to come first in the list below.
        QTest::keyClick(&dialogs.Date, Qt::Key_F1);
        dialogs.About.Prepare(RunningSystemFacts());
        dialogs.About.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.About));
        QTest::keyClick(&dialogs.About, Qt::Key_F1);
        // Pages are recorded as file URLs, in the order they were opened.
        QCOMPARE(opened.Pages,
                 QList<QUrl>({QUrl::fromLocalFile(HelpFolder() + "/doc_Monitoring_results.html"),
                              QUrl::fromLocalFile(HelpFolder() + "/doc_Orlith_overview.html")}));
    }

    // ----- Pictures for the eye (ORLITH_SCREENSHOTS names the folder).

    void DrawTheDialogs() {
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        // Without the variable, the pictures are skipped, not failed.
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        TDialogs dialogs;
        dialogs.Date.Prepare(Shown, Today);
        dialogs.Date.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.Date));
        // grab renders the exposed dialog into a pixmap, and save picks PNG from the suffix.
        QVERIFY(dialogs.Date.grab().save(folder + "/dialog-date.png"));
        dialogs.About.Prepare(RunningSystemFacts());
        dialogs.About.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogs.About));
        QVERIFY(dialogs.About.grab().save(folder + "/dialog-about.png"));
    }
};

}  // namespace orlith

// Builds the application object and runs every private slot in turn, feeding each one the rows of
// its _data slot.
QTEST_MAIN(orlith::AboutDateHelpTest)
#include "AboutDateHelpTest.moc"
