#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace orlith {

// How a face draws its button: greyed, raised, or held down.
enum class TFaceLook { Disabled, Normal, Pressed };

// One picture of a list: the look, a glyph from the artwork and, on wide buttons, a word.
struct TFaceEntry {
    TFaceLook Look;
    QString Glyph;
    QString Caption;
};

// A numbered list of button faces of one size, drawn from the artwork on first use at the
// screen's scale, so faces stay crisp on any display.
class TImageList {
public:
    TImageList(QSize faceSize, std::vector<TFaceEntry> entries);

    QSize FaceSize() const { return Size; }
    int Count() const { return static_cast<int>(Entries.size()); }
    // Entry n drawn for this device pixel ratio; an index outside the list draws nothing.
    QPixmap Face(int index, qreal pixelRatio) const;

private:
    QPixmap Draw(const TFaceEntry& entry, qreal pixelRatio) const;

    QSize Size;
    std::vector<TFaceEntry> Entries;
    mutable std::map<std::pair<int, qreal>, QPixmap> Drawn;
};

// The 21 x 21 faces of the command buttons and the 75 x 21 faces of the worded buttons.
const TImageList& SmallButtonFaces();
const TImageList& WideButtonFaces();

}  // namespace orlith
