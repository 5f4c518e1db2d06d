#pragma once

#include <QWidget>

class QLabel;

namespace orlith {

// The connections summary: total, monitored, changed and failing connections.
class TSummaryPanel : public QWidget {
    Q_OBJECT

public:
    explicit TSummaryPanel(QWidget* parent = nullptr);

    void SetTotal(int total);
    void SetCounts(int monitored, int changed, int inError);
    QString Total() const;
    QString Monitored() const;
    QString Changed() const;
    QString InError() const;

private:
    QLabel* TotalValue;
    QLabel* MonitoredValue;
    QLabel* ChangedValue;
    QLabel* ErrorValue;
};

}  // namespace orlith
