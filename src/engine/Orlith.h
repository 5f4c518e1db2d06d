#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/BusyFlags.h"
#include "core/ConnectionTable.h"
#include "core/FormatSettings.h"
#include "core/MainView.h"
#include "core/MessageDialog.h"
#include "core/MessagePump.h"
#include "exchange/ExportEvents.h"
#include "scan/CheckCycle.h"
#include "scan/CheckSteps.h"
#include "scan/SignatureFile.h"
#include "scan/SnapshotPipeline.h"
#include "store/ConnectionStore.h"
#include "store/DataFolders.h"
#include "store/EventStore.h"
#include "store/Preferences.h"
#include "store/ProgramState.h"
#include "store/Registry.h"

namespace orlith {

// What the new-connection dialog holds when the user presses OK.
struct TNewConnectionFields {
    std::string ConnectionName;
    std::string FTPHost;
    bool Anonymous = false;
    std::string FTPUsername;
    std::string FTPPassword;
    std::string RemoteDirectory;
    bool ScanRecursive = false;
    bool InitialAdd = true;
};

// The program's state and the operations every front end calls: the window, orlithctl
// and the tests drive the same object.
class TOrlith {
public:
    struct TServices {
        TRegistry& Registry;
        TMainView& View;
        TMessageDialog& Dialog;
        TMessagePump& Pump;
    };

    // programFile is the windowed program, which the start-at-login entry starts.
    TOrlith(TServices services, std::string scramblingKey, std::filesystem::path programFile,
            TIDDraw drawID = ClockSeededIDDraw());

    // Start-up, in this order.
    void LoadPreferences();
    void LoadSettings(const TScreenMetrics& screen);
    bool ForceDataFolders();

    void SavePreferences();
    void SaveProgramState();
    // Writes or removes the start-at-login entry as RunOnWindowsStartup says.
    void SetRunOnStartup();

    // The dialog's OK: refuses what the fields' edits would not take, trims, validates
    // loudly, normalises the directory. False keeps the dialog open.
    bool AcceptNewConnectionFields(TNewConnectionFields& fields);
    // Appends the connection, selects it, removes any stale snapshot of its ID and saves it.
    std::int32_t NewConnection(const TNewConnectionFields& fields);

    // Both act on SelectedConnection. A new name is held to the name field's rule.
    bool RenameConnection(const std::string& newName);
    void ChangePassword(const std::string& password);

    void EnableMonitoring(std::int32_t index);
    // False when the connection is being checked and so stays monitored.
    bool DisableMonitoring(std::int32_t index);
    void ResetConnectionCounters(std::int32_t index);
    // The Reset and Delete commands on SelectedConnection, with their confirmations.
    bool ResetSelectedConnection();
    bool DeleteSelectedConnection();

    void SaveConnection(std::int32_t index) { Store.SaveConnection(index); }
    // Draws a fresh ID and appends it to ConnectionIDs (saved with the next SaveConnection).
    std::string NewConnectionID() { return Table.NewConnectionID(DrawID); }
    // The front end's view, dialog and pump, for the operations kept in their own files.
    const TServices& GetServices() const { return Services; }
    // What an export of this program's events needs.
    TExportEnvironment ExportEnvironment();

    // The scheduler and worker, made once a front end runs checks (it needs Qt's event
    // loop). Timer1 takes the scan interval of the preferences.
    TCheckCycle& StartCheckCycle(TAlertActions& alerts, TFtpLimits limits = {});
    TCheckCycle* CheckCycle() { return Cycle.get(); }
    // Ends the scheduler and worker (a running check is aborted); after this the alerts
    // given to StartCheckCycle and Qt's application object may go.
    void StopCheckCycle() { Cycle.reset(); }
    // Checks the connection at index now, whatever its monitored flag says.
    bool CheckConnection(std::int32_t index);

    TConnectionTable Table;
    TPreferences Preferences;
    TProgramState State;
    TDataFolders Folders;
    TBusyFlags Busy;
    bool CheckRunning = false;
    bool ImportInProgress = false;
    bool StartupComplete = false;

private:
    bool Confirm(const std::string& question);
    TDb& Connection(std::int32_t index) { return Table.Dbs[static_cast<std::size_t>(index)]; }

    TServices Services;
    std::string ScramblingKey;
    std::filesystem::path ProgramFile;
    TIDDraw DrawID;
    TConnectionStore Store;

public:
    TFormatSettings Format = TFormatSettings::FromSystemLocale();
    TEventStore Events;

private:
    TSignatureFile Signatures;
    TSnapshotPipeline Snapshots;
    std::unique_ptr<TCheckCycle> Cycle;
};

}  // namespace orlith
