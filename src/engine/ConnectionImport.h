#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "exchange/ImportReport.h"

namespace orlith {

class TOrlith;

// An import commits its saves in groups of this many lines (or of one second's work): small
// groups rewrite the same index pages and the growing ID list again and again.
inline constexpr int kImportLinesPerCommit = 4096;

// The front end's event loop runs at most once this interval while an import reads: often
// enough to paint the list as it fills and to take a Cancel.
inline constexpr std::chrono::milliseconds kImportPumpInterval{50};

struct TImportProgress {
    std::int32_t LineNumber = 0;  // lines read so far, empty ones included
    std::int32_t Imported = 0;
    std::int32_t Rejected = 0;
};

// What the window's modeless "Import in progress..." notice does, for any front end.
struct TImportOptions {
    // Where the error file goes; empty means the system's temporary folder.
    std::filesystem::path TemporaryFolder;
    // False leaves the summary to the caller (orlithctl prints it); failures to open or
    // read the file are shown either way.
    bool ShowSummary = true;
    // Once the file is open: disable the main panel, show the notice.
    std::function<void()> OnBegin;
    // After each line.
    std::function<void(const TImportProgress&)> OnProgress;
    // When reading ends, before any message: re-enable the panel, close the notice.
    std::function<void()> OnEnd;
    // The notice's Cancel (or a signal) sets it; the import stops before the next line.
    const std::atomic<bool>* Cancel = nullptr;
    // Each rejected line: its number and its error texts (each followed by CR).
    std::function<void(std::int32_t, const std::string&)> OnRejected;
    // Only a regular file is read unless this allows a stream (standard input), which is
    // then read until it ends.
    bool AllowStream = false;
    // The folder the list files are named in; empty means the import file's own.
    std::filesystem::path ListFolder;
};

enum class TImportOutcome { Finished, Cancelled, OpenFailed, ReadFailed, AlreadyRunning };

struct TImportResult {
    TImportOutcome Outcome = TImportOutcome::Finished;
    TImportProgress Counts;
    // Set when lines were rejected; ErrorFileWritten says whether it could be written.
    std::string ErrorFile;
    bool ErrorFileWritten = false;
    // The summary, or the failure message; Text lines are separated by CR.
    TImportMessage Message;
};

// Creates a connection from every valid line of the connection configuration file, saving
// each at once, and writes the reasons for the rejected lines into the error file. Lines
// end with LF or CR LF. Every field is held to the rules of the dialog's and the panel's
// fields; list files are named relative to the file's own folder and must lie inside it.
// ImportInProgress is set while it runs and cleared on every way out.
TImportResult ImportConnections(TOrlith& engine, const std::string& file,
                                const TImportOptions& options = {});

// Appends the connection of one line and returns empty, or returns the line's error texts
// (each followed by CR) and leaves no record, ID or list row behind. Nothing is saved here.
std::string ImportConnectionLine(TOrlith& engine, std::string_view line,
                                 const std::filesystem::path& listFolder);

}  // namespace orlith
