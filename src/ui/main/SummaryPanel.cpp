/*
 * Shows a titled grid of four counters: total, monitored, changed and in-error connections. Each
 * value label starts at "0" and is kept in a member. SetTotal and SetCounts write numbers into the
 * labels as text, and the getters return that text unchanged, so they yield strings such as "0"
 * before any setter runs.
 */
#include "ui/main/SummaryPanel.h"

#include <QGridLayout>
#include <QLabel>

namespace orlith {
namespace {

// A counter line: its caption at the left, its value right-aligned; both in the style
// the line's name selects.
QLabel* AddCounter(QGridLayout& grid, int row, const QString& caption, const QString& style) {
    // Both labels are created without a parent; adding them to the grid reparents them to the
    // grid's widget.
    auto* name = new QLabel(caption);
    auto* value = new QLabel(QStringLiteral("0"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Caption and value get the same object name, so one style sheet rule styles the whole line.
    for (QLabel* label : {name, value}) label->setObjectName(style);
    grid.addWidget(name, row, 0);
    grid.addWidget(value, row, 1);
    return value;
}

}  // namespace

TSummaryPanel::TSummaryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SummaryPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(2);
    auto* title = new QLabel(tr("Connections Summary"), this);
    title->setObjectName(QStringLiteral("SummaryTitle"));
    grid->addWidget(title, 0, 0, 1, 2);
    TotalValue = AddCounter(*grid, 1, tr("Total connections:"), QStringLiteral("Counter"));
    MonitoredValue = AddCounter(*grid, 2, tr("Monitored Connections:"), QStringLiteral("Counter"));
    // The changed and error lines use their own object names, so a style sheet can colour them
    // apart from the plain counters.
    ChangedValue = AddCounter(*grid, 3, tr("Dir-items changed:"), QStringLiteral("ChangedCounter"));
    ErrorValue = AddCounter(*grid, 4, tr("Connections in error:"), QStringLiteral("ErrorCounter"));
}

// The total is set on its own, apart from the three counts that SetCounts writes together.
void TSummaryPanel::SetTotal(int total) {
    TotalValue->setText(QString::number(total));
}

void TSummaryPanel::SetCounts(int monitored, int changed, int inError) {
    MonitoredValue->setText(QString::number(monitored));
    ChangedValue->setText(QString::number(changed));
    ErrorValue->setText(QString::number(inError));
}

// Returns the label's text rather than a number, so callers see exactly what is displayed.
QString TSummaryPanel::Total() const {
    return TotalValue->text();
}
QString TSummaryPanel::Monitored() const {
    return MonitoredValue->text();
}
QString TSummaryPanel::Changed() const {
    return ChangedValue->text();
}
QString TSummaryPanel::InError() const {
    return ErrorValue->text();
}

}  // namespace orlith
