#include "engine/ConnectionImport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/BusyFlags.h"
#include "core/ConnectionFields.h"
#include "core/MainView.h"
#include "core/MessagePump.h"
#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "engine/ConnectionSettings.h"
#include "engine/Orlith.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportLine.h"
#include "platform/SystemError.h"
#include "store/ConnectionFiles.h"

namespace orlith {
namespace {

std::filesystem::path SystemTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : folder;
}

void AddError(std::string& errors, const std::string& error) {
    if (!error.empty()) errors += error + '\r';
}

// The names in the table while an import runs, so that a line's name is looked up instead
// of compared with every connection. Only the import changes the table meanwhile: the
// window is disabled and orlithctl holds the instance lock.
using TNameIndex = std::unordered_set<std::string>;

// The IDs in use while an import runs, for the same reason: a search of the whole list
// for every new ID made the import take time in the square of its lines.
struct TIDIndex {
    TIDIndex(const TConnectionTable& table, TIDDraw draw) : Draw(std::move(draw)) {
        for (const std::string* list : {&table.ConnectionIDs, &table.UnreadableIDs}) {
            for (std::size_t at = 0; at + kConnectionIDEntry <= list->size();
                 at += kConnectionIDEntry)
                IDs.insert(list->substr(at, kConnectionIDLength));
        }
    }
    // Appended to the table's list, as TConnectionTable::NewConnectionID does.
    void AddNew(TConnectionTable& table) {
        std::string id;
        do {
            id = FormatConnectionID(Draw());
        } while (IDs.contains(id));
        IDs.insert(id);
        table.ConnectionIDs += id + ' ';
    }

    TIDDraw Draw;
    std::unordered_set<std::string> IDs;
};

// Lets the front end run at most once per kImportPumpInterval. Every run paints what
// changed: once per line, the window spent most of an import painting its list, and the
// summary's count over every connection grew with the square of the lines.
class TPacedPump {
public:
    TPacedPump(TMainView& view, TMessagePump& pump) : View(view), Pump(pump) {}

    void Pulse() {
        const auto now = std::chrono::steady_clock::now();
        if (now - Pumped < kImportPumpInterval) return;
        Pumped = now;
        View.RefreshTotalConnections();
        Pump.ProcessMessages();
    }

private:
    TMainView& View;
    TMessagePump& Pump;
    // The first line runs it at once.
    std::chrono::steady_clock::time_point Pumped =
        std::chrono::steady_clock::now() - kImportPumpInterval;
};

// Groups the saves of consecutive lines into one store transaction, written every
// kImportLinesPerCommit lines, after kCommitInterval's worth, and at the end. The group's
// records are written in the order of their IDs, so that their keys, drawn at random, go into
// the store's index of key paths side by side rather than each onto index pages of its own.
// The growing ID list is written once per group, with the records it names. A crash loses
// at most the group in progress, never a part of a record, and the store is never without a
// list that names every stored record.
class TSaveGroup {
public:
    TSaveGroup(TRegistry& registry, TConnectionStore& store, const TConnectionTable& table,
               TPacedPump& pump)
        : Registry(registry), Store(store), Table(table), Pump(pump) {}

    void Save(std::int32_t index) {
        if (Pending.empty()) Started = std::chrono::steady_clock::now();
        Pending.push_back({Table.GetConnectionID(index), index});
        if (Pending.size() >= std::size_t{kImportLinesPerCommit} ||
            std::chrono::steady_clock::now() - Started >= kCommitInterval)
            Commit();
    }
    void Commit() {
        if (Pending.empty()) return;
        std::ranges::sort(Pending);
        TRegistry::TTransaction transaction(Registry);
        // The front end keeps running while a large group goes in.
        for (const auto& [id, index] : Pending) {
            Store.SaveConnectionRecord(index);
            Pump.Pulse();
        }
        Store.SaveConnectionIDs();
        transaction.Commit();
        Pending.clear();
    }

private:
    // How late another program sees what was imported at most.
    static constexpr auto kCommitInterval = std::chrono::milliseconds(1000);

    TRegistry& Registry;
    TConnectionStore& Store;
    const TConnectionTable& Table;
    TPacedPump& Pump;
    std::vector<std::pair<std::string, std::int32_t>> Pending;  // ID, index
    std::chrono::steady_clock::time_point Started;
};

// A table whose only connection bears the name, for the name check's own words on it.
TConnectionTable NameTakenBy(const std::string& name) {
    TConnectionTable table;
    table.Dbs.emplace_back().ConnectionName = name;
    return table;
}

// Runs the checks on the candidate, the last entry of the table, and loads its list files.
// Each field is held to the rule of the edit it is typed into, then to the dialog's checks.
std::string CheckCandidate(TConnectionTable& table, TMessageDialog& dialog,
                           const std::filesystem::path& listFolder, const TNameIndex* names) {
    TDb& candidate = table.Dbs.back();
    const std::string& name = candidate.ConnectionName;
    std::string errors;
    const auto ruled = [&](TTextField field, const std::string& text) {
        AddError(errors, ValidateFieldText(field, text, true, dialog));
    };
    ruled(TTextField::ConnectionName, name);
    // The candidate is the last entry, and "in use" means by any entry before it. With the
    // index, only an empty or a taken name has anything to report, and a taken one is checked
    // against itself alone: searching every connection for it grew with the list.
    if (names == nullptr) {
        AddError(errors,
                 ValidateConnectionName(table, table.ConnectionCount() - 1, name, true, dialog));
    } else if (name.empty() || names->contains(name)) {
        AddError(errors, ValidateConnectionName(NameTakenBy(name), -1, name, true, dialog));
    }
    ruled(TTextField::FTPHost, candidate.FTPHost);
    AddError(errors, ValidateFTPHost(candidate.FTPHost, true, dialog));
    ruled(TTextField::FTPUsername, candidate.FTPUsername);
    AddError(errors, ValidateUsername(candidate.FTPUsername, true, dialog));
    ruled(TTextField::FTPPassword, candidate.FTPPassword);
    ruled(TTextField::RemoteDirectory, candidate.RemoteDirectory);
    ruled(TTextField::NotifySound, candidate.NotifySound);
    if (candidate.NotifySoundChecked)
        AddError(errors, ValidateSoundFile(candidate.NotifySound, true, dialog));
    ruled(TTextField::NotifyLaunchApp, candidate.NotifyLaunchApp);
    if (candidate.FileFilterMode == 1)
        AddError(errors, ValidateFileTypes(candidate.FileFilter, true, dialog));
    const TListFileLoad types =
        LoadImportListField(candidate.FileFilter, TTextField::FileFilter, listFolder, errors);
    // A named but empty list would watch nothing at all; the panel refuses it too.
    if (candidate.FileFilterMode == 1 && types == TListFileLoad::Loaded)
        AddError(errors, ValidateFileTypes(Trim(candidate.FileFilter), true, dialog));
    LoadImportListField(candidate.DirectoryFilter, TTextField::DirectoryFilter, listFolder, errors);
    AddError(errors, ValidateTlsMode(candidate.TLSMode, true, dialog));
    AddError(errors, ValidateTlsFingerprint(candidate.TLSFingerprint, true, dialog));
    if (candidate.Protocol > kLastProtocol)
        AddError(errors,
                 RefuseInvalidData(ComposeMessage(QT_TRANSLATE_NOOP(
                                       "orlith::TMessageDialog", "Protocol must be ftp or sftp.")),
                                   {}, true, dialog));
    AddError(errors, ValidateSshFingerprint(candidate.SSHFingerprint, true, dialog));
    return errors;
}

// The table is the engine's own, handed over by the import operations.
std::string ImportLine(TOrlith& engine, TConnectionTable& table, std::string_view line,
                       const std::filesystem::path& listFolder, TNameIndex* names, TIDIndex* ids) {
    table.Dbs.emplace_back();
    std::string errors;
    if (!IsImportFieldCount(ParseImportLine(line, table.Dbs.back()))) {
        errors = std::string(kIncorrectFieldCountError) + '\r';
    } else {
        errors = CheckCandidate(table, engine.GetServices().Dialog, listFolder, names) +
                 ImportListingMethodError(line);
    }
    if (!errors.empty()) {
        table.Dbs.pop_back();
        return errors;
    }
    const std::int32_t index = table.ConnectionCount() - 1;
    if (ids != nullptr) {
        ids->AddNew(table);
    } else {
        engine.NewConnectionID();
    }
    TDb& db = table.Dbs.back();
    db.IconID = 0;
    db.ErrorText = kNotCheckedText;
    engine.GetServices().View.ConnectionInserted(index);
    engine.GetServices().View.RefreshConnectionItem(index);
    if (names != nullptr) names->insert(db.ConnectionName);
    return {};
}

void Show(TImportResult& result, TImportMessage message, TMessageDialog& dialog) {
    result.Message = std::move(message);
    dialog.ShowMessageDialog(result.Message.Caption, result.Message.Text, result.Message.Kind);
}

}  // namespace

std::string ImportConnectionLine(TOrlith& engine, std::string_view line,
                                 const std::filesystem::path& listFolder) {
    return ImportLine(engine, engine.ConnectionTable, line, listFolder, nullptr, nullptr);
}

TImportResult ImportConnections(TOrlith& engine, const std::string& file,
                                const TImportOptions& options) {
    const auto& services = engine.GetServices();
    TImportResult result;
    if (engine.IsImportInProgress) {
        result.Outcome = TImportOutcome::AlreadyRunning;
        Show(
            result,
            {QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Action not allowed"),
             QT_TRANSLATE_NOOP(
                 "orlith::TMessageDialog",
                 "An import is already in progress.\rPlease wait until it finishes and try again."),
             mkInformation},
            services.Dialog);
        return result;
    }
    TFlagGuard importing(engine.IsImportInProgress);
    std::vector<std::string> errorList;
    std::size_t unlistedRejections = 0;

    TImportFileReader reader(kImportLineMaxBytes);
    int errorNumber = 0;
    // Only a regular file: a device or FIFO may never end, or block the program.
    const bool opened =
        options.AllowStream
            ? reader.Open(file, errorNumber)
            : reader.OpenRegular(file, std::numeric_limits<std::size_t>::max(), errorNumber);
    if (!opened) {
        result.Outcome = TImportOutcome::OpenFailed;
        Show(
            result,
            {QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File open failed"),
             ComposeMessage(
                 QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot open file\r%1\rReason: %2"),
                 {file, errorNumber == EINVAL ? ComposeMessage(QT_TRANSLATE_NOOP(
                                                    "orlith::TMessageDialog", "Not a regular file"))
                                              : SystemErrorText(errorNumber)}),
             mkError},
            services.Dialog);
        return result;
    }
    if (options.OnBegin) options.OnBegin();

    const std::filesystem::path listFolder =
        options.ListFolder.empty() ? std::filesystem::path(file).parent_path() : options.ListFolder;
    TNameIndex names;
    TConnectionTable& table = engine.ConnectionTable;
    for (const TDb& db : table.Dbs) names.insert(db.ConnectionName);
    TIDIndex ids(table, engine.DrawID);
    TImportProgress& counts = result.Counts;
    bool cancelled = false;
    bool readFailed = false;
    std::string line;
    TPacedPump pump(services.View, services.Pump);
    TSaveGroup saves(services.Registry, engine.Store, table, pump);
    for (;;) {
        pump.Pulse();
        if (options.Cancel != nullptr && options.Cancel->load()) {
            cancelled = true;
            break;
        }
        const auto read = reader.ReadLine(line, errorNumber);
        if (read == TImportFileReader::TRead::End) break;
        if (read == TImportFileReader::TRead::Failed) {
            readFailed = true;
            break;
        }
        ++counts.LineNumber;
        if (read == TImportFileReader::TRead::Line && line.empty()) continue;
        const std::string errors =
            read == TImportFileReader::TRead::TooLong
                ? ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                   "The line is longer than %1 bytes."),
                                 {std::to_string(kImportLineMaxBytes)})
                : ImportLine(engine, table, line, listFolder, &names, &ids);
        if (!errors.empty()) {
            if (errorList.size() < kMaxListedRejections) {
                errorList.push_back(
                    ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Line %1:\r%2"),
                                   {std::to_string(counts.LineNumber), errors}));
            } else {
                ++unlistedRejections;
            }
            ++counts.Rejected;
            if (options.OnRejected) options.OnRejected(counts.LineNumber, errors);
        } else {
            ++counts.Imported;
            const std::int32_t index = table.ConnectionCount() - 1;
            DeleteSignatureFile(engine.Folders(), table.GetConnectionID(index));
            saves.Save(index);
        }
        if (options.OnProgress) options.OnProgress(counts);
    }
    saves.Commit();

    if (options.OnEnd) options.OnEnd();
    if (readFailed) {
        result.Outcome = TImportOutcome::ReadFailed;
        Show(result,
             {QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File read failed"),
              ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                               "Cannot read from file\r%1\rReason: %2"),
                             {file, SystemErrorText(errorNumber)}),
              mkError},
             services.Dialog);
    }
    reader.Close();
    services.View.RefreshTotalConnections();
    // An import into an empty list selects the first connection.
    if (table.SelectedConnection < 0 && table.ConnectionCount() > 0) engine.SelectConnection(0);
    if (readFailed) return result;

    result.Outcome = cancelled ? TImportOutcome::Cancelled : TImportOutcome::Finished;
    int writeError = 0;
    if (!errorList.empty()) {
        result.ErrorFile = ImportErrorFilePath(
            options.TemporaryFolder.empty() ? SystemTemporaryFolder() : options.TemporaryFolder);
        result.ErrorFileWritten =
            WriteImportErrorFile(result.ErrorFile, errorList, unlistedRejections, writeError);
        if (!result.ErrorFileWritten && writeError == 0) writeError = EIO;
    }
    TImportMessage summary =
        ImportSummary(counts.Imported, cancelled, !errorList.empty(), result.ErrorFile, writeError);
    if (options.ShowSummary) {
        Show(result, std::move(summary), services.Dialog);
    } else {
        result.Message = std::move(summary);
    }
    return result;
}

}  // namespace orlith
