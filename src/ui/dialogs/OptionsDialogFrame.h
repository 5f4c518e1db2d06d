#pragma once

#include <QDialog>
#include <QSvgRenderer>

namespace orlith {

class TImageButton;
class TImageButtonRegistry;

// The frame of the program options dialog: the logo strip down the left edge, the
// program's colours, an OK and a Cancel picture button and their keys (Enter or O, Escape
// or C, while no edit holds the focus; a key shows its button pressed and acts on its
// release). It offers what the shared OK/Cancel dialog frame offers, so the dialog can
// take that one as its base instead.
class TOptionsDialogFrame : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLogoWidth = 33;
    static constexpr int kLogoHeight = 130;

    TImageButton& OkButton() const { return *Ok; }
    TImageButton& CancelButton() const { return *Cancel; }

protected:
    TOptionsDialogFrame(TImageButtonRegistry& registry, const QString& okHint,
                        const QString& cancelHint, QWidget* parent);

    // OK was chosen: accept, or keep the dialog open.
    virtual void Confirm() = 0;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TImageButton* ButtonFor(int key) const;
    bool AnyShownPressed() const;

    TImageButtonRegistry& Registry;
    TImageButton* Ok;
    TImageButton* Cancel;
    QSvgRenderer Logo{QStringLiteral(":/icons/logo-strip.svg")};
    int LastKey = 0;
};

}  // namespace orlith
