#pragma once

#include <QString>

class QWidget;

namespace orlith {

// The save dialog of the event export: opens in folder (the home folder when it is not
// there) with the proposed name, offers text, web page and any file, and gives back the
// chosen name completed with the chosen type's extension when it has none; empty on
// Cancel. The overwrite question is the caller's.
QString AskExportFile(QWidget* parent, const QString& folder, const QString& proposedName);

}  // namespace orlith
