/*
 * Builds the connection command row of seven picture buttons and the list's popup menu. The button
 * and menu item of each command share one index and both call Run. Run does nothing while that
 * command's button is disabled, carries out the command, then calls UpdateStates. UpdateStates
 * takes the enabled flags from CommandStatesOf(Engine, SettingsDirty) and sets them on each button
 * and its menu item alike. The AutoCheck menu entry sits outside that array: it is a checkable
 * action wired to ToggleMonitored, which relies on the States saved by the last UpdateStates.
 */
#include "ui/main/ConnectionCommands.h"

#include <QHBoxLayout>
#include <QMenu>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"

namespace orlith {
namespace {

// Per-command look, indexed by TConnectionCommand. The hint and menu text are only marked for
// translation, under the class's context, so that tr() in the class translates them when the
// widgets are built.
struct TCommandLook {
    TButtonFaces Faces;
    const char* Hint;
    const char* MenuText;
};

// Disabled, normal and pressed faces of the 21 x 21 list, in the row's order.
constexpr std::array<TCommandLook, kConnectionCommands> kLooks = {{
    {{8, 9, 10, 9, 10},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Check selected connection"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "&Check Connection")},
    {{11, 12, 13, 12, 13},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Create new connection"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "&New Connection")},
    {{14, 15, 16, 15, 16},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Import connections"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "&Import")},
    {{17, 18, 19, 18, 19},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Rename Connection Name"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Rename Connection")},
    {{20, 21, 22, 21, 22},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands",
                       "Reset highlighting and counters of the directory changed items"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Re&set Connection")},
    {{23, 24, 25, 24, 25},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Change User Password"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Change &Password")},
    {{26, 27, 28, 27, 28},
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "Delete selected connection"),
     QT_TRANSLATE_NOOP("orlith::TConnectionCommands", "&Delete Connection")},
}};

}  // namespace

TConnectionCommands::TConnectionCommands(TOrlith& engine, TCommandHooks hooks, QWidget* parent)
    : QWidget(parent), Engine(engine), Hooks(std::move(hooks)), Popup(new QMenu(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(2);
    for (int i = 0; i < kConnectionCommands; ++i) {
        // The loop index doubles as the command, so kLooks must list its entries in the enum's
        // order.
        const auto command = static_cast<TConnectionCommand>(i);
        const TCommandLook& look = kLooks[static_cast<std::size_t>(i)];
        auto* button = new TImageButton(SmallButtonFaces(), look.Faces, {tr(look.Hint)}, this);
        // Clicks go through Run, so a disabled command is refused in the same place whichever way
        // it is asked for.
        connect(button, &TImageButton::clicked, this, [this, command] { Run(command); });
        Buttons[static_cast<std::size_t>(i)] = button;
        row->addWidget(button);
    }
    // The stretch keeps the buttons packed to the left as the row widens.
    row->addStretch(1);

    // Each menu item is stored under its command's index, so UpdateStates can enable it together
    // with its button.
    const auto item = [this](TConnectionCommand command) {
        QAction* action = Popup->addAction(tr(kLooks[command].MenuText));
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        Items[command] = action;
    };
    item(ccCheck);
    Popup->setDefaultAction(Items[ccCheck]);
    Popup->addSeparator();
    // AutoCheck is not a command: it has no button or Items slot, and it calls ToggleMonitored
    // directly instead of going through Run.
    AutoCheckItem = Popup->addAction(tr("&AutoCheck Connection"));
    AutoCheckItem->setCheckable(true);
    connect(AutoCheckItem, &QAction::triggered, this, [this] { ToggleMonitored(); });
    Popup->addSeparator();
    item(ccNew);
    Popup->addSeparator();
    item(ccImport);
    Popup->addSeparator();
    item(ccRename);
    item(ccReset);
    item(ccChangePassword);
    Popup->addSeparator();
    item(ccDelete);
    // Opening the menu silences any test sound before a command can be picked.
    connect(Popup, &QMenu::aboutToShow, this, [this] { Hooks.StopTestSound(); });
    // Run's guard reads the buttons' enabled state, so the states are set here before any click
    // can arrive.
    UpdateStates();
}

// The button is the single source of the enabled state; its menu item is kept in step by
// UpdateStates.
bool TConnectionCommands::Enabled(TConnectionCommand command) const {
    return Buttons[command]->isEnabled();
}

void TConnectionCommands::UpdateStates() {
    // States is kept for ToggleMonitored, which reads it instead of recomputing.
    States = CommandStatesOf(Engine, Hooks.SettingsDirty());
    // Listed in enum order, Check through Delete, so on[i] matches Buttons[i] and Items[i].
    const std::array<bool, kConnectionCommands> on = {
        States.Check,          States.New,   States.Import, States.Rename, States.Reset,
        States.ChangePassword, States.Delete};
    for (std::size_t i = 0; i < on.size(); ++i) {
        Buttons[i]->setEnabled(on[i]);
        Items[i]->setEnabled(on[i]);
    }
    AutoCheckItem->setEnabled(States.AutoCheck);
    AutoCheckItem->setChecked(States.AutoCheckMarked);
}

void TConnectionCommands::Run(TConnectionCommand command) {
    // A disabled command is ignored entirely, and the states are not refreshed either.
    if (!Enabled(command)) return;
    switch (command) {
        case ccCheck:
            Check();
            break;
        case ccNew:
            NewConnection();
            break;
        case ccImport:
            Hooks.Import();
            break;
        case ccRename:
            Rename();
            break;
        case ccReset:
            Engine.ResetSelectedConnection();
            break;
        case ccChangePassword:
            ChangePassword();
            break;
        case ccDelete:
            Hooks.StopTestSound();
            Engine.DeleteSelectedConnection();
            break;
        default:
            break;
    }
    // Refreshes after every command, since it may have changed the selection or the connection
    // table.
    UpdateStates();
}

void TConnectionCommands::Check() {
    Hooks.StopTestSound();
    // A check already under way is not started again, though the sound is still stopped.
    if (Engine.CheckRunning()) return;
    Engine.CheckConnection(Engine.Table().SelectedConnection);
}

void TConnectionCommands::ToggleMonitored() {
    // Uses the flags saved by the last UpdateStates; a stale false blocks the toggle.
    if (!States.AutoCheck) return;
    const std::int32_t selected = Engine.Table().SelectedConnection;
    // With no valid selection, for example a negative index, nothing changes.
    if (!Engine.Table().IsValidIndex(selected)) return;
    if (Engine.Table().Dbs[static_cast<std::size_t>(selected)].MonitoredConnection)
        Engine.DisableMonitoring(selected);
    else
        Engine.EnableMonitoring(selected);
    UpdateStates();
}

void TConnectionCommands::NewConnection() {
    Hooks.StopTestSound();
    // An empty optional, such as the default hook returns, means the dialog was cancelled and no
    // connection is made.
    if (const auto fields = Hooks.AskNewConnection()) Engine.NewConnection(*fields);
}

void TConnectionCommands::Rename() {
    // Reached only through Run after the Rename command has passed its enabled check, so the
    // selected index is used without a check of its own.
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(Engine.Table().SelectedConnection)];
    // The accept callback returns the engine's rename result, and that becomes AskText's answer on
    // whether the text was taken.
    Hooks.AskText(tr("Connection name changing"), tr("Please enter new connection name:"),
                  QString::fromStdString(db.ConnectionName), TTextField::ConnectionName,
                  [this](const std::string& name) { return Engine.RenameConnection(name); });
}

void TConnectionCommands::ChangePassword() {
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(Engine.Table().SelectedConnection)];
    Hooks.AskText(tr("Password changing"), tr("Please enter new password:"),
                  QString::fromStdString(db.FTPPassword), TTextField::FTPPassword,
                  [this](const std::string& password) {
                      Engine.ChangePassword(password);
                      // A password is always reported as taken, whatever the engine does with it.
                      return true;
                  });
}

}  // namespace orlith
