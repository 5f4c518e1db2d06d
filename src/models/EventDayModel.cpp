/*
 * Shows one day's file events as a six-column table. DayReloaded resets the row count from the
 * engine's day count and clears Cache. ReadRow reads each row on demand through ReadDayEvent and
 * ParseEventRecord and turns it into cell texts and tooltip hints. The display, tooltip and tone
 * lookups all fetch rows through Cache.Row. RowTone picks a row colour from the Status cell, and
 * RecolourRows announces a tone change over the rows Cache holds.
 */
#include "models/EventDayModel.h"

#include <array>

#include "store/EventRecord.h"

namespace orlith {
namespace {

// Translated where they are shown, in the model's own context.
constexpr std::array<const char*, kEventColumnCount> kTitles = {
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Time Stamp "),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Status"),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Item"),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Filename"),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Filesize"),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Filedate")};
constexpr std::array<const char*, kEventColumnCount> kHintLabels = {
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Time Stamp: "),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Status: "),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Item: "),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Filename: "),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "FileSize: "),
    QT_TRANSLATE_NOOP("orlith::TEventDayModel", "Filedate: ")};

struct TStatusTone {
    const char* Status;
    TEventDayModel::TRowTone Tone;
};
// Compared with the Status cell's untranslated text. Any other status stays plain.
constexpr std::array<TStatusTone, 3> kStatusTones = {{
    {"Added", TEventDayModel::AddedRow},
    {"Modified", TEventDayModel::ModifiedRow},
    {"Deleted", TEventDayModel::DeletedRow},
}};

// Only called once checkIndex or headerData's range check has passed.
std::size_t Column(int column) {
    return static_cast<std::size_t>(column);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// A slash at position 1 or later, before the last character, is needed. "/a/b/" gives "b/", while
// "/name" and "ab" stay whole.
std::string LastPathComponent(const std::string& path) {
    if (path.size() < 3) return path;
    const auto slash = path.find_last_of('/', path.size() - 2);
    if (slash == std::string::npos || slash < 1) return path;
    return path.substr(slash + 1);
}

TEventDayModel::TEventDayModel(TOrlith& engine, QObject* parent)
    : QAbstractTableModel(parent), Engine(engine) {
    // Reads the day count and filename prefix at once, within a reset.
    DayReloaded();
}

int TEventDayModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int TEventDayModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kEventColumnCount);
}

TEventRow TEventDayModel::ReadRow(int row) const {
    TEventRow texts;
    std::string record;
    std::optional<TEventTexts> parsed;
    // A record that cannot be read or parsed shows "n/a" with bare hint labels. The row stays, so
    // the count set at reset holds.
    if (Engine.ReadDayEvent(static_cast<std::uint32_t>(row), record))
        parsed = ParseEventRecord(record, Engine.ShownDay(), Engine.Format());
    if (!parsed) {
        texts.Cells.fill(tr("n/a"));
        for (std::size_t c = 0; c < kEventColumnCount; ++c) texts.Hints[c] = tr(kHintLabels[c]);
        return texts;
    }
    // The Filename cell carries the selected connection's directory prefix. Its hint shows only
    // the last component of the unprefixed path.
    const std::array<std::string, kEventColumnCount> values = {
        parsed->EventTime, parsed->Status,  parsed->Kind, FilenamePrefix + parsed->Path,
        parsed->Size,      parsed->ItemDate};
    for (std::size_t c = 0; c < kEventColumnCount; ++c) {
        texts.Cells[c] = Text(values[c]);
        const std::string& hinted =
            c == std::size_t{FilenameColumn} ? LastPathComponent(parsed->Path) : values[c];
        texts.Hints[c] = tr(kHintLabels[c]) + Text(hinted);
    }
    return texts;
}

QVariant TEventDayModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return Cache.Row(row, [this](int r) { return ReadRow(r); }).Cells[Column(column)];
        case Qt::ToolTipRole:
            return Cache.Row(row, [this](int r) { return ReadRow(r); }).Hints[Column(column)];
        case Qt::TextAlignmentRole:
            // File sizes are right-aligned, every other column left.
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (column == FilesizeColumn ? Qt::AlignRight : Qt::AlignLeft));
        case RowToneRole:
            return RowTone(row);
        default:
            return {};
    }
}

TEventDayModel::TRowTone TEventDayModel::RowTone(int row) const {
    // With colour rows off, every row is plain without being read.
    if (!Engine.Preferences().UseColorRows) return PlainRow;
    const QString& status =
        Cache.Row(row, [this](int r) { return ReadRow(r); }).Cells[StatusColumn];
    for (const auto& tone : kStatusTones)
        if (status == QLatin1String(tone.Status)) return tone.Tone;
    return PlainRow;
}

QVariant TEventDayModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the six columns give nothing.
    if (orientation != Qt::Horizontal || section < 0 || Column(section) >= kEventColumnCount)
        return {};
    if (role == Qt::DisplayRole) return tr(kTitles[Column(section)]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TEventDayModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Cleared inside the reset pair, so views never see rows of the previous day. A directory of
// "/pub" gets one slash, so "a.txt" shows "/pub/a.txt". With no valid selection there is no
// prefix.
void TEventDayModel::DayReloaded() {
    beginResetModel();
    Cache.Clear();
    Rows = static_cast<int>(Engine.ShownDayCount());
    const auto& table = Engine.Table();
    FilenamePrefix.clear();
    if (table.IsValidIndex(table.SelectedConnection)) {
        FilenamePrefix =
            table.Dbs[static_cast<std::size_t>(table.SelectedConnection)].RemoteDirectory;
        if (!FilenamePrefix.empty() && FilenamePrefix.back() != '/') FilenamePrefix += '/';
    }
    endResetModel();
}

void TEventDayModel::RecolourRows() {
    // With nothing cached nothing is signalled. Otherwise only RowToneRole is announced, across
    // all columns of the cached range.
    if (Cache.Size() == 0) return;
    emit dataChanged(index(Cache.FirstFilled(), 0), index(Cache.LastFilled(), columnCount() - 1),
                     {RowToneRole});
}

}  // namespace orlith
