#include <QApplication>
#include <QSessionManager>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/AppSwitches.h"
#include "app/OrlithApp.h"
#include "app/SingleInstance.h"
#include "core/ProgramVersion.h"
#include "platform/StopSignals.h"
#include "ui/controls/WindowFading.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/SplashWindow.h"

using namespace orlith;

namespace {

constexpr auto kStopWait = std::chrono::seconds(2);

std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

// The overview help page in the desktop's browser or the program's own help window, open
// until it is closed; a missing page says so.
int OpenOverviewHelp() {
    TMessageDialogWindow messages;
    if (!OpenHelp(HelpPageFor({}), messages)) return 1;
    while (HelpStillShowing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered without a display.
    const TAppStart early = ParseAppSwitches(Arguments(argc, argv)).Start;
    if (early == TAppStart::Usage) {
        std::cout << kAppUsage;
        return 0;
    }
    if (early == TAppStart::Version) {
        std::cout << ProgramVersionLine("orlith");
        return 0;
    }
    // Takes Qt's own arguments out of argv, so only ours are judged below.
    QApplication application(argc, argv);
    const TAppSwitches switches = ParseAppSwitches(Arguments(argc, argv));
    if (switches.Start == TAppStart::Wrong) {
        std::cerr << "orlith: unknown argument '" << switches.Wrong << "'\n" << kAppUsage;
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Orlith"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (switches.Start == TAppStart::Help) return OpenOverviewHelp();

    const auto lockFile = TInstanceLock::DefaultFile();
    auto instance = TSingleInstance::Claim(lockFile);
    if (!instance) {
        if (switches.Start == TAppStart::Stop) {
            if (TSingleInstance::Send(lockFile, kUninstallerMessage))
                std::this_thread::sleep_for(kStopWait);
            return 0;
        }
        if (TSingleInstance::Send(lockFile, kShowMessage)) return 0;
        std::cerr << "orlith: another program of Orlith (orlithctl watch?) is changing your data; "
                     "stop it and try again.\n";
        return 1;
    }

    // The splash before the windows are built: it is what a person waits for.
    TSplashWindow splash(DesktopFadesWindows());
    splash.Open();
    TOrlithApp app;
    QObject::connect(instance.get(), &TSingleInstance::ShowRequested, [&app] { app.Open(); });
    QObject::connect(instance.get(), &TSingleInstance::StopRequested, [&app] { app.Stop(); });
    const TStopSignals endOfSession([&app](int) { app.EndSession(); });
    // The session manager may end the program after this without another word.
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&app](QSessionManager&) { app.SaveState(); });
    if (!app.Start(splash)) return app.StopRequested() ? 0 : 1;
    return QApplication::exec();
}
