#include <QLabel>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>
#include <map>
#include <utility>

#include "exchange/ImportReport.h"
#include "scan/CheckOutcome.h"
#include "support/TestEnvironment.h"
#include "ui/controls/EngineTranslation.h"
#include "ui/controls/ImageButton.h"
#include "ui/dialogs/MessageDialogWindow.h"

namespace orlith {

// The message dialog as a user meets it: its size follows the text, and keys answer it
// as its buttons do. Shown without waiting; keys go to the window itself.
class MessageDialogTest : public QObject {
    Q_OBJECT

private:
    static constexpr QSize kScreen{1280, 800};

    // The dialog filled for a message and on screen, not waiting.
    static void ShowFor(TMessageDialogWindow& dialog, TMessageKind kind,
                        const std::string& text = "Text") {
        dialog.Prepare("Caption", text, kind, kScreen);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    // The question the engine asks before it deletes the one connection it holds.
    static std::string DeleteQuestion(const std::string& name) {
        test::TEngineFixture f;
        TNewConnectionFields fields;
        fields.ConnectionName = name;
        fields.FTPHost = "ftp.example.org";
        f.Engine->NewConnection(fields);
        TOrlithTestAccess::StartupComplete(*f.Engine) = true;
        f.Dialog.Answers = {mrNo};
        f.Engine->DeleteSelectedConnection();
        return f.Dialog.Shown.empty() ? std::string() : f.Dialog.Shown.back().Text;
    }

    static QStringList LabelTexts(const TMessageDialogWindow& dialog) {
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
        return labels;
    }

private slots:
    void initTestCase() { TranslateEngineTexts(); }

    void SizeFollowsTheTextWithinItsBounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("client");
        QTest::newRow("one word") << "Word" << kScreen << QSize(250, 135);
        QTest::newRow("wider than the screen")
            << QString(400, QLatin1Char('W')) << QSize(800, 600) << QSize(760, 135);
        QTest::newRow("many lines") << QString("line\r").repeated(60) << kScreen << QSize(250, 500);
    }
    void SizeFollowsTheTextWithinItsBounds() {
        QFETCH(QString, text);
        QFETCH(QSize, screen);
        QFETCH(QSize, client);
        TMessageDialogWindow dialog;
        dialog.Prepare("Caption", text.toStdString(), mkInformation, screen);
        QCOMPARE(dialog.ClientSize(), client);
    }

    // Yes, No and Cancel stand centred in the space right of the logo strip, 16 apart.
    void ButtonsStandInOneCentredRow() {
        TMessageDialogWindow dialog;
        dialog.Prepare("Caption", "There are unsaved changes. Do you want to apply the changes?",
                       mkConfirmCancel, kScreen);
        const auto places = dialog.ButtonPlaces();
        const int width = dialog.ClientSize().width();
        QVERIFY(places[0].isNull());
        const int free = width - 33 - 3 * (75 + 16);
        QCOMPARE(places[1].left(), 33 + free / 2);
        QCOMPARE(places[2].left(), places[1].right() + 1 + 16);
        QCOMPARE(places[3].left(), places[2].right() + 1 + 16);
        for (int i = 1; i < 4; ++i) QCOMPARE(places[i].top(), dialog.ClientSize().height() - 42);
    }

    void KeysAnswerAsTheirButtons_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");
        QTest::newRow("OK message, Enter")
            << int(mkInformation) << int(Qt::Key_Return) << true << int(mrOk);
        QTest::newRow("OK message, O") << int(mkError) << int(Qt::Key_O) << true << int(mrOk);
        QTest::newRow("OK message, Escape")
            << int(mkWarning) << int(Qt::Key_Escape) << false << int(mrCancel);
        QTest::newRow("question, Y") << int(mkConfirm) << int(Qt::Key_Y) << true << int(mrYes);
        QTest::newRow("question, N") << int(mkConfirm) << int(Qt::Key_N) << true << int(mrNo);
        QTest::newRow("question, Enter")
            << int(mkConfirm) << int(Qt::Key_Return) << false << int(mrCancel);
        QTest::newRow("question, Escape")
            << int(mkConfirm) << int(Qt::Key_Escape) << false << int(mrCancel);
        QTest::newRow("three answers, Escape")
            << int(mkConfirmCancel) << int(Qt::Key_Escape) << true << int(mrCancel);
        QTest::newRow("three answers, C")
            << int(mkConfirmCancel) << int(Qt::Key_C) << true << int(mrCancel);
        QTest::newRow("three answers, X")
            << int(mkConfirmCancel) << int(Qt::Key_X) << false << int(mrCancel);
    }
    void KeysAnswerAsTheirButtons() {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(int, result);
        TMessageDialogWindow dialog;
        ShowFor(dialog, static_cast<TMessageKind>(kind));
        QTest::keyPress(&dialog, static_cast<Qt::Key>(key));
        QVERIFY(dialog.isVisible());  // the answer comes with the release
        QTest::keyRelease(&dialog, static_cast<Qt::Key>(key));
        QCOMPARE(!dialog.isVisible(), closes);
        QCOMPARE(int(dialog.Result()), result);
    }

    // A held key repeats; while its button shows pressed the repeats and other keys count
    // for nothing, and the window answers once, on the release.
    void AHeldKeyAnswersOnceOnRelease() {
        TMessageDialogWindow dialog;
        ShowFor(dialog, mkConfirm);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::keyPress(&dialog, Qt::Key_Y);
        QTest::keyPress(&dialog, Qt::Key_Y);
        QTest::keyPress(&dialog, Qt::Key_N);
        QTest::keyRelease(&dialog, Qt::Key_N);
        QVERIFY(dialog.isVisible());
        QTest::keyRelease(&dialog, Qt::Key_Y);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(int(dialog.Result()), int(mrYes));
    }

    // A held key as the display sends it: "d" down, "u" up, "+" marks a repeat (a held key
    // repeats as up and down pairs or as downs alone). A key that went down before the
    // window showed, as when a question comes up under a held key, answers nothing.
    void AHeldKeyAnswersOnlyWhenItWentDownHere_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("closes");
        QTest::newRow("held here, repeating in pairs") << "d u+ d+ u+ d+ u" << true;
        QTest::newRow("held here, repeating downs") << "d d+ d+ u" << true;
        QTest::newRow("held before, repeating in pairs") << "d+ u+ d+ u" << false;
        QTest::newRow("held before, repeating downs") << "d+ d+ u" << false;
        QTest::newRow("held before, then pressed again") << "d+ u d u" << true;
    }
    void AHeldKeyAnswersOnlyWhenItWentDownHere() {
        QFETCH(QString, steps);
        QFETCH(bool, closes);
        TMessageDialogWindow dialog;
        ShowFor(dialog, mkConfirm);
        QSignalSpy finished(&dialog, &QDialog::finished);
        const QStringList all = steps.split(' ');
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString& step = all[i];
            const auto type = step.startsWith('d') ? QEvent::KeyPress : QEvent::KeyRelease;
            QKeyEvent key(type, Qt::Key_Y, Qt::NoModifier, "y", step.endsWith('+'));
            QApplication::sendEvent(&dialog, &key);
            // Nothing answers before the last release.
            if (i + 1 < all.size()) QVERIFY2(dialog.isVisible(), qPrintable(step));
        }
        QCOMPARE(finished.count(), closes ? 1 : 0);
        QCOMPARE(int(dialog.Result()), int(closes ? mrYes : mrCancel));
    }

    // A letter held with Ctrl, Alt or Meta is a shortcut, not an answer.
    void ModifiedLettersAnswerNothing() {
        TMessageDialogWindow dialog;
        ShowFor(dialog, mkConfirmCancel);
        for (const auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
            for (const Qt::Key key : {Qt::Key_Y, Qt::Key_N, Qt::Key_C})
                QTest::keyClick(&dialog, key, modifier);
        QVERIFY(dialog.isVisible());
    }

    // Before start-up completes nobody waits for a release: OK answers on key down.
    void DuringStartUpOkClosesOnKeyDown() {
        TMessageDialogWindow dialog;
        dialog.SetStartupComplete([] { return false; });
        ShowFor(dialog, mkError);
        QTest::keyPress(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(int(dialog.Result()), int(mrOk));
    }

    void ScriptedAnswersAreTakenInOrderWithoutWaiting() {
        TMessageDialogWindow dialog;
        dialog.ScriptAnswers({mrNo, mrYes});
        QCOMPARE(int(dialog.ShowMessageDialog("Confirmation Required", "Sure?", mkConfirm)),
                 int(mrNo));
        QCOMPARE(int(dialog.ShowMessageDialog("Confirmation Required", "Sure?", mkConfirm)),
                 int(mrYes));
        QVERIFY(!dialog.isVisible());
    }

    // A question replaces a notice on show; the notice then reads as cancelled.
    void AQuestionClosesANoticeOnShow() {
        TMessageDialogWindow dialog;
        dialog.ShowMessageDialogModeless("Import", "Import in progress...", mkProgress);
        QVERIFY(dialog.isVisible());
        dialog.ScriptAnswers({mrYes});
        dialog.ShowMessageDialog("Confirmation Required", "Sure?", mkConfirm);
        QVERIFY(!dialog.isVisible());
    }

    // The engine's fixed texts and the window's own come in the user's language; a text
    // composed with values finds no translation and is shown as it is.
    void TextsShowInTheUsersLanguage_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownCaption");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("fixed") << "Action not allowed"
                               << "An import is already in progress.\rPlease wait until it "
                                  "finishes and try again."
                               << "Aktion nicht erlaubt"
                               << "Es l\u00e4uft schon ein Import.\nBitte warten.";
        QTest::newRow("composed") << "Error: File open failed"
                                  << "Cannot open file\r/tmp/a.txt\rReason: gone"
                                  << "Fehler: Datei nicht ge\u00f6ffnet"
                                  << "Cannot open file\n/tmp/a.txt\nReason: gone";
    }
    void TextsShowInTheUsersLanguage() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, shownCaption);
        QFETCH(QString, shownText);
        TFewGermanTexts german;
        QCoreApplication::installTranslator(&german);
        TMessageDialogWindow dialog;
        dialog.Prepare(caption.toStdString(), text.toStdString(), mkConfirm, kScreen);
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(dialog.windowTitle(), shownCaption);
        const QStringList labels = LabelTexts(dialog);
        QVERIFY2(labels.contains(shownText), qPrintable(labels.join(u'|')));
        QStringList buttons;
        for (const TImageButton* button : dialog.findChildren<TImageButton*>())
            if (button->isVisibleTo(&dialog)) buttons << button->text();
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    }

    // The engine's texts built with values come in the user's language with the values in
    // their places, a "%" in a value staying as it is; the message window shows them as they
    // come.
    void EngineTextsWithValuesShowInTheUsersLanguage_data() {
        QTest::addColumn<QString>("shown");
        QTest::newRow("import") << QString::fromUtf8(
            "Beim Import traten Fehler auf.\n2 Verbindungen wurden importiert.\n\nMehr dazu in "
            "der Datei /tmp/%1.txt");
        QTest::newRow("check") << "Die Pr\u00fcfung wurde nach 5 Minuten beendet.";
        QTest::newRow("question") << "Die Verbindung %2 & %1 wirklich l\u00f6schen?";
    }
    void EngineTextsWithValuesShowInTheUsersLanguage() {
        QFETCH(QString, shown);
        const std::string tag = QTest::currentDataTag();
        TFewGermanTexts german;
        QCoreApplication::installTranslator(&german);
        const std::string text = tag == "import"
                                     ? ImportSummary(2, false, true, "/tmp/%1.txt", 0).Text
                                 : tag == "check" ? CheckTimeLimitText(5)
                                                  : DeleteQuestion("%2 & %1");
        TMessageDialogWindow dialog;
        dialog.Prepare("Caption", text, mkConfirm, kScreen);
        QCoreApplication::removeTranslator(&german);
        const QStringList labels = LabelTexts(dialog);
        QVERIFY2(labels.contains(shown), qPrintable(labels.join(u'|')));
    }

private:
    // A translation as a .qm file would give it: a few texts by context and source.
    class TFewGermanTexts : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                          int /*n*/) const override {
            static const std::map<std::pair<std::string, std::string>, QString> texts = {
                {{"orlith::TMessageDialog", "Action not allowed"},
                 QStringLiteral("Aktion nicht erlaubt")},
                {{"orlith::TMessageDialog",
                  "An import is already in progress.\rPlease wait until it finishes and try "
                  "again."},
                 QString::fromUtf8("Es l\u00e4uft schon ein Import.\rBitte warten.")},
                {{"orlith::TMessageDialog", "Error: File open failed"},
                 QString::fromUtf8("Fehler: Datei nicht ge\u00f6ffnet")},
                {{"orlith::TMessageDialog", "Errors occurred during the import."},
                 QStringLiteral("Beim Import traten Fehler auf.")},
                {{"orlith::TMessageDialog", "%1 connections have been imported."},
                 QStringLiteral("%1 Verbindungen wurden importiert.")},
                {{"orlith::TMessageDialog", "For more information please see file %1"},
                 QStringLiteral("Mehr dazu in der Datei %1")},
                {{"orlith::TStatusTexts",
                  "The check took longer than its limit of %1 minutes and was ended."},
                 QString::fromUtf8("Die Pr\u00fcfung wurde nach %1 Minuten beendet.")},
                {{"orlith::TMessageDialog", "Are you sure you want to delete connection %1?"},
                 QString::fromUtf8("Die Verbindung %1 wirklich l\u00f6schen?")},
                {{"orlith::TMessageDialogWindow", "Yes"}, QStringLiteral("Ja")},
                {{"orlith::TMessageDialogWindow", "No"}, QStringLiteral("Nein")},
            };
            const auto found = texts.find({context, source});
            return found == texts.end() ? QString() : found->second;
        }
        bool isEmpty() const override { return false; }
    };
};

}  // namespace orlith

QTEST_MAIN(orlith::MessageDialogTest)
#include "MessageDialogTest.moc"
