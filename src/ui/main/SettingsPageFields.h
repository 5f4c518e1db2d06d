#pragma once

class QFrame;
class QLabel;
class QString;
class QWidget;

namespace orlith {

class TImageButton;

// A borderless edit inside a one-pixel frame, whose colour shows whether it is enabled.
QFrame* Framed(QWidget* edit, QWidget* parent);
void SetFrameEnabled(QFrame& frame, bool enabled);

// The fingerprint a refused check named, selectable for copying, and the button that
// trusts it; both hidden until there is one.
QLabel* NewPresentedLabel(const char* objectName, QWidget* parent);
TImageButton* NewTrustButton(const QString& hint, const char* objectName, QWidget* parent);

}  // namespace orlith
