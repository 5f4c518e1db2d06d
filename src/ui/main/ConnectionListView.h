#pragma once

#include <QListView>
#include <functional>

namespace orlith {

// The connection list: the mouse and the keys of a list whose lines carry a check box.
// A press never leaves it without a selection; while the selection is locked (unapplied
// settings edits) no press or key moves it.
class TConnectionListView : public QListView {
    Q_OBJECT

public:
    explicit TConnectionListView(QWidget* parent = nullptr);

    // True while the selection and the check boxes must not change.
    std::function<bool()> SelectionLocked = [] { return false; };

signals:
    // The person moved the current row (a press, a drag, a key); never sent when the
    // program moves it.
    void CurrentRowChosen(int row);
    // A click landed on a line's check box.
    void CheckBoxClicked();
    // Pressed and released in the list, without Shift, Ctrl or Alt.
    void DeleteKeyReleased();
    void EnterKeyReleased();
    void SpaceKeyReleased();
    // A press or key tried to change a locked selection while the list had the focus.
    void SelectionRefused();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool Refused();
    // Runs Qt's own handling of a person's act and tells whether it moved the current row.
    template <typename THandling>
    void AsChoice(THandling handling);
    bool PressMayChange = false;
    // The acting key last pressed while the list had the focus; 0 once released.
    int PressedKey = 0;
};

}  // namespace orlith
