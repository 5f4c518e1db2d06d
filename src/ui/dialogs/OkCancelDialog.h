#pragma once

#include "ui/dialogs/DialogKeys.h"
#include "ui/dialogs/LogoDialog.h"

class QHBoxLayout;

namespace orlith {

class TImageButton;
class TMessageDialog;

// A dialog that asks for something and is answered by an OK and a Cancel picture button.
// Enter stands for OK and Escape for Cancel wherever the focus is (a field that needs
// Enter for itself keeps it); the letters O and C only while the window itself or a
// button holds the focus, so typing never answers. A key shows its button pressed and
// acts on its release. F1 opens the dialog's help page.
class TOkCancelDialog : public TLogoDialog {
    Q_OBJECT

public:
    TImageButton& OkButton() const { return *Ok; }
    TImageButton& CancelButton() const { return *Cancel; }

protected:
    TOkCancelDialog(TMessageDialog& messages, const QString& okHint, const QString& cancelHint,
                    QWidget* parent);

    // OK was chosen: accept, or keep the dialog open.
    virtual void Confirm() = 0;
    // Centres the button row right of the logo strip, its top at top.
    void PlaceButtons(int top);
    // OK and Cancel side by side, centred, for a dialog laid out by Qt.
    QHBoxLayout* NewButtonRow();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LettersAnswer() const;
    void Answer(const TImageButton* button);

    TMessageDialog& Messages;
    TImageButton* Ok;
    TImageButton* Cancel;
    TDialogKeys Keys;
};

}  // namespace orlith
