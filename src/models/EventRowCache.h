#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <map>

#include "exchange/ExportColumns.h"

namespace orlith {

// The texts of one event row: the six cells and their hints.
struct TEventRow {
    std::array<QString, kEventColumnCount> Cells;
    std::array<QString, kEventColumnCount> Hints;
};

// A day may hold a million events, so text exists only for the rows in view plus one.
// Filling a row first empties every row that has left the view; a read outside the view
// moves the view to it, as a scroll would, so rows read in turn never push each other out.
class TEventRowCache {
public:
    using TReader = std::function<TEventRow(int row)>;

    // The first row in view and how many rows fit.
    void SetViewport(int top, int visibleRows);
    const TEventRow& Row(int row, const TReader& read);
    const TEventRow* Find(int row) const;
    void Clear() { Rows.clear(); }
    std::size_t Size() const { return Rows.size(); }
    // The rows that hold text, first to last.
    int FirstFilled() const { return Rows.empty() ? -1 : Rows.begin()->first; }
    int LastFilled() const { return Rows.empty() ? -1 : Rows.rbegin()->first; }

private:
    void FollowRead(int row);
    void Trim();

    int Top = 0;
    int Visible = 0;
    std::map<int, TEventRow> Rows;
};

}  // namespace orlith
