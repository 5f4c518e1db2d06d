#pragma once

#include "core/MessagePump.h"

namespace orlith {

// Lets the window run while the engine waits on a busy flag or reads an import.
class TQtMessagePump : public TMessagePump {
public:
    void ProcessMessages() override;
    void Sleep(int milliseconds) override;
};

}  // namespace orlith
