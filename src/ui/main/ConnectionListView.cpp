#include "ui/main/ConnectionListView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

#include "ui/main/ConnectionItemDelegate.h"

namespace orlith {
namespace {

bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

bool ActsOnRelease(int key) {
    return key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Space;
}

}  // namespace

TConnectionListView::TConnectionListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Names are elided, never scrolled sideways: a bar there would hide the last line.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TConnectionItemDelegate(this));
}

template <typename THandling>
void TConnectionListView::AsChoice(THandling handling) {
    const QPersistentModelIndex before = currentIndex();
    handling();
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before) emit CurrentRowChosen(after.row());
}

bool TConnectionListView::Refused() {
    if (!SelectionLocked()) return false;
    if (hasFocus()) emit SelectionRefused();
    return true;
}

void TConnectionListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex pressed = indexAt(event->position().toPoint());
    PressMayChange = false;
    // A press on empty space keeps the selection as it is.
    if (!pressed.isValid()) return;
    if (Refused()) return;
    PressMayChange = true;
    AsChoice([&] { QListView::mousePressEvent(event); });
}

void TConnectionListView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && !PressMayChange) return;
    AsChoice([&] { QListView::mouseMoveEvent(event); });
}

// Every release of a press counts as a click, so both clicks of a double click do.
void TConnectionListView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (!PressMayChange || event->button() != Qt::LeftButton) return;
    PressMayChange = false;
    const QPoint at = event->position().toPoint();
    const QModelIndex released = indexAt(at);
    if (!released.isValid()) return;
    const int x = at.x() - visualRect(released).left();
    if (x >= TConnectionItemDelegate::kCheckBoxLeft && x <= TConnectionItemDelegate::kCheckBoxRight)
        emit CheckBoxClicked();
}

// The second press of a double click is a press like the first, so its release is a click
// that toggles a check box again.
void TConnectionListView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TConnectionListView::keyPressEvent(QKeyEvent* event) {
    if (ActsOnRelease(event->key())) {
        if (!event->isAutoRepeat()) PressedKey = event->key();
        event->accept();
        return;
    }
    if (IsNavigationKey(event->key()) && Refused()) {
        event->accept();
        return;
    }
    AsChoice([&] { QListView::keyPressEvent(event); });
}

void TConnectionListView::keyReleaseEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->isAutoRepeat() || !ActsOnRelease(event->key())) {
        QListView::keyReleaseEvent(event);
        return;
    }
    // A key pressed elsewhere (Enter that closed a dialog) is released here: it is not ours.
    const bool pressedHere = std::exchange(PressedKey, 0) == event->key();
    if (held != Qt::NoModifier || !pressedHere) {
        QListView::keyReleaseEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Delete:
            emit DeleteKeyReleased();
            break;
        case Qt::Key_Space:
            emit SpaceKeyReleased();
            break;
        default:
            emit EnterKeyReleased();
            break;
    }
}

// The lines are drawn on the list's focus colour.
void TConnectionListView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    viewport()->update();
}

void TConnectionListView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    PressedKey = 0;
    viewport()->update();
}

}  // namespace orlith
