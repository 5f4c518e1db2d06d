#include "ui/dialogs/DialogKeys.h"

#include <QKeyEvent>
#include <algorithm>

#include "ui/controls/ImageButton.h"

namespace orlith {

void TDialogKeys::Bind(int key, TImageButton& button) {
    Bindings.emplace_back(key, &button);
}

void TDialogKeys::Reset() {
    LastKey = 0;
    for (const auto& [key, button] : Bindings) button->setDown(false);
}

TImageButton* TDialogKeys::ButtonFor(int key) const {
    const auto bound = std::find_if(Bindings.begin(), Bindings.end(), [key](const auto& binding) {
        return binding.first == key && binding.second->isVisibleTo(binding.second->parentWidget());
    });
    return bound == Bindings.end() ? nullptr : bound->second;
}

bool TDialogKeys::AnyShownPressed() const {
    return std::any_of(Bindings.begin(), Bindings.end(),
                       [](const auto& binding) { return binding.second->isDown(); });
}

// A repeat of a key that went down before the window had the keys (it asked while the
// key was held) is not an answer; nor is a key held with Ctrl, Alt or Meta.
TImageButton* TDialogKeys::Press(const QKeyEvent& event) {
    if (AnyShownPressed()) return nullptr;
    if (event.isAutoRepeat() && event.key() != LastKey) return nullptr;
    LastKey = event.key();
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return nullptr;
    TImageButton* button = ButtonFor(LastKey);
    if (button != nullptr) button->setDown(true);
    return button;
}

TImageButton* TDialogKeys::Release(const QKeyEvent& event) {
    if (event.isAutoRepeat() || !AnyShownPressed() || event.key() != LastKey) return nullptr;
    TImageButton* button = ButtonFor(LastKey);
    if (button != nullptr) button->setDown(false);
    return button;
}

}  // namespace orlith
