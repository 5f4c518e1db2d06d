#include <QApplication>
#include <QSessionManager>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/AppSwitches.h"
#include "app/OrlithApp.h"
#include "app/SingleInstance.h"
#include "core/ProgramVersion.h"
#include "platform/LockHolder.h"
#include "platform/StopSignals.h"
#include "ui/controls/EngineTranslation.h"
#include "ui/controls/WindowFading.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/SplashWindow.h"

using namespace orlith;

namespace {

constexpr auto kStopWait = std::chrono::seconds(2);
constexpr auto kDataWait = std::chrono::seconds(5);
constexpr auto kDataRetry = std::chrono::milliseconds(100);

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

// orlithctl holds the data, mostly for a moment (an add, a set): a few tries, then who holds
// it and what to do, on standard error and in a message.
std::unique_ptr<TSingleInstance> WaitForTheData(const std::filesystem::path& lockFile) {
    const auto deadline = std::chrono::steady_clock::now() + kDataWait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kDataRetry);
        if (auto instance = TSingleInstance::Claim(lockFile)) return instance;
    }
    const std::string text = HeldDataText(ReadLockHolder(lockFile));
    std::string line = text;
    std::ranges::replace(line, '\r', ' ');
    std::cerr << "orlith: " << line << '\n';
    TMessageDialogWindow messages;
    messages.ShowMessageDialog(QObject::tr("Orlith Is Running").toStdString(), text, mkError);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered without a display.
    const TAppStart early = ParseAppSwitches(Arguments(argc, argv)).Start;
    if (early == TAppStart::Usage) {
        std::cout << AppUsage();
        return 0;
    }
    if (early == TAppStart::Version) {
        std::cout << ProgramVersionLine("orlith");
        return 0;
    }
    // Takes Qt's own arguments out of argv, so only ours are judged below.
    QApplication application(argc, argv);
    TranslateEngineTexts();
    const TAppSwitches switches = ParseAppSwitches(Arguments(argc, argv));
    if (switches.Start == TAppStart::Wrong) {
        std::cerr << "orlith: unknown argument '" << switches.Wrong << "'\n" << AppUsage();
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
        instance = WaitForTheData(lockFile);
        if (!instance) return 1;
    }

    // The splash before the windows are built: it is what a person waits for.
    TSplashWindow splash(DesktopFadesWindows());
    splash.Open();
    TOrlithApp app;
    QObject::connect(instance.get(), &TSingleInstance::ShowRequested, [&app] { app.Open(); });
    QObject::connect(instance.get(), &TSingleInstance::StopRequested, [&app] { app.Stop(); });
    instance->StartAnswering();
    const TStopSignals endOfSession([&app](int) { app.EndSession(); });
    // The session manager may end the program after this without another word.
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&app](QSessionManager&) { app.SaveState(); });
    if (!app.Start(splash)) return app.StopRequested() ? 0 : 1;
    return QApplication::exec();
}
