#pragma once

#include <QWidget>
#include <array>
#include <optional>

namespace orlith {

enum class THeader { Results, Settings, Options, Help };

class THeaderButton;

// The bar across the top of the window: the three page buttons at the left and Help at
// the right. A button acts when the left button goes down and comes up over it; its
// caption moves one pixel while it is held, as a pressed key does.
class THeaderBar : public QWidget {
    Q_OBJECT

public:
    explicit THeaderBar(QWidget* parent = nullptr);

    // The page shown now draws its button in the current look; none for a page that has
    // no button.
    void SetCurrent(std::optional<THeader> header);
    // Where the help menu opens: the Help button's bottom right corner, on the screen.
    QPoint HelpMenuPlace() const;

signals:
    void Chosen(THeader header);

private:
    std::array<THeaderButton*, 4> Buttons{};
};

}  // namespace orlith
