#pragma once

#include <QPixmap>
#include <QWidget>

namespace orlith {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum class TGlyphSide { Left, Right };

// A check box drawn from glyph pictures: one picture per state, each of one cell or of
// two side by side, the second being the disabled look. A click or the space bar
// toggles it and reports Clicked; a state set from code changes only the look.
class TBitCheckBox : public QWidget {
    Q_OBJECT

public:
    explicit TBitCheckBox(QWidget* parent = nullptr);

    bool Checked() const { return CheckState == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return CheckState; }
    void SetState(TCheckBoxState state);
    bool AllowGrayed = false;

    QString Caption() const { return Text; }
    void SetCaption(const QString& caption);
    // Glyph left of the caption (the default) or at the right edge after it.
    void SetGlyphSide(TGlyphSide side);
    // Three-dimensional look of a disabled caption: a highlight under the grey text.
    void SetCtl3D(bool raised);

    // An empty picture brings back the built-in one. The cell count follows from the
    // picture when its width is a whole multiple of its height.
    void SetGlyph(TCheckBoxState state, const QPixmap& glyph);
    int NumGlyphs(TCheckBoxState state) const;
    void SetNumGlyphs(TCheckBoxState state, int cells);

    // Toggles and reports Clicked, as a click does.
    void Click() { Toggle(); }
    // 97 x 17, or wider where the caption needs it.
    QSize sizeHint() const override;
    // Glyph and caption, no narrower.
    QSize minimumSizeHint() const override;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct TGlyph {
        QPixmap Picture;  // empty: the built-in picture
        int Cells = 1;
    };
    void Toggle();
    QPixmap GlyphPicture(TCheckBoxState state) const;
    QRect CaptionRect(int cellWidth) const;

    TCheckBoxState CheckState = cbUnchecked;
    QString Text;
    TGlyphSide Side = TGlyphSide::Left;
    bool Ctl3D = true;
    bool MouseHeld = false;
    TGlyph Glyphs[3] = {{{}, 2}, {{}, 1}, {{}, 1}};
};

}  // namespace orlith
