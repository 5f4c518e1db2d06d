#pragma once

#include <QWidget>
#include <cstdint>

namespace orlith {

class TImageList;
class TImageButtonRegistry;

// A picture that acts as a button: it shows a face of its list and hands its mouse to the
// registry, which knows its state, faces and hints by the index kept in Tag.
class TImageButton : public QWidget {
    Q_OBJECT

public:
    TImageButton(const TImageList& list, TImageButtonRegistry& registry, QWidget* parent = nullptr);

    const TImageList& List() const { return Faces; }
    int Tag = 0;
    // The face shown now, as an index of the list; -1 before the first is drawn.
    int ShownFace() const { return Face; }
    void ShowFace(int index);
    // The registry's state, for the commands that must not run on a disabled button.
    bool Enabled() const;
    QSize sizeHint() const override;

signals:
    // The left button went down and came up over an enabled button.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const TImageList& Faces;
    TImageButtonRegistry& Registry;
    int Face = -1;
};

}  // namespace orlith
