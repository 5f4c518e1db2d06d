#pragma once

#include <QAbstractButton>

class QPainter;

namespace orlith {

// A button of the program's own look that works from the keyboard as a push button does:
// it takes the focus with Tab, Space or Enter press it and it clicks when the key comes up.
class TKeyboardButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TKeyboardButton(QWidget* parent = nullptr);

protected:
    // The keyboard's focus, drawn over the button's own picture.
    void DrawFocus(QPainter& painter) const;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool EnterHeld = false;
};

}  // namespace orlith
