#pragma once

#include <cstdint>
#include <string>

#include "core/Translation.h"

namespace orlith {

enum TMessageKind : std::uint8_t {
    mkWarning = 0,
    mkError = 1,
    mkInformation = 2,
    mkConfirm = 3,
    mkConfirmCancel = 4,
    mkProgress = 5,
};

enum TModalResult : std::int32_t {
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

// Every message the program shows to its user goes through here. Lines in text are
// separated by a carriage return. The engine's fixed texts are marked
// QT_TRANSLATE_NOOP("orlith::TMessageDialog", ...) and translated by the message window as it
// shows them; a text composed with values comes translated already (ComposeMessage) and finds
// nothing more there.
class TMessageDialog {
public:
    virtual ~TMessageDialog() = default;
    virtual TModalResult ShowMessageDialog(const std::string& caption, const std::string& text,
                                           TMessageKind kind) = 0;
};

}  // namespace orlith
