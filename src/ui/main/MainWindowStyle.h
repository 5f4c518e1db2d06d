#pragma once

#include <QString>

namespace orlith {

// The main window's look in the program's colours.
QString MainWindowStyleSheet();

}  // namespace orlith
