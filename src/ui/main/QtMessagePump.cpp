/*
 * Serves the engine's waits in Qt: processes pending window events, or blocks the calling thread
 * for the given milliseconds.
 */
#include "ui/main/QtMessagePump.h"

#include <QCoreApplication>
#include <QThread>

namespace orlith {

void TQtMessagePump::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TQtMessagePump::Sleep(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace orlith
