#include <QDir>
#include <QImage>
#include <QLabel>
#include <QtTest>

#include "ui/controls/Palette.h"
#include "ui/dialogs/MessageDialogWindow.h"

namespace orlith {

// The message dialog drawn as the user sees it, for the kinds the window offers no way to
// yet; each picture goes to the screenshots folder beside the ones of scripts/screenshots.
class MessageDialogPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void EachKindIsDrawnWholeInTheProgramsColours_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("information")
            << int(mkInformation) << "Action not allowed"
            << "The checking for this connection is currently in progress and you cannot "
               "delete it at this moment.\rPlease wait until checking finish and try again."
            << "message-information";
        QTest::newRow("warning") << int(mkWarning) << "Import unsuccessful"
                                 << "Errors occurred during the import.\r2 connections have been "
                                    "imported.\r\rFor more information please see file "
                                    "/tmp/Orlith Import Errors.txt"
                                 << "message-warning";
    }
    void EachKindIsDrawnWholeInTheProgramsColours() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        TMessageDialogWindow dialog;
        dialog.Prepare(caption.toStdString(), text.toStdString(), static_cast<TMessageKind>(kind),
                       QSize(1280, 800));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();

        // The text ends inside the window and above the button row, nothing cut off.
        const auto* label = dialog.findChild<QLabel*>();
        QVERIFY(label);
        int buttonsTop = dialog.height();
        for (const QRect& place : dialog.ButtonPlaces())
            if (!place.isNull()) buttonsTop = std::min(buttonsTop, place.top());
        QVERIFY2(
            label->geometry().right() < dialog.width() && label->geometry().bottom() < buttonsTop,
            qPrintable(QStringLiteral("text %1, window %2 wide, buttons from %3")
                           .arg(QString::number(label->geometry().right()),
                                QString::number(dialog.width()), QString::number(buttonsTop))));
        // The page colour, not a default grey, right of the text.
        QCOMPARE(image.pixelColor(dialog.width() - 8, 8), Colours().Page);

        // scripts/screenshots names the folder of its light or dark run.
        const QString folder =
            qEnvironmentVariable("ORLITH_SCREENSHOTS", QStringLiteral(ORLITH_SCREENSHOTS_DIR));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(image.save(folder + QLatin1Char('/') + picture + QStringLiteral(".png")));
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::MessageDialogPicturesTest)
#include "MessageDialogPicturesTest.moc"
