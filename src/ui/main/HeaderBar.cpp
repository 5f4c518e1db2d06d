/*
 * Builds the window's top bar of four header buttons, each emitting Chosen with its THeader, and
 * lets the window mark the current button and find where the help menu opens.
 */
#include "ui/main/HeaderBar.h"

#include <QHBoxLayout>

#include "ui/controls/Palette.h"
#include "ui/main/HeaderButton.h"

namespace orlith {

THeaderBar::THeaderBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(THeaderButton::kHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Colours().Window);
    colours.setColor(QPalette::WindowText, Colours().Text);
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Captions with fixed widths, in THeader order; the loop turns each index into its THeader.
    const std::array<std::pair<QString, int>, 4> buttons = {{{tr("Monitoring Results"), 128},
                                                             {tr("Monitoring Settings"), 131},
                                                             {tr("Program Options"), 116},
                                                             {tr("Help"), 60}}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto header = static_cast<THeader>(i);
        // Only Results and Settings are pages; the page flag is passed to each button.
        const bool page = header == THeader::Results || header == THeader::Settings;
        auto* button = new THeaderButton(buttons[i].first, buttons[i].second, page, this);
        // Object names run Header1 to Header4.
        button->setObjectName(QStringLiteral("Header%1").arg(i + 1));
        connect(button, &THeaderButton::clicked, this, [this, header] { emit Chosen(header); });
        Buttons[i] = button;
        // The stretch before the fourth button pushes Help to the right edge.
        if (i == 3) layout->addStretch(1);
        layout->addWidget(button);
    }
}

void THeaderBar::SetCurrent(std::optional<THeader> header) {
    // A nullopt header matches no button, so none is drawn as current.
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        Buttons[i]->SetCurrent(header == static_cast<THeader>(i));
}

QPoint THeaderBar::HelpMenuPlace() const {
    const QWidget* help = Buttons[3];
    // One pixel past the Help button's right edge, at its bottom.
    return help->mapToGlobal(QPoint(help->width() + 1, help->height()));
}

}  // namespace orlith
