#include "ui/controls/KeyboardButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace orlith {
namespace {

bool IsEnter(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           !event.isAutoRepeat() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

TKeyboardButton::TKeyboardButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TKeyboardButton::DrawFocus(QPainter& painter) const {
    if (!hasFocus()) return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TKeyboardButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) EnterHeld = false;
}

// Enter held while the focus leaves presses nothing.
void TKeyboardButton::focusOutEvent(QFocusEvent* event) {
    if (EnterHeld) setDown(false);
    EnterHeld = false;
    QAbstractButton::focusOutEvent(event);
}

void TKeyboardButton::keyPressEvent(QKeyEvent* event) {
    if (!IsEnter(*event)) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    EnterHeld = true;
    setDown(true);
    event->accept();
}

void TKeyboardButton::keyReleaseEvent(QKeyEvent* event) {
    if (!IsEnter(*event) || !EnterHeld) {
        QAbstractButton::keyReleaseEvent(event);
        return;
    }
    EnterHeld = false;
    setDown(false);
    event->accept();
    click();
}

}  // namespace orlith
