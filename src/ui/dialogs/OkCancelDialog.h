#pragma once

#include "ui/dialogs/DialogKeys.h"
#include "ui/dialogs/LogoDialog.h"

namespace orlith {

class TImageButton;
class TImageButtonRegistry;

// A dialog that asks for something and is answered by an OK and a Cancel picture button.
// The keys stand in for them while no edit field holds the focus: Enter or O for OK,
// Escape or C for Cancel. A key shows its button pressed and acts on its release.
class TOkCancelDialog : public TLogoDialog {
    Q_OBJECT

public:
    TImageButton& OkButton() const { return *Ok; }
    TImageButton& CancelButton() const { return *Cancel; }

protected:
    TOkCancelDialog(TImageButtonRegistry& registry, const QString& okHint,
                    const QString& cancelHint, QWidget* parent);

    // OK was chosen: accept, or keep the dialog open.
    virtual void Confirm() = 0;
    // Centres the button row right of the logo strip, its top at top.
    void PlaceButtons(int top);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TImageButtonRegistry& Registry;
    TImageButton* Ok;
    TImageButton* Cancel;
    TDialogKeys Keys;
};

}  // namespace orlith
