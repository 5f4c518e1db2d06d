#pragma once

class QLabel;
class QWidget;

namespace orlith {

// A field takes the label in front of it as its name for a screen reader (without the
// accelerator mark and the colon), and the label points at the field.
void NameByLabel(QLabel& label, QWidget& field);

}  // namespace orlith
