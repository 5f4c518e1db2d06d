/*
 * Draws a check box from glyph pictures and a mnemonic caption, and turns mouse clicks and the
 * space bar into state changes. Each state has its own picture, either a custom one or the
 * built-in artwork rendered at the widget's scale, and each picture is cut into one or two cells.
 * paintEvent takes the current state's picture, lays out the caption beside the glyph, and draws
 * the second cell when the box is disabled. Toggle is the only path by which user input changes
 * the state and emits Clicked; SetState only repaints. The constructor installs the accessible
 * interface.
 */
#include "ui/controls/BitCheckBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QSvgRenderer>
#include <algorithm>

#include "ui/controls/BitCheckBoxAccessible.h"

namespace orlith {
namespace {

// Height in logical pixels of a built-in glyph, and also the room minimumSizeHint keeps for the
// glyph.
constexpr int kGlyphHeight = 13;
// Indexed by TCheckBoxState, so the order must stay cbUnchecked, cbChecked, cbGrayed.
constexpr const char* kBuiltInGlyphs[] = {":/icons/checkbox-unchecked.svg",
                                          ":/icons/checkbox-checked.svg",
                                          ":/icons/checkbox-grayed.svg"};

// The built-in pictures, drawn from the artwork at the widget's scale.
QPixmap BuiltInGlyph(TCheckBoxState state, qreal pixelRatio) {
    QSvgRenderer renderer(QString::fromLatin1(kBuiltInGlyphs[state]));
    // The width bound of 1000 is far beyond any glyph, so the height decides: artwork of 16 x 16
    // becomes 13 x 13.
    const QSize size =
        renderer.defaultSize().scaled(QSize(1000, kGlyphHeight), Qt::KeepAspectRatio);
    // The pixmap holds device pixels while painting uses logical ones; at ratio 2 a 13 x 13 glyph
    // is a 26 x 26 pixmap.
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(), size));
    return picture;
}

// The cells a picture holds are its width divided by its height when that is a whole number,
// capped at 2; otherwise it keeps the count it had. A 26 x 13 picture gives 2, 39 x 13 also gives
// 2, and 20 x 13 keeps the current count.
int CellsOf(const QPixmap& picture, int current) {
    const QSizeF size = picture.deviceIndependentSize();
    if (size.height() <= 0) return current;
    const double ratio = size.width() / size.height();
    if (ratio != static_cast<int>(ratio) || ratio < 1) return current;
    return std::clamp(static_cast<int>(ratio), 1, 2);
}

}  // namespace

TBitCheckBox::TBitCheckBox(QWidget* parent) : QWidget(parent) {
    InstallBitCheckBoxAccessible();
    setFocusPolicy(Qt::StrongFocus);
    // Never squeezed below its caption by a crowded layout.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    resize(sizeHint());
}

QSize TBitCheckBox::sizeHint() const {
    const QSize needed = minimumSizeHint();
    return {std::max(97, needed.width()), needed.height()};
}

QSize TBitCheckBox::minimumSizeHint() const {
    QString shown = Text;
    shown.remove(QLatin1Char('&'));
    const int needed = kGlyphHeight + 4 + fontMetrics().horizontalAdvance(shown) + 4;
    return {needed, std::max(17, fontMetrics().height() + 3)};
}

void TBitCheckBox::SetState(TCheckBoxState state) {
    if (CheckState == state) return;
    CheckState = state;
    update();
}

void TBitCheckBox::SetCaption(const QString& caption) {
    Text = caption;
    updateGeometry();
    update();
}

void TBitCheckBox::SetGlyphSide(TGlyphSide side) {
    Side = side;
    update();
}

void TBitCheckBox::SetCtl3D(bool raised) {
    Ctl3D = raised;
    update();
}

void TBitCheckBox::SetGlyph(TCheckBoxState state, const QPixmap& glyph) {
    TGlyph& target = Glyphs[state];
    target.Picture = glyph;
    // Measures the picture that will actually be drawn, so an empty picture is counted by the
    // built-in one.
    target.Cells = CellsOf(GlyphPicture(state), target.Cells);
    update();
}

int TBitCheckBox::NumGlyphs(TCheckBoxState state) const {
    return Glyphs[state].Cells;
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState state, int cells) {
    // Values outside 1 to 2 are pulled in: 0 becomes 1 and 5 becomes 2.
    Glyphs[state].Cells = std::clamp(cells, 1, 2);
    update();
}

QPixmap TBitCheckBox::GlyphPicture(TCheckBoxState state) const {
    const QPixmap& own = Glyphs[state].Picture;
    return own.isNull() ? BuiltInGlyph(state, devicePixelRatioF()) : own;
}

// Unchecked goes to grayed only when AllowGrayed is set, and grayed always goes on to checked, so
// with AllowGrayed the cycle is unchecked, grayed, checked.
void TBitCheckBox::Toggle() {
    switch (CheckState) {
        case cbUnchecked:
            CheckState = AllowGrayed ? cbGrayed : cbChecked;
            break;
        case cbChecked:
            CheckState = cbUnchecked;
            break;
        case cbGrayed:
            CheckState = cbChecked;
            break;
    }
    update();
    // Takes the focus before emitting Clicked, whether the toggle came from the mouse, the space
    // bar or Click.
    setFocus(Qt::MouseFocusReason);
    emit Clicked();
}

QRect TBitCheckBox::CaptionRect(int cellWidth) const {
    const QFontMetrics metrics(font());
    QString shown = Text;
    shown.remove(QLatin1Char('&'));
    // With the glyph on the right, the caption starts one pixel in and the glyph is drawn at the
    // right edge.
    const int left = Side == TGlyphSide::Left ? cellWidth + 4 : 1;
    // Centred on the font height, raised 2 pixels and made 3 taller so the focus frame around it
    // has room; then clipped to the widget.
    const int top = (height() - metrics.height()) / 2 - 2;
    return QRect(left, top, metrics.horizontalAdvance(shown), metrics.height() + 3)
        .intersected(rect());
}

void TBitCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The box stands on whatever it is placed on.
    if (autoFillBackground()) painter.fillRect(rect(), palette().window());

    const QPixmap glyph = GlyphPicture(CheckState);
    const int cells = Glyphs[CheckState].Cells;
    const QSizeF glyphSize = glyph.deviceIndependentSize();
    // A two-cell picture is split in half: 26 logical pixels wide gives cells of 13.
    const int cellWidth = static_cast<int>(glyphSize.width()) / cells;

    const QRect caption = CaptionRect(cellWidth);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (isEnabled()) {
        painter.setPen(palette().windowText().color());
    } else {
        // The etched shadow reads as engraved only on a light face; on a dark one it is a
        // bright smear under the text.
        if (Ctl3D && palette().window().color().lightness() >= 128) {
            // The light copy goes one pixel down and right first, so the grey text drawn
            // afterwards covers all but its lower-right edge.
            painter.setPen(palette().light().color());
            painter.drawText(caption.translated(1, 1), flags, Text);
        }
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    }
    painter.drawText(caption, flags, Text);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = caption;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

    const int x = Side == TGlyphSide::Left ? 0 : width() - cellWidth;
    const int y = static_cast<int>((height() - glyphSize.height()) / 2);
    // The second cell is used only when the box is disabled and its picture has two cells;
    // otherwise the first cell is drawn.
    const int cell = !isEnabled() && cells == 2 ? 1 : 0;
    const qreal ratio = glyph.devicePixelRatio();
    // The source rectangle is in device pixels: at ratio 2 with cells of 13, the second cell
    // starts at 26 and is 26 wide.
    painter.drawPixmap(QRectF(x, y, cellWidth, glyphSize.height()), glyph,
                       QRectF(cell * cellWidth * ratio, 0, cellWidth * ratio, glyph.height()));
}

void TBitCheckBox::mousePressEvent(QMouseEvent* event) {
    MouseHeld = event->button() == Qt::LeftButton;
}

void TBitCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the left button was pressed on the box and released inside it;
    // releasing outside cancels it.
    const bool click = MouseHeld && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    MouseHeld = false;
    if (click) Toggle();
}

void TBitCheckBox::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is ignored, so holding the space bar toggles once; other keys go to QWidget so
    // focus navigation still works.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        Toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TBitCheckBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Repaints on any change, such as enabling or a palette or font change, because the look
    // depends on them.
    update();
}

void TBitCheckBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The focus frame around the caption is drawn only while the box has the focus, so gaining or
    // losing it repaints.
    update();
}

void TBitCheckBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace orlith
