#pragma once

#include <QAbstractListModel>
#include <cstdint>

#include "engine/Orlith.h"

namespace orlith {

// One row per connection, in table order: the window's only source of list rows. The
// engine tells it of every change to the table through the view notices (ModelsView),
// so its row count changes only inside the matching begin/end pair.
class TConnectionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum TRole {
        // Qt::DisplayRole: the connection's name. Qt::CheckStateRole: monitored.
        StateIconRole = Qt::UserRole + 1,  // 0-5 the outcome, 6-11 the same while checked
        BeingCheckedRole,                  // bool
        MarkedRole,                        // bool: changes since the last reset (bold)
    };

    explicit TConnectionListModel(const TOrlith& engine, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The engine's notices.
    void ConnectionsAboutToReset();
    void ConnectionsReset();
    void ConnectionInserted(std::int32_t index);
    void ConnectionAboutToBeRemoved(std::int32_t index);
    void ConnectionRemoved(std::int32_t index);
    void ConnectionChanged(std::int32_t index);

private:
    bool BeingChecked(std::int32_t index) const;

    const TOrlith& Engine;
    // The rows the views have been told of; the table may run ahead of it for a moment.
    int Rows = 0;
};

}  // namespace orlith
