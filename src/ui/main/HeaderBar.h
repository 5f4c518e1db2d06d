#pragma once

#include <QWidget>
#include <array>
#include <optional>

namespace orlith {

enum class THeader { Results, Settings, Options, Help };

class THeaderButton;

// The bar across the top of the window: the two pages' tabs and Program Options at the
// left, Help at the right.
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
