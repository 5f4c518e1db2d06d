#include "ui/main/HeaderBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <functional>

#include "ui/controls/Palette.h"

namespace orlith {
namespace {

constexpr int kHeight = 35;

}  // namespace

// One header button: a picture stretched over it with a bold caption on top.
class THeaderButton : public QWidget {
public:
    THeaderButton(const QString& caption, int width, QWidget* parent) : QWidget(parent) {
        setCursor(Qt::PointingHandCursor);
        Caption = new QLabel(caption, this);
        QFont font = Caption->font();
        font.setBold(true);
        Caption->setFont(font);
        // The design's width, or more where the font needs it.
        setFixedSize(std::max(width, QFontMetrics(font).horizontalAdvance(caption) + 28), kHeight);
        Caption->setAlignment(Qt::AlignCenter);
        Caption->setGeometry(rect());
        // The label is part of the picture: presses on it are the button's.
        Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    std::function<void()> Triggered;
    bool Current = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        static QSvgRenderer normal(QStringLiteral(":/icons/header-button.svg"));
        static QSvgRenderer current(QStringLiteral(":/icons/header-button-current.svg"));
        (Current ? current : normal).render(&painter, QRectF(rect()));
        // The pale art is shaded to the palette, so the caption keeps its contrast.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(rect(), Colours().HeaderShade);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        Held = true;
        Caption->move(1, 1);
    }
    // Released outside, the caption only moves back.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !Held) return;
        Held = false;
        Caption->move(0, 0);
        const QPoint at = event->position().toPoint();
        if (at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height() && Triggered)
            Triggered();
    }

private:
    QLabel* Caption;
    bool Held = false;
};

THeaderBar::THeaderBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Colours().Window);
    colours.setColor(QPalette::WindowText, Colours().Text);
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::array<std::pair<QString, int>, 4> buttons = {{{tr("Monitoring Results"), 128},
                                                             {tr("Monitoring Settings"), 131},
                                                             {tr("Program Options"), 116},
                                                             {tr("Help"), 60}}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new THeaderButton(buttons[i].first, buttons[i].second, this);
        button->setObjectName(QStringLiteral("Header%1").arg(i + 1));
        button->Triggered = [this, i] { emit Chosen(static_cast<THeader>(i)); };
        Buttons[i] = button;
        if (i == 3) layout->addStretch(1);
        layout->addWidget(button);
    }
}

void THeaderBar::SetCurrent(std::optional<THeader> header) {
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        THeaderButton* button = Buttons[i];
        button->Current = header == static_cast<THeader>(i);
        button->update();
    }
}

QPoint THeaderBar::HelpMenuPlace() const {
    const QWidget* help = Buttons[3];
    return help->mapToGlobal(QPoint(help->width() + 1, help->height()));
}

}  // namespace orlith
