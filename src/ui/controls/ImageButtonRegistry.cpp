/*
 * Keeps each registered picture button's state, faces, hints and pressed flag in a fixed table
 * indexed by the button's Tag. It turns enable, mouse and toggle calls into the face and hint the
 * button shows. Register hands out tags from 1 upward and creates the focus sink beside the first
 * button that has a parent. Every other call looks the button up by its Tag, and a button that was
 * never registered is ignored or reads as disabled.
 */
#include "ui/controls/ImageButtonRegistry.h"

#include <QWidget>

#include "ui/controls/ImageButton.h"

namespace orlith {
namespace {

// Far outside any screen, so the 1 x 1 sink is not seen.
constexpr QPoint kOffScreen{-32000, -32000};

std::uint8_t NormalFace(const TButtonInfo& info) {
    return info.State == ibFace2 ? info.Faces.Face2Normal : info.Faces.Face1Normal;
}

std::uint8_t PressedFace(const TButtonInfo& info) {
    return info.State == ibFace2 ? info.Faces.Face2Pressed : info.Faces.Face1Pressed;
}

}  // namespace

bool TImageButtonRegistry::Register(TImageButton& image, TButtonFaces faces, const QString& hint1,
                                    const QString& hint2, const QString& disabledHint) {
    // Refuses once Registered reaches 99, so tags run from 1 to 99 and slot 0 stays unused.
    if (Registered + 1 >= kCapacity) return false;
    image.Tag = ++Registered;
    Buttons[Registered] = {ibDisabled, faces, hint1, hint2, disabledHint, false};
    // Created once, as a child of the button's parent; if that parent is destroyed the QPointer
    // clears and the next registration makes a new sink.
    if (!Sink && image.parentWidget()) {
        Sink = new QWidget(image.parentWidget());
        Sink->setObjectName(QStringLiteral("FocusSink"));
        // Click focus only, so tabbing never lands on it.
        Sink->setFocusPolicy(Qt::ClickFocus);
        Sink->resize(1, 1);
        Sink->move(kOffScreen);
    }
    return true;
}

TButtonInfo* TImageButtonRegistry::InfoOf(const TImageButton& image) {
    // A tag of 0, or one above the count, means an unregistered button and gives null.
    return image.Tag > 0 && image.Tag <= Registered ? &Buttons[image.Tag] : nullptr;
}

const TButtonInfo* TImageButtonRegistry::InfoOf(const TImageButton& image) const {
    return image.Tag > 0 && image.Tag <= Registered ? &Buttons[image.Tag] : nullptr;
}

void TImageButtonRegistry::SetHint(TImageButton& image, const QString& hint) {
    image.setToolTip(hint);
    image.setStatusTip(hint);
}

void TImageButtonRegistry::SetEnabled(TImageButton& image, bool enabled) {
    TButtonInfo* info = InfoOf(image);
    if (!info) return;
    // Enabling always returns to the first face, even from the second.
    info->State = enabled ? ibFace1 : ibDisabled;
    image.ShowFace(enabled ? info->Faces.Face1Normal : info->Faces.Disabled);
    SetHint(image, enabled ? info->Hint1 : info->DisabledHint);
}

void TImageButtonRegistry::MouseDown(TImageButton& image, Qt::MouseButton button) {
    // Only a left press on an enabled button does anything.
    if (button != Qt::LeftButton || !IsEnabled(image)) return;
    // The sink's window may not be active; the press still shows.
    if (Sink) Sink->setFocus(Qt::MouseFocusReason);
    SetShownPressed(image, true);
}

void TImageButtonRegistry::MouseUp(TImageButton& image, Qt::MouseButton button) {
    if (button == Qt::LeftButton) SetShownPressed(image, false);
}

void TImageButtonRegistry::SetShownPressed(TImageButton& image, bool pressed) {
    TButtonInfo* info = InfoOf(image);
    // A disabled or unregistered button keeps the face it has.
    if (!info || info->State == ibDisabled) return;
    info->Pressed = pressed;
    image.ShowFace(pressed ? PressedFace(*info) : NormalFace(*info));
}

void TImageButtonRegistry::ToggleFace(TImageButton& image) {
    TButtonInfo* info = InfoOf(image);
    if (!info || info->State == ibDisabled) return;
    // Only the state and hint change here; the drawn face follows at the next SetShownPressed.
    info->State = info->State == ibFace1 ? ibFace2 : ibFace1;
    SetHint(image, info->State == ibFace2 ? info->Hint2 : info->Hint1);
}

bool TImageButtonRegistry::IsEnabled(const TImageButton& image) const {
    return State(image) != ibDisabled;
}

bool TImageButtonRegistry::IsPressed(const TImageButton& image) const {
    const TButtonInfo* info = InfoOf(image);
    return info && info->Pressed;
}

TImageButtonState TImageButtonRegistry::State(const TImageButton& image) const {
    const TButtonInfo* info = InfoOf(image);
    // An unregistered button reads as disabled.
    return info ? info->State : ibDisabled;
}

TImageButtonRegistry& ProgramImageButtons() {
    // Built on the first call and shared by every caller after it.
    static TImageButtonRegistry registry;
    return registry;
}

}  // namespace orlith
