#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/MainView.h"
#include "core/MessageDialog.h"
#include "core/MessagePump.h"
#include "engine/Orlith.h"
#include "store/Registry.h"

namespace orlith {

// Shows every message as one line on the error stream; questions are answered No, since
// nobody is there to answer them.
class TCliDialog : public TMessageDialog {
public:
    explicit TCliDialog(std::ostream& err) : Err(err) {}
    TModalResult ShowMessageDialog(const std::string& caption, const std::string& text,
                                   TMessageKind kind) override;

private:
    std::ostream& Err;
};

// Draws nothing; the status texts a check passes through go to a stream once asked for.
class TCliView : public TMainView {
public:
    void ShowStatusTextsOn(std::ostream& out) { StatusOut = &out; }
    void SetStatusText(const std::string& text) override;

private:
    std::ostream* StatusOut = nullptr;
};

// The engine as orlithctl runs it: the user's own settings store, loaded as the window
// would load it, with nothing drawn.
class TCliSession {
public:
    // Null (with the reason on err) when the settings store cannot be opened.
    static std::unique_ptr<TCliSession> Open(std::ostream& err);

    TOrlith& Engine() { return *Program; }
    TCliView& View() { return CliView; }

private:
    explicit TCliSession(std::ostream& err) : Dialog(err) {}

    std::unique_ptr<TRegistry> Registry;
    TCliDialog Dialog;
    TCliView CliView;
    TMessagePump Pump;
    TClock Clock;
    // The windowed program beside, which the start-at-login entry starts.
    std::filesystem::path WindowProgramFile;
    std::unique_ptr<TOrlith> Program;
};

}  // namespace orlith
