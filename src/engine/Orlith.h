#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/BusyFlags.h"
#include "core/Clock.h"
#include "core/ConnectionTable.h"
#include "core/FieldRules.h"
#include "core/FormatSettings.h"
#include "core/MainView.h"
#include "core/MessageDialog.h"
#include "core/MessagePump.h"
#include "engine/CheckEventsForAlerts.h"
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
    TListingMethod ListingMethod = TListingMethod::Automatic;
    bool InitialAdd = true;
    std::uint8_t TLSMode = tmOff;
    std::string TLSFingerprint;
    std::uint8_t Protocol = prFtp;
    std::string SSHKeyFile;
    std::string SSHFingerprint;
};

struct TExportEnvironment;
struct TImportOptions;
struct TImportResult;
struct TConnectionSettings;
struct TProgramOptions;
enum class TApplyOutcome;
struct TWatchedPlace;
enum class TPlaceChange;
class TOrlith;

// The operations kept in their own files.
TImportResult ImportConnections(TOrlith& engine, const std::string& file,
                                const TImportOptions& options);
std::string ImportConnectionLine(TOrlith& engine, std::string_view line,
                                 const std::filesystem::path& listFolder);
TApplyOutcome ApplyConnectionChanges(TOrlith& engine, TConnectionSettings& settings);
bool StoreProgramOptions(TOrlith& engine, const TProgramOptions& options);
TPlaceChange StoreWatchedPlace(TOrlith& engine, const TWatchedPlace& place);

// The program's state and the operations every front end calls: the window, orlithctl
// and the tests drive the same object. Front ends read the state through the accessors
// and change it only through the operations, which tell the view what to redraw.
class TOrlith {
public:
    struct TServices {
        TRegistry& Registry;
        TMainView& View;
        TMessageDialog& Dialog;
        TMessagePump& Pump;
        const TClock& Clock;
    };

    // programFile is the windowed program, which the start-at-login entry starts.
    TOrlith(TServices services, std::string scramblingKey, std::filesystem::path programFile,
            TIDDraw drawID = ClockSeededIDDraw());
    TOrlith(const TOrlith&) = delete;
    TOrlith& operator=(const TOrlith&) = delete;
    ~TOrlith();

    // Start-up, in this order. LoadPreferences also writes or removes the start-at-login
    // entry; ReadPreferences only reads.
    void LoadPreferences();
    void ReadPreferences();
    // False when the store cannot be read (the reason has been shown): the program must
    // end without writing to it.
    bool LoadSettings(const TScreenMetrics& screen);
    bool ForceDataFolders();
    // The end of start-up: confirmations are asked from now on.
    void CompleteStartup();

    void SavePreferences();
    void SaveProgramState();
    // Writes or removes the start-at-login entry as RunOnWindowsStartup says; an entry is
    // written only for an installed window program (false when it is not one).
    bool SetRunOnStartup();
    // The window program runs from an installed tree (its shipped files in the data
    // folder), not from a build folder: only such a program may start at login.
    bool IsProgramInstalled() const;
    const std::filesystem::path& WindowProgram() const { return ProgramFile; }

    // The Monitoring and Sound switches; both redraw the tray icon.
    void SetScanEnabled(bool enabled);
    void SetSoundEnabled(bool enabled);
    // What the window gives back at exit, stored with the program state.
    void SetWindowLayout(std::optional<TWindowPlacement> window,
                         const std::array<std::int32_t, kResultColumnCount>& columnWidths,
                         bool autoSize);
    void SetFormatSettings(const TFormatSettings& format) { FormatSettings = format; }

    // The list's selection: shows the connection's settings and today's events.
    void SelectConnection(std::int32_t index);
    // Only names the connection the commands act on, for a front end that shows nothing.
    void SelectConnectionQuietly(std::int32_t index);

    // The day on show for the selected connection. ShowTodayEvents reloads nothing when
    // today is already on show; ShowEventDay false for a day that cannot be named.
    void ShowTodayEvents();
    bool ShowEventDay(TDateTime day);
    std::uint32_t ShownDayCount() const { return EventStore.ShownDayCount(); }
    TDateTime ShownDay() const { return EventStore.ShownDay(); }
    const std::string& ShownDayBaseName() const { return EventStore.ShownDayBaseName(); }
    // The stored record of the day on show, unscrambled; false when unreadable.
    bool ReadDayEvent(std::uint32_t record, std::string& text) {
        return EventStore.ReadDayEvent(record, text);
    }

    // The dialog's OK: refuses what the fields' edits would not take, trims, validates
    // loudly, normalises the directory and the trusted fingerprint. False keeps the dialog open;
    // refused, when given, then names the field the dialog puts the focus in.
    bool AcceptNewConnectionFields(TNewConnectionFields& fields, TTextField* refused = nullptr);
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
    std::string NewConnectionID() { return ConnectionTable.NewConnectionID(DrawID); }
    // The front end's view, dialog and pump, for the operations kept in their own files.
    const TServices& GetServices() const { return Services; }
    // What an export of this program's events needs, the store's key with it: for the
    // engine's own exports and the command line; the window exports through ExportSelection.
    TExportEnvironment ExportEnvironment();

    // The scheduler and worker, made once a front end runs checks (it needs Qt's event
    // loop). Timer1 takes the scan interval of the preferences; every housekeeping tick
    // also runs the engine's own housekeeping (midnight).
    TCheckCycle& StartCheckCycle(TAlertActions& alerts, TFtpLimits limits = {});
    TCheckCycle* CheckCycle() { return Cycle.get(); }
    const TCheckCycle* CheckCycle() const { return Cycle.get(); }
    // Ends the scheduler and worker (a running check is aborted); after this the alerts
    // given to StartCheckCycle and Qt's application object may go.
    void StopCheckCycle() { Cycle.reset(); }
    // The exit command's questions and the end of a running check. False when the user
    // chose to stay; the front end then keeps running. After the exit is confirmed,
    // settleEdits deals with settings edits not yet applied; false from it stays too.
    bool PrepareExit(const std::function<bool()>& settleEdits = [] { return true; });
    // Checks the connection at index now, whatever its monitored flag says.
    bool CheckConnection(std::int32_t index);
    // Midnight turns the shown "today" into yesterday: today's day is shown instead.
    void Housekeeping();

    const TConnectionTable& Table() const { return ConnectionTable; }
    const TPreferences& Preferences() const { return CurrentPreferences; }
    const TProgramState& State() const { return ProgramState; }
    const TDataFolders& Folders() const { return DataFolders; }
    const TBusyFlags& Busy() const { return BusyFlags; }
    const TFormatSettings& Format() const { return FormatSettings; }
    const TClock& Clock() const { return Services.Clock; }
    bool CheckRunning() const { return IsCheckRunning; }
    bool ImportInProgress() const { return IsImportInProgress; }
    bool StartupComplete() const { return IsStartupComplete; }

private:
    friend struct TOrlithTestAccess;
    friend TImportResult ImportConnections(TOrlith&, const std::string&, const TImportOptions&);
    friend std::string ImportConnectionLine(TOrlith&, std::string_view,
                                            const std::filesystem::path&);
    friend TApplyOutcome ApplyConnectionChanges(TOrlith&, TConnectionSettings&);
    friend bool StoreProgramOptions(TOrlith&, const TProgramOptions&);
    friend TPlaceChange StoreWatchedPlace(TOrlith&, const TWatchedPlace&);

    bool Confirm(const std::string& question);
    TDb& Connection(std::int32_t index) {
        return ConnectionTable.Dbs[static_cast<std::size_t>(index)];
    }
    void ShowDayOfSelected(const std::string& base);

    TServices Services;
    std::string ScramblingKey;
    std::filesystem::path ProgramFile;
    TIDDraw DrawID;

    TConnectionTable ConnectionTable;
    TPreferences CurrentPreferences;
    TProgramState ProgramState;
    TDataFolders DataFolders;
    TBusyFlags BusyFlags;
    TFormatSettings FormatSettings = TFormatSettings::FromSystemLocale();
    bool IsCheckRunning = false;
    bool IsImportInProgress = false;
    bool IsStartupComplete = false;
    // The date whose day ShowTodayEvents last named "today".
    TDateTime Today = 0;

    TConnectionStore Store;
    TEventStore EventStore;
    TSignatureFile Signatures;
    TSnapshotPipeline Snapshots;
    std::unique_ptr<TCheckEventsForAlerts> CheckAlerts;
    std::unique_ptr<TCheckCycle> Cycle;
};

}  // namespace orlith
