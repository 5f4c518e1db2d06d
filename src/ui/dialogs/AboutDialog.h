#pragma once

#include <QDialog>

#include "ui/dialogs/DialogKeys.h"

class QLabel;

namespace orlith {

class TMessageDialog;
struct TSystemFacts;

// The About box: the product logo, the program's version, and a line each on the
// system and its memory. Only OK answers it: a click, or Enter, Escape or O.
class TAboutDialog : public QDialog {
    Q_OBJECT

public:
    TAboutDialog(TMessageDialog& messages, QWidget* parent = nullptr);

    // Shown modally, with the running system's facts.
    void Show();
    // Fills the box for a show.
    void Prepare(const TSystemFacts& facts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TMessageDialog& Messages;
    TDialogKeys Keys;
    QLabel* SystemText;
    QLabel* MemoryText;
};

}  // namespace orlith
