#pragma once

#include <cstdint>
#include <string>

namespace orlith {

// The engine's fixed message texts are marked as the window's are, without Qt: lupdate gathers
// them under the context "orlith::TMessageDialog", and the message window translates them
// there as it shows them; a text composed with values is shown as it is. Qt defines the
// macro the same way.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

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
// separated by a carriage return.
class TMessageDialog {
public:
    virtual ~TMessageDialog() = default;
    virtual TModalResult ShowMessageDialog(const std::string& caption, const std::string& text,
                                           TMessageKind kind) = 0;
};

}  // namespace orlith
