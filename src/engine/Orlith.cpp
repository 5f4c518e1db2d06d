#include "engine/Orlith.h"

#include <utility>

#include "core/ConnectionFields.h"
#include "core/Text.h"
#include "engine/ConnectionSettings.h"
#include "platform/Autostart.h"
#include "store/ConnectionFiles.h"
#include "store/EventDayFiles.h"
#include "store/RegistryKeys.h"

namespace orlith {

TOrlith::TOrlith(TServices services, std::string scramblingKey, std::filesystem::path programFile,
                 TIDDraw drawID)
    : Preferences(DefaultPreferences(programFile.parent_path())),
      Services(services),
      ScramblingKey(std::move(scramblingKey)),
      ProgramFile(std::move(programFile)),
      DrawID(std::move(drawID)),
      Store({Services.Registry, Table, ScramblingKey, Folders, Busy, Services.View, Services.Pump}),
      Events({Folders, ScramblingKey, Busy, Services.Dialog, Services.Pump}),
      Signatures(Folders, ScramblingKey, Services.Dialog),
      Snapshots({Table, Format, Signatures, Events, Services.Pump}) {}

void TOrlith::LoadPreferences() {
    Preferences = orlith::LoadPreferences(Services.Registry, ProgramFile.parent_path());
    SetRunOnStartup();
}

void TOrlith::LoadSettings(const TScreenMetrics& screen) {
    Folders = ResolveDataFolders(Services.Registry);
    Store.LoadConnections();
    Services.View.RefreshSummary();
    Services.View.RefreshTotalConnections();

    if (auto stored = LoadProgramState(Services.Registry, Table.ConnectionCount(), screen)) {
        State = *stored;
        Table.SelectedConnection = State.SelectedConnection;
        Table.ScannedConnection = State.ScannedConnection;
    }
    Services.View.UpdateTrayIcon();

    if (Table.ConnectionCount() == 0) {
        Table.SelectedConnection = -1;
        return;
    }
    if (!Table.IsValidIndex(Table.SelectedConnection)) Table.SelectedConnection = 0;
    Services.View.SelectConnectionItem(Table.SelectedConnection);
    Services.View.ShowConnectionSettings(Table.SelectedConnection);
}

bool TOrlith::ForceDataFolders() {
    return ForceFolder(Folders.SignaturesFolder, kCannotContinueMessage, Services.Dialog) &&
           ForceFolder(Folders.EventsFolder, kCannotContinueMessage, Services.Dialog);
}

void TOrlith::SavePreferences() {
    orlith::SavePreferences(Services.Registry, Preferences);
}

void TOrlith::SaveProgramState() {
    State.SelectedConnection = Table.SelectedConnection;
    State.ScannedConnection = Table.ScannedConnection;
    orlith::SaveProgramState(Services.Registry, State);
}

void TOrlith::SetRunOnStartup() {
    auto key = Services.Registry.OpenKey(kRunKey, true);
    if (!key) return;
    if (Preferences.RunOnWindowsStartup) {
        key->WriteString(kRunValue, "\"" + ProgramFile.string() + "\"");
        WriteAutostartEntry(ProgramFile);
    } else {
        key->DeleteValue(kRunValue);
        RemoveAutostartEntry();
    }
}

bool TOrlith::AcceptNewConnectionFields(TNewConnectionFields& fields) {
    auto& dialog = Services.Dialog;
    // A new connection is not in the table yet, so no entry is skipped as "itself".
    Table.SelectedConnection = -1;
    // As typed: trimming would hide a control character at either end.
    const std::pair<TTextField, const std::string*> typed[] = {
        {TTextField::ConnectionName, &fields.ConnectionName},
        {TTextField::FTPHost, &fields.FTPHost},
        {TTextField::FTPUsername, &fields.FTPUsername},
        {TTextField::FTPPassword, &fields.FTPPassword},
        {TTextField::RemoteDirectory, &fields.RemoteDirectory},
    };
    for (const auto& [field, text] : typed)
        if (!ValidateFieldText(field, *text, false, dialog).empty()) return false;
    fields.ConnectionName = Trim(fields.ConnectionName);
    fields.FTPHost = Trim(fields.FTPHost);
    fields.FTPUsername = Trim(fields.FTPUsername);
    fields.RemoteDirectory = Trim(fields.RemoteDirectory);
    if (!ValidateConnectionName(Table, ImportInProgress, fields.ConnectionName, false, dialog)
             .empty())
        return false;
    if (!ValidateFTPHost(fields.FTPHost, false, dialog).empty()) return false;
    if (!ValidateUsername(fields.FTPUsername, false, dialog).empty()) return false;
    fields.RemoteDirectory = NormalizeRemoteDirectory(fields.RemoteDirectory);
    return true;
}

std::int32_t TOrlith::NewConnection(const TNewConnectionFields& fields) {
    auto& view = Services.View;
    Table.Dbs.emplace_back();
    const std::int32_t n = Table.ConnectionCount() - 1;
    const std::string id = Table.NewConnectionID(DrawID);
    view.RefreshTotalConnections();
    Table.SelectedConnection = n;
    view.AddConnectionItem(n);

    TDb& db = Connection(n);
    db.ConnectionName = fields.ConnectionName;
    db.FTPHost = fields.FTPHost;
    db.Anonymous = fields.Anonymous;
    db.FTPUsername = fields.FTPUsername;
    db.FTPPassword = fields.Anonymous ? std::string() : fields.FTPPassword;
    db.RemoteDirectory = fields.RemoteDirectory;
    db.ScanRecursive = fields.ScanRecursive;
    db.InitialAdd = fields.InitialAdd;
    SetDefaultAlertSettings(Table, view, n);
    db.IconID = 0;
    db.ErrorText = kNotCheckedText;
    db.MonitoredConnection = false;
    view.RefreshSummary();

    ResetConnectionCounters(n);
    view.SelectConnectionItem(n);
    DeleteSignatureFile(Folders, id);
    SaveConnection(n);
    return n;
}

bool TOrlith::RenameConnection(const std::string& newName) {
    const std::int32_t index = Table.SelectedConnection;
    if (!Table.IsValidIndex(index)) return false;
    if (!ValidateFieldText(TTextField::ConnectionName, newName, false, Services.Dialog).empty() ||
        !ValidateConnectionName(Table, ImportInProgress, newName, false, Services.Dialog).empty())
        return false;
    Connection(index).ConnectionName = newName;
    Services.View.RefreshConnectionItem(index);
    Services.View.RefreshResultsTitle(index);
    Services.View.RefreshSettingsTitle(index);
    SaveConnection(index);
    return true;
}

void TOrlith::ChangePassword(const std::string& password) {
    const std::int32_t index = Table.SelectedConnection;
    if (!Table.IsValidIndex(index)) return;
    Connection(index).FTPPassword = Trim(password);
    SaveConnection(index);
}

void TOrlith::EnableMonitoring(std::int32_t index) {
    if (!Table.IsValidIndex(index)) return;
    Connection(index).MonitoredConnection = true;
    Services.View.RefreshSummary();
    Services.View.RefreshConnectionItem(index);
    SaveConnection(index);
    Services.View.RefreshSettingsTitle(index);
}

bool TOrlith::DisableMonitoring(std::int32_t index) {
    if (!Table.IsValidIndex(index) || !Connection(index).MonitoredConnection) return true;
    WaitWhileBusy(Services.Pump, [this] { return Busy.SelectingNext; });
    if (index == Table.ScannedConnection && CheckRunning) {
        Services.Dialog.ShowMessageDialog(
            "Action not allowed",
            "The checking for this connection is currently in progress and you cannot disable it "
            "at this "
            "moment.\rPlease wait until checking finish and try again.",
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
    if (!Table.IsValidIndex(index)) return;
    TDb& db = Connection(index);
    db.LastResetTimeStamp = Now();
    db.MarkStatus = false;
    db.AddedFilesCount = db.ModifiedFilesCount = db.DeletedFilesCount = 0;
    Services.View.RefreshResultsHeader(index);
    Services.View.RefreshSummary();
    Services.View.RefreshConnectionItem(index);
    SaveConnection(index);
}

bool TOrlith::Confirm(const std::string& question) {
    return Services.Dialog.ShowMessageDialog("Confirmation Required", question, mkConfirm) == mrYes;
}

bool TOrlith::ResetSelectedConnection() {
    const std::int32_t index = Table.SelectedConnection;
    if (!Table.IsValidIndex(index)) return false;
    if (Preferences.ConfirmationOnReset && StartupComplete &&
        !Confirm("Are you sure you want to reset connection " + Connection(index).ConnectionName +
                 "?"))
        return false;
    ResetConnectionCounters(index);
    return true;
}

bool TOrlith::DeleteSelectedConnection() {
    const std::int32_t index = Table.SelectedConnection;
    if (!Table.IsValidIndex(index)) return false;
    if (Preferences.ConfirmationOnDelete && StartupComplete &&
        !Confirm("Are you sure you want to delete connection " + Connection(index).ConnectionName +
                 "?"))
        return false;
    WaitWhileBusy(Services.Pump, [this] { return Busy.SelectingNext; });
    if (Table.SelectedConnection == Table.ScannedConnection && CheckRunning) {
        Services.Dialog.ShowMessageDialog(
            "Action not allowed",
            "The checking for this connection is currently in progress and you cannot delete it at "
            "this "
            "moment.\rPlease wait until checking finish and try again.",
            mkInformation);
        return false;
    }
    Events.CloseShownDay();
    DeleteEventFiles(Folders, Table.GetConnectionID(Table.SelectedConnection));
    Store.RemoveConnection();
    if (Table.ConnectionCount() > 0 && Table.SelectedConnection < Table.ConnectionCount()) {
        Services.View.SelectConnectionItem(Table.SelectedConnection);
        Services.View.ShowConnectionSettings(Table.SelectedConnection);
    }
    return true;
}

TCheckCycle& TOrlith::StartCheckCycle(TAlertActions& alerts, TFtpLimits limits) {
    Cycle = std::make_unique<TCheckCycle>(
        TCheckEnvironment{Table, Busy, CheckRunning, State.ScanEnabled, Preferences, Folders,
                          Services.View, Services.Dialog,
                          [this](std::int32_t index) { SaveConnection(index); }, Snapshots, alerts},
        limits);
    return *Cycle;
}

bool TOrlith::CheckConnection(std::int32_t index) {
    if (!Cycle || CheckRunning || !Table.IsValidIndex(index)) return false;
    Table.ScannedConnection = index;
    Cycle->StartCheck();
    return true;
}

TExportEnvironment TOrlith::ExportEnvironment() {
    return {Folders, ScramblingKey, Format, Preferences.AnonymousPassword(), Busy, Services.Pump};
}

}  // namespace orlith
