/*
 * Draws and drives a frame for option dialogs: a page in the program's colours with a logo strip
 * at its left, and an OK and a Cancel picture button whose faces, hints, enabling and pressed look
 * the registry keeps. A click on OK calls Confirm and a click on Cancel rejects. Keys work in two
 * steps: the press shows the matching button pressed, and only the release of that same key acts
 * and shows the button released. Each show by the program clears the pressed look and the last
 * key, then centres the window on the primary screen.
 */
#include "ui/dialogs/OptionsDialogFrame.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageButtonRegistry.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"

namespace orlith {
namespace {

// Faces of the wide buttons: OK 6 and 7, Cancel 4 and 5; never disabled.
constexpr TButtonFaces kOkFaces{6, 6, 7, 6, 7};
constexpr TButtonFaces kCancelFaces{4, 4, 5, 4, 5};

}  // namespace

TOptionsDialogFrame::TOptionsDialogFrame(TImageButtonRegistry& registry, const QString& okHint,
                                         const QString& cancelHint, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Registry(registry),
      Ok(new TImageButton(WideButtonFaces(), registry, this)),
      Cancel(new TImageButton(WideButtonFaces(), registry, this)) {
    // Auto-fill paints the Window colour behind the children; the disabled colours set greyed
    // labels and edits apart.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kPageColour);
    colours.setColor(QPalette::WindowText, kTextColour);
    colours.setColor(QPalette::Text, kTextColour);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledTextColour);
    colours.setColor(QPalette::Disabled, QPalette::Text, kDisabledTextColour);
    setPalette(colours);
    // A click on the page takes the focus from the fields, so the keys reach the window.
    setFocusPolicy(Qt::ClickFocus);
    Ok->setObjectName(QStringLiteral("ImgBtnOk"));
    Cancel->setObjectName(QStringLiteral("ImgBtnCancel"));
    Registry.Register(*Ok, kOkFaces, okHint);
    Registry.Register(*Cancel, kCancelFaces, cancelHint);
    Registry.SetEnabled(*Ok, true);
    Registry.SetEnabled(*Cancel, true);
    connect(Ok, &TImageButton::Clicked, this, [this] { Confirm(); });
    connect(Cancel, &TImageButton::Clicked, this, &QDialog::reject);
}

// Drawn from the artwork at the screen's scale, the logo stays crisp.
void TOptionsDialogFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The strip spans the full height with a one-pixel frame line at its right edge, and the logo
    // sits at its bottom. The border's rectangle is shrunk by one pixel so its right and bottom
    // lines fall inside the window.
    painter.fillRect(0, 0, kLogoWidth, height(), kCaptionBarColour);
    painter.fillRect(kLogoWidth - 1, 0, 1, height(), kFrameColour);
    Logo.render(&painter, QRectF(0, height() - kLogoHeight, kLogoWidth, kLogoHeight));
    painter.setPen(kTextColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TOptionsDialogFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // With LastKey cleared and both buttons released, a key still held from the last showing
    // cannot answer this one.
    LastKey = 0;
    Registry.SetShownPressed(*Ok, false);
    Registry.SetShownPressed(*Cancel, false);
    // Shifts the window by the distance from its frame's centre to the screen's free centre, so
    // the title bar counts in the centring.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

TImageButton* TOptionsDialogFrame::ButtonFor(int key) const {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_O:
            return Ok;
        case Qt::Key_Escape:
        case Qt::Key_C:
            return Cancel;
        default:
            return nullptr;
    }
}

bool TOptionsDialogFrame::AnyShownPressed() const {
    return Registry.IsPressed(*Ok) || Registry.IsPressed(*Cancel);
}

// Keys an edit passes on (Enter, Escape) belong to the edit; while a button shows pressed
// other keys count for nothing, so a held key answers once.
void TOptionsDialogFrame::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (qobject_cast<QLineEdit*>(focusWidget()) != nullptr || AnyShownPressed()) return;
    // A key that maps to no button is recorded too; with no button pressed, its release does
    // nothing.
    LastKey = event->key();
    if (TImageButton* button = ButtonFor(LastKey)) Registry.SetShownPressed(*button, true);
}

void TOptionsDialogFrame::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // Auto-repeats are skipped so a held key acts once. A release of another key is ignored: if
    // Enter is pressed and C released, OK stays pressed until Enter comes up.
    if (event->isAutoRepeat() || !AnyShownPressed() || event->key() != LastKey) return;
    TImageButton* button = ButtonFor(LastKey);
    if (button == nullptr) return;
    Registry.SetShownPressed(*button, false);
    if (button == Ok)
        Confirm();
    else
        reject();
}

}  // namespace orlith
