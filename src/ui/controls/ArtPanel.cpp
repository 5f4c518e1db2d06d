/*
 * A widget that paints a flat fill, an outer and an inner bevel separated by a border gap, a
 * one-line caption and up to four corner pictures. Each setter only stores its value and calls
 * update(), so all drawing happens in paintEvent. That method paints in a fixed order (fill,
 * bevels, caption, corners), so corner pictures end up on top of everything else.
 */
#include "ui/controls/ArtPanel.h"

#include <QBitmap>
#include <QPainter>
#include <algorithm>

namespace orlith {

// The colours are copied from the palette once, so a later palette change does not reach them.
TArtPanel::TArtPanel(QWidget* parent)
    : QWidget(parent),
      Colour(palette().window().color()),
      Highlight(palette().light().color()),
      Shadow(palette().dark().color()) {}

void TArtPanel::SetColour(const QColor& colour) {
    Colour = colour;
    update();
}

void TArtPanel::SetFrameColours(const QColor& highlight, const QColor& shadow) {
    Highlight = highlight;
    Shadow = shadow;
    update();
}

void TArtPanel::SetBevels(TBevel outer, TBevel inner, int bevelWidth, int borderWidth) {
    Outer = outer;
    Inner = inner;
    // Negative widths are clamped to zero so that DrawBevel and the border inset never grow the
    // area.
    BevelWidth = std::max(0, bevelWidth);
    BorderWidth = std::max(0, borderWidth);
    update();
}

void TArtPanel::SetCaption(const QString& caption) {
    Text = caption;
    update();
}

void TArtPanel::SetCaptionAlignment(Qt::Alignment alignment) {
    Alignment = alignment;
    update();
}

void TArtPanel::SetCorner(TCorner corner, const QPixmap& picture) {
    Corners[static_cast<std::size_t>(corner)] = picture;
    update();
}

void TArtPanel::SetEdgesTransparent(bool transparent) {
    EdgesTransparent = transparent;
    update();
}

// A lowered bevel is dark at the top and left, a raised one at the bottom and right.
void TArtPanel::DrawBevel(QPainter& painter, QRect& area, TBevel bevel) const {
    if (bevel == TBevel::None) return;
    const QColor& topLeft = bevel == TBevel::Lowered ? Shadow : Highlight;
    const QColor& bottomRight = bevel == TBevel::Lowered ? Highlight : Shadow;
    // Each pass draws a one-pixel ring and shrinks the caller's area by one pixel per side,
    // stopping early once it is empty; for example, 10x6 with BevelWidth 2 leaves 6x2.
    for (int i = 0; i < BevelWidth && area.width() > 0 && area.height() > 0; ++i) {
        painter.fillRect(area.left(), area.top(), area.width(), 1, topLeft);
        painter.fillRect(area.left(), area.top(), 1, area.height(), topLeft);
        painter.fillRect(area.left(), area.bottom(), area.width(), 1, bottomRight);
        painter.fillRect(area.right(), area.top(), 1, area.height(), bottomRight);
        area.adjust(1, 1, -1, -1);
    }
}

QPixmap TArtPanel::CornerPicture(TCorner corner) const {
    const QPixmap& picture = Corners[static_cast<std::size_t>(corner)];
    // A copy is masked, so the stored picture itself is never changed.
    if (!EdgesTransparent || picture.isNull()) return picture;
    const QImage image = picture.toImage();
    QPixmap masked = picture;
    // The mask is built from the colour of the picture's bottom-left pixel.
    masked.setMask(QBitmap::fromImage(
        image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return masked;
}

void TArtPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colour);
    QRect area = rect();
    DrawBevel(painter, area, Outer);
    // The gap stays in the fill colour; for example, 100x40 with both bevels 2 wide and
    // BorderWidth 3 leaves 86x26 for the caption.
    area.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    DrawBevel(painter, area, Inner);

    if (!Text.isEmpty()) {
        painter.setPen(palette().windowText().color());
        QString line = Text;
        // The caption is drawn as a single line, so line breaks are shown as spaces.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        painter.drawText(
            area, static_cast<int>(Alignment) | Qt::TextSingleLine | Qt::TextExpandTabs, line);
    }

    // Corners are placed one pixel inside the widget edge whatever the bevel widths, so they cover
    // the bevels.
    const QRect corners = rect().adjusted(1, 1, -1, -1);
    for (TCorner corner :
         {TCorner::TopLeft, TCorner::TopRight, TCorner::BottomLeft, TCorner::BottomRight}) {
        const QPixmap picture = CornerPicture(corner);
        if (picture.isNull()) continue;
        const QSize size = picture.deviceIndependentSize().toSize();
        const bool right = corner == TCorner::TopRight || corner == TCorner::BottomRight;
        const bool bottom = corner == TCorner::BottomLeft || corner == TCorner::BottomRight;
        // For a widget 100 wide, corners.right() is 98, so a picture 16 wide starts at x 83 and
        // covers 83..98.
        const QPoint place(right ? corners.right() + 1 - size.width() : corners.left(),
                           bottom ? corners.bottom() + 1 - size.height() : corners.top());
        painter.drawPixmap(place, picture);
    }
}

}  // namespace orlith
