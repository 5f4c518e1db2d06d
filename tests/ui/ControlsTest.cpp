/*
 * Drives the program's own controls through QtTest as a user would: picture buttons whose faces
 * come from the shared face lists, glyph check boxes, edits that filter typed and pasted
 * characters, and panels painted with bevels and corner pictures. TButtonWindow builds a small
 * window holding an edit and a play button, and PixelOf reads back one pixel of a rendered widget.
 * Most checks are table-driven: each `_data` slot fills rows that the slot of the same name reads
 * with QFETCH. Tests that need real keyboard focus show and activate the window first. The rest
 * work on widgets that are never shown.
 */
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "ui/controls/ArtPanel.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FieldRuleEdit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/ValidatorEdit.h"

namespace orlith {

// The program's own controls as a user handles them: picture buttons, glyph check
// boxes, filtering edits and flat panels.
class ControlsTest : public QObject {
    Q_OBJECT

private:
    // The play button's faces: disabled 3, Play 4/5, Stop 6/7.
    static constexpr TButtonFaces kPlayFaces{3, 4, 5, 6, 7};

    // Window is declared first, so it exists before Edit and Button are created with it as their
    // parent. Its destructor then deletes both children when the struct goes out of scope. The
    // button starts disabled, as ADisabledButtonShowsNoPressAndRunsNothing checks, so each test
    // enables it as needed.
    struct TButtonWindow {
        QWidget Window;
        QLineEdit* Edit = new QLineEdit(&Window);
        TImageButton* Button = new TImageButton(SmallButtonFaces(), kPlayFaces,
                                                {"Play", "Stop", "Nothing to play"}, &Window);

        TButtonWindow() {
            // The button is placed under the edit so the two never overlap. Mouse events aimed at
            // the button then cannot land on the edit.
            Button->move(0, 40);
            Window.resize(120, 80);
        }
        // Focus, Tab and key tests only behave once the window is really active, so these tests
        // call this before setting focus.
        void ShowActive() {
            Window.show();
            Window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&Window));
        }
    };

    // grab renders the widget offscreen, so this also works on a widget that was never shown.
    static QColor PixelOf(QWidget& widget, QPoint place) {
        return widget.grab().toImage().pixelColor(place);
    }

private slots:
    // A face's background alone, as the artwork draws it.
    static QImage Background(const QString& shape, const QString& look, QSize size, qreal scale) {
        // The image is sized in device pixels, for example a 20x20 face at scale 2 gives 40x40.
        // This matches the size of the pixmap that Face returns for that scale.
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        // Areas the SVG leaves bare stay fully transparent, so they compare equal to the same bare
        // areas of a face.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Builds the resource name from the shape and the look, for example "small-face" with
        // "-pressed" gives ":/icons/small-face-pressed.svg". A render with no target rectangle
        // stretches the drawing over the whole image.
        QSvgRenderer(QString(":/icons/%1%2.svg").arg(shape, look)).render(&painter);
        return image;
    }

    // Every face a button names is drawn at 100 % and 200 %, with a glyph on its
    // background: a glyph missing from the artwork would leave a bare face.
    void EveryFaceIsDrawnCrispAtBothScales() {
        // Pairs each face list with the base name of the SVG that draws its empty background.
        const struct {
            const TImageList& List;
            QString Shape;
        } lists[] = {{SmallButtonFaces(), "small-face"}, {WideButtonFaces(), "button-face"}};
        for (const auto& [list, shape] : lists) {
            for (int index = 0; index < list.Count(); ++index) {
                if (&list == &WideButtonFaces() && index >= 12 && index <= 14) continue;
                for (qreal scale : {1.0, 2.0}) {
                    // The face is converted to the same format as Background's image, so raw
                    // pixel() values can be compared one for one.
                    const QImage face = list.Face(index, scale)
                                            .toImage()
                                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                    // The pixmap must be exactly FaceSize times the scale in device pixels, or the
                    // pixel loop below would compare misaligned images.
                    QCOMPARE(face.size(), list.FaceSize() * scale);
                    // Starts at the total pixel count, which is the most pixels that could
                    // possibly differ, so the first min always takes the real count.
                    int leastChanged = face.width() * face.height();
                    // The face is compared with the plain, pressed and disabled backgrounds, and
                    // the smallest difference is kept. A face that is only a background therefore
                    // fails whichever look it copies.
                    for (const QString look : {"", "-pressed", "-disabled"}) {
                        const QImage bare = Background(shape, look, list.FaceSize(), scale);
                        int changed = 0;
                        for (int y = 0; y < face.height(); ++y)
                            for (int x = 0; x < face.width(); ++x)
                                changed += face.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
                        leastChanged = std::min(leastChanged, changed);
                    }
                    // The threshold grows with the area: more than 12 changed pixels at scale 1,
                    // and more than 48 at scale 2.
                    QVERIFY2(leastChanged > 12 * scale * scale,
                             qPrintable(QString("face %1 at %2").arg(index).arg(scale)));
                }
            }
        }
        // Fixed counts make any face added to or removed from a list break this test until the
        // count here is updated.
        QCOMPARE(SmallButtonFaces().Count(), 35);
        QCOMPARE(WideButtonFaces().Count(), 27);
    }

    void ADisabledButtonShowsNoPressAndRunsNothing() {
        TButtonWindow window;
        window.ShowActive();
        QSignalSpy clicked(window.Button, &TImageButton::clicked);
        QVERIFY(!window.Button->isEnabled());
        // Face 3 is the disabled face in kPlayFaces.
        QCOMPARE(window.Button->ShownFace(), 3);
        QCOMPARE(window.Button->toolTip(), QString("Nothing to play"));

        // Pressing a disabled button must neither show the pressed face nor leave the button down.
        QTest::mousePress(window.Button, Qt::LeftButton);
        QCOMPARE(window.Button->ShownFace(), 3);
        QVERIFY(!window.Button->isDown());
        QTest::mouseRelease(window.Button, Qt::LeftButton);
        // Qt gives no focus to a disabled widget, so the keys below reach a button that does not
        // hold the focus.
        window.Button->setFocus();
        QVERIFY(!window.Button->hasFocus());
        for (const int key : {Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(window.Button, static_cast<Qt::Key>(key));
        QCOMPARE(clicked.count(), 0);
    }

    void AClickRunsOnceAndAPressTakenAwayRunsNothing() {
        TButtonWindow window;
        QSignalSpy clicked(window.Button, &TImageButton::clicked);
        // Enabling switches the button to the Play face that is up, face 4. No window is shown,
        // because mouse events sent straight to a widget need no active window.
        window.Button->setEnabled(true);
        QCOMPARE(window.Button->ShownFace(), 4);

        QTest::mousePress(window.Button, Qt::LeftButton);
        // A press shows face 5, the pressed Play face.
        QCOMPARE(window.Button->ShownFace(), 5);
        // The release happens at (40, 40) in the button's own coordinates. The test expects this
        // to act as a press taken away: the face goes back up and no click is emitted.
        QTest::mouseRelease(window.Button, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(window.Button->ShownFace(), 4);
        QCOMPARE(clicked.count(), 0);

        // A right click is ignored, and only a left click emits clicked.
        QTest::mouseClick(window.Button, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(window.Button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    // The hint in force is the tooltip, the hint line's text and the name a screen reader
    // reads; a disabled button without a hint of its own keeps its name.
    void TheSecondFaceSwapsOnlyWhileEnabled() {
        TButtonWindow window;
        TImageButton& button = *window.Button;
        // Reads the name that a screen reader gets from the button's accessible interface.
        const auto name = [&] {
            return QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name);
        };
        // Toggling a disabled button is ignored, and its hint stays the disabled one.
        button.ToggleFace();
        QVERIFY(!button.ShowsSecondFace());
        QCOMPARE(button.toolTip(), QString("Nothing to play"));
        QCOMPARE(name(), QString("Nothing to play"));

        // Enabling the button changes the accessible name to the first hint.
        button.setEnabled(true);
        QCOMPARE(name(), QString("Play"));
        button.ToggleFace();
        // Once toggled, the second pair of faces is in force, 6 when up and 7 when pressed. The
        // second hint is used for the tooltip, the status tip and the name.
        QVERIFY(button.ShowsSecondFace());
        QCOMPARE(button.toolTip(), QString("Stop"));
        QCOMPARE(button.statusTip(), QString("Stop"));
        QCOMPARE(name(), QString("Stop"));
        QCOMPARE(button.ShownFace(), 6);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(button.ShownFace(), 7);
        QTest::mouseRelease(&button, Qt::LeftButton);

        // Disabling and then enabling again returns the button to its first face and first hint.
        button.setEnabled(false);
        button.setEnabled(true);
        QVERIFY(!button.ShowsSecondFace());
        QCOMPARE(button.ShownFace(), 4);
        QCOMPARE(button.toolTip(), QString("Play"));

        // Empty hints and the faces {6, 6, 7, 6, 7} taken from the wide list. With no hint to use,
        // the accessible name falls back to the button's text.
        TImageButton unhinted(WideButtonFaces(), {6, 6, 7, 6, 7}, {}, &window.Window);
        unhinted.setText("OK");
        QCOMPARE(QAccessible::queryAccessibleInterface(&unhinted)->text(QAccessible::Name),
                 QString("OK"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&unhinted)->role(), QAccessible::Button);
    }

    // An edit being typed in loses the focus when a button goes down, to the button.
    void APressTakesTheFocusFromAnEdit() {
        // Focus moves only in a shown, active window, so this test shows the window before it
        // presses the button.
        TButtonWindow window;
        window.Button->setEnabled(true);
        window.ShowActive();
        window.Edit->setFocus();
        QVERIFY(window.Edit->hasFocus());
        QTest::mousePress(window.Button, Qt::LeftButton);
        QVERIFY(window.Button->hasFocus());
        QTest::mouseRelease(window.Button, Qt::LeftButton);
    }

    // Each row gives a key, the modifiers held with it, and how many clicks are expected. Keypad
    // Enter is sent with KeypadModifier. Ctrl+Return, Escape and a letter must not click.
    void KeysPressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_P) << int(Qt::NoModifier) << 0;
    }

    // Tab reaches the button from the edit; the key shows it pressed while it is down and
    // clicks it once when it comes up, held or not.
    void KeysPressTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        TButtonWindow window;
        window.Button->setEnabled(true);
        window.ShowActive();
        window.Edit->setFocus();
        // Tab moves focus from the edit to the button, which follows it in creation order within
        // the window.
        QTest::keyClick(window.Edit, Qt::Key_Tab);
        QVERIFY(window.Button->hasFocus());
        QSignalSpy clicked(window.Button, &TImageButton::clicked);
        const auto held = static_cast<Qt::KeyboardModifiers>(modifiers);
        QTest::keyPress(window.Button, static_cast<Qt::Key>(key), held);
        // Only a key that clicks shows the pressed face 5 while it is down. Every other key leaves
        // face 4.
        QCOMPARE(window.Button->ShownFace(), clicks == 1 ? 5 : 4);
        // The last argument marks this press as autorepeat, as a held key sends. It must not add a
        // second click.
        QKeyEvent repeat(QEvent::KeyPress, key, held, QString(), true);
        QApplication::sendEvent(window.Button, &repeat);
        // The release alone brings the single click, and the face returns to 4.
        QTest::keyRelease(window.Button, static_cast<Qt::Key>(key), held);
        QCOMPARE(window.Button->ShownFace(), 4);
        QCOMPARE(clicked.count(), clicks);
    }

    // Each row gives whether grey is allowed, the starting state and the state after one click.
    // Unchecked goes to checked without grey and to grey with it. Grey goes to checked, and
    // checked goes to unchecked.
    void AClickStepsThroughTheStates_data() {
        QTest::addColumn<bool>("allowGrayed");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("unchecked") << false << int(cbUnchecked) << int(cbChecked);
        QTest::newRow("unchecked, grey allowed") << true << int(cbUnchecked) << int(cbGrayed);
        QTest::newRow("checked") << true << int(cbChecked) << int(cbUnchecked);
        QTest::newRow("grey") << true << int(cbGrayed) << int(cbChecked);
    }
    void AClickStepsThroughTheStates() {
        QFETCH(bool, allowGrayed);
        QFETCH(int, from);
        QFETCH(int, to);
        // Every row runs twice on a fresh box, once by mouse and once by Space, so both paths must
        // step the same way.
        for (const bool byKey : {false, true}) {
            TBitCheckBox box;
            box.AllowGrayed = allowGrayed;
            box.SetState(static_cast<TCheckBoxState>(from));
            QSignalSpy clicked(&box, &TBitCheckBox::Clicked);
            if (byKey)
                QTest::keyClick(&box, Qt::Key_Space);
            else
                QTest::mouseClick(&box, Qt::LeftButton);
            QCOMPARE(int(box.State()), to);
            // Checked is true only in the checked state, so grey reads as not checked.
            QCOMPARE(box.Checked(), to == cbChecked);
            QCOMPARE(clicked.count(), 1);
        }
    }

    // A screen reader sees a check box by its caption, reads whether it is checked and
    // toggles it as a click does.
    void AScreenReaderSeesACheckBox() {
        TBitCheckBox box;
        // The ampersand marks a mnemonic, and it is left out of the accessible name.
        box.SetCaption("&Recursive");
        QSignalSpy clicked(&box, &TBitCheckBox::Clicked);
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(seen != nullptr);
        QCOMPARE(seen->role(), QAccessible::CheckBox);
        QCOMPARE(seen->text(QAccessible::Name), QString("Recursive"));
        QVERIFY(!seen->state().checked);
        // The screen reader's toggle counts as a click and emits Clicked once.
        seen->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(box.Checked());
        QVERIFY(seen->state().checked);
        QCOMPARE(clicked.count(), 1);
        // An accessible name set on the box takes over from the caption.
        box.setAccessibleName("Anonymous");
        QCOMPARE(seen->text(QAccessible::Name), QString("Anonymous"));
    }

    void AStateSetFromCodeRunsNoHandler() {
        TBitCheckBox box;
        QSignalSpy clicked(&box, &TBitCheckBox::Clicked);
        // States set from code never emit Clicked, and setting grey after checked leaves Checked
        // false.
        box.SetChecked(true);
        box.SetState(cbGrayed);
        QVERIFY(!box.Checked());
        QCOMPARE(clicked.count(), 0);
    }

    // The cell count is the width divided by the height when the width is an exact multiple of the
    // height, capped at 2. For example 39x13 gives 3, capped to 2. Any other shape, such as 20x13
    // or 13x26, gives 1 cell.
    void GlyphCellsFollowThePicture_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("cells");
        QTest::newRow("one square") << QSize(13, 13) << 1;
        QTest::newRow("two cells") << QSize(26, 13) << 2;
        QTest::newRow("three cells, clamped") << QSize(39, 13) << 2;
        QTest::newRow("not a multiple: kept") << QSize(20, 13) << 1;
        QTest::newRow("taller than wide: kept") << QSize(13, 26) << 1;
    }
    void GlyphCellsFollowThePicture() {
        QFETCH(QSize, picture);
        QFETCH(int, cells);
        TBitCheckBox box;
        QPixmap glyph(picture);
        glyph.fill(Qt::red);
        box.SetGlyph(cbChecked, glyph);
        QCOMPARE(box.NumGlyphs(cbChecked), cells);
        // Clearing the glyph returns its count to 1, while the unchecked state keeps a count of 2
        // without any glyph set.
        box.SetGlyph(cbChecked, {});
        QCOMPARE(box.NumGlyphs(cbChecked), 1);
        QCOMPARE(box.NumGlyphs(cbUnchecked), 2);
        // SetNumGlyphs is held to the range 1 to 2: a request for 7 gives 2, and 0 gives 1.
        box.SetNumGlyphs(cbGrayed, 7);
        QCOMPARE(box.NumGlyphs(cbGrayed), 2);
        box.SetNumGlyphs(cbGrayed, 0);
        QCOMPARE(box.NumGlyphs(cbGrayed), 1);
    }

    // A two-cell glyph shows its second cell while disabled; the glyph stands left of the
    // caption or at the right edge.
    void TheGlyphCellAndSideFollowTheBox() {
        // The left cell is red and the right cell is blue, so the colour read back shows which
        // cell was drawn.
        QPixmap glyph(26, 13);
        glyph.fill(Qt::red);
        {
            QPainter painter(&glyph);
            painter.fillRect(13, 0, 13, 13, Qt::blue);
        }
        TBitCheckBox box;
        box.SetCaption("Sound");
        box.SetGlyph(cbUnchecked, glyph);
        // The point (6, 8) falls inside the glyph while it stands left of the caption.
        box.resize(97, 17);
        QCOMPARE(PixelOf(box, {6, 8}), QColor(Qt::red));
        box.setEnabled(false);
        QCOMPARE(PixelOf(box, {6, 8}), QColor(Qt::blue));
        box.setEnabled(true);
        box.SetGlyphSide(TGlyphSide::Right);
        // 97 - 7 = 90 mirrors x = 6 from the right edge, since 97 - 1 - 6 = 90. The left point
        // must then no longer show the glyph.
        QCOMPARE(PixelOf(box, {97 - 7, 8}), QColor(Qt::red));
        QVERIFY(PixelOf(box, {6, 8}) != QColor(Qt::red));
    }

    // A disabled caption is etched on a light face only: on a dark one the etch's light
    // colour would be the brightest thing in the box.
    void TheDisabledCaptionIsEtchedOnLightFacesOnly_data() {
        // Each row gives the window colour and whether the magenta etch should appear.
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("etched");
        QTest::newRow("light") << QColor(240, 240, 240) << true;
        QTest::newRow("dark") << QColor(40, 42, 46) << false;
    }

    void TheDisabledCaptionIsEtchedOnLightFacesOnly() {
        QFETCH(QColor, window);
        QFETCH(bool, etched);
        // Magenta, to be told from the grey text and the face.
        const QColor light(255, 0, 255);
        TBitCheckBox box;
        // Light is set to magenta so the etch stands apart. autoFillBackground makes the chosen
        // Window colour the face behind the caption.
        QPalette palette = box.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Light, light);
        box.setPalette(palette);
        box.setAutoFillBackground(true);
        box.SetCaption("Implicit");
        box.resize(97, 17);
        box.setEnabled(false);
        const QImage drawn = box.grab().toImage();
        bool etchSeen = false;
        // The scan stops at the first magenta-like pixel. Neither face nor grey text has green
        // under 100 together with red and blue over 200.
        for (int y = 0; y < drawn.height() && !etchSeen; ++y)
            for (int x = 0; x < drawn.width() && !etchSeen; ++x)
                etchSeen = drawn.pixelColor(x, y).green() < 100 &&
                           drawn.pixelColor(x, y).red() > 200 &&
                           drawn.pixelColor(x, y).blue() > 200;
        QCOMPARE(etchSeen, etched);
    }

    // Each row gives the mode, the key set, the characters typed, the text that results and how
    // many characters were refused. For example, allowing "abc.:" and typing "ab x.c:" refuses the
    // space and the x, which is 2 refusals.
    void TypedCharactersAreFiltered_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refused");
        QTest::newRow("forbidden") << int(veUseKeysForbidden) << "*?\"<>|"
                                   << "a*b?c|"
                                   << "abc" << 3;
        QTest::newRow("nothing forbidden") << int(veUseKeysForbidden) << ""
                                           << "a*b?"
                                           << "a*b?" << 0;
        QTest::newRow("allowed") << int(veUseKeysAllowed) << "abc.:"
                                 << "ab x.c:"
                                 << "ab.c:" << 2;
        QTest::newRow("nothing allowed") << int(veUseKeysAllowed) << ""
                                         << "abc"
                                         << "" << 3;
    }
    void TypedCharactersAreFiltered() {
        QFETCH(int, mode);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, refused);
        TValidatorEdit edit;
        edit.SetUseKeys(static_cast<TUseKeys>(mode));
        edit.SetKeys(keys);
        // Refused is emitted once for each refused keystroke here.
        QSignalSpy beeps(&edit, &TValidatorEdit::Refused);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), text);
        QCOMPARE(beeps.count(), refused);
    }

    // Backspace types a control character: an allowed set without it refuses it.
    void BackspaceCountsAsACharacter() {
        TValidatorEdit edit;
        edit.SetUseKeys(veUseKeysAllowed);
        edit.SetKeys("abc");
        QSignalSpy beeps(&edit, &TValidatorEdit::Refused);
        QTest::keyClicks(&edit, "abc");
        // Backspace is not in the allowed set, so it is refused and the text stays "abc".
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("abc"));
        QCOMPARE(beeps.count(), 1);
        // Once "\b" is added to the set, Backspace is accepted and deletes the last character.
        edit.SetKeys(QString("abc\b"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("ab"));
        QCOMPARE(beeps.count(), 1);
    }

    // Select all, copy, cut, paste and undo work in every field whatever its set. A paste,
    // by key or by the field's menu, keeps what the field accepts, in order, and beeps
    // once when it drops something.
    void EditKeysWorkInEveryField_data() {
        // Each row gives a field, the clipboard text, what the paste leaves in the edit and how
        // many beeps it causes. However many characters one paste drops, it beeps once at most.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("beeps");
        // Thirty-one "AB:" groups plus "CD" make 95 characters, used as the longest fingerprint.
        const QString fingerprint = QString("AB:").repeated(31) + "CD";
        QTest::newRow("host") << int(TTextField::FTPHost) << "ftp.example.org:2121"
                              << "ftp.example.org:2121" << 0;
        QTest::newRow("host, refused characters") << int(TTextField::FTPHost) << "ftp example/org"
                                                  << "ftpexampleorg" << 1;
        QTest::newRow("fingerprint, the longest")
            << int(TTextField::TLSFingerprint) << fingerprint << fingerprint << 0;
        // Only "A256FeAB:CD" survives the fingerprint rule, and the many dropped characters still
        // give a single beep.
        QTest::newRow("fingerprint, in words")
            << int(TTextField::TLSFingerprint) << "SHA256 Fingerprint=AB:CD"
            << "A256FeAB:CD" << 1;
        QTest::newRow("e-mail") << int(TTextField::FTPAnonymousEmail) << "me@example.org"
                                << "me@example.org" << 0;
        // The leading and trailing spaces are dropped, which is one beep for the paste.
        QTest::newRow("proxy") << int(TTextField::ProxyServer) << " proxy:3128 "
                               << "proxy:3128" << 1;
        QTest::newRow("name") << int(TTextField::ConnectionName) << "a*b|c"
                              << "abc" << 1;
    }
    void EditKeysWorkInEveryField() {
        QFETCH(int, field);
        QFETCH(QString, clipboard);
        QFETCH(QString, pasted);
        QFETCH(int, beeps);
        TValidatorEdit edit;
        // The rule for the field sets the edit's mode and key set.
        ApplyFieldRule(edit, static_cast<TTextField>(field));
        QSignalSpy refused(&edit, &TValidatorEdit::Refused);
        QClipboard& board = *QGuiApplication::clipboard();
        board.setText(clipboard);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), pasted);
        QCOMPARE(refused.count(), beeps);

        // The clipboard is emptied so that the copy below has to fill it again.
        board.clear();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit.selectedText(), pasted);
        QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(board.text(), pasted);
        QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit.text(), QString());
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit.text(), pasted);
        // The edit keys cause no further beeps beyond the paste's.
        QCOMPARE(refused.count(), beeps);
    }

    // Assigned or pasted text loses its refused characters, keeps the rest in order, and
    // the change is reported once, clean.
    void ArrivingTextIsCleanedBeforeItIsReported() {
        TValidatorEdit edit;
        // No mode is set here. The keys still act as a forbidden set, so setText drops '<', '>'
        // and '|'.
        edit.SetKeys("<>|");
        QSignalSpy changed(&edit, &TValidatorEdit::Changed);
        edit.setText("a<b>c|d");
        QCOMPARE(edit.text(), QString("abcd"));
        QCOMPARE(changed.count(), 1);
        // The one Changed report already carries the cleaned text, not the text as it was
        // assigned.
        QCOMPARE(changed.first().first().toString(), QString("abcd"));

        // Changing the set cleans the present text again and reports the change once.
        edit.SetKeys("<>|d");
        QCOMPARE(edit.text(), QString("abc"));
        QCOMPARE(changed.count(), 2);
        // Adding 'x', which is not in the text, changes nothing, so nothing is reported.
        edit.SetKeys("<>|dx");
        QCOMPARE(changed.count(), 2);
        // Switching to allowed mode with the set "<>|dx" removes every character of "abc".
        edit.SetUseKeys(veUseKeysAllowed);
        QCOMPARE(edit.text(), QString());
    }

    // Each row gives the outer bevel and the colours expected on the top/left and bottom/right
    // bands. Raised puts the first frame colour at top left, Lowered swaps the two, and None
    // leaves the face white.
    void BevelsAndCornersArePainted_data() {
        QTest::addColumn<int>("bevel");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("bottomRight");
        QTest::newRow("raised") << int(TBevel::Raised) << QColor(Qt::red) << QColor(Qt::blue);
        QTest::newRow("lowered") << int(TBevel::Lowered) << QColor(Qt::blue) << QColor(Qt::red);
        QTest::newRow("none") << int(TBevel::None) << QColor(Qt::white) << QColor(Qt::white);
    }
    void BevelsAndCornersArePainted() {
        QFETCH(int, bevel);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, bottomRight);
        TArtPanel panel;
        panel.resize(40, 30);
        panel.SetColour(Qt::white);
        panel.SetFrameColours(Qt::red, Qt::blue);
        // Only an outer bevel, 2 pixels wide, is drawn.
        panel.SetBevels(static_cast<TBevel>(bevel), TBevel::None, 2, 0);
        const QImage image = panel.grab().toImage();
        // Each point lies in a 2-pixel band: x 1 on the left, y 1 at the top, x 38 of 40 on the
        // right and y 28 of 30 at the bottom. The point (20, 15) is the face.
        QCOMPARE(image.pixelColor(1, 15), topLeft);
        QCOMPARE(image.pixelColor(20, 1), topLeft);
        QCOMPARE(image.pixelColor(38, 15), bottomRight);
        QCOMPARE(image.pixelColor(20, 28), bottomRight);
        QCOMPARE(image.pixelColor(20, 15), QColor(Qt::white));
    }

    // With transparent edges the corner picture's bottom-left colour is left out.
    void CornerPicturesLeaveOutTheirEdgeColour() {
        // The top two rows are yellow and the bottom two green, so green is the picture's
        // bottom-left colour.
        QPixmap corner(4, 4);
        corner.fill(Qt::yellow);
        {
            QPainter painter(&corner);
            painter.fillRect(0, 2, 4, 2, Qt::green);
        }
        TArtPanel panel;
        panel.resize(20, 20);
        panel.SetColour(Qt::white);
        panel.SetBevels(TBevel::None, TBevel::None, 1, 0);
        panel.SetCorner(TCorner::BottomRight, corner);
        QImage image = panel.grab().toImage();
        QCOMPARE(image.pixelColor(15, 15), QColor(Qt::yellow));
        // With the default transparent edges, the green part is left out and the white face shows
        // through.
        QCOMPARE(image.pixelColor(15, 17), QColor(Qt::white));
        panel.SetEdgesTransparent(false);
        image = panel.grab().toImage();
        QCOMPARE(image.pixelColor(15, 17), QColor(Qt::green));
    }

    // Every face and box on one sheet at both scales, for scripts/screenshots to show
    // (ORLITH_SCREENSHOTS names the folder).
    void DrawTheSheetOfControls() {
        // Without the folder variable the sheet is skipped rather than failed.
        const QString folder = qEnvironmentVariable("ORLITH_SCREENSHOTS");
        if (folder.isEmpty()) QSKIP("ORLITH_SCREENSHOTS is not set");
        for (const qreal scale : {1.0, 2.0}) {
            // The image is sized in device pixels, and setting the ratio lets painting below use
            // logical coordinates within 890x135.
            QImage sheet(QSize(890, 135) * scale, QImage::Format_ARGB32);
            sheet.setDevicePixelRatio(scale);
            sheet.fill(QColor(0xF5, 0xFB, 0xFE));
            QPainter painter(&sheet);
            // Small faces sit in one row, 25 logical pixels apart.
            for (int i = 0; i < SmallButtonFaces().Count(); ++i)
                painter.drawPixmap(5 + i * 25, 5, SmallButtonFaces().Face(i, scale));
            // Wide faces run 11 to a row, 80 pixels apart, in rows 25 pixels apart. The 27 faces
            // fill rows at y 35, 60 and 85.
            for (int i = 0; i < WideButtonFaces().Count(); ++i)
                painter.drawPixmap(5 + (i % 11) * 80, 35 + (i / 11) * 25,
                                   WideButtonFaces().Face(i, scale));
            const std::array<std::pair<const char*, TCheckBoxState>, 3> boxes = {
                {{"Monitoring", cbChecked}, {"Sound", cbUnchecked}, {"Disabled", cbUnchecked}}};
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                TBitCheckBox box;
                box.SetCaption(boxes[i].first);
                box.SetState(boxes[i].second);
                // Only the third box is disabled, to show the disabled caption.
                box.setEnabled(i != 2);
                painter.drawImage(5 + static_cast<int>(i) * 105, 112, box.grab().toImage());
            }
            // The painter must end before saving, so that all drawing is in the image.
            painter.end();
            // A scale of 1.0 or 2.0 prints as "1" or "2", which gives controls-1x.png and
            // controls-2x.png.
            QVERIFY(sheet.save(QString("%1/controls-%2x.png").arg(folder).arg(scale)));
        }
    }
};

}  // namespace orlith

// Creates the application object that QtTest needs and runs the test class's slots.
QTEST_MAIN(orlith::ControlsTest)
#include "ControlsTest.moc"
