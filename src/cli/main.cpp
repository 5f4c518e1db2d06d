#include <QtGlobal>
#include <iostream>

#include "cli/CliCommands.h"

namespace {

// Everything orlithctl says goes through its own streams. Qt's log carries only the sound
// libraries' complaints (no audio server, no device), which are no business of the user.
void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(DropQtMessages);
    return orlith::RunOrlithctl(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                std::cout, std::cerr);
}
