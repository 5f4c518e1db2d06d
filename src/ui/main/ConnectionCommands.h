#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/FieldRules.h"
#include "engine/CommandStates.h"
#include "engine/Orlith.h"

class QAction;
class QMenu;

namespace orlith {

class TImageButton;

enum TConnectionCommand {
    ccCheck,
    ccNew,
    ccImport,
    ccRename,
    ccReset,
    ccChangePassword,
    ccDelete,
    kConnectionCommands
};

// What the commands ask of the rest of the window: the dialogs they open and the state
// of the settings page beside them.
struct TCommandHooks {
    using TAccept = std::function<bool(const std::string&)>;
    std::function<std::optional<TNewConnectionFields>()> AskNewConnection = [] {
        return std::optional<TNewConnectionFields>();
    };
    // caption, prompt, text, field; true once accept has taken a text.
    std::function<bool(const QString&, const QString&, const QString&, TTextField, const TAccept&)>
        AskText = [](const QString&, const QString&, const QString&, TTextField, const TAccept&) {
            return false;
        };
    std::function<bool()> SettingsDirty = [] { return false; };
    std::function<void()> StopTestSound = [] {};
    std::function<void()> Import = [] {};
};

// The connection commands: the row of seven picture buttons above the list, the list's
// popup menu, and what each command does. A command whose button is disabled does
// nothing, whichever way it is asked for.
class TConnectionCommands : public QWidget {
    Q_OBJECT

public:
    TConnectionCommands(TOrlith& engine, TCommandHooks hooks, QWidget* parent = nullptr);

    // Buttons and menu items follow the selection, the settings edits and the check.
    void UpdateStates();
    QMenu* PopupMenu() const { return Popup; }
    TImageButton& Button(TConnectionCommand command) const { return *Buttons[command]; }
    bool Enabled(TConnectionCommand command) const;

    void Run(TConnectionCommand command);
    // Monitored on or off for the selected connection (check box, Space, Ctrl+E).
    void ToggleMonitored();

private:
    void Check();
    void NewConnection();
    void Rename();
    void ChangePassword();

    TOrlith& Engine;
    TCommandHooks Hooks;
    std::array<TImageButton*, kConnectionCommands> Buttons{};
    std::array<QAction*, kConnectionCommands> Items{};
    QAction* AutoCheckItem = nullptr;
    QMenu* Popup;
    TCommandStates States;
};

}  // namespace orlith
