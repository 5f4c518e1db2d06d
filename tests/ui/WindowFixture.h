#pragma once

#include <QtTest>
#include <deque>
#include <memory>

#include "alerts/AlertSound.h"
#include "models/ModelsView.h"
#include "support/TestEnvironment.h"
#include "ui/controls/ImageButtonRegistry.h"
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

// The main window over a real engine and store, as the program builds it; the dialogs
// the commands open answer from scripts.
struct TWindowFixture {
    // The test sound plays through player when given, else through a silent one.
    explicit TWindowFixture(TMediaPlayer* player = nullptr) : TestSound(player ? *player : Player) {
        F.EngineView = &Models;
        F.EnginePump = &Pump;
        F.Restart();
        List = std::make_unique<TConnectionListModel>(*F.Engine);
        Day = std::make_unique<TEventDayModel>(*F.Engine);
        Models.Attach(List.get(), Day.get());
        TCommandHooks hooks;
        // As the dialog: OK with each scripted answer until one is taken; Cancel when
        // they run out.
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
        Window.Attach(*F.Engine, *List, *Day, TestSound, hooks);
        TOrlithTestAccess::StartupComplete(*F.Engine) = true;
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }
    ~TWindowFixture() { Models.Attach(nullptr, nullptr); }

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

    // The engine lets the window run while it works, as in the program.
    TQtMessagePump Pump;
    TEngineFixture F;
    TSilentMediaPlayer Player;
    TTestSound TestSound;
    TTrayIcon Tray;
    TImageButtonRegistry Registry;
    TMainWindow Window{Tray, Registry};
    TModelsView Models{Window};
    std::unique_ptr<TConnectionListModel> List;
    std::unique_ptr<TEventDayModel> Day;
    std::deque<TNewConnectionFields> NewAnswers;
    std::deque<std::string> TextAnswers;
    QStringList AskedCaptions;
};

}  // namespace orlith::test
