#pragma once

#include <QDialog>
#include <QSvgRenderer>

namespace orlith {

// A dialog in the program's look: a pale page with dark text, the logo strip down the
// whole left edge and a dark frame round it.
class TLogoDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLogoWidth = 33;
    static constexpr int kLogoHeight = 130;

    // The width a desktop's title bar needs to show the window's title whole.
    int TitleWidth() const;

protected:
    TLogoDialog(QWidget* parent, Qt::WindowFlags flags);

    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer Logo{QStringLiteral(":/icons/logo-strip.svg")};
};

}  // namespace orlith
