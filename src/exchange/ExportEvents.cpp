/*
 * Runs one export of a day's event records into a single text. RunEventExport refuses while
 * another export runs, clears the abort request and opens the day's snapshot. It then hands the
 * snapshot to a TRun, which reads the selected records one by one, parses them and appends a line
 * per row in the chosen form, with HTML head and footer lines when the form is HTML. Progress is
 * reported through the control, messages are pumped through the environment, and any outcome other
 * than Done leaves empty text.
 */
#include "exchange/ExportEvents.h"

#include <algorithm>
#include <limits>

#include "exchange/ExportTabDelimited.h"
#include "exchange/ExportUrls.h"
#include "store/EventExportSnapshot.h"

namespace orlith {
namespace {

constexpr std::uint64_t kRowsBetweenProgress = 1000;
constexpr std::uint64_t kRowsBeforeReserve = 1000;

// Holds references to RunEventExport's arguments, which outlive it, plus the result being built.
struct TRun {
    const TExportEnvironment& Env;
    const TExportRequest& Request;
    TExportFormat Format;
    TExportControl& Control;
    std::string_view LineEnd;
    TExportResult Result;

    void ShowProgress(int percent) {
        if (Control.ShowProgress) Control.ShowProgress(percent);
        // Lets the window handle input between rows, so AbortRequested can change while the loop
        // runs.
        Env.Pump.ProcessMessages();
    }

    void AddLine(std::string_view line) {
        Result.Text += line;
        Result.Text += LineEnd;
        ++Result.Lines;
    }

    // Builds the line in place, saving a copy of every line.
    template <typename Build>
    void AddBuiltLine(Build build) {
        build(Result.Text);
        Result.Text += LineEnd;
        ++Result.Lines;
    }

    // From the lines so far, room for all of them, so that a large export's text is not
    // copied again and again as it grows.
    void ReserveFor(std::uint64_t rows, std::uint64_t rowsSoFar) {
        // Average bytes per row so far, times the row count, plus one eighth. For example, 80000
        // bytes after 1000 of 5000 rows gives 80 * 5000 / 8 * 9 = 450000. Dividing first keeps the
        // intermediate product small.
        const std::uint64_t estimate = Result.Text.size() / rowsSoFar * rows / 8 * 9;
        Result.Text.reserve(static_cast<std::size_t>(estimate));
    }

    void ExportRows(TEventExportSnapshot& snapshot) {
        const TRecordRange& range = Request.Records;
        const std::uint64_t first = range.First;
        // Without a count the range runs to the day's last record, and a First past that record
        // gives zero rows. A given count is kept even past the end, and those rows read as
        // unreadable.
        const std::uint64_t count =
            range.Count ? *range.Count : snapshot.Count() - std::min(range.First, snapshot.Count());
        // Read-ahead is limited to records the day actually holds.
        snapshot.ReadAheadWithin(range.First, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                                  first + count, snapshot.Count())));
        const std::string directory = ExportDirectory(Request.Connection.RemoteDirectory);
        const std::string urlStart =
            Format == TExportFormat::Urls ? FtpUrlStart(Request.Connection) : std::string();
        if (Format == TExportFormat::Html) {
            AddLine(HtmlReportHead(Request.Connection.ConnectionName, Request.Connection.FTPHost,
                                   Env.Report));
            AddLine(HtmlReportHeaderRow(Request.Columns));
        }
        std::string record;
        for (std::uint64_t i = 0; i < count; ++i) {
            if (Control.AbortRequested) break;
            const std::uint64_t gridRow = first + i + 1;
            // Progress follows grid rows, not exported rows: with First 0 and 5000 rows, grid row
            // 1000 (i = 999) shows 20%.
            if (gridRow % kRowsBetweenProgress == 0)
                ShowProgress(static_cast<int>((i + 1) * 100 / count));
            // The text is reserved once, after the first 1000 rows, and only for exports of more
            // than 2000 rows.
            if (i == kRowsBeforeReserve && count > 2 * kRowsBeforeReserve) ReserveFor(count, i);
            std::optional<TEventTexts> texts;
            // An index beyond 32 bits or a failed read leaves texts empty, so the row is written
            // as unreadable.
            if (first + i <= std::numeric_limits<std::uint32_t>::max() &&
                snapshot.ReadExportEvent(static_cast<std::uint32_t>(first + i), record))
                texts = ParseEventRecord(record, Request.Day, Env.Format);
            const TEventTexts* parsed = texts ? &*texts : nullptr;
            switch (Format) {
                case TExportFormat::TabDelimited:
                    AddBuiltLine([&](std::string& out) {
                        AppendTabDelimitedLine(out, Request.Columns, parsed, directory);
                    });
                    break;
                case TExportFormat::Html:
                    AddBuiltLine([&](std::string& out) {
                        AppendHtmlReportRow(out, Request.Columns, parsed, directory);
                    });
                    break;
                case TExportFormat::Urls:
                    // URLs come only from parsed records of kind "File"; other records and
                    // unreadable ones add no line.
                    if (parsed != nullptr && parsed->Kind == "File")
                        AddLine(FtpUrlLine(urlStart, directory, parsed->Path));
                    break;
            }
        }
        // The footer is added after an abort too, but the result is cleared afterwards.
        if (Format == TExportFormat::Html)
            AddLine(HtmlReportFooter(Env.Format, Env.Clock.Now(), Env.Report));
    }
};

}  // namespace

TExportResult RunEventExport(const TExportEnvironment& env, const TExportRequest& request,
                             TExportFormat format, TExportControl& control, TLineEnds lineEnds) {
    TRun run{env, request, format, control, lineEnds == TLineEnds::Lf ? "\n" : "\r\n", {}};
    // The refusal returns before AbortRequested is cleared or progress is shown, so the export
    // already running keeps its state.
    if (env.Busy.ExportRunning) {
        run.Result.Outcome = TExportOutcome::AlreadyRunning;
        return run.Result;
    }
    {
        // Declared before the snapshot, the guard is destroyed after it; the block ends both
        // before the last ProcessMessages.
        TFlagGuard running(env.Busy.ExportRunning);
        control.AbortRequested = false;
        run.ShowProgress(0);
        TEventExportSnapshot snapshot(env.Folders.EventsFolder, env.ScramblingKey, env.Copies);
        const std::string base = EventFileBaseName(request.ConnectionID, request.Day);
        // An empty base name is handled like a snapshot that cannot be begun.
        if (base.empty() || !snapshot.BeginExport(base)) {
            run.Result.Outcome = TExportOutcome::SnapshotFailed;
        } else {
            run.Result.DayDamaged = snapshot.Damaged();
            run.Result.DayRecords = snapshot.Count();
            run.ExportRows(snapshot);
            run.ShowProgress(100);
            snapshot.EndExport();
        }
    }
    // Lets a last abort request through before the outcome is decided.
    env.Pump.ProcessMessages();
    // Also an abort asked for while the export was ending keeps the result back.
    if (run.Result.Outcome == TExportOutcome::Done && control.AbortRequested)
        run.Result.Outcome = TExportOutcome::Aborted;
    // Head and footer lines go too, so Lines is 0 for every outcome but Done.
    if (run.Result.Outcome != TExportOutcome::Done) {
        run.Result.Text.clear();
        run.Result.Lines = 0;
    }
    return std::move(run.Result);
}

}  // namespace orlith
