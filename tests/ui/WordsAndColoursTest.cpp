/*
 * A Qt Test suite that builds the main window and every dialog through TWindows and checks the
 * words they show and the colours they paint. The text checks gather every readable string with
 * ShownTexts. They reject a set of forbidden fragments, require given wordings, and measure each
 * title in bold against the window's width. The colour checks pin the light set to fixed hex
 * values, measure WCAG contrast for pairs drawn from the dark set, and keep the row colours
 * distinct. The rendering checks switch the application palette with UseDesktop, grab widgets as
 * images, and read the background with Dominant and the text colour with Ink; cleanup restores the
 * palette captured in initTestCase.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/MediaPlayer.h"
#include "ui/WindowFixture.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/Palette.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DateDialog.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/NewConnectionDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"
#include "ui/dialogs/TextEntryDialog.h"
#include "ui/main/SettingsPage.h"

namespace orlith {

using test::TWindowFixture;

namespace {

// A desktop in a dark theme, as Fusion's dark palettes are built.
QPalette DarkDesktop() {
    // Starts from a default QPalette, so every role not set here keeps its default colour.
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xEE, 0xEE, 0xEE);
    for (const auto role : {QPalette::Window, QPalette::Button}) dark.setColor(role, window);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, text);
    // Disabled window text gets its own mid grey, distinct from the enabled 0xEE grey, so disabled
    // labels can look different on this desktop.
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return dark;
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
    // Linearises an sRGB channel: values up to 0.04045 are scaled linearly and the rest follow the
    // 2.4 power curve, e.g. 0.5 gives about 0.214.
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has luminance 1 and black 0.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The colour the header's pale art takes under the shade.
QColor Shaded(const QColor& art, const QColor& shade) {
    // Multiplies channel by channel, so a white shade leaves the art unchanged, and a red of 0.8
    // under a shade red of 0.5 becomes 0.4.
    return QColor::fromRgbF(art.redF() * shade.redF(), art.greenF() * shade.greenF(),
                            art.blueF() * shade.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    // The lighter luminance always goes on top, so argument order does not matter; the ratio runs
    // from 1 for equal luminance to 21 for black on white (1.05 / 0.05).
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour most pixels of the picture have: its background.
QColor Dominant(const QImage& image) {
    // Counts exact QRgb values, alpha included, and expects a non-empty image. The map iterates in
    // ascending key order and max_element returns the first maximum, so a tie goes to the smallest
    // QRgb value.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    return QColor::fromRgb(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
}

// The text's ink: the pixel that stands out most from the background.
QColor Ink(const QImage& image) {
    // The ink starts as the background, so a uniform image returns the background itself. The
    // strict comparison keeps the first pixel met, scanning row by row, among pixels with equal
    // contrast.
    const QColor background = Dominant(image);
    QColor ink = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (Contrast(pixel, background) > Contrast(ink, background)) ink = pixel;
        }
    return ink;
}

// Matches the whole text exactly, searches all descendants, and returns the first hit, or nullptr
// if none matches.
QLabel* Labelled(QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// Every text a user may read on a window: its title, captions, hints and menu items.
QStringList ShownTexts(QWidget& window) {
    QStringList texts{window.windowTitle()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren returns only descendants, so the window itself is put in front to include its
    // own tips and actions.
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        texts << widget->toolTip() << widget->statusTip() << widget->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
        if (auto* box = qobject_cast<TBitCheckBox*>(widget)) texts << box->Caption();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->placeholderText();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        // Actions carry the entries of menus such as the tray menu.
        for (const QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    // Drops empty strings, so unset tips and names do not count toward the size check in the
    // caption test.
    texts.removeAll(QString());
    return texts;
}

// The main window and every dialog, over one real engine and store.
struct TWindows {
    // Members are built in declaration order: W comes first because the dialogs take its engine
    // and dialog parent, and Player comes before Sound, which takes it.
    TWindowFixture W;
    TSilentMediaPlayer Player;
    TTestSound Sound{Player};
    TNewConnectionDialog NewConnection{*W.F.Engine, W.F.Dialog};
    TTextEntryDialog TextEntry{W.F.Dialog};
    TProgramOptionsDialog Options{*W.F.Engine, Sound, W.F.Dialog};
    TDateDialog Date{W.F.Dialog};
    TAboutDialog About{W.F.Dialog};

    // The map is rebuilt on each call; an unknown name makes at() throw std::out_of_range.
    QWidget& Named(const QString& name) {
        const std::map<QString, QWidget*> windows = {{"main window", &W.Window},
                                                     {"tray menu", W.Tray.Menu()},
                                                     {"new connection", &NewConnection},
                                                     {"text entry", &TextEntry},
                                                     {"program options", &Options},
                                                     {"date", &Date},
                                                     {"about", &About}};
        return *windows.at(name);
    }
};

}  // namespace

// The windows' words as this desktop says them, and their colours: the program's own on a
// light desktop, a dark set that keeps the contrasts on a dark one, greyed when disabled.
class WordsAndColoursTest : public QObject {
    Q_OBJECT

    QPalette Desktop;

    // Any variant other than "dark" restores the desktop palette captured at start.
    void UseDesktop(const QString& variant) {
        QApplication::setPalette(variant == "dark" ? DarkDesktop() : Desktop);
    }

private slots:
    // Runs once before any test, so Desktop holds the palette the application started with.
    void initTestCase() { Desktop = QApplication::palette(); }
    // Runs after each test row, so a dark palette set by one row never carries into the next.
    void cleanup() { QApplication::setPalette(Desktop); }

    // Each row names a window and the wordings that must appear exactly among its texts; an empty
    // list leaves only the forbidden-fragment check.
    void CaptionsSayWhatTheyMeanHere_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("wordings");
        QTest::newRow("main window")
            << "main window"
            << QStringList{"Show a desktop notification", "Alert on deletion of directory items"};
        QTest::newRow("tray menu") << "tray menu" << QStringList{};
        QTest::newRow("new connection")
            << "new connection" << QStringList{"Enter new connection FTP server settings"};
        QTest::newRow("text entry") << "text entry" << QStringList{};
        QTest::newRow("program options")
            << "program options" << QStringList{"Start Orlith when I log in"};
        QTest::newRow("date") << "date" << QStringList{};
        QTest::newRow("about") << "about" << QStringList{};
    }
    void CaptionsSayWhatTheyMeanHere() {
        QFETCH(QString, window);
        QFETCH(QStringList, wordings);
        TWindows windows;
        const QStringList texts = ShownTexts(windows.Named(window));
        // Requiring more than one text makes a window that yields only its title fail, instead of
        // passing the fragment check with nothing to check.
        QVERIFY(texts.size() > 1);
        for (const QString& text : texts)
            for (const char* word : {"Windows", "Win ", "2K", "conection", "deleteion", "(s)"})
                QVERIFY2(!text.contains(QLatin1String(word)), qPrintable(text));
        for (const QString& wording : wordings)
            QVERIFY2(texts.contains(wording), qPrintable(wording));
    }

    // A desktop's title bar holds the window's icon and three buttons beside the title.
    void TitlesFitTheirWindows_data() {
        // Message and text-entry rows carry the title to prepare; the other windows keep their own
        // title and get an empty one here.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        for (const char* caption :
             {"Error: Directory creation failed", "Error: Passwords unreadable",
              "Confirmation Required", "Import unsuccessful"})
            QTest::addRow("message %s", caption) << "message" << caption;
        for (const char* caption : {"Connection name changing", "Password changing"})
            QTest::addRow("text entry %s", caption) << "text entry" << caption;
        for (const char* window : {"new connection", "program options", "date", "about"})
            QTest::newRow(window) << window << QString();
    }
    void TitlesFitTheirWindows() {
        QFETCH(QString, window);
        QFETCH(QString, title);
        TWindows windows;
        TMessageDialogWindow message;
        // Points at the message window by default; every row other than "message" switches to the
        // named window.
        QWidget* shown = &message;
        if (window == "message")
            message.Prepare(title.toStdString(), "No.", mkError, QSize(1280, 800));
        else
            shown = &windows.Named(window);
        // shown already points at TextEntry, so preparing it here changes the title that gets
        // measured; the validator accepts every value.
        if (window == "text entry")
            windows.TextEntry.Prepare(title, "Name:", "x", TTextField::ConnectionName,
                                      [](const std::string&) { return true; });
        QFont bold = shown->font();
        bold.setBold(true);
        // The bold title width plus 96 pixels (four slots of 24), e.g. a 200-pixel title needs a
        // window at least 296 pixels wide.
        const int needed = QFontMetrics(bold).horizontalAdvance(shown->windowTitle()) + 4 * 24;
        QVERIFY2(shown->width() >= needed, qPrintable(QString::number(shown->width())));
    }

    void LightColoursAreTheProgramsOwn_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("expected");
        // Each pair links an expected hex string to a pointer to a member, so one table drives
        // every row through light.*role.
        const TColours& light = LightColours();
        const std::pair<const char*, QColor TColours::*> roles[] = {
            {"#F5FBFE", &TColours::Page},         {"#002437", &TColours::Text},
            {"#015E92", &TColours::Frame},        {"#EAF7FD", &TColours::CaptionBar},
            {"#B1D8F4", &TColours::Window},       {"#00D100", &TColours::On},
            {"#FFFFBB", &TColours::Focus},        {"#FFDDDD", &TColours::ReadOnlyFocus},
            {"#FFFFFF", &TColours::Field},        {"#002B42", &TColours::FieldText},
            {"#008000", &TColours::Fine},         {"#002437", &TColours::Selection},
            {"#FFFFFF", &TColours::SelectedText}, {"#E00000", &TColours::Alarm},
            {"#E1FCE0", &TColours::AddedRow},     {"#BBF9B9", &TColours::AddedRowSelected},
            {"#E1E3FD", &TColours::ModifiedRow},  {"#C4C8FB", &TColours::ModifiedRowSelected},
            {"#FDE1EB", &TColours::DeletedRow},   {"#FCCDDD", &TColours::DeletedRowSelected},
            {"#FFFFFF", &TColours::PlainRow},     {"#FFFFBB", &TColours::PlainRowSelected},
            {"#FFFFFF", &TColours::HeaderShade},
        };
        int row = 0;
        // The running index keeps row names unique, because some hex strings appear more than
        // once, e.g. #FFFFFF.
        for (const auto& [expected, role] : roles)
            QTest::addRow("%d %s", row++, expected) << light.*role << QString(expected);
    }
    void LightColoursAreTheProgramsOwn() {
        QFETCH(QColor, colour);
        QFETCH(QString, expected);
        // QColor::name() gives lowercase #rrggbb with no alpha, so the expected string is lowered
        // to match.
        QCOMPARE(colour.name(), expected.toLower());
    }

    void DarkColoursKeepTheirContrast_data() {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("least");
        const TColours& dark = DarkColours();
        // 4.5 and 3.0 are WCAG's minimum contrast ratios for normal text and for non-text parts.
        constexpr double kText = 4.5;  // text
        constexpr double kLine = 3.0;  // lines and parts of controls
        const auto row = [](const char* name, const QColor& fore, const QColor& back,
                            double least) { QTest::newRow(name) << fore << back << least; };
        row("text on page", dark.Text, dark.Page, kText);
        row("text on caption bar", dark.Text, dark.CaptionBar, kText);
        row("text on window (column titles, header)", dark.Text, dark.Window, kText);
        // The art runs from the caption bar's blue at the top to the window's.
        row("header captions on their art", dark.Text,
            Shaded(LightColours().CaptionBar, dark.HeaderShade), kText);
        // Button faces are taken from the light set's Window colour, not from a dark one, so their
        // captions are measured against that face.
        row("button captions on their faces", dark.FaceText, LightColours().Window, kText);
        row("headings on page", dark.Frame, dark.Page, kText);
        row("headings on caption bar", dark.Frame, dark.CaptionBar, kText);
        row("frame lines on page", dark.Frame, dark.Page, kLine);
        row("ON on page", dark.On, dark.Page, kText);
        row("OFF and errors on page", dark.Alarm, dark.Page, kText);
        row("fine status on page", dark.Fine, dark.Page, kText);
        row("field text on field", dark.FieldText, dark.Field, kText);
        row("field text on focus", dark.FieldText, dark.Focus, kText);
        row("field text on read-only focus", dark.FieldText, dark.ReadOnlyFocus, kText);
        row("placeholder on field", dark.Placeholder, dark.Field, kText);
        row("text on focused list", dark.Text, dark.Focus, kText);
        row("selected text on selection", dark.SelectedText, dark.Selection, kText);
        row("title text on title bar", dark.TitleText, dark.TitleBar, kText);
        row("days on page", dark.FieldText, dark.Page, kText);
        // Days beyond the limits only have to meet the lower line threshold, like the other
        // disabled text.
        row("days beyond the limits", dark.DisabledText, dark.Unavailable, kLine);
        row("added row", dark.FieldText, dark.AddedRow, kText);
        row("added row selected", dark.FieldText, dark.AddedRowSelected, kText);
        row("modified row", dark.FieldText, dark.ModifiedRow, kText);
        row("modified row selected", dark.FieldText, dark.ModifiedRowSelected, kText);
        row("deleted row", dark.FieldText, dark.DeletedRow, kText);
        row("deleted row selected", dark.FieldText, dark.DeletedRowSelected, kText);
        row("plain row", dark.FieldText, dark.PlainRow, kText);
        row("plain row selected", dark.FieldText, dark.PlainRowSelected, kText);
        row("disabled text on page", dark.DisabledText, dark.Page, kLine);
    }
    void DarkColoursKeepTheirContrast() {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, least);
        // On failure it prints the measured ratio to two decimals, e.g. 3.87.
        QVERIFY2(Contrast(foreground, background) >= least,
                 qPrintable(QString::number(Contrast(foreground, background), 'f', 2)));
    }

    // Selected and unselected rows, and the statuses, stay apart in both sets.
    void RowsStayApart() {
        // Eight row colours per set give 28 pairs, and every pair must differ.
        for (const TColours* colours : {&LightColours(), &DarkColours()}) {
            const QList<QColor> rows = {colours->AddedRow,    colours->AddedRowSelected,
                                        colours->ModifiedRow, colours->ModifiedRowSelected,
                                        colours->DeletedRow,  colours->DeletedRowSelected,
                                        colours->PlainRow,    colours->PlainRowSelected};
            for (qsizetype i = 0; i < rows.size(); ++i)
                for (qsizetype j = i + 1; j < rows.size(); ++j) QVERIFY(rows[i] != rows[j]);
        }
    }

    void TheDesktopChoosesTheColours_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("surface");
        QTest::addColumn<bool>("captionBar");
        // The flag tells whether the surface's background should be the caption bar colour instead
        // of the page colour.
        const std::pair<const char*, bool> surfaces[] = {{"SummaryPanel", false},
                                                         {"StatusLine", true},
                                                         {"new connection", false},
                                                         {"about", false}};
        // Two variants times four surfaces give eight rows.
        for (const char* variant : {"light", "dark"})
            for (const auto& [surface, captionBar] : surfaces)
                QTest::addRow("%s, %s", variant, surface) << variant << surface << captionBar;
    }
    void TheDesktopChoosesTheColours() {
        QFETCH(QString, variant);
        QFETCH(QString, surface);
        QFETCH(bool, captionBar);
        UseDesktop(variant);
        // Colours() must return the very same object as the expected set, compared by address, so
        // the choice has to follow the palette set just before.
        const TColours& expected = variant == "dark" ? DarkColours() : LightColours();
        QCOMPARE(&Colours(), &expected);
        // Built after UseDesktop, so the widgets are made while the chosen palette is in force.
        TWindows windows;
        // The surface is first looked up as an object name in the main window; if no child has
        // that name, it falls back to a named dialog.
        QWidget* shown = windows.W.Window.findChild<QWidget*>(surface);
        if (shown == nullptr) shown = &windows.Named(surface);
        const QColor background = captionBar ? expected.CaptionBar : expected.Page;
        // The colour most pixels have must be the expected background; comparing names ignores
        // alpha.
        QCOMPARE(Dominant(shown->grab().toImage()).name(), background.name());
    }

    void DisabledControlsLookDisabled_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("control");
        for (const char* variant : {"light", "dark"})
            for (const char* control :
                 {"settings label", "settings field", "settings box", "dialog field", "dialog box"})
                QTest::addRow("%s, %s", variant, control) << variant << control;
    }
    void DisabledControlsLookDisabled() {
        QFETCH(QString, variant);
        QFETCH(QString, control);
        UseDesktop(variant);
        TWindows windows;
        TSettingsPage& page = windows.W.Window.Settings();
        // Both fields get text, so their grabbed images have glyphs for Ink to find.
        page.SoundField().setText(QStringLiteral("/tmp/alert.wav"));
        windows.NewConnection.findChild<TFramedEdit*>("edFTPUsername")->Edit().setText("walter");
        const std::map<QString, QWidget*> controls = {
            {"settings label",
             Labelled(page, "Alert on the following changes of the file structure:")},
            {"settings field", &page.SoundField()},
            {"settings box", &page.Box(TSettingsPage::bxPlaySound)},
            {"dialog field", windows.NewConnection.findChild<TFramedEdit*>("edFTPUsername")},
            {"dialog box", &windows.Options.Box(TProgramOptionsDialog::bxUseProxy)},
        };
        QWidget& shown = *controls.at(control);
        // A box's caption stands right of its glyph.
        const int left = qobject_cast<TBitCheckBox*>(&shown) ? 20 : 0;
        // Grabs the widget as it looks now and crops off the left strip before looking for the
        // ink.
        const auto ink = [&] {
            const QImage image = shown.grab().toImage();
            return Ink(image.copy(left, 0, image.width() - left, image.height()));
        };
        // Enables the control explicitly first, so the enabled reading does not depend on the
        // control's starting state.
        shown.setEnabled(true);
        const QColor enabled = ink();
        shown.setEnabled(false);
        const QColor disabled = ink();
        // Only requires the ink to change, in either direction; the failure message shows the
        // enabled colour.
        QVERIFY2(disabled != enabled, qPrintable(enabled.name()));
    }
};

}  // namespace orlith

// QTEST_MAIN creates the QApplication that the palette calls and widgets need; the moc include is
// needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(orlith::WordsAndColoursTest)
#include "WordsAndColoursTest.moc"
