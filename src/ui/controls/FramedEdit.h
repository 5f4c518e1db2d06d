#pragma once

#include <QColor>
#include <QWidget>

namespace orlith {

class TValidatorEdit;

// A filtering edit drawn without a border inside a one-pixel frame. The edit turns
// yellow while it holds the focus (pink when read-only) and white again when it loses it.
class TFramedEdit : public QWidget {
    Q_OBJECT

public:
    explicit TFramedEdit(QWidget* parent = nullptr);

    TValidatorEdit& Edit() const { return *Field; }
    QColor FrameColour() const { return Frame; }
    void SetFrameColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ColourFor(bool focused);

    TValidatorEdit* Field;
    QColor Frame;
};

}  // namespace orlith
