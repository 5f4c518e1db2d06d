/*
 * Draws a button as one picture from a shared image list, chosen by whether it is enabled, which
 * face it shows and whether it is down. It keeps its tooltip, status tip and accessible name in
 * step with that face. The list is held by reference, so it must outlive the button.
 */
#include "ui/controls/ImageButton.h"

#include <QEvent>
#include <QPainter>
#include <utility>

#include "ui/controls/ImageList.h"

namespace orlith {

TImageButton::TImageButton(const TImageList& list, TButtonFaces faces, TButtonHints hints,
                           QWidget* parent)
    : TKeyboardButton(parent), Faces(list), Looks(faces), Hints(std::move(hints)) {
    // The button is exactly the size of one face.
    setFixedSize(Faces.FaceSize());
    setEnabled(false);
    ShowHint();
}

QSize TImageButton::sizeHint() const {
    return Faces.FaceSize();
}

int TImageButton::ShownFace() const {
    // Disabled takes priority over both faces; after that the face decides, and being down picks
    // that face's pressed picture.
    if (!isEnabled()) return Looks.Disabled;
    if (SecondFace) return isDown() ? Looks.Face2Pressed : Looks.Face2Normal;
    return isDown() ? Looks.Face1Pressed : Looks.Face1Normal;
}

void TImageButton::ToggleFace() {
    if (!isEnabled()) return;
    SecondFace = !SecondFace;
    ShowHint();
    update();
}

void TImageButton::ShowHint() {
    const QString& hint = !isEnabled() ? Hints.Disabled : SecondFace ? Hints.Face2 : Hints.Face1;
    setToolTip(hint);
    setStatusTip(hint);
    // A disabled button without a hint of its own is still named by what it does; one
    // without any hint by its text.
    setAccessibleName(hint.isEmpty() ? Hints.Face1 : hint);
}

void TImageButton::changeEvent(QEvent* event) {
    TKeyboardButton::changeEvent(event);
    // Every enable or disable resets the button to its first face and that face's hint.
    if (event->type() != QEvent::EnabledChange) return;
    SecondFace = false;
    ShowHint();
}

void TImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The face is taken at the widget's device pixel ratio and drawn at the top-left, with the
    // focus frame on top.
    painter.drawPixmap(0, 0, Faces.Face(ShownFace(), devicePixelRatioF()));
    DrawFocus(painter);
}

}  // namespace orlith
