/*
 * Tests that the main window and each dialog work without a mouse, using keyboard events and Qt's
 * accessibility interfaces. TabRound presses Tab from the current focus and collects each widget
 * reached until the focus comes back, is lost or hits the cap. PressableButtons lists the visible,
 * enabled TKeyboardButtons, and VerifyTabReachesEveryButton fails on any button outside that
 * round. CollectFaults walks the accessible tree and gathers readable faults. TDialogs builds
 * every dialog over one engine fixture, and the data-driven slots open one dialog per row by the
 * names AddDialogRows supplies.
 */
#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <functional>

#include "alerts/AlertSound.h"
#include "platform/QtMediaPlayer.h"
#include "ui/WindowFixture.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/ImageButton.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DateDialog.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/NewConnectionDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"
#include "ui/dialogs/TextEntryDialog.h"
#include "ui/main/ConnectionListView.h"
#include "ui/main/HeaderButton.h"

namespace orlith {

// The windows without a mouse: Tab reaches every button, and a screen reader finds a
// name and a real role on everything a person can act on.
class KeyboardAccessTest : public QObject {
    Q_OBJECT

private:
    // Caps the Tab presses, so a focus chain that never returns to its start ends the loop instead
    // of hanging the test.
    static constexpr int kMostTabs = 200;

    // The buttons a user could press now.
    static QList<QAbstractButton*> PressableButtons(QWidget& window) {
        QList<QAbstractButton*> buttons;
        // Only TKeyboardButton children count. Hidden or disabled ones are left out because Tab
        // never stops on them.
        for (auto* button : window.findChildren<TKeyboardButton*>())
            if (button->isVisible() && button->isEnabled()) buttons << button;
        return buttons;
    }

    // Tab round the window from its focus until the focus comes back.
    static QSet<QWidget*> TabRound(QWidget& window) {
        window.activateWindow();
        // A window that never becomes active yields an empty set, so every button check fails
        // rather than waiting.
        if (!QTest::qWaitForWindowActive(&window)) return {};
        QSet<QWidget*> reached;
        // The starting widget marks the end of the round. With no focus at all the loop does not
        // run and nothing is reached.
        QWidget* first = QApplication::focusWidget();
        for (int tab = 0; tab < kMostTabs && first != nullptr; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // Stops on lost focus or a return to the start. The start is added after the loop, so
            // a chain of one widget still counts it.
            if (now == nullptr || now == first) break;
            reached << now;
        }
        if (first != nullptr) reached << first;
        return reached;
    }

    static void VerifyTabReachesEveryButton(QWidget& window) {
        const QSet<QWidget*> reached = TabRound(window);
        const QList<QAbstractButton*> buttons = PressableButtons(window);
        // A window with no pressable button fails here, so an empty list cannot pass unchecked.
        QVERIFY(!buttons.isEmpty());
        // The failure message names the window and the button by its accessible name, text and
        // object name, so the unreached one can be found.
        for (QAbstractButton* button : buttons)
            QVERIFY2(reached.contains(button),
                     qPrintable(window.objectName() + ": " + button->accessibleName() +
                                button->text() + " " + button->objectName()));
    }

    // The roles a user can act on, and so the ones that need a name. List and Table are included
    // because whole views take the focus.
    static bool Actionable(QAccessible::Role role) {
        switch (role) {
            case QAccessible::Button:
            case QAccessible::CheckBox:
            case QAccessible::RadioButton:
            case QAccessible::EditableText:
            case QAccessible::ListItem:
            case QAccessible::PageTab:
            case QAccessible::MenuItem:
            case QAccessible::ComboBox:
            case QAccessible::SpinBox:
            case QAccessible::ColumnHeader:
            case QAccessible::List:
            case QAccessible::Table:
                return true;
            default:
                return false;
        }
    }

    // What a screen reader would find wrong: actionable objects without a name, and
    // buttons that are no buttons to it.
    static void CollectFaults(QAccessibleInterface* node, QStringList& faults, int depth = 0) {
        // The depth limit of 30 bounds the recursion. An invisible node is skipped together with
        // its whole subtree.
        if (node == nullptr || depth > 30 || node->state().invisible) return;
        const QAccessible::Role role = node->role();
        const QString name = node->text(QAccessible::Name);
        const QObject* object = node->object();
        // Labels a fault by class and object name, or by the numeric role when the node has no
        // QObject behind it.
        const QString where = object ? QString::fromLatin1(object->metaObject()->className()) +
                                           " " + object->objectName()
                                     : QString("role %1").arg(role);
        if (Actionable(role) && name.trimmed().isEmpty()) faults << "unnamed " + where;
        // A keyboard button whose role is outside Actionable is reported even when it has a name.
        if (qobject_cast<const TKeyboardButton*>(object) && !Actionable(role))
            faults << "no button to a screen reader: " + where;
        // A Client node that accepts focus is a Tab stop that means nothing to a screen reader.
        if (role == QAccessible::Client && node->state().focusable)
            faults << "a focusable filler: " + where;
        for (int i = 0; i < node->childCount(); ++i)
            CollectFaults(node->child(i), faults, depth + 1);
    }

    static void VerifyEverythingNamed(QWidget& window) {
        QStringList faults;
        CollectFaults(QAccessible::queryAccessibleInterface(&window), faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // Members are built in declaration order. F comes first because the dialogs use its Engine and
    // Dialog, and Sound needs Player. All six dialogs are built even when only one is opened.
    struct TDialogs {
        test::TEngineFixture F;
        TQtMediaPlayer Player;
        TTestSound Sound{Player};
        TNewConnectionDialog NewConnection{*F.Engine, F.Dialog};
        TTextEntryDialog TextEntry{F.Dialog};
        TProgramOptionsDialog Options{*F.Engine, Sound, F.Dialog};
        TDateDialog Date{F.Dialog};
        TAboutDialog About{F.Dialog};
        TMessageDialogWindow Message;

        // The text entry and date dialogs are prepared before showing, with an accept-all
        // validator. The message dialog shows through its own modeless call instead of show().
        QWidget& Open(const QString& name) {
            QWidget& dialog = Dialog(name);
            if (name == "text entry")
                TextEntry.Prepare("Rename", "New name:", "site", TTextField::ConnectionName,
                                  [](const std::string&) { return true; });
            if (name == "date") Date.Prepare(QDate(2024, 3, 5), QDate(2024, 3, 20));
            if (name == "message")
                Message.ShowMessageDialogModeless("Orlith", "Delete it?", mkConfirm);
            else
                dialog.show();
            return dialog;
        }
        QWidget& Dialog(const QString& name) {
            if (name == "new connection") return NewConnection;
            if (name == "options") return Options;
            if (name == "date") return Date;
            if (name == "about") return About;
            if (name == "message") return Message;
            // Any name not matched above falls through to the text entry dialog.
            return TextEntry;
        }
    };

    // The row names must match exactly the strings that Open and Dialog compare against.
    static void AddDialogRows() {
        QTest::addColumn<QString>("dialog");
        for (const char* name :
             {"new connection", "text entry", "options", "date", "about", "message"})
            QTest::newRow(name) << QString(name);
    }

private slots:
    void TabReachesEveryButtonOfTheMainWindow() {
        test::TWindowFixture w;
        w.Add("site");
        // Two passes, with Ctrl+Tab in the connection list in between, so the buttons of both
        // pages are checked.
        for (int page = 0; page < 2; ++page) {
            VerifyTabReachesEveryButton(w.Window);
            QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_Tab, Qt::ControlModifier);
        }
    }

    void TheMainWindowNamesEverything() {
        test::TWindowFixture w;
        w.Add("site");
        for (int page = 0; page < 2; ++page) {
            VerifyEverythingNamed(w.Window);
            QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_Tab, Qt::ControlModifier);
        }
        const QStringList pages = {"Monitoring Results", "Monitoring Settings"};
        for (auto* header : w.Window.findChildren<THeaderButton*>()) {
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(header);
            // A header whose text names one of the two pages must report PageTab. Every other
            // header must report Button.
            QCOMPARE(tab->role(),
                     pages.contains(header->text()) ? QAccessible::PageTab : QAccessible::Button);
        }
        // The ON / OFF words are the switches' check boxes, checked while ON.
        for (const QString name : {"lbMonitoring", "lbSound"}) {
            auto* word = w.Window.findChild<QLabel*>(name);
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(word);
            QCOMPARE(box->role(), QAccessible::CheckBox);
            QVERIFY(!box->text(QAccessible::Name).isEmpty());
            // The checked state must follow the word: "ON" means checked, anything else unchecked.
            QCOMPARE(box->state().checked, word->text() == "ON");
        }
    }

    // A button the keyboard has reached shows it with a ring in the desktop's highlight
    // colour; a button without the focus has none.
    void TheKeyboardFocusIsDrawnOnTheButton() {
        test::TWindowFixture w;
        w.Add("site");
        w.Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.Window));
        TImageButton* focused = nullptr;
        // Tabs until an image button holds the focus. If none is in the chain, the cap ends the
        // loop and the next check fails.
        for (int tab = 0; tab < kMostTabs && focused == nullptr; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focused = qobject_cast<TImageButton*>(QApplication::focusWidget());
        }
        QVERIFY(focused != nullptr);
        // The ring colour is matched exactly, pixel by pixel, after converting the grab to RGB32.
        const QRgb ring = focused->palette().color(QPalette::Highlight).rgb();
        const auto ringPixels = [ring](QWidget& button) {
            const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == ring;
            return count;
        };
        // Needs at least as many ring pixels as the button is wide, so a 32-pixel button needs 32.
        // After clearFocus none may remain.
        QVERIFY2(ringPixels(*focused) >= focused->width(), "no ring round the focused button");
        focused->clearFocus();
        QCOMPARE(ringPixels(*focused), 0);
    }

    // A check box is named by its own caption, not by the group it stands in (which a
    // screen reader would read out the same for every box of the group).
    void EveryCheckBoxIsNamedByItsCaption() {
        test::TWindowFixture w;
        w.Add("site");
        const QList<TBitCheckBox*> boxes = w.Window.findChildren<TBitCheckBox*>();
        // The minimum of ten keeps an empty search from passing. Boxes without a caption are
        // skipped below.
        QVERIFY(boxes.size() >= 10);
        for (TBitCheckBox* box : boxes) {
            if (box->Caption().isEmpty()) continue;
            QAccessibleInterface* named = QAccessible::queryAccessibleInterface(box);
            // The '&' mnemonic markers are stripped first, so a caption "S&ound" expects the name
            // "Sound".
            QCOMPARE(named->text(QAccessible::Name), QString(box->Caption()).remove('&'));
        }
    }

    // The ON / OFF words are switches a keyboard reaches and turns as a click does.
    void TabReachesTheSwitchesAndSpaceOrEnterTurnsThem() {
        test::TWindowFixture w;
        w.Add("site");
        const QSet<QWidget*> reached = TabRound(w.Window);
        for (const QString name : {"lbMonitoring", "lbSound"}) {
            auto* word = w.Window.findChild<QLabel*>(name);
            QVERIFY2(reached.contains(word), qPrintable(name));
            // The focus shows as the pointer's underline does.
            word->setFocus(Qt::TabFocusReason);
            QVERIFY(word->styleSheet().contains("underline"));
            // Each key must change the text again from where the last key left it, so the three
            // keys flip it ON, OFF, ON in turn. QTRY waits in case the change comes through the
            // event loop.
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
                const QString before = word->text();
                QTest::keyClick(word, key);
                QTRY_VERIFY2(word->text() != before, qPrintable(name + " " + before));
            }
        }
    }

    void TabReachesEveryButtonOfEachDialog_data() { AddDialogRows(); }
    void TabReachesEveryButtonOfEachDialog() {
        QFETCH(QString, dialog);
        // A fresh TDialogs for each row, so no dialog carries state over from another row.
        TDialogs d;
        VerifyTabReachesEveryButton(d.Open(dialog));
    }

    void EachDialogNamesEverything_data() { AddDialogRows(); }
    void EachDialogNamesEverything() {
        QFETCH(QString, dialog);
        TDialogs d;
        VerifyEverythingNamed(d.Open(dialog));
    }

    void F2RenamesAndCtrlQExits() {
        test::TWindowFixture w;
        w.Add("site");
        int exits = 0;
        // The exit hook is replaced by a counter, so Ctrl+Q is counted instead of ending the test.
        w.Window.ExitRequested = [&exits] { ++exits; };
        // F2's rename prompt takes this queued answer. One asked caption proves exactly one prompt
        // appeared.
        w.TextAnswers.push_back("renamed");
        w.Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.Window));
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_F2);
        QCOMPARE(w.AskedCaptions.size(), 1);
        QCOMPARE(w.Listed(), QStringList{"renamed"});
        // Renaming must not count as an exit; only the Ctrl+Q below does.
        QCOMPARE(exits, 0);
        QTest::keyClick(&w.Window.ConnectionList(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(exits, 1);
    }
};

}  // namespace orlith

// Creates the application and runs the private slots in declaration order, each row of a
// data-driven slot in turn.
QTEST_MAIN(orlith::KeyboardAccessTest)
#include "KeyboardAccessTest.moc"
