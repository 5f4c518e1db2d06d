/*
 * Test support: scoped environment guards, recording doubles for the dialog and the main view, an
 * engine fixture, and small helpers. Each guard saves the old values of the variables it changes
 * and restores them in its destructor, unsetting any variable that had none. TEngineFixture
 * declares Home before the engine, so the temporary home and its variables exist before Restart
 * opens the store, and they outlive the engine when the members are destroyed in reverse order.
 * WaitUntil and the sound tests depend on the application object that EnsureQtApplication creates.
 */
#include "support/TestEnvironment.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "store/SettingsStore.h"

namespace orlith::test {

bool WithinLimits(std::size_t extraBytes, std::size_t fileBytes,
                  const std::function<bool()>& body) {
    std::size_t pages = 0;
    // The first field of statm is the program's total size in pages. If the read fails, pages
    // stays 0 and the cap is extraBytes alone.
    std::ifstream("/proc/self/statm") >> pages;
    // For example, 50,000 pages of 4096 bytes plus 100,000,000 extra bytes give a cap of
    // 304,800,000 bytes.
    const auto limit =
        static_cast<rlim_t>(pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + extraBytes);
    // Forking keeps the limits out of the test process, while the child still starts with a copy
    // of the test's memory.
    const pid_t child = ::fork();
    // The child leaves through _exit, so its copies of the parent's objects are never torn down
    // and no atexit handler runs.
    if (child == 0) {
        const rlimit memory{limit, limit};
        // A write past this size raises SIGXFSZ, which ends the child by default; the parent then
        // reads that as false.
        const rlimit files{fileBytes, fileBytes};
        ::_exit(::setrlimit(RLIMIT_AS, &memory) == 0 && ::setrlimit(RLIMIT_FSIZE, &files) == 0 &&
                        body()
                    ? 0
                    : 1);
    }
    int status = 0;
    // A failed fork, death by a signal and a nonzero exit all give false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TTempHome::TTempHome() {
    // mkdtemp overwrites the six X's in place, which is why the pattern is kept in a mutable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "orlith-test-XXXXXX").string();
    RootPath = ::mkdtemp(pattern.data());
    // ConfigHome and DataHome are derived from RootPath, so RootPath has to be set before this
    // list is built.
    for (const auto& [name, value] :
         {std::pair<const char*, std::filesystem::path>{"HOME", RootPath},
          {"XDG_CONFIG_HOME", ConfigHome()},
          {"XDG_DATA_HOME", DataHome()}}) {
        const char* old = std::getenv(name);
        // An unset variable is saved as nullopt, not as an empty string, so the destructor unsets
        // it instead of setting it empty.
        Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
}

TTempHome::~TTempHome() {
    for (const auto& [name, value] : Saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(RootPath, ec);
}

TModalResult TRecordingDialog::ShowMessageDialog(const std::string& caption,
                                                 const std::string& text, TMessageKind kind) {
    // Every message is recorded, whether or not a scripted answer is left for it.
    Shown.push_back({caption, text, kind});
    // Scripted answers are used front first; once they run out, the default below applies.
    if (!Answers.empty()) {
        const TModalResult answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    return (kind == mkConfirm || kind == mkConfirmCancel) ? mrYes : mrOk;
}

void TRecordingView::RefreshConnectionItem(std::int32_t index) {
    // Indices the table lacks or rows not yet mirrored are ignored, so a refresh never grows Rows.
    if (Table == nullptr || !Table->IsValidIndex(index) ||
        index >= static_cast<std::int32_t>(Rows.size()))
        return;
    Rows[static_cast<std::size_t>(index)] =
        Table->Dbs[static_cast<std::size_t>(index)].ConnectionName;
}

void TRecordingView::ConnectionsReset() {
    Rows.clear();
    if (Table == nullptr) return;
    for (const TDb& db : Table->Dbs) Rows.push_back(db.ConnectionName);
}

void TRecordingView::ConnectionInserted(std::int32_t index) {
    // The position is clamped to the end, so with two rows an index of 5 appends at position 2.
    const auto at = Rows.begin() + std::min<std::ptrdiff_t>(index, std::ssize(Rows));
    // The caption is empty when there is no table or the index is invalid, so the row count still
    // follows each insertion.
    Rows.insert(at, Table != nullptr && Table->IsValidIndex(index)
                        ? Table->Dbs[static_cast<std::size_t>(index)].ConnectionName
                        : std::string());
}

void TRecordingView::ConnectionRemoved(std::int32_t index) {
    // Out-of-range removals are ignored.
    if (index >= 0 && index < std::ssize(Rows)) Rows.erase(Rows.begin() + index);
}

TEngineFixture::TEngineFixture(TIDDraw draw) : Draw(std::move(draw)) {
    Restart();
}

void TEngineFixture::Restart() {
    // The engine goes before the store it was built over.
    Engine.reset();
    Registry.reset();
    std::string error;
    Registry = OpenSettingsStore(Home.StoreFile(), error);
    Key = LoadOrCreateScramblingKey(*Registry);
    // EngineView and EnginePump are read at each Restart, so changing them takes effect only at
    // the next one.
    Engine = std::make_unique<TOrlith>(
        TOrlith::TServices{*Registry, EngineView ? *EngineView : View, Dialog,
                           EnginePump ? *EnginePump : Pump, Clock},
        Key, Home.Root() / "bin" / "orlith", Draw);
    // The recording view is reattached to each new engine's table, even when the engine itself
    // reports to another view.
    View.Attach(Engine->Table());
    Engine->LoadPreferences();
    Engine->LoadSettings({});
}

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    // These are statics because QCoreApplication keeps a reference to argc and to argv for its
    // whole life.
    static int argc = 1;
    static char name[] = "orlith-tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);  // lives as long as the test process
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() is checked before the deadline, so a condition that already holds returns true even
    // with a zero time-out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Events run for at most 20 ms, then a 2 ms sleep, so done() is checked again every few
        // milliseconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TDb SampleConnection(const std::string& name) {
    TDb db;
    db.ConnectionName = name;
    db.FTPHost = "ftp.example.org:2121";
    db.Anonymous = true;
    db.FTPUsername = "walter";
    // The explicit length of 12 keeps the embedded null bytes that the C string constructor would
    // cut at the first one.
    db.FTPPassword = std::string("p@ss:/w\0rd\xff\0", 12);
    db.RemoteDirectory = "/pub/incoming";
    db.ListingMethod = TListingMethod::Walk;
    db.ScanRecursive = db.InitialAdd = db.AlertOnModified = db.AlertOnDeleted = db.AlertOnAdded =
        true;
    db.AlertOnErrorRaising = db.AlertOnErrorFixing = db.NotifyPopupChecked = db.NotifySoundChecked =
        true;
    db.NotifySound = "/usr/share/sounds/bell.wav";
    db.NotifyLaunchAppChecked = true;
    db.NotifyLaunchApp = "/usr/bin/notify-me";
    db.FileFilterMode = 1;
    db.FileFilter = ".txt\r\n.zip";
    db.DirectoryFilter = "/pub/old\r\n/tmp";
    db.FilterDirItems = db.FilterLinkItems = true;
    db.IconID = 4;
    db.MarkStatus = true;
    db.AddedFilesCount = 2'000'000'000;
    db.ModifiedFilesCount = -3;
    db.DeletedFilesCount = 17;
    // The timestamps carry nine decimals, so a store that rounds them shows the loss.
    db.LastResetTimeStamp = 46'000.123456789;
    db.LastCheckTimeStamp = 46'001.987654321;
    db.ErrorCode = crListFailed;
    db.ErrorText = "Transfer aborted. ";
    db.RecursiveListingFailedDay = 46'001;
    db.MonitoredConnection = true;
    return db;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEnvironmentVariable::TEnvironmentVariable(std::string name, const std::string& value)
    : Name(std::move(name)) {
    if (const char* old = std::getenv(Name.c_str())) Saved = old;
    ::setenv(Name.c_str(), value.c_str(), 1);
}

TEnvironmentVariable::~TEnvironmentVariable() {
    if (Saved) {
        ::setenv(Name.c_str(), Saved->c_str(), 1);
    } else {
        ::unsetenv(Name.c_str());
    }
}

TTemporaryFolder::TTemporaryFolder(const std::filesystem::path& folder)
    : Folder(folder), Variable("TMPDIR", folder.string()) {
    // TMPDIR already points at the folder before it is created; create_directories also makes
    // missing parents and does nothing when the folder exists.
    std::filesystem::create_directories(folder);
}

}  // namespace orlith::test
