#pragma once

#include <cstdint>

#include "ui/controls/KeyboardButton.h"

namespace orlith {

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

// The hints of the two states and of the disabled button; the tooltip, the hint line and
// a screen reader's description follow the one in force.
struct TButtonHints {
    QString Face1{};
    QString Face2{};
    QString Disabled{};
};

// A button drawn as a picture of its list. It starts disabled; enabling it always brings
// back its first face. Its name for a screen reader is its hint, or where it has none its
// text: the caption its picture shows, which it does not draw itself.
class TImageButton : public TKeyboardButton {
    Q_OBJECT

public:
    TImageButton(const TImageList& list, TButtonFaces faces, TButtonHints hints,
                 QWidget* parent = nullptr);

    const TImageList& List() const { return Faces; }
    // The face drawn now, as an index of the list.
    int ShownFace() const;
    bool ShowsSecondFace() const { return SecondFace; }
    // Swaps the two states' faces and hints; a disabled button keeps its first.
    void ToggleFace();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowHint();

    const TImageList& Faces;
    TButtonFaces Looks;
    TButtonHints Hints;
    bool SecondFace = false;
};

}  // namespace orlith
