#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>

class QWidget;

namespace orlith {

class TImageButton;
class TImageList;

// The faces a button draws from its list: disabled, then normal and pressed of each of
// its two states (a one-state button repeats the first pair).
struct TButtonFaces {
    std::uint8_t Disabled;
    std::uint8_t Face1Normal;
    std::uint8_t Face1Pressed;
    std::uint8_t Face2Normal;
    std::uint8_t Face2Pressed;
};

enum TImageButtonState : std::uint8_t { ibDisabled = 0, ibFace1 = 1, ibFace2 = 2 };

struct TButtonInfo {
    TImageButtonState State = ibDisabled;
    TButtonFaces Faces{};
    QString Hint1;
    QString Hint2;
    QString DisabledHint;
    bool Pressed = false;
};

// The program-wide table of picture buttons. Index 0 is never handed out, so 99 buttons
// fit; a registration beyond that is refused and writes nothing.
class TImageButtonRegistry {
public:
    static constexpr int kCapacity = 100;

    // False when the table is full. A new button starts disabled and draws nothing yet.
    bool Register(TImageButton& image, TButtonFaces faces, const QString& hint1,
                  const QString& hint2 = {}, const QString& disabledHint = {});
    void SetEnabled(TImageButton& image, bool enabled);
    void MouseDown(TImageButton& image, Qt::MouseButton button);
    void MouseUp(TImageButton& image, Qt::MouseButton button);
    // Keys press a button without the mouse: the face follows, the focus stays.
    void SetShownPressed(TImageButton& image, bool pressed);
    // Swaps the two states' faces and hints; the next mouse-up or enabling draws it.
    void ToggleFace(TImageButton& image);

    bool IsEnabled(const TImageButton& image) const;
    bool IsPressed(const TImageButton& image) const;
    TImageButtonState State(const TImageButton& image) const;
    // The off-screen widget a pressed button takes the focus into, so that an edit being
    // typed in loses it first, as with a real button. Keys pass through it to its window.
    QWidget* FocusSink() const { return Sink; }

private:
    TButtonInfo* InfoOf(const TImageButton& image);
    const TButtonInfo* InfoOf(const TImageButton& image) const;
    static void SetHint(TImageButton& image, const QString& hint);

    std::array<TButtonInfo, kCapacity> Buttons{};
    std::uint8_t Registered = 0;
    QPointer<QWidget> Sink;
};

// The one table the program's windows share.
TImageButtonRegistry& ProgramImageButtons();

}  // namespace orlith
