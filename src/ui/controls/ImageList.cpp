/*
 * Keeps numbered lists of button faces and draws each face from SVG artwork only when it is first
 * asked for. TImageList::Face caches each picture by index and device pixel ratio. Draw builds it
 * from a background chosen by look and width, a glyph greyed when disabled, and a caption on wide
 * faces. SmallButtonFaces and WideButtonFaces each build their list once, and a face's index is
 * its place in the order the entries are pushed.
 */
#include "ui/controls/ImageList.h"

#include <QPainter>
#include <QSvgRenderer>

#include "ui/controls/Palette.h"

namespace orlith {
namespace {

// Logical side of a glyph on a small face; wide faces use a smaller glyph set near the left edge,
// leaving room for the caption on its right.
constexpr int kGlyphSize = 15;
constexpr int kWideGlyphSize = 13;
constexpr int kWideGlyphLeft = 7;

QString Artwork(const QString& name) {
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QString BackgroundOf(TFaceLook look, bool wide) {
    const QString shape = wide ? QStringLiteral("button-face") : QStringLiteral("small-face");
    switch (look) {
        case TFaceLook::Disabled:
            return Artwork(shape + QStringLiteral("-disabled"));
        case TFaceLook::Pressed:
            return Artwork(shape + QStringLiteral("-pressed"));
        case TFaceLook::Normal:
        default:
            return Artwork(shape);
    }
}

// A disabled glyph keeps its drawing, faded to light grey.
void Grey(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Reading pixels as QRgb depends on the 32-bit ARGB format GlyphImage creates.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0) continue;
            // Unpremultiplied luminance, lifted into the upper half of the grey scale.
            const int grey = 130 + qGray(qUnpremultiply(line[x])) * 100 / 255;
            // Green and blue are raised a little for a cool tint; grey peaks at 130 + 100 = 230,
            // so blue stays at or below 244. Opaque black gives (130, 138, 144) and white gives
            // (230, 238, 244), premultiplied again to match the image format.
            line[x] = qPremultiply(qRgba(grey, grey + 8, grey + 14, alpha));
        }
    }
}

QImage GlyphImage(const QString& glyph, int side, qreal pixelRatio, bool greyed) {
    // The image is sized in device pixels: side 15 at ratio 1.5 gives qRound(22.5) = 23.
    const int pixels = qRound(side * pixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no target rectangle the SVG fills the whole image.
    QSvgRenderer(Artwork(QStringLiteral("glyphs/") + glyph)).render(&painter);
    painter.end();
    if (greyed) Grey(image);
    // With the ratio set, drawImage places the image at its logical size, side by side logical
    // pixels.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

}  // namespace

TImageList::TImageList(QSize faceSize, std::vector<TFaceEntry> entries)
    : Size(faceSize), Entries(std::move(entries)) {}

QPixmap TImageList::Face(int index, qreal pixelRatio) const {
    // An index out of range returns a null pixmap and is not cached.
    if (index < 0 || index >= Count()) return {};
    // try_emplace inserts an empty pixmap only for a new key, so a face is drawn once for each
    // index and exact ratio, and later calls return the cached copy.
    auto [place, added] = Drawn.try_emplace({index, pixelRatio});
    if (added) place->second = Draw(Entries[static_cast<std::size_t>(index)], pixelRatio);
    return place->second;
}

QPixmap TImageList::Draw(const TFaceEntry& entry, qreal pixelRatio) const {
    // The pixmap is sized in device pixels: 21 x 21 at ratio 2 is 42 x 42.
    QPixmap face(Size * pixelRatio);
    face.setDevicePixelRatio(pixelRatio);
    face.fill(Qt::transparent);
    // An entry with no glyph stays fully transparent, with no background either; the padding
    // places of the wide list use this.
    if (entry.Glyph.isEmpty()) return face;

    // Width is decided by the entry's caption, not by the list's face size.
    const bool wide = !entry.Caption.isEmpty();
    const bool greyed = entry.Look == TFaceLook::Disabled;
    // A pressed face moves its picture one pixel down and right, as if pushed in.
    const int shift = entry.Look == TFaceLook::Pressed ? 1 : 0;
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(BackgroundOf(entry.Look, wide)).render(&painter, QRectF(QPointF(), Size));
    const int glyphSide = wide ? kWideGlyphSize : kGlyphSize;
    // On a 21 x 21 face a 15-pixel glyph sits at (21 - 15) / 2 = 3 from the left and top; a wide
    // glyph sits 7 from the left and (21 - 13) / 2 = 4 from the top.
    const int glyphLeft = wide ? kWideGlyphLeft : (Size.width() - glyphSide) / 2;
    const int glyphTop = (Size.height() - glyphSide) / 2;
    painter.drawImage(QPoint(glyphLeft + shift, glyphTop + shift),
                      GlyphImage(entry.Glyph, glyphSide, pixelRatio, greyed));
    if (wide) {
        painter.setPen(greyed ? Colours().FaceDisabledText : Colours().FaceText);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(11);
        painter.setFont(font);
        // On a 75-pixel wide face the caption starts at 7 + 13 + 3 = 23 and is 75 - 23 - 3 = 49
        // pixels wide.
        const int textLeft = glyphLeft + glyphSide + 3;
        painter.drawText(QRect(textLeft + shift, shift, Size.width() - textLeft - 3, Size.height()),
                         Qt::AlignCenter, entry.Caption);
    }
    return face;
}

const TImageList& SmallButtonFaces() {
    // Built once on first call; the list, and with it the cache of drawn faces, lasts for the rest
    // of the program.
    static const TImageList faces = [] {
        std::vector<TFaceEntry> entries;
        // Each command's glyph as disabled, normal and pressed, in the order the buttons
        // name their faces; "stop" is the second face of the play buttons.
        for (const char* glyph : {"browse", "play", "stop", "check", "new", "import", "rename",
                                  "reset", "password", "delete"}) {
            const QString name = QString::fromLatin1(glyph);
            // Indices come from this order: browse 0 to 2, play 3 to 5, stop only 6 and 7, check 8
            // to 10, and so on up to delete 26 to 28. Calendar, previous and next then take 29 to
            // 34.
            if (name != QLatin1String("stop")) entries.push_back({TFaceLook::Disabled, name, {}});
            entries.push_back({TFaceLook::Normal, name, {}});
            entries.push_back({TFaceLook::Pressed, name, {}});
        }
        // The day buttons are never disabled: normal and pressed only.
        for (const char* glyph : {"calendar", "previous", "next"}) {
            entries.push_back({TFaceLook::Normal, QString::fromLatin1(glyph), {}});
            entries.push_back({TFaceLook::Pressed, QString::fromLatin1(glyph), {}});
        }
        return TImageList({21, 21}, std::move(entries));
    }();
    return faces;
}

const TImageList& WideButtonFaces() {
    static const TImageList faces = [] {
        const auto three = [](std::vector<TFaceEntry>& entries, const QString& glyph,
                              const QString& caption) {
            for (TFaceLook look : {TFaceLook::Disabled, TFaceLook::Normal, TFaceLook::Pressed})
                entries.push_back({look, glyph, caption});
        };
        const auto two = [](std::vector<TFaceEntry>& entries, const QString& glyph,
                            const QString& caption) {
            for (TFaceLook look : {TFaceLook::Normal, TFaceLook::Pressed})
                entries.push_back({look, glyph, caption});
        };
        std::vector<TFaceEntry> entries;
        // Captions are translated when the list is first built. Apply takes 0 to 2, Cancel 3 to 5,
        // OK 6 and 7, Yes 8 and 9, No 10 and 11.
        three(entries, QStringLiteral("apply"), QObject::tr("Apply"));
        three(entries, QStringLiteral("cancel"), QObject::tr("Cancel"));
        two(entries, QStringLiteral("apply"), QObject::tr("OK"));
        two(entries, QStringLiteral("apply"), QObject::tr("Yes"));
        two(entries, QStringLiteral("cancel"), QObject::tr("No"));
        // Places 12 to 14 are not used; they keep the numbering of the faces after them.
        entries.resize(15, TFaceEntry{TFaceLook::Normal, {}, {}});
        three(entries, QStringLiteral("copy"), QObject::tr("Copy"));
        three(entries, QStringLiteral("save"), QObject::tr("Save"));
        three(entries, QStringLiteral("url"), QObject::tr("URLs"));
        three(entries, QStringLiteral("password"), QObject::tr("Trust"));
        return TImageList({75, 21}, std::move(entries));
    }();
    return faces;
}

}  // namespace orlith
