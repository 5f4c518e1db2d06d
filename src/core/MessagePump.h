#pragma once

namespace orlith {

// "Let pending messages run" and the short sleep between polls of a busy flag. The window
// and the headless front end pump their event loop; plain engine tests need neither.
class TMessagePump {
public:
    virtual ~TMessagePump() = default;
    virtual void ProcessMessages() {}
    virtual void Sleep(int /*milliseconds*/) {}
};

}  // namespace orlith
