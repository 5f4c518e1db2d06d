#pragma once

#include "ui/controls/KeyboardButton.h"

namespace orlith {

// One button of the header: a picture stretched over it with its bold caption on top,
// which moves one pixel while the button is held, as a pressed key does. A page's button
// is a page tab to a screen reader, selected while its page is shown.
class THeaderButton : public TKeyboardButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 35;

    THeaderButton(const QString& caption, int width, bool page, QWidget* parent);

    bool IsPage() const { return Page; }
    bool IsCurrent() const { return Current; }
    void SetCurrent(bool current);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Page;
    bool Current = false;
};

}  // namespace orlith
