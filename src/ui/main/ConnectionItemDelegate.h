#pragma once

#include <QStyledItemDelegate>

namespace orlith {

// Draws a connection line: its state icon, the monitored check box right of it, and the
// name, bold while the connection has changes not yet reset.
class TConnectionItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The check box's hit area, in pixels from the line's left edge, both ends included.
    static constexpr int kCheckBoxLeft = 20;
    static constexpr int kCheckBoxRight = 30;
    static constexpr int kRowHeight = 20;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace orlith
