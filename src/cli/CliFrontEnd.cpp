/*
 * Gives the engine command-line forms of its dialog and status view, which write each message as
 * one line, and opens a session by opening the settings store, loading or creating the scrambling
 * key, then building the engine and loading its settings. Any step that fails makes Open return
 * nullptr.
 */
#include "cli/CliFrontEnd.h"

#include <algorithm>
#include <ostream>

#include "cli/VisibleText.h"
#include "platform/XdgPaths.h"
#include "store/SettingsStore.h"

namespace orlith {

TModalResult TCliDialog::ShowMessageDialog(const std::string&, const std::string& text,
                                           TMessageKind kind) {
    Err << MessageLine(text) << '\n';
    // Confirmations are answered No, so any question the engine asks from the command line is
    // declined; every other kind is answered OK.
    return (kind == mkConfirm || kind == mkConfirmCancel) ? mrNo : mrOk;
}

void TCliView::SetStatusText(const std::string& text) {
    // Status lines are written only when StatusOut is set, and empty texts are dropped.
    if (StatusOut != nullptr && !text.empty()) *StatusOut << MessageLine(text) << '\n';
}

std::unique_ptr<TCliSession> TCliSession::Open(std::ostream& err) {
    std::unique_ptr<TCliSession> session(new TCliSession(err));
    std::string error;
    const auto storeFile = DefaultSettingsStoreFile();
    session->Registry = OpenSettingsStore(storeFile, error);
    if (!session->Registry) {
        err << MessageLine("Cannot open the settings store " + storeFile.string() + ": " + error)
            << '\n';
        return nullptr;
    }
    // An empty key counts as failure to read or create it.
    std::string key = LoadOrCreateScramblingKey(*session->Registry);
    if (key.empty()) {
        err << MessageLine("Cannot read or create the scrambling key in " + storeFile.string())
            << '\n';
        return nullptr;
    }
    // The window is the program that starts at login; it lives beside orlithctl.
    session->WindowProgramFile = ProgramFile().parent_path() / "orlith";
    session->Program = std::make_unique<TOrlith>(
        TOrlith::TServices{*session->Registry, session->CliView, session->Dialog, session->Pump,
                           session->Clock},
        std::move(key), session->WindowProgramFile);
    auto& engine = *session->Program;
    // Read only: the start-at-login entry is the window's to renew.
    engine.ReadPreferences();
    // A failed LoadSettings returns nullptr without a message from this function.
    if (!engine.LoadSettings({})) return nullptr;
    return session;
}

}  // namespace orlith
