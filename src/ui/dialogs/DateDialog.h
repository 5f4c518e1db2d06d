#pragma once

#include <QDate>
#include <deque>
#include <optional>

#include "ui/dialogs/OkCancelDialog.h"

class QCalendarWidget;
class QTableView;

namespace orlith {

class TMessageDialog;

// The calendar with which the results page picks the day it shows: any day from
// 1 January 2000 to today, in the program's colours.
class TDateDialog : public TOkCancelDialog {
    Q_OBJECT

public:
    TDateDialog(TMessageDialog& messages, QWidget* parent = nullptr);

    // The day chosen, starting from the day on show; none on Cancel, and none without
    // asking when today leaves no day after the earliest to choose from.
    std::optional<QDate> Ask(QDate shown, QDate today);
    // Answers for the next questions, taken in order instead of waiting for the user: a day
    // is chosen as a click on it would choose it (within the limits), none is Cancel.
    void ScriptAnswers(std::initializer_list<std::optional<QDate>> answers);

    // Fills the calendar for a question; false when there is nothing to choose from.
    bool Prepare(QDate shown, QDate today);
    QCalendarWidget& Calendar() const { return *Days; }

protected:
    void Confirm() override { accept(); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GreyDaysBeyond(QDate today);

    QCalendarWidget* Days;
    QTableView* Grid = nullptr;
    QWidget* YearField = nullptr;
    std::deque<std::optional<QDate>> Scripted;
};

}  // namespace orlith
