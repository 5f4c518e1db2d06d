#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "engine/Orlith.h"
#include "exchange/ExportEvents.h"
#include "models/EventDayModel.h"
#include "ui/main/EventColumns.h"

class QAction;
class QDate;
class QLabel;
class QMenu;
class QTableView;

namespace orlith {

class TImageButton;
class TImageButtonRegistry;

// The results page: the selected connection's counters, status and times above the grid
// of one day's events; the day buttons; the column menu; the selection and the export
// buttons below.
class TResultsPage : public QWidget {
    Q_OBJECT

public:
    TResultsPage(TImageButtonRegistry& registry, QWidget* parent = nullptr);

    // Stored widths and AutoSize come back; the widths a shown column returns to are taken.
    void Attach(TOrlith& engine, TEventDayModel& day);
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
    // The export commands on the selected rows: to the clipboard as lines or as URLs, or
    // to a file whose name picks HTML or tab-delimited text.
    void CopySelection();
    void CopySelectionAsUrls();
    void SaveSelection();
    // The exit command stops an export that runs.
    void AbortExport() { Export.AbortRequested = true; }
    // The save dialog's question: the file chosen, empty on Cancel.
    std::function<QString()> AskSaveFile;

    TColumnWidths ColumnWidths() const;
    bool AutoSize() const { return AutoSizeOn; }
    QString TitleText() const;
    QString HeaderText(int line) const;
    QString SelectionText() const;
    QTableView& Grid() const { return *Events; }
    QMenu& ColumnMenu() const { return *Columns; }
    TImageButton& ExportButton(int which) const {
        return *Exports[static_cast<std::size_t>(which)];
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildHeader();
    QWidget* BuildFooter();
    void BuildColumnMenu();
    TColumnWidths ColumnFloors() const;
    void ApplyWidths(const TColumnWidths& widths);
    void ColumnWidthsChanged();
    void RefreshSelectionInfo();
    void ShowDay(TDateTime day);
    void TellViewport();
    std::optional<TExportRequest> SelectedRecords() const;
    // Runs one export with the grid locked and its progress in the selection label.
    template <typename TRun>
    void RunExport(const std::string& caption, TRun run);

    TImageButtonRegistry& Registry;
    TOrlith* Engine = nullptr;
    TEventDayModel* Day = nullptr;
    QLabel* Title = nullptr;
    std::array<QLabel*, 4> Lines{};
    QTableView* Events = nullptr;
    QLabel* Selection = nullptr;
    std::array<TImageButton*, 3> Exports{};
    QMenu* Columns = nullptr;
    std::array<QAction*, kEventColumns> ColumnItems{};
    QAction* AutoSizeItem = nullptr;
    TColumnWidths SavedWidths = kDefaultColumnWidths;
    bool AutoSizeOn = true;
    TExportControl Export;
};

}  // namespace orlith
