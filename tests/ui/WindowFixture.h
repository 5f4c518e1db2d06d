#pragma once

#include <QtTest>
#include <deque>
#include <memory>

#include "alerts/AlertCenter.h"
#include "alerts/AlertSound.h"
#include "models/ModelsView.h"
#include "support/TestEnvironment.h"
#include "ui/main/ConnectionListView.h"
#include "ui/main/MainWindow.h"
#include "ui/main/QtMessagePump.h"
#include "ui/main/TrayIcon.h"

namespace orlith::test {

inline TNewConnectionFields Fields(const std::string& name) {
    TNewConnectionFields fields;
    fields.ConnectionName = name;
    fields.FTPHost = "ftp.example.org";
    fields.Anonymous = true;
    fields.FTPUsername = "anonymous";
    return fields;
}

// The main window over a real engine and store, as the program builds it: the engine over
// the models' view, the models, the window over them; the dialogs the commands open answer
// from scripts.
struct TWindowFixture {
    // The test sound plays through player when given, else through a silent one.
    explicit TWindowFixture(TMediaPlayer* player = nullptr)
        : TestSound(player ? *player : Player),
          Window(Tray, *F.Engine, *List, *Day, TestSound, ScriptedHooks()) {
        Models.Attach(*List, *Day, Window);
        TOrlithTestAccess::StartupComplete(*F.Engine) = true;
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }
    ~TWindowFixture() { Models.Detach(); }

    // As the dialogs: OK with each scripted answer until one is taken; Cancel when they
    // run out.
    TCommandHooks ScriptedHooks() {
        TCommandHooks hooks;
        hooks.AskNewConnection = [this] {
            while (!NewAnswers.empty()) {
                TNewConnectionFields answer = NewAnswers.front();
                NewAnswers.pop_front();
                if (F.Engine->AcceptNewConnectionFields(answer))
                    return std::optional<TNewConnectionFields>(answer);
            }
            return std::optional<TNewConnectionFields>();
        };
        hooks.AskText = [this](const QString& caption, const QString&, const QString&, TTextField,
                               const TCommandHooks::TAccept& accept) {
            AskedCaptions.push_back(caption);
            return !TextAnswers.empty() && accept(TextAnswers.front());
        };
        return hooks;
    }

    void Add(const std::string& name) {
        NewAnswers.push_back(Fields(name));
        Window.Commands().Run(ccNew);
    }
    QStringList Listed() const {
        QStringList names;
        for (int row = 0; row < List->rowCount(); ++row)
            names << List->index(row).data().toString();
        return names;
    }
    TConnectionTable& Table() { return TableOf(*F.Engine); }
    QWidget* ListArea() { return Window.ConnectionList().viewport(); }
    QPoint RowPoint(int row, int x) {
        const QRect line = Window.ConnectionList().visualRect(List->index(row));
        return {line.left() + x, line.center().y()};
    }

    // The engine over the models' view, letting the window run while it works, as in the
    // program.
    struct TWindowEngine : TEngineFixture {
        TWindowEngine(TMainView& view, TMessagePump& pump) {
            EngineView = &view;
            EnginePump = &pump;
            Restart();
        }
    };

    TQtMessagePump Pump;
    TModelsView Models;
    TWindowEngine F{Models, Pump};
    TSilentMediaPlayer Player;
    TTestSound TestSound;
    TTrayIcon Tray;
    std::unique_ptr<TConnectionListModel> List = std::make_unique<TConnectionListModel>(*F.Engine);
    std::unique_ptr<TEventDayModel> Day = std::make_unique<TEventDayModel>(*F.Engine);
    std::deque<TNewConnectionFields> NewAnswers;
    std::deque<std::string> TextAnswers;
    QStringList AskedCaptions;
    TMainWindow Window;
};

// The check cycle running under a window, its alerts silent, for as long as it lives.
struct TRunningChecks {
    explicit TRunningChecks(TWindowFixture& w) : W(w) { W.F.Engine->StartCheckCycle(Alerts); }
    ~TRunningChecks() { W.F.Engine->StopCheckCycle(); }
    TRunningChecks(const TRunningChecks&) = delete;
    TRunningChecks& operator=(const TRunningChecks&) = delete;

    // The window's Check command, waited for to its end.
    void CheckNow() {
        W.Window.Commands().Run(ccCheck);
        QTRY_VERIFY_WITH_TIMEOUT(!W.F.Engine->CheckRunning(), 30'000);
    }

    TWindowFixture& W;
    TSilentMediaPlayer Silent;
    // The alert center keeps references to these; they live as long as it does.
    const std::string NoSoundFile;
    const bool SoundOff = false;
    TAlertCenter Alerts{W.Table(), NoSoundFile, SoundOff, W.Models, Silent};
};

}  // namespace orlith::test
