#include "ui/main/ConnectionItemDelegate.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <map>
#include <memory>

#include "models/ConnectionListModel.h"
#include "ui/controls/Palette.h"

namespace orlith {
namespace {

constexpr int kStates = 6;
constexpr int kIconSize = 16;
constexpr int kBoxSize = 13;
constexpr int kBoxLeft = 19;

// Drawings are parsed once and drawn at whatever scale the screen has.
QSvgRenderer& Artwork(const QString& name) {
    static std::map<QString, std::unique_ptr<QSvgRenderer>> loaded;
    std::unique_ptr<QSvgRenderer>& renderer = loaded[name];
    if (!renderer)
        renderer = std::make_unique<QSvgRenderer>(QStringLiteral(":/icons/%1.svg").arg(name));
    return *renderer;
}

QSvgRenderer& StateIcon(int state) {
    return Artwork(QStringLiteral("connection/state-%1").arg(std::clamp(state, 0, kStates - 1)));
}

}  // namespace

// No width of its own: a line is as wide as the list, and a long name is elided.
QSize TConnectionItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {0, kRowHeight};
}

void TConnectionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QRect line = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The list is pale yellow while it has the focus, as the program's fields are.
    const bool focused = option.widget && option.widget->hasFocus();
    const TColours& colours = Colours();
    const QColor background = selected  ? colours.Selection
                              : focused ? colours.Focus
                                        : colours.Field;
    painter->save();
    painter->fillRect(line, background);
    painter->setRenderHint(QPainter::Antialiasing);

    // Icons 6 to 11 are the states 0 to 5 while that connection is being checked.
    const int icon = index.data(TConnectionListModel::StateIconRole).toInt();
    const QRectF iconPlace(line.left() + 1, line.top() + (line.height() - kIconSize) / 2.0,
                           kIconSize, kIconSize);
    StateIcon(icon % kStates).render(painter, iconPlace);
    if (icon >= kStates) Artwork(QStringLiteral("connection/checking")).render(painter, iconPlace);

    const bool monitored = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QRectF box(line.left() + kBoxLeft, line.top() + (line.height() - kBoxSize) / 2.0,
                     kBoxSize, kBoxSize);
    if (monitored) {
        Artwork(QStringLiteral("checkbox-checked")).render(painter, box);
    } else {
        // The unchecked picture holds the enabled look in its left half.
        QSvgRenderer& unchecked = Artwork(QStringLiteral("checkbox-unchecked"));
        painter->save();
        painter->setClipRect(box);
        unchecked.render(painter, QRectF(box.topLeft(), QSizeF(kBoxSize * 2, kBoxSize)));
        painter->restore();
    }

    QFont font = option.font;
    font.setBold(index.data(TConnectionListModel::MarkedRole).toBool());
    painter->setFont(font);
    painter->setPen(selected ? colours.SelectedText : colours.Text);
    const QRect caption = line.adjusted(kBoxLeft + kBoxSize + 4, 0, -2, 0);
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                        caption.width()));
    painter->restore();
}

}  // namespace orlith
