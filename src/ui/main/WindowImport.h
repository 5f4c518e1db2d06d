#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "engine/ConnectionImport.h"

class QWidget;

namespace orlith {

class TMessageDialogWindow;
class TOrlith;

// The import command of the window: a file chosen, read with the modeless notice up and
// Cancel on it, while the list fills as each connection is saved.
class TWindowImport {
public:
    TWindowImport(TOrlith& engine, QWidget& panel, TMessageDialogWindow& notice);

    // The file to read, asked starting in this folder; empty when the user declines. The
    // file dialog unless a test answers.
    std::function<QString(const QString& startFolder)> AskFile;

    // Empty when no file was chosen.
    std::optional<TImportResult> Run();

private:
    QString AskFileInDialog(const QString& startFolder);

    TOrlith& Engine;
    QWidget& Panel;
    TMessageDialogWindow& Notice;
    // Where the next file dialog starts: the folder of the last file imported.
    QString Folder;
};

}  // namespace orlith
