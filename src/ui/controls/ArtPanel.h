#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <array>

namespace orlith {

enum class TBevel { None, Lowered, Raised };
enum class TCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// A flat panel: a fill, bevels in two chosen colours (one colour for both makes a plain
// frame), a one-line caption placed by two alignments, and a picture in each corner.
class TArtPanel : public QWidget {
    Q_OBJECT

public:
    explicit TArtPanel(QWidget* parent = nullptr);

    void SetColour(const QColor& colour);
    void SetFrameColours(const QColor& highlight, const QColor& shadow);
    void SetBevels(TBevel outer, TBevel inner, int bevelWidth, int borderWidth);
    void SetCaption(const QString& caption);
    // Qt::AlignLeft, AlignRight or AlignHCenter with AlignTop, AlignVCenter or AlignBottom.
    void SetCaptionAlignment(Qt::Alignment alignment);
    // A corner picture; with transparent edges the colour of its bottom-left pixel is
    // left out when drawn.
    void SetCorner(TCorner corner, const QPixmap& picture);
    void SetEdgesTransparent(bool transparent);

    QString Caption() const { return Text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawBevel(QPainter& painter, QRect& area, TBevel bevel) const;
    QPixmap CornerPicture(TCorner corner) const;

    QColor Colour;
    QColor Highlight;
    QColor Shadow;
    TBevel Outer = TBevel::Raised;
    TBevel Inner = TBevel::None;
    int BevelWidth = 1;
    int BorderWidth = 0;
    QString Text;
    Qt::Alignment Alignment = Qt::AlignCenter;
    std::array<QPixmap, 4> Corners;
    bool EdgesTransparent = true;
};

}  // namespace orlith
