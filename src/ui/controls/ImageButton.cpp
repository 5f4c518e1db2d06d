#include "ui/controls/ImageButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/ImageButtonRegistry.h"
#include "ui/controls/ImageList.h"

namespace orlith {

TImageButton::TImageButton(const TImageList& list, TImageButtonRegistry& registry, QWidget* parent)
    : QWidget(parent), Faces(list), Registry(registry) {
    setFixedSize(Faces.FaceSize());
    setFocusPolicy(Qt::NoFocus);
}

QSize TImageButton::sizeHint() const {
    return Faces.FaceSize();
}

void TImageButton::ShowFace(int index) {
    if (Face == index) return;
    Face = index;
    update();
}

bool TImageButton::Enabled() const {
    return Registry.IsEnabled(*this);
}

void TImageButton::paintEvent(QPaintEvent*) {
    if (Face < 0) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Faces.Face(Face, devicePixelRatioF()));
}

void TImageButton::mousePressEvent(QMouseEvent* event) {
    Registry.MouseDown(*this, event->button());
}

// Released away from the button, the press is taken back: the face returns, nothing runs.
void TImageButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = Registry.IsPressed(*this);
    Registry.MouseUp(*this, event->button());
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && Enabled())
        emit Clicked();
}

}  // namespace orlith
