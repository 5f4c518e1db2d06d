/*
 * Presents the engine's connection table as a Qt list model, while data reads each row straight
 * from the table. Rows is kept apart from the table's count and changes only between the begin and
 * end calls the engine's notices make. That way views never see a row count that disagrees with
 * what they were told. The being-checked state comes from the engine's running check and its
 * ScannedConnection.
 */
#include "models/ConnectionListModel.h"

namespace orlith {

namespace {
constexpr int kCheckingIconOffset = 6;
}

TConnectionListModel::TConnectionListModel(const TOrlith& engine, QObject* parent)
    : QAbstractListModel(parent), Engine(engine), Rows(engine.Table().ConnectionCount()) {}

int TConnectionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

bool TConnectionListModel::BeingChecked(std::int32_t index) const {
    // Only the connection a running check is scanning counts; once the check ends, none do.
    return Engine.CheckRunning() && index == Engine.Table().ScannedConnection;
}

QVariant TConnectionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::int32_t row = index.row();
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(row)];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QString::fromStdString(db.ConnectionName);
        case Qt::CheckStateRole:
            return db.MonitoredConnection ? Qt::Checked : Qt::Unchecked;
        case StateIconRole:
            // For example, IconID 2 is shown as 8 while its connection is being checked.
            return db.IconID + (BeingChecked(row) ? kCheckingIconOffset : 0);
        case BeingCheckedRole:
            return BeingChecked(row);
        case MarkedRole:
            return db.MarkStatus;
        default:
            return {};
    }
}

// Monitoring is switched through the engine's command, never by the view itself.
Qt::ItemFlags TConnectionListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> TConnectionListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(StateIconRole, "stateIcon");
    names.insert(BeingCheckedRole, "beingChecked");
    names.insert(MarkedRole, "marked");
    return names;
}

void TConnectionListModel::ConnectionsAboutToReset() {
    beginResetModel();
    // The table empties and refills before the reset ends; meanwhile it has no rows.
    Rows = 0;
}

void TConnectionListModel::ConnectionsReset() {
    Rows = Engine.Table().ConnectionCount();
    endResetModel();
}

void TConnectionListModel::ConnectionInserted(std::int32_t index) {
    // The table already holds the row; Rows catches up inside the begin and end pair.
    beginInsertRows({}, index, index);
    ++Rows;
    endInsertRows();
}

void TConnectionListModel::ConnectionAboutToBeRemoved(std::int32_t index) {
    // Removal is split over two notices: this one begins it, and ConnectionRemoved lowers Rows and
    // ends it, so they must come in pairs.
    beginRemoveRows({}, index, index);
}

void TConnectionListModel::ConnectionRemoved(std::int32_t /*index*/) {
    --Rows;
    endRemoveRows();
}

void TConnectionListModel::ConnectionChanged(std::int32_t index) {
    // An index the views have not been told of, at or past Rows, is ignored.
    if (index < 0 || index >= Rows) return;
    const QModelIndex changed = createIndex(index, 0);
    emit dataChanged(changed, changed);
}

}  // namespace orlith
