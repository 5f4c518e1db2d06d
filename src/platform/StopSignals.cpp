/*
 * Turns the stop signals into a call on the Qt event loop through a pipe. The handler sets a flag
 * and writes the signal's number as one byte; a notifier on the pipe's read end drains those bytes
 * and passes each to onStop. The destructor puts back the handlers it replaced.
 */
#include "platform/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace orlith {
namespace {

// Read end watched by the notifier, write end used by the handler; both stay -1 when pipe2 fails.
int StopPipe[2] = {-1, -1};
volatile std::sig_atomic_t Requested = 0;

extern "C" void OnStopSignal(int signal) {
    Requested = 1;
    const auto byte = static_cast<unsigned char>(signal);
    // The write end is non-blocking, so a full pipe drops the byte rather than stall the handler,
    // while Requested is still set.
    [[maybe_unused]] const auto written = ::write(StopPipe[1], &byte, 1);
}

// The requests to end: Ctrl+C, a termination request (a logout, a service stop), a
// hang-up of the terminal.
constexpr std::array kStopSignalNumbers{SIGINT, SIGTERM, SIGHUP};

}  // namespace

// The handler only writes to a pipe, which the loop watches.
struct TStopSignals::TState {
    std::unique_ptr<QSocketNotifier> Notifier;
    std::array<struct sigaction, kStopSignalNumbers.size()> Old{};
};

TStopSignals::TStopSignals(std::function<void(int)> onStop) {
    // Without the pipe no handler is installed and State stays null, so the destructor does
    // nothing.
    if (::pipe2(StopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    State = std::make_unique<TState>();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kStopSignalNumbers.size(); ++i)
        ::sigaction(kStopSignalNumbers[i], &action, &State->Old[i]);
    State->Notifier = std::make_unique<QSocketNotifier>(StopPipe[0], QSocketNotifier::Read);
    QObject::connect(State->Notifier.get(), &QSocketNotifier::activated,
                     [handler = std::move(onStop)] {
                         unsigned char byte = 0;
                         while (::read(StopPipe[0], &byte, 1) == 1) handler(byte);
                     });
}

bool StopRequested() {
    return Requested != 0;
}

TStopSignals::~TStopSignals() {
    if (!State) return;
    // The notifier goes first and the old handlers come back before the pipe closes, so nothing
    // watches or writes to a closed descriptor.
    State->Notifier.reset();
    for (std::size_t i = 0; i < kStopSignalNumbers.size(); ++i)
        ::sigaction(kStopSignalNumbers[i], &State->Old[i], nullptr);
    ::close(StopPipe[0]);
    ::close(StopPipe[1]);
}

}  // namespace orlith
