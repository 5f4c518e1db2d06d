#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "engine/Orlith.h"
#include "engine/SelectionExport.h"
#include "models/EventDayModel.h"
#include "ui/main/EventColumns.h"

class QAction;
class QDate;
class QKeyEvent;
class QLabel;
class QMenu;
class QTableView;

namespace orlith {

class TImageButton;

// The results page: the selected connection's counters, status and times above the grid
// of one day's events; the day buttons; the column menu; the selection and the export
// buttons below.
class TResultsPage : public QWidget {
    Q_OBJECT

public:
    TResultsPage(TOrlith& engine, TEventDayModel& day, QWidget* parent = nullptr);

    void RefreshResultsHeader(std::int32_t index);
    void RefreshResultsTitle(std::int32_t index);
    // Another day, or the day on show grown or closed.
    void DayReloaded();

    // The date dialog's question: the day picked, nothing on Cancel.
    std::function<std::optional<QDate>(QDate shown, QDate today)> AskDate;

    void ShowPreviousDay();
    void ShowNextDay();
    void ShowSelectedDay();
    void SetColumnVisible(int column, bool visible);
    // The show/hide item of a column: refused for the last visible one.
    void ToggleColumn(int column);
    void SetAutoSize(bool on);
    void ResetColumns();
    void FitColumns();
    // The export commands on the selected rows: to the clipboard as lines or as URLs (one
    // of the clipboard kinds), or to a file whose name picks HTML or tab-delimited text.
    void CopySelection(TExportKind kind);
    void SaveSelection();
    void SelectAll();
    // An export that runs stops after its current row and delivers nothing.
    void AbortExport() { Export.AbortRequested = true; }
    // The exit command's question while an export runs: Yes stops the export after its
    // current row (nothing is delivered) and lets the exit go on; No keeps both running.
    bool AskAbortExport();
    // The save dialog's question, with the proposed name: the file chosen, completed with
    // the chosen type's extension, empty on Cancel.
    std::function<QString(const QString& proposed)> AskSaveFile;

    TColumnWidths ColumnWidths() const;
    bool AutoSize() const { return AutoSizeOn; }
    QString TitleText() const;
    QString HeaderText(int line) const;
    QString SelectionText() const;
    QTableView& Grid() const { return *Events; }
    QMenu& ColumnMenu() const { return *Columns; }
    QMenu& RowMenu() const { return *Rows; }
    TImageButton& ExportButton(int which) const {
        return *Exports[static_cast<std::size_t>(which)];
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildHeader();
    QWidget* BuildFooter();
    void BuildColumnMenu();
    void BuildRowMenu();
    // Stored widths and AutoSize come back; the widths a shown column returns to are taken.
    void ShowDayModel();
    // The row menu for a data row: a row outside the selection becomes the selection.
    void OpenRowMenu(int row, const QPoint& at);
    void OpenRowMenuFromKeyboard();
    bool GridKeyPressed(const QKeyEvent& key);
    void GridResized();
    TColumnWidths ColumnFloors() const;
    void ApplyWidths(const TColumnWidths& widths);
    void ColumnWidthsChanged();
    void RefreshSelectionInfo();
    void ShowDay(TDateTime day);
    void TellViewport();
    // The selected rows, first and last: one range, as the grid lets a user select.
    std::optional<std::pair<int, int>> SelectedSpan() const;
    std::optional<TSelectionExport> SelectedRows() const;
    // Runs one export with the grid locked and its progress in the selection label.
    TSelectionExportResult RunExport(const TSelectionExport& selection);

    TOrlith& Engine;
    TEventDayModel& Day;
    QLabel* Title = nullptr;
    std::array<QLabel*, 4> Lines{};
    QTableView* Events = nullptr;
    QLabel* Selection = nullptr;
    std::array<TImageButton*, 3> Exports{};
    QMenu* Columns = nullptr;
    QMenu* Rows = nullptr;
    QAction* CopyItem = nullptr;
    QAction* CopyAsUrlsItem = nullptr;
    QAction* SaveItem = nullptr;
    std::array<QAction*, kEventColumns> ColumnItems{};
    QAction* AutoSizeItem = nullptr;
    TColumnWidths SavedWidths = kDefaultColumnWidths;
    bool AutoSizeOn = true;
    TExportControl Export;
};

}  // namespace orlith
