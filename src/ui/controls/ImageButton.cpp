#include "ui/controls/ImageButton.h"

#include <QPainter>
#include <QSvgRenderer>

#include "ui/controls/Palette.h"

namespace orlith {

TImageButton::TImageButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void TImageButton::SetShownPressed(bool pressed) {
    if (KeyPressed == pressed) return;
    KeyPressed = pressed;
    update();
}

void TImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    static QSvgRenderer normal(QStringLiteral(":/icons/button-face.svg"));
    static QSvgRenderer pressed(QStringLiteral(":/icons/button-face-pressed.svg"));
    (ShownPressed() ? pressed : normal).render(&painter, QRectF(rect()));
    painter.setPen(isEnabled() ? kTextColour : kDisabledTextColour);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRect label = rect().translated(ShownPressed() ? 1 : 0, ShownPressed() ? 1 : 0);
    painter.drawText(label, Qt::AlignCenter, text());
}

}  // namespace orlith
