/*
 * Drives the OK/Cancel dialogs by keyboard with the focus placed on each of their controls, and
 * checks that F1 asks for each dialog's help page. Each test builds a fresh TDialogs, which owns
 * an engine fixture, a media player with a test sound, and one of each dialog wired to the
 * fixture's message recorder. Open prepares the named dialog, shows it and fills it so OK passes
 * its checks. The data-driven test crosses fifteen controls with five keys, waits until the focus
 * reaches the control, sends the key through Type, and compares visibility, result and button
 * state. The recorder must stay empty throughout, so no refusal may be shown.
 */
#include <QCalendarWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "alerts/AlertSound.h"
#include "platform/QtMediaPlayer.h"
#include "support/TestEnvironment.h"
#include "ui/OpenedPages.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/DateDialog.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/NewConnectionDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"
#include "ui/dialogs/TextEntryDialog.h"

namespace orlith {

// The keys of the OK / Cancel dialogs as a user meets them with the focus on any of their
// controls: Enter is OK and Escape Cancel from everywhere, letters answer only where the
// user is not typing, and F1 opens each dialog's help page. Over a real engine and store.
class DialogKeysTest : public QObject {
    Q_OBJECT

private:
    // Expected effect of a key: accepted and hidden, rejected and hidden, or still visible with no
    // result to check.
    enum TOutcome { Confirmed, Cancelled, StaysOpen };

    // Members are built in declaration order, so F's engine and recorder exist before the dialogs
    // that take *F.Engine and F.Dialog, and Player exists before the Sound built over it.
    struct TDialogs {
        test::TEngineFixture F;
        TQtMediaPlayer Player;
        TTestSound Sound{Player};
        TNewConnectionDialog NewConnection{*F.Engine, F.Dialog};
        TTextEntryDialog TextEntry{F.Dialog};
        TProgramOptionsDialog Options{*F.Engine, Sound, F.Dialog};
        TDateDialog Date{F.Dialog};

        // Shows the dialog filled so that OK passes its checks.
        TOkCancelDialog& Open(const QString& name) {
            // Looked up first so the same reference is shown and returned; any name not matched in
            // Dialog falls to the text entry dialog.
            TOkCancelDialog& dialog = Dialog(name);
            // Rename and password share one dialog and differ only in the field kind; the check
            // lambda accepts any text, so it never refuses OK.
            if (name == "rename" || name == "password")
                TextEntry.Prepare(
                    "Entry", "Please enter:", "site",
                    name == "rename" ? TTextField::ConnectionName : TTextField::FTPPassword,
                    [](const std::string&) { return true; });
            if (name == "date") Date.Prepare(QDate(2024, 3, 5), QDate(2024, 3, 20));
            dialog.show();
            dialog.activateWindow();
            // Filled after show because every show of this dialog starts empty; otherwise a blank
            // name, host or username would be refused and recorded.
            if (name == "new connection") {
                Edit(dialog, "edConnectionName").setText("site");
                Edit(dialog, "edFTPServer").setText("ftp.example.org");
                Edit(dialog, "edFTPUsername").setText("walter");
            }
            // Set after show like the new-connection fields, with values that get past the options
            // dialog's checks.
            if (name == "options") {
                Options.Field(TProgramOptionsDialog::fdScanInterval).setText("10");
                Options.Field(TProgramOptionsDialog::fdCheckTimeLimit).setText("15");
                Options.Field(TProgramOptionsDialog::fdProxyServer).setText("proxy.example.org");
            }
            return dialog;
        }
        // Maps a row's name to its member; "rename", "password" and any other unmatched name give
        // TextEntry.
        TOkCancelDialog& Dialog(const QString& name) {
            if (name == "new connection") return NewConnection;
            if (name == "options") return Options;
            if (name == "date") return Date;
            return TextEntry;
        }
        // Dialog fields are framed wrappers found by object name; the line edit inside is what
        // takes the text.
        static TValidatorEdit& Edit(QDialog& dialog, const char* name) {
            return dialog.findChild<TFramedEdit*>(QString::fromLatin1(name))->Edit();
        }
    };

    // Down and up as the display sends them: each to the control that has the focus then.
    static void Type(Qt::Key key) {
        // Press and release are each sent to whichever widget holds the focus at that moment, so a
        // press that moves the focus or closes the dialog sends the release elsewhere.
        QTest::keyPress(QApplication::focusWidget(), key);
        QTest::keyRelease(QApplication::focusWidget(), key);
    }

private slots:
    // Builds 15 × 5 = 75 rows, every control against every key, each row named by dialog, control
    // and the key's text.
    void KeysAnswerFromEveryControl_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("outcome");
        const std::pair<const char*, const char*> controls[] = {
            {"new connection", "edConnectionName"},
            {"new connection", "edFTPServer"},
            {"new connection", "edFTPPassword"},
            {"new connection", "edTLSFingerprint"},
            {"new connection", "ckbFTPAnonymous"},
            {"new connection", "ckbInitialAdd"},
            {"new connection", "ckbTlsExplicit"},
            {"rename", "edit1"},
            {"password", "edit1"},
            {"options", "edScanInterval"},
            {"options", "edFTPAnonymousEmail"},
            {"options", "edProxy"},
            {"options", "ckbUseColorRows"},
            {"options", "ckbUseProxy"},
            {"date", "qt_calendar_calendarview"},
        };
        // Return and the keypad Enter confirm and Escape cancels from any control; O and C leave
        // the dialog open whenever a control holds the focus, checkboxes included.
        const std::pair<Qt::Key, TOutcome> keys[] = {{Qt::Key_Return, Confirmed},
                                                     {Qt::Key_Enter, Confirmed},
                                                     {Qt::Key_Escape, Cancelled},
                                                     {Qt::Key_O, StaysOpen},
                                                     {Qt::Key_C, StaysOpen}};
        for (const auto& [dialog, control] : controls)
            for (const auto& [key, outcome] : keys)
                QTest::addRow("%s, %s, %s", dialog, control,
                              qPrintable(QKeySequence(key).toString()))
                    << dialog << control << int(key) << int(outcome);
    }
    void KeysAnswerFromEveryControl() {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, outcome);
        TDialogs d;
        TOkCancelDialog& shown = d.Open(dialog);
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        // The control is found by object name anywhere in the dialog; a missing name fails here.
        auto* target = shown.findChild<QWidget*>(control);
        QVERIFY(target != nullptr);
        // The proxy field's rows tick its use-proxy box first; setEnabled then forces each control
        // live, since a disabled widget cannot take the focus.
        if (control == "edProxy") d.Options.Box(TProgramOptionsDialog::bxUseProxy).SetChecked(true);
        target->setEnabled(true);
        target->setFocus();
        // The focus may land on a child of the control, as with the calendar view, so the control
        // or any descendant counts; qWaitFor lets the window system deliver it.
        QVERIFY(QTest::qWaitFor([&] {
            return target->isAncestorOf(QApplication::focusWidget()) || target->hasFocus();
        }));

        Type(static_cast<Qt::Key>(key));
        // Only StaysOpen rows expect the dialog still visible; for the others the result tells OK
        // from Cancel.
        QCOMPARE(shown.isVisible(), outcome == StaysOpen);
        if (outcome != StaysOpen)
            QCOMPARE(shown.result() == QDialog::Accepted, outcome == Confirmed);
        // A key press draws its button down until release, so neither button may be left drawn
        // pressed.
        QVERIFY(!shown.OkButton().isDown());
        QVERIFY(!shown.CancelButton().isDown());
        // No recorded message means no refusal was shown and Open's filling passed every check.
        QCOMPARE(d.F.Dialog.Shown.size(), std::size_t{0});
        // Closes a dialog still open after a letter row before TDialogs goes out of scope.
        shown.reject();
    }

    // Enter in the calendar's year field shows the year typed and answers nothing; no
    // button is left drawn pressed, and the keys answer again.
    void EnterInTheYearFieldShowsTheYearAndLeavesTheKeysAlive() {
        TDialogs d;
        TOkCancelDialog& date = d.Open("date");
        QVERIFY(QTest::qWaitForWindowActive(&date));
        // Qt's calendar names its internal year button and editor with the qt_calendar_ prefix;
        // clicking the button opens the year editor.
        auto* year = d.Date.Calendar().findChild<QToolButton*>("qt_calendar_yearbutton");
        QTest::mouseClick(year, Qt::LeftButton);
        auto* yearField = d.Date.Calendar().findChild<QWidget*>("qt_calendar_yearedit");
        QVERIFY(QTest::qWaitFor([&] {
            return yearField->isAncestorOf(QApplication::focusWidget()) || yearField->hasFocus();
        }));
        // Ctrl+A selects the shown year so the typed digits replace it instead of appending.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "2021");
        // Return here commits the year to the calendar instead of confirming the dialog.
        Type(Qt::Key_Return);
        QVERIFY(date.isVisible());
        QCOMPARE(d.Date.Calendar().yearShown(), 2021);
        QVERIFY(!date.OkButton().isDown());
        // Escape still rejects afterwards, so the year editor left the dialog's keys working.
        Type(Qt::Key_Escape);
        QVERIFY(!date.isVisible());
        QCOMPARE(date.result(), int(QDialog::Rejected));
    }

    // Rename and the message dialog both expect the overview page; new connection and options each
    // have a page of their own.
    void F1OpensTheDialogsPage_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("page");
        QTest::newRow("new connection") << "new connection"
                                        << "doc_Creating_connections.html";
        QTest::newRow("rename") << "rename"
                                << "doc_Orlith_overview.html";
        QTest::newRow("options") << "options"
                                 << "doc_Program_options.html";
        QTest::newRow("message") << "message"
                                 << "doc_Orlith_overview.html";
    }
    void F1OpensTheDialogsPage() {
        QFETCH(QString, dialog);
        QFETCH(QString, page);
        TDialogs d;
        TOpenedPages opened;
        // Built for every row but shown only in the message row; shown points at it until another
        // dialog is opened.
        TMessageDialogWindow message;
        QDialog* shown = &message;
        if (dialog == "message") {
            message.ShowMessageDialogModeless("Caption", "Text", mkInformation);
        } else {
            shown = &d.Open(dialog);
            // Help is asked from a field as well as from the window.
            shown->findChild<TFramedEdit*>()->setFocus();
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // F1 goes to the focused widget if there is one, else to the dialog itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown,
                        Qt::Key_F1);
        // Exactly one page is asked for, as a local file under the help folder.
        QCOMPARE(opened.Pages, QList<QUrl>({QUrl::fromLocalFile(HelpFolder() + "/" + page)}));
        // Asking for help leaves the dialog open.
        QVERIFY(shown->isVisible());
        QCOMPARE(d.F.Dialog.Shown.size(), std::size_t{0});
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::DialogKeysTest)
#include "DialogKeysTest.moc"
