/*
 * Runs the import command: it asks for a file through the replaceable AskFile hook, then hands
 * that file to ImportConnections. The dialog starts in the folder of the last imported file, or in
 * the engine's personal folder before any import. The import options carry three callbacks. The
 * start one disables the panel and raises the modeless notice; the progress one turns a hidden
 * notice into a cancel request; the end one closes the notice and enables the panel again. Folder
 * is the only state kept from one Run to the next.
 */
#include "ui/main/WindowImport.h"

#include <QFileInfo>
#include <QWidget>
#include <atomic>

#include "engine/Orlith.h"
#include "ui/controls/FileDialog.h"
#include "ui/dialogs/MessageDialogWindow.h"

namespace orlith {

// AskFile starts out bound to the real dialog through this object, so a test can swap in its own
// answer before calling Run.
TWindowImport::TWindowImport(TOrlith& engine, QWidget& panel, TMessageDialogWindow& notice)
    : AskFile([this](const QString& start) { return AskFileInDialog(start); }),
      Engine(engine),
      Panel(panel),
      Notice(notice) {}

QString TWindowImport::AskFileInDialog(const QString& startFolder) {
    return AskOpenFile(
        Panel.window(), QObject::tr("Select Orlith Connection Configuration File"), startFolder,
        QObject::tr("Connection Configuration File (*.txt);;Tab-Separated Values (*.tsv);;"
                    "All Files (*)"));
}

std::optional<TImportResult> TWindowImport::Run() {
    // Folder is empty only until the first file has been chosen.
    const QString start =
        Folder.isEmpty() ? QString::fromStdString(Engine.Folders().PersonalFolder) : Folder;
    const QString file = AskFile(start);
    if (file.isEmpty()) return std::nullopt;
    // Folder is updated only once a file is chosen, so declining the dialog keeps the earlier
    // starting folder.
    Folder = QFileInfo(file).absolutePath();
    // The cancel flag lives on Run's stack and OnProgress captures it by reference, so the options
    // are valid only while ImportConnections runs.
    std::atomic<bool> cancel{false};
    TImportOptions options;
    options.Cancel = &cancel;
    options.OnBegin = [this] {
        Panel.setEnabled(false);
        Notice.ShowMessageDialogModeless(
            QObject::tr("Import in progress...").toStdString(),
            QObject::tr("Import in progress.\rPlease wait...").toStdString(), mkProgress);
    };
    // The notice's Cancel hides it; the import stops before the next line.
    options.OnProgress = [this, &cancel](const TImportProgress&) {
        // Visibility is polled at each progress report, so a Cancel takes effect at the next
        // report and not at once.
        if (!Notice.isVisible()) cancel = true;
    };
    options.OnEnd = [this] {
        Notice.CloseMessageDialog();
        Panel.setEnabled(true);
    };
    return ImportConnections(Engine, file.toStdString(), options);
}

}  // namespace orlith
