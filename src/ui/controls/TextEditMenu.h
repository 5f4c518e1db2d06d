#pragma once

class QWidget;

namespace orlith {

// Gives a one-line or multi-line text field the program's short edit menu: Cut, Copy,
// Paste and Delete, each enabled only where it can act.
void UseTextEditMenu(QWidget& field);

}  // namespace orlith
