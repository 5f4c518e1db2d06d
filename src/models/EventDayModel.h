#pragma once

#include <QAbstractTableModel>
#include <cstdint>

#include "engine/Orlith.h"
#include "models/EventRowCache.h"

namespace orlith {

// The events of the day on show, one row per event, read from the day's files only when
// a view asks for a row. data() reads and never waits: the engine settles a running
// commit before it tells of a reloaded day.
class TEventDayModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn {
        TimeStampColumn,
        StatusColumn,
        ItemColumn,
        FilenameColumn,
        FilesizeColumn,
        FiledateColumn
    };
    enum TRole {
        // The row's TRowTone: its status, or plain when the colour preference is off.
        RowToneRole = Qt::UserRole + 1,
    };
    // The view picks the colours of each tone.
    enum TRowTone { PlainRow, AddedRow, ModifiedRow, DeletedRow };

    explicit TEventDayModel(TOrlith& engine, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The engine's notice: another day, or the same one grown or closed.
    void DayReloaded();
    // The rows the view shows; rows outside it lose their text at the next read.
    void SetViewport(int top, int visibleRows) { Cache.SetViewport(top, visibleRows); }
    // The colour preference changed: the rows in view are drawn again.
    void RecolourRows();
    std::size_t CachedRows() const { return Cache.Size(); }

private:
    TEventRow ReadRow(int row) const;
    TRowTone RowTone(int row) const;

    TOrlith& Engine;
    int Rows = 0;
    std::string FilenamePrefix;
    mutable TEventRowCache Cache;
};

// The last component of an event's path, for the Filename hint: the text after the last
// "/" between the second and the second-to-last character, else the whole path.
std::string LastPathComponent(const std::string& path);

}  // namespace orlith
