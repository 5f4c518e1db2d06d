#include "ui/dialogs/DialogKeys.h"

#include <QKeyEvent>
#include <algorithm>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageButtonRegistry.h"

namespace orlith {

void TDialogKeys::Bind(int key, TImageButton& button) {
    Bindings.emplace_back(key, &button);
}

void TDialogKeys::Reset() {
    LastKey = 0;
    for (const auto& [key, button] : Bindings) Registry.SetShownPressed(*button, false);
}

TImageButton* TDialogKeys::ButtonFor(int key) const {
    const auto bound = std::find_if(Bindings.begin(), Bindings.end(), [key](const auto& binding) {
        return binding.first == key && binding.second->isVisibleTo(binding.second->parentWidget());
    });
    return bound == Bindings.end() ? nullptr : bound->second;
}

bool TDialogKeys::AnyShownPressed() const {
    return std::any_of(Bindings.begin(), Bindings.end(),
                       [this](const auto& binding) { return Registry.IsPressed(*binding.second); });
}

TImageButton* TDialogKeys::Press(const QKeyEvent& event) {
    if (AnyShownPressed()) return nullptr;
    LastKey = event.key();
    TImageButton* button = ButtonFor(LastKey);
    if (button != nullptr) Registry.SetShownPressed(*button, true);
    return button;
}

TImageButton* TDialogKeys::Release(const QKeyEvent& event) {
    if (event.isAutoRepeat() || !AnyShownPressed() || event.key() != LastKey) return nullptr;
    TImageButton* button = ButtonFor(LastKey);
    if (button != nullptr) Registry.SetShownPressed(*button, false);
    return button;
}

}  // namespace orlith
