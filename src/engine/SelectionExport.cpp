/*
 * Builds an export request for the selected events of one connection's day and hands it to the
 * file or clipboard exporter. The connection's store, ID, day, record range and columns go into a
 * TExportRequest. The File kind saves through SaveEventsToFile and returns no text; the clipboard
 * kinds run RunEventExport with LF line ends and return its text.
 */
#include "engine/SelectionExport.h"

#include <utility>

#include "engine/Orlith.h"
#include "exchange/ExportEvents.h"
#include "exchange/ExportFile.h"

namespace orlith {

TSelectionExportResult ExportSelection(TOrlith& engine, const TSelectionExport& selection,
                                       TExportControl& control) {
    const TConnectionTable& table = engine.Table();
    // An index outside the table returns NoConnection before control or the export environment is
    // touched.
    if (!table.IsValidIndex(selection.Connection)) return {TExportOutcome::NoConnection, {}};
    const TExportRequest request{table.Dbs[static_cast<std::size_t>(selection.Connection)],
                                 table.GetConnectionID(selection.Connection), selection.Day,
                                 selection.Records, selection.Columns};
    const TExportEnvironment environment = engine.ExportEnvironment();
    if (selection.Kind == TExportKind::File)
        return {SaveEventsToFile(environment, request, selection.Destination, control,
                                 engine.GetServices().Dialog),
                {}};
    control.Caption = kCopyingToClipboardCaption;
    const TExportFormat format = selection.Kind == TExportKind::ClipboardUrls
                                     ? TExportFormat::Urls
                                     : TExportFormat::TabDelimited;
    TExportResult result = RunEventExport(environment, request, format, control, TLineEnds::Lf);
    return {result.Outcome, std::move(result.Text)};
}

}  // namespace orlith
