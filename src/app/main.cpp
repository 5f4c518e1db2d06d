#include <QApplication>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/AppSwitches.h"
#include "app/OrlithApp.h"
#include "app/SingleInstance.h"
#include "ui/controls/ImageButtonRegistry.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/MessageDialogWindow.h"

using namespace orlith;

namespace {

constexpr auto kStopWait = std::chrono::seconds(2);

std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

// The overview help page in the desktop's browser; a missing page says so.
int OpenOverviewHelp() {
    TImageButtonRegistry buttons;
    TMessageDialogWindow messages(buttons);
    return OpenHelp(HelpPageFor({}), messages) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const TAppSwitches switches = ParseAppSwitches(Arguments(argc, argv));
    if (switches.Start == TAppStart::Usage) {
        std::cout << kAppUsage;
        return 0;
    }
    if (switches.Start == TAppStart::Wrong) {
        std::cerr << "orlith: unknown argument '" << switches.Wrong << "'\n" << kAppUsage;
        return 2;
    }
    QApplication application(argc, argv);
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

    TOrlithApp app;
    QObject::connect(instance.get(), &TSingleInstance::ShowRequested, [&app] { app.Open(); });
    QObject::connect(instance.get(), &TSingleInstance::StopRequested, [&app] { app.Stop(); });
    if (!app.Start()) return app.StopRequested() ? 0 : 1;
    return QApplication::exec();
}
