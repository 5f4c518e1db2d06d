#include "ui/dialogs/LogoDialog.h"

#include <QPainter>

#include "ui/controls/Palette.h"

namespace orlith {

TLogoDialog::TLogoDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kPageColour);
    colours.setColor(QPalette::WindowText, kTextColour);
    colours.setColor(QPalette::Text, kTextColour);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledTextColour);
    colours.setColor(QPalette::Disabled, QPalette::Text, kDisabledTextColour);
    setPalette(colours);
}

// The strip's colour runs up the whole left edge above the logo, which sits at the bottom;
// drawn from the artwork at the screen's scale, it stays crisp.
void TLogoDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(0, 0, kLogoWidth, height(), kCaptionBarColour);
    painter.fillRect(kLogoWidth - 1, 0, 1, height(), kFrameColour);
    Logo.render(&painter, QRectF(0, height() - kLogoHeight, kLogoWidth, kLogoHeight));
    painter.setPen(kTextColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orlith
