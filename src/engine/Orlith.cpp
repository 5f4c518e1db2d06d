/*
 * Implements the engine's start-up, selection, day display and connection commands, and builds the
 * check cycle. ConnectionTable's SelectedConnection and ScannedConnection are shared by every
 * command: most commands act on the selection, and Delete and Disable refuse while
 * ScannedConnection is being checked. BusyFlags are waited on through the message pump
 * (WaitWhileBusy) before steps that must not overlap a commit, a selection of the next connection
 * or a removal. Each change to a record is followed by SaveConnection and by view refreshes.
 * IsStartupComplete keeps the Reset, Delete and Exit confirmations silent until CompleteStartup.
 */
#include "engine/Orlith.h"

#include <cmath>
#include <utility>

#include "core/ConnectionFields.h"
#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "engine/ConnectionSettings.h"
#include "exchange/ExportEvents.h"
#include "platform/Autostart.h"
#include "platform/ShippedFiles.h"
#include "store/ConnectionFiles.h"
#include "store/EventDayFiles.h"
#include "store/RegistryKeys.h"

namespace orlith {

// Members are built in declaration order, so ProgramFile exists before CurrentPreferences reads
// it. ConnectionTable, DataFolders and BusyFlags are also declared before the stores that receive
// them. DataFolders is still unresolved here; LoadSettings fills it.
TOrlith::TOrlith(TServices services, std::string scramblingKey, std::filesystem::path programFile,
                 TIDDraw drawID)
    : Services(services),
      ScramblingKey(std::move(scramblingKey)),
      ProgramFile(std::move(programFile)),
      DrawID(std::move(drawID)),
      CurrentPreferences(DefaultPreferences(ShippedFilesFolder(ProgramFile.parent_path()))),
      Store({Services.Registry, ConnectionTable, ScramblingKey, DataFolders, BusyFlags,
             Services.View, Services.Pump, Services.Dialog}),
      EventStore({DataFolders, ScramblingKey, BusyFlags, Services.Dialog, Services.Pump,
                  Services.Clock, [this] { Services.View.DayReloaded(); }}),
      Signatures(DataFolders, ScramblingKey, Services.Dialog),
      Snapshots({ConnectionTable, FormatSettings, Signatures, EventStore, Services.Pump,
                 Services.Clock, DataFolders}) {}

// The check cycle goes first: its worker may still hand steps over to the stores.
TOrlith::~TOrlith() {
    // The body runs before any member is destroyed, so CheckAlerts, which the cycle was built
    // with, is still alive while the cycle ends.
    Cycle.reset();
}

void TOrlith::LoadPreferences() {
    // The start-at-login entry follows the RunOnWindowsStartup value that was just read.
    ReadPreferences();
    SetRunOnStartup();
}

void TOrlith::ReadPreferences() {
    CurrentPreferences =
        orlith::LoadPreferences(Services.Registry, ShippedFilesFolder(ProgramFile.parent_path()));
}

bool TOrlith::LoadSettings(const TScreenMetrics& screen) {
    // The folders are resolved before the connections are loaded.
    DataFolders = ResolveDataFolders(Services.Registry);
    if (!Store.LoadConnections()) return false;
    Services.View.RefreshSummary();
    Services.View.RefreshTotalConnections();

    auto& table = ConnectionTable;
    // Stored selection and scan indexes are taken only when LoadProgramState returns a state; it
    // is given the connection count and the screen.
    if (auto stored = LoadProgramState(Services.Registry, table.ConnectionCount(), screen)) {
        ProgramState = *stored;
        table.SelectedConnection = ProgramState.SelectedConnection;
        table.ScannedConnection = ProgramState.ScannedConnection;
    }
    Services.View.UpdateTrayIcon();

    // With no connections the selection is -1, and no list item or settings page is shown; the
    // tray icon has already been updated.
    if (table.ConnectionCount() == 0) {
        table.SelectedConnection = -1;
        return true;
    }
    // A stored index outside the table falls back to the first connection; for example, a stored 7
    // with 3 connections selects 0.
    if (!table.IsValidIndex(table.SelectedConnection)) table.SelectedConnection = 0;
    Services.View.SelectConnectionItem(table.SelectedConnection);
    Services.View.ShowConnectionSettings(table.SelectedConnection);
    return true;
}

bool TOrlith::ForceDataFolders() {
    // && stops at the first failure, so the events folder is not forced when the signatures folder
    // cannot be made.
    return ForceFolder(DataFolders.SignaturesFolder, kCannotContinueMessage, Services.Dialog) &&
           ForceFolder(DataFolders.EventsFolder, kCannotContinueMessage, Services.Dialog);
}

void TOrlith::CompleteStartup() {
    IsStartupComplete = true;
    Services.View.UpdateCommandStates();
}

void TOrlith::SavePreferences() {
    orlith::SavePreferences(Services.Registry, CurrentPreferences);
}

void TOrlith::SaveProgramState() {
    // The live selection is copied in first, so the stored state reflects the current selection
    // rather than the one loaded at start-up.
    ProgramState.SelectedConnection = ConnectionTable.SelectedConnection;
    ProgramState.ScannedConnection = ConnectionTable.ScannedConnection;
    orlith::SaveProgramState(Services.Registry, ProgramState);
}

void TOrlith::SetScanEnabled(bool enabled) {
    // Kept only in ProgramState; it reaches the registry with SaveProgramState.
    ProgramState.ScanEnabled = enabled;
    Services.View.UpdateTrayIcon();
}

void TOrlith::SetSoundEnabled(bool enabled) {
    ProgramState.SoundEnabled = enabled;
    Services.View.UpdateTrayIcon();
}

void TOrlith::SetWindowLayout(std::optional<TWindowPlacement> window,
                              const std::array<std::int32_t, kResultColumnCount>& columnWidths,
                              bool autoSize) {
    // Memory only; SaveProgramState writes it.
    ProgramState.Window = window;
    ProgramState.ColumnWidths = columnWidths;
    ProgramState.AutoSize = autoSize;
}

void TOrlith::SelectConnection(std::int32_t index) {
    // An invalid index changes nothing, neither the selection nor the view.
    if (!ConnectionTable.IsValidIndex(index)) return;
    ConnectionTable.SelectedConnection = index;
    Services.View.SelectConnectionItem(index);
    Services.View.ShowConnectionSettings(index);
    ShowTodayEvents();
    Services.View.UpdateCommandStates();
}

void TOrlith::SelectConnectionQuietly(std::int32_t index) {
    // Unlike SelectConnection, the view is not told and no day is loaded.
    if (ConnectionTable.IsValidIndex(index)) ConnectionTable.SelectedConnection = index;
}

void TOrlith::ShowTodayEvents() {
    const std::int32_t index = ConnectionTable.SelectedConnection;
    if (!ConnectionTable.IsValidIndex(index)) return;
    Services.View.RefreshResultsHeader(index);
    // Floor keeps only the date part; Housekeeping compares against this value to notice midnight.
    Today = std::floor(Services.Clock.Now());
    const std::string base = EventFileBaseName(ConnectionTable.GetConnectionID(index), Today);
    // An empty base name is passed on too; a base equal to the day already shown is not reloaded.
    if (base.empty() || base != EventStore.ShownDayBaseName()) ShowDayOfSelected(base);
}

bool TOrlith::ShowEventDay(TDateTime day) {
    const std::int32_t index = ConnectionTable.SelectedConnection;
    if (!ConnectionTable.IsValidIndex(index)) return false;
    // Unlike ShowTodayEvents, the day is reloaded even when it is already on show.
    const std::string base = EventFileBaseName(ConnectionTable.GetConnectionID(index), day);
    if (base.empty()) return false;
    ShowDayOfSelected(base);
    return true;
}

void TOrlith::ShowDayOfSelected(const std::string& base) {
    // A commit swaps the day's files: the day is opened after it, never read during it.
    WaitWhileBusy(Services.Pump, [this] { return BusyFlags.CommitInProgress; });
    // The title is redrawn only when the day opened, but DayReloaded is sent either way.
    if (EventStore.ShowEventDay(base))
        Services.View.RefreshResultsTitle(ConnectionTable.SelectedConnection);
    Services.View.DayReloaded();
}

void TOrlith::Housekeeping() {
    const TDateTime today = std::floor(Services.Clock.Now());
    // Today is 0 until ShowTodayEvents has run once, so there is nothing to roll over yet.
    if (today == Today || Today == 0) return;
    const TDateTime yesterday = Today;
    Today = today;
    // Only a view still showing the old today (with a named file) moves on; a day the user picked
    // stays. Example: Today is day N, the clock reaches N+1, and the shown day N is replaced by
    // N+1.
    if (EventStore.ShownDay() == yesterday && !EventStore.ShownDayBaseName().empty())
        ShowTodayEvents();
}

bool TOrlith::SetRunOnStartup() {
    auto key = Services.Registry.OpenKey(kRunKey, true);
    // False when the run key cannot be opened; nothing else is touched.
    if (!key) return false;
    if (!CurrentPreferences.RunOnWindowsStartup) {
        // Both the run value and the autostart entry are removed, so switching off clears each
        // one.
        key->DeleteValue(kRunValue);
        RemoveAutostartEntry();
        return true;
    }
    // An entry naming a build folder would start a stale program, or dangle once it goes.
    if (!IsProgramInstalled()) return false;
    // The quotes keep a path containing spaces as one program name.
    key->WriteString(kRunValue, "\"" + ProgramFile.string() + "\"");
    return WriteAutostartEntry(ProgramFile);
}

bool TOrlith::IsProgramInstalled() const {
    const auto folder = ProgramFile.parent_path();
    // The error_code overload turns a filesystem failure into false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(ProgramFile, error) &&
           ShippedFilesFolder(folder) != folder;
}

bool TOrlith::AcceptNewConnectionFields(TNewConnectionFields& fields, TTextField* refused) {
    auto& dialog = Services.Dialog;
    // Records the field to focus only when the caller asked for it; each refusal returns false.
    const auto refuse = [refused](TTextField field) {
        if (refused) *refused = field;
        return false;
    };
    // As typed: trimming would hide a control character at either end.
    const std::pair<TTextField, const std::string*> typed[] = {
        {TTextField::ConnectionName, &fields.ConnectionName},
        {TTextField::FTPHost, &fields.FTPHost},
        {TTextField::FTPUsername, &fields.FTPUsername},
        {TTextField::FTPPassword, &fields.FTPPassword},
        {TTextField::RemoteDirectory, &fields.RemoteDirectory},
        {TTextField::TLSFingerprint, &fields.TLSFingerprint},
        {TTextField::SSHKeyFile, &fields.SSHKeyFile},
        {TTextField::SSHFingerprint, &fields.SSHFingerprint},
    };
    // Each check is loud, so the first failing field shows its warning and stops the loop.
    for (const auto& [field, text] : typed)
        if (!ValidateFieldText(field, *text, false, dialog).empty()) return refuse(field);
    // Only these four are trimmed; the password and fingerprints keep their typed text. The
    // trimmed text stays in fields even when a later check refuses.
    fields.ConnectionName = Trim(fields.ConnectionName);
    fields.FTPHost = Trim(fields.FTPHost);
    fields.FTPUsername = Trim(fields.FTPUsername);
    fields.RemoteDirectory = Trim(fields.RemoteDirectory);
    // A new connection is not in the table yet, so no entry is skipped as "itself".
    if (!ValidateConnectionName(ConnectionTable, -1, fields.ConnectionName, false, dialog).empty())
        return refuse(TTextField::ConnectionName);
    if (!ValidateFTPHost(fields.FTPHost, false, dialog).empty()) return refuse(TTextField::FTPHost);
    if (!ValidateUsername(fields.FTPUsername, false, dialog).empty())
        return refuse(TTextField::FTPUsername);
    // A bad TLS mode also puts the focus on the TLS fingerprint field.
    if (!ValidateTlsMode(fields.TLSMode, false, dialog).empty() ||
        !ValidateTlsFingerprint(fields.TLSFingerprint, false, dialog).empty())
        return refuse(TTextField::TLSFingerprint);
    // An out-of-range protocol is refused with no warning from here, with the focus on the host.
    if (fields.Protocol > kLastProtocol) return refuse(TTextField::FTPHost);
    if (!ValidateSshFingerprint(fields.SSHFingerprint, false, dialog).empty())
        return refuse(TTextField::SSHFingerprint);
    // Normalised only after every check has passed.
    fields.RemoteDirectory = NormalizeRemoteDirectory(fields.RemoteDirectory);
    return true;
}

std::int32_t TOrlith::NewConnection(const TNewConnectionFields& fields) {
    TDb db;
    db.ConnectionName = fields.ConnectionName;
    db.FTPHost = fields.FTPHost;
    db.Anonymous = fields.Anonymous;
    db.FTPUsername = fields.FTPUsername;
    // An anonymous connection keeps no password, whatever was typed.
    db.FTPPassword = fields.Anonymous ? std::string() : fields.FTPPassword;
    db.RemoteDirectory = fields.RemoteDirectory;
    db.ScanRecursive = fields.ScanRecursive;
    db.ListingMethod = fields.ListingMethod;
    db.InitialAdd = fields.InitialAdd;
    db.TLSMode = fields.TLSMode;
    db.TLSFingerprint = fields.TLSFingerprint;
    db.Protocol = fields.Protocol;
    db.SSHKeyFile = fields.SSHKeyFile;
    db.SSHFingerprint = fields.SSHFingerprint;
    db.IconID = 0;
    db.ErrorText = kNotCheckedText;
    db.MonitoredConnection = false;
    db.LastResetTimeStamp = Services.Clock.Now();
    ConnectionTable.Dbs.push_back(std::move(db));
    // The new record is the last one; with 4 connections before the push, n is 4.
    const std::int32_t n = ConnectionTable.ConnectionCount() - 1;
    // Draws the connection's ID and appends it to the table's ID list.
    const std::string id = ConnectionTable.NewConnectionID(DrawID);
    // The record is whole before any view hears of its row.
    TMainView unseen;
    // A throwaway view takes the redraws that SetDefaultAlertSettings asks for, since no row
    // exists yet for the real view.
    SetDefaultAlertSettings(ConnectionTable, unseen, n);

    Services.View.ConnectionInserted(n);
    Services.View.RefreshTotalConnections();
    // Removes any snapshot left under the same ID, so the first check does not compare against
    // another connection's files.
    DeleteSignatureFile(DataFolders, id);
    SaveConnection(n);
    // Selecting also shows the settings and today's events of the new row.
    SelectConnection(n);
    return n;
}

bool TOrlith::RenameConnection(const std::string& newName) {
    const std::int32_t index = ConnectionTable.SelectedConnection;
    if (!ConnectionTable.IsValidIndex(index)) return false;
    // The name must pass both the field's text rule and the uniqueness check; passing index lets
    // the connection keep its own name. Unlike the dialog path, the name is not trimmed.
    if (!ValidateFieldText(TTextField::ConnectionName, newName, false, Services.Dialog).empty() ||
        !ValidateConnectionName(ConnectionTable, index, newName, false, Services.Dialog).empty())
        return false;
    Connection(index).ConnectionName = newName;
    Services.View.RefreshConnectionItem(index);
    Services.View.RefreshResultsTitle(index);
    Services.View.RefreshSettingsTitle(index);
    SaveConnection(index);
    return true;
}

void TOrlith::ChangePassword(const std::string& password) {
    const std::int32_t index = ConnectionTable.SelectedConnection;
    if (!ConnectionTable.IsValidIndex(index)) return;
    Connection(index).FTPPassword = Trim(password);
    // A newly set password replaces one that could not be read, so the flag is cleared.
    Connection(index).PasswordUnreadable = false;
    SaveConnection(index);
}

void TOrlith::EnableMonitoring(std::int32_t index) {
    if (!ConnectionTable.IsValidIndex(index)) return;
    Connection(index).MonitoredConnection = true;
    Services.View.RefreshSummary();
    Services.View.RefreshConnectionItem(index);
    SaveConnection(index);
    Services.View.RefreshSettingsTitle(index);
}

bool TOrlith::DisableMonitoring(std::int32_t index) {
    // An invalid index or a connection already unmonitored counts as done.
    if (!ConnectionTable.IsValidIndex(index) || !Connection(index).MonitoredConnection) return true;
    // Waits until the next connection has been chosen, so ScannedConnection is settled before the
    // comparison.
    WaitWhileBusy(Services.Pump, [this] { return BusyFlags.SelectingNext; });
    if (index == ConnectionTable.ScannedConnection && IsCheckRunning) {
        Services.Dialog.ShowMessageDialog(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Action not allowed"),
            QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                              "The checking for this connection is currently in progress and you "
                              "cannot disable it "
                              "at this "
                              "moment.\rPlease wait until checking finish and try again."),
            mkInformation);
        return false;
    }
    Connection(index).MonitoredConnection = false;
    Services.View.RefreshSummary();
    Services.View.RefreshConnectionItem(index);
    SaveConnection(index);
    Services.View.RefreshSettingsTitle(index);
    return true;
}

void TOrlith::ResetConnectionCounters(std::int32_t index) {
    if (!ConnectionTable.IsValidIndex(index)) return;
    TDb& db = Connection(index);
    db.LastResetTimeStamp = Services.Clock.Now();
    db.MarkStatus = false;
    // Zeroes the counts shown in the results header and clears the mark.
    db.AddedFilesCount = db.ModifiedFilesCount = db.DeletedFilesCount = 0;
    // A reset also asks a server that cut the recursive listing for it again.
    db.RecursiveListingFailedDay = 0;
    Services.View.RefreshResultsHeader(index);
    Services.View.RefreshSummary();
    Services.View.RefreshConnectionItem(index);
    SaveConnection(index);
}

bool TOrlith::Confirm(const std::string& question) {
    // Only mrYes confirms; any other dialog result counts as no.
    return Services.Dialog.ShowMessageDialog(
               QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Confirmation Required"), question,
               mkConfirm) == mrYes;
}

bool TOrlith::ResetSelectedConnection() {
    const std::int32_t index = ConnectionTable.SelectedConnection;
    if (!ConnectionTable.IsValidIndex(index)) return false;
    // During start-up, or with the preference off, the reset happens without a question.
    if (CurrentPreferences.ConfirmationOnReset && IsStartupComplete &&
        !Confirm(ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                  "Are you sure you want to reset connection %1?"),
                                {Connection(index).ConnectionName})))
        return false;
    ResetConnectionCounters(index);
    return true;
}

bool TOrlith::DeleteSelectedConnection() {
    const std::int32_t index = ConnectionTable.SelectedConnection;
    if (!ConnectionTable.IsValidIndex(index)) return false;
    if (CurrentPreferences.ConfirmationOnDelete && IsStartupComplete &&
        !Confirm(ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                  "Are you sure you want to delete connection %1?"),
                                {Connection(index).ConnectionName})))
        return false;
    // As in DisableMonitoring, the scan target must be settled before the comparison.
    WaitWhileBusy(Services.Pump, [this] { return BusyFlags.SelectingNext; });
    if (ConnectionTable.SelectedConnection == ConnectionTable.ScannedConnection && IsCheckRunning) {
        Services.Dialog.ShowMessageDialog(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Action not allowed"),
            QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                              "The checking for this connection is currently in progress and you "
                              "cannot delete it at "
                              "this "
                              "moment.\rPlease wait until checking finish and try again."),
            mkInformation);
        return false;
    }
    // The shown day is closed before its files are deleted.
    EventStore.CloseShownDay();
    Services.View.DayReloaded();
    auto& table = ConnectionTable;
    // The ID is read while the record still exists; RemoveConnection then removes the selected
    // record.
    DeleteEventFiles(DataFolders, table.GetConnectionID(table.SelectedConnection));
    Store.RemoveConnection();
    // The connection that moved into the place, or the new last one; none when none is left.
    if (table.IsValidIndex(table.SelectedConnection)) {
        SelectConnection(table.SelectedConnection);
    } else {
        Services.View.SelectConnectionItem(-1);
        Services.View.UpdateCommandStates();
    }
    return true;
}

TCheckCycle& TOrlith::StartCheckCycle(TAlertActions& alerts, TFtpLimits limits) {
    // The old cycle ends before CheckAlerts is replaced, because it was built with the old object.
    Cycle.reset();
    CheckAlerts = std::make_unique<TCheckEventsForAlerts>(*this, alerts, Snapshots);
    Cycle = std::make_unique<TCheckCycle>(
        TCheckEnvironment{ConnectionTable, BusyFlags, IsCheckRunning, ProgramState.ScanEnabled,
                          CurrentPreferences, DataFolders, Services.View, Services.Dialog,
                          [this](std::int32_t index) { SaveConnection(index); }, *CheckAlerts,
                          *CheckAlerts, Services.Clock},
        limits);
    // The engine's midnight handling runs on the cycle's housekeeping tick.
    Cycle->AddHousekeepingHook([this] { Housekeeping(); });
    return *Cycle;
}

bool TOrlith::PrepareExit(const std::function<bool()>& settleEdits) {
    if (CurrentPreferences.ConfirmationOnExit && IsStartupComplete &&
        !Confirm("Are you sure you want to exit Orlith?"))
        return false;
    // Runs only after the exit is confirmed; a refusal keeps the program running.
    if (!settleEdits()) return false;
    // A removal in progress finishes before the check is aborted and the program ends.
    WaitWhileBusy(Services.Pump, [this] { return BusyFlags.RemovingConnection; });
    if (Cycle && IsCheckRunning) Cycle->AbortCheck();
    return true;
}

bool TOrlith::CheckConnection(std::int32_t index) {
    // False with no cycle, while any check runs, or for an invalid index.
    if (!Cycle || IsCheckRunning || !ConnectionTable.IsValidIndex(index)) return false;
    // Set before the check starts; DisableMonitoring and DeleteSelectedConnection compare against
    // it to refuse while this check runs.
    ConnectionTable.ScannedConnection = index;
    Cycle->StartCheck();
    return true;
}

TExportEnvironment TOrlith::ExportEnvironment() {
    return {DataFolders, ScramblingKey, FormatSettings, BusyFlags, Services.Pump, Services.Clock};
}

}  // namespace orlith
