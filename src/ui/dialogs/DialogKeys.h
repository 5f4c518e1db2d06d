#pragma once

#include <utility>
#include <vector>

class QKeyEvent;

namespace orlith {

class TImageButton;

// The keys of the program's dialogs: a key shows its button pressed while it is down and
// the button answers when the same key comes up. While a button shows pressed, other keys
// and the repeats of a held key count for nothing, so a held key answers once; a key
// already held when the window took the keys answers nothing.
class TDialogKeys {
public:
    // Several keys may stand for one button; a hidden button takes no key.
    void Bind(int key, TImageButton& button);
    // Each show: no button left pressed, no key remembered.
    void Reset();
    // The button this key now shows pressed, or none.
    TImageButton* Press(const QKeyEvent& event);
    // The button released by this key coming up, which should now answer; or none.
    TImageButton* Release(const QKeyEvent& event);

private:
    TImageButton* ButtonFor(int key) const;
    bool AnyShownPressed() const;

    std::vector<std::pair<int, TImageButton*>> Bindings;
    int LastKey = 0;
};

}  // namespace orlith
