/*
 * Carries out three orlithctl commands on the engine: printing one day's events through the export
 * builders, importing connections from a file or standard input, and writing all connections as
 * import-file lines with their filter list files. Options arrive parsed in TArguments; bad values
 * throw TUsageError and failed writes throw TRefused. PrintDayEvents and ImportConnectionFile
 * write their own messages to err and return the exit status. "-" stands for a standard stream in
 * each command.
 */
#include "cli/CliExchange.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/CliJson.h"
#include "cli/VisibleText.h"
#include "core/FormatSettings.h"
#include "engine/ConnectionImport.h"
#include "exchange/ExportConnectionLine.h"
#include "exchange/ExportFile.h"
#include "platform/FileEntries.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"
#include "store/EventDayFiles.h"
#include "store/EventRecord.h"

namespace orlith {
namespace {

// The name in any case: --format HTML as well.
TExportFormat ExportFormatNamed(std::string name) {
    // Lowers only ASCII A to Z, so the locale plays no part; "HTML" and "Html" both become "html".
    std::ranges::transform(name, name.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (name == "tsv") return TExportFormat::TabDelimited;
    if (name == "url") return TExportFormat::Urls;
    if (name == "html") return TExportFormat::Html;
    throw TUsageError{"--format takes tsv, url or html"};
}

// "-" names standard output and standard input.
constexpr const char* kStandardStream = "-";

// YYYY-MM-DD with a year from 2000 to 2999, the years a day file can name.
TDateTime DayNamed(const std::string& text) {
    // Checks the length and both dashes, then reuses the day-file name parser on "~YYYYMMDD", so
    // "2024-03-05" is parsed as "~20240305" and the year range is the parser's.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    const auto parts = shaped ? ParseEventFileBaseName("~" + text.substr(0, 4) + text.substr(5, 2) +
                                                       text.substr(8, 2))
                              : std::nullopt;
    if (!parts) throw TUsageError{"--date takes a day as YYYY-MM-DD, from 2000 to 2999"};
    return EncodeDateTime(*parts);
}

// Why a day whose events could not be copied cannot be shown, or nullopt when it has
// none: no index, or an empty one. Anything else in place of its files is damage to report.
std::optional<std::string> WhyDayUnreadable(const TDataFolders& folders, const std::string& id,
                                            TDateTime day) {
    namespace fs = std::filesystem;
    // symlink_status does not follow a link. A missing index, or a regular index of zero length,
    // means the day has no events rather than damage.
    const auto paths = TEventDayPaths::Of(folders.EventsFolder, EventFileBaseName(id, day));
    std::error_code error;
    const fs::file_status index = fs::symlink_status(paths.Index, error);
    if (index.type() == fs::file_type::not_found) return std::nullopt;
    if (index.type() == fs::file_type::regular && fs::file_size(paths.Index, error) == 0 && !error)
        return std::nullopt;
    // The first of the index and the data file that exists but is no regular file is named; when
    // both are regular or missing, the general damage reason is given.
    for (const std::string& path : {paths.Index, paths.Data}) {
        const fs::file_status status = fs::symlink_status(path, error);
        if (status.type() == fs::file_type::directory) return path + " is a folder";
        if (status.type() == fs::file_type::symlink) return path + " is a link";
        if (status.type() != fs::file_type::regular && status.type() != fs::file_type::not_found)
            return path + " is not a regular file";
    }
    return "its files are damaged or cannot be opened";
}

void WriteExportedFile(const std::filesystem::path& path, const std::string& text,
                       TFileAccess access) {
    // errorNumber stays 0 when the write succeeded but RestrictToOwner failed, and errno is
    // reported then.
    int errorNumber = 0;
    if (!WriteWholeFile(path.string(), text, access, TFlush::None, errorNumber) ||
        (access == TFileAccess::OwnerOnly && !RestrictToOwner(path.string())))
        throw TRefused{"Cannot write " + path.string() + ": " +
                       SystemErrorText(errorNumber != 0 ? errorNumber : errno) + "."};
}

// Turns the export's CR LF line ends into LF by dropping every CR.
std::string WithLineFeeds(std::string text) {
    std::erase(text, '\r');
    return text;
}

}  // namespace

int PrintDayEvents(TOrlith& engine, std::int32_t index, const TArguments& options,
                   std::ostream& out, std::ostream& err) {
    // floor keeps the whole-day part of Now, so the default is today.
    const TDateTime day =
        options.Has("--date") ? DayNamed(options.Options.at("--date")) : std::floor(Now());
    // --json excludes the other output options and is handled before any of them is read.
    if (options.Has("--json")) {
        if (options.Has("--format") || options.Has("--columns") || options.Has("--output"))
            throw TUsageError{"--json goes with none of --format, --columns and --output"};
        PrintEventsJson(engine, day, out);
        return 0;
    }
    const std::string output = options.ValueOr("--output", kStandardStream);
    const bool toFile = output != kStandardStream;
    // Without --format, a file's name chooses as the window's Save lets it.
    const TExportFormat format =
        options.Has("--format") ? ExportFormatNamed(options.Options.at("--format"))
                                : (toFile ? SaveFormatFor(output) : TExportFormat::TabDelimited);
    // The default names all six columns; an unknown name gives nullopt and so a usage error.
    const auto columns = ParseExportColumnList(
        options.ValueOr("--columns", "timestamp,status,item,filename,filesize,filedate"));
    if (!columns)
        throw TUsageError{
            "--columns takes names from timestamp, status, item, filename, filesize, filedate"};
    const TExportRequest request{engine.Table().Dbs[static_cast<std::size_t>(index)],
                                 engine.Table().GetConnectionID(index), day, TRecordRange::All(),
                                 *columns};
    TExportControl control;
    TExportEnvironment environment = engine.ExportEnvironment();
    // Several may run at once, and beside the window.
    environment.Copies = TSnapshotCopies::PerProcess;
    const TExportResult result = RunEventExport(environment, request, format, control);
    // A failed snapshot splits two ways: a day with damaged or odd files is refused with status 1,
    // while a day without events only notes "No events" and goes on to print the result with
    // status 0.
    if (result.Outcome == TExportOutcome::SnapshotFailed) {
        if (const auto why = WhyDayUnreadable(engine.Folders(), request.ConnectionID, day)) {
            err << MessageLine("The events of " + FormatDateTime("%Y-%m-%d", day) +
                               " cannot be read: " + *why + ".")
                << '\n';
            return 1;
        }
        err << MessageLine("No events on " + FormatDateTime("%Y-%m-%d", day) + ".") << '\n';
    } else if (result.Outcome != TExportOutcome::Done) {
        err << MessageLine("The export did not finish.") << '\n';
        return 1;
    }
    // A damaged day is a partial read: the warning goes to err, the records before the damage are
    // still written and the status stays 0.
    if (result.DayDamaged)
        err << MessageLine("The events of " + FormatDateTime("%Y-%m-%d", day) +
                           " are damaged after record " + std::to_string(result.DayRecords) +
                           "; the records before it are shown.")
            << '\n';
    // A file keeps the export's CR LF line ends; status 1 when WriteExportFile fails.
    if (toFile) return WriteExportFile(output, result.Text, engine.GetServices().Dialog) ? 0 : 1;
    out << WithLineFeeds(result.Text);
    return 0;
}

int ImportConnectionFile(TOrlith& engine, const std::string& file, std::ostream& out,
                         std::ostream& err) {
    // No summary dialog; each rejected line is reported on err with its line number.
    TImportOptions options;
    options.ShowSummary = false;
    options.OnRejected = [&err](std::int32_t line, const std::string& errors) {
        err << MessageLine("line " + std::to_string(line) + ": " + errors) << '\n';
    };
    std::string path = file;
    // "-" is read through /dev/stdin with AllowStream set, and list files are looked up in the
    // current folder; if current_path fails, ListFolder is left empty.
    if (file == kStandardStream) {
        path = "/dev/stdin";
        options.AllowStream = true;
        std::error_code error;
        options.ListFolder = std::filesystem::current_path(error);
    }
    const TImportResult result = ImportConnections(engine, path, options);
    // The summary is printed for a finished or cancelled import only; its CR line breaks become
    // LF.
    const bool read =
        result.Outcome == TImportOutcome::Finished || result.Outcome == TImportOutcome::Cancelled;
    if (read) {
        std::string summary = result.Message.Text;
        std::ranges::replace(summary, '\r', '\n');
        out << summary << '\n';
    }
    // Status 0 only for a finished import with no rejected line; a cancelled import or any
    // rejected line gives 1.
    return result.Outcome == TImportOutcome::Finished && result.Counts.Rejected == 0 ? 0 : 1;
}

void ExportConnectionFile(const TOrlith& engine, const std::string& file, bool withPasswords,
                          std::ostream& out) {
    namespace fs = std::filesystem;
    // With file "/tmp/out.tsv", connection 3's file-type filter goes to "/tmp/out.tsv.3.types";
    // for "-" the folder is empty, so list files land in the current folder named
    // "connections.3.types".
    const bool toFile = file != kStandardStream;
    // The list files go where the import of this file looks for them.
    const fs::path folder = toFile ? fs::path(file).parent_path() : fs::path();
    const std::string base = toFile ? fs::path(file).filename().string() : "connections";
    std::string text;
    std::int32_t number = 0;
    for (const TDb& db : engine.Table().Dbs) {
        // number counts every connection from 1, also those without lists, so list file names
        // follow table position.
        ++number;
        TExportListFiles lists;
        const auto writeList = [&](const std::string& filter, const char* kind) {
            // An empty filter writes no file and leaves the list name in the line empty.
            if (filter.empty()) return std::string();
            std::string name = base + "." + std::to_string(number) + "." + kind;
            // List files are written shared even with passwords, since they hold only the filter
            // text.
            WriteExportedFile(folder / name, ExportListFileText(filter), TFileAccess::Shared);
            return name;
        };
        lists.FileTypes = writeList(db.FileFilter, "types");
        lists.Directories = writeList(db.DirectoryFilter, "directories");
        const auto line = ExportConnectionLine(db, lists, withPasswords);
        // When a line cannot be built, the list files written so far stay on disk and the
        // connection file is not written.
        if (!line)
            throw TRefused{"The connection \"" + db.ConnectionName +
                           "\" holds a tab or a line end in a setting; a line cannot carry it."};
        text += *line + '\n';
    }
    if (!toFile) {
        out << text;
        return;
    }
    // The connection file is written once at the end, readable by its owner only when it holds
    // passwords.
    WriteExportedFile(file, text, withPasswords ? TFileAccess::OwnerOnly : TFileAccess::Shared);
}

}  // namespace orlith
