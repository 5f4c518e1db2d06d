#pragma once

#include <QAbstractButton>

namespace orlith {

// A button drawn from the program's own faces: the normal face, and the pressed face
// while the mouse holds it down or a key shows it pressed.
class TImageButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TImageButton(const QString& text, QWidget* parent = nullptr);

    // Keys press a button without the mouse: the face follows, the click is the caller's.
    void SetShownPressed(bool pressed);
    bool ShownPressed() const { return KeyPressed || isDown(); }
    QSize sizeHint() const override { return {75, 21}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool KeyPressed = false;
};

}  // namespace orlith
