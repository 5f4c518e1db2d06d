#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace orlith {

// Qt's own file dialog, used where the desktop offers none, opens too narrow for its
// dates and places; a desktop's dialog keeps the size it chooses.
void GiveFileDialogRoom(QFileDialog& dialog);

// The file picked to open (filter as QFileDialog takes it); empty on Cancel.
QString AskOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                    const QString& filter);

}  // namespace orlith
