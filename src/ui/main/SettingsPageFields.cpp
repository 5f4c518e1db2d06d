/*
 * Builds small widgets the settings page shares: an edit wrapped in a one-pixel frame whose border
 * colour follows its enabled state, a selectable word-wrapped label, and a trust button. The label
 * and button both start hidden. Framed names the frame before calling SetFrameEnabled because the
 * style sheet rule selects QFrame#FieldFrame. Callers recolour a frame later only through
 * SetFrameEnabled, since the rule does not follow setEnabled by itself.
 */
#include "ui/main/SettingsPageFields.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"

namespace orlith {

QFrame* Framed(QWidget* edit, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("FieldFrame"));
    auto* layout = new QHBoxLayout(frame);
    // A one-pixel margin leaves the frame's one-pixel border visible around the edit.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(edit);
    SetFrameEnabled(*frame, true);
    return frame;
}

void SetFrameEnabled(QFrame& frame, bool enabled) {
    frame.setStyleSheet(enabled
                            ? Styled("QFrame#FieldFrame { border: 1px solid @frame; }")
                            : Styled("QFrame#FieldFrame { border: 1px solid @disabledFrame; }"));
}

QLabel* NewPresentedLabel(const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Hidden at creation; the page shows it only once a refused check has named a fingerprint.
    label->hide();
    return label;
}

TImageButton* NewTrustButton(const QString& hint, const char* objectName, QWidget* parent) {
    // The "Trust" faces of the wide buttons' list.
    auto* button = new TImageButton(WideButtonFaces(), {24, 25, 26, 25, 26}, {hint}, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setEnabled(true);
    button->hide();
    return button;
}

}  // namespace orlith
