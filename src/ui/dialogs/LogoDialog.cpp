#include "ui/dialogs/LogoDialog.h"

#include <QPainter>

#include "ui/controls/Palette.h"

namespace orlith {

TLogoDialog::TLogoDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setAutoFillBackground(true);
    setPalette(PagePalette(palette()));
}

// Title bars set the title in a bold face beside the window's icon and its buttons.
int TLogoDialog::TitleWidth() const {
    constexpr int kIconAndButtons = 4 * 32;
    QFont title = font();
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(windowTitle()) + kIconAndButtons;
}

// The strip's colour runs up the whole left edge above the logo, which sits at the bottom;
// drawn from the artwork at the screen's scale, it stays crisp.
void TLogoDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TColours& colours = Colours();
    painter.fillRect(0, 0, kLogoWidth, height(), colours.CaptionBar);
    painter.fillRect(kLogoWidth - 1, 0, 1, height(), colours.Frame);
    Logo.render(&painter, QRectF(0, height() - kLogoHeight, kLogoWidth, kLogoHeight));
    painter.setPen(colours.Text);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orlith
