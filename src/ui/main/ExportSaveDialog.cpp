#include "ui/main/ExportSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <algorithm>
#include <array>

#include "exchange/ExportFileChoice.h"
#include "ui/controls/FileDialog.h"

namespace orlith {
namespace {

struct TSaveType {
    const char* Filter;
    TSaveFileType Type;
};

constexpr std::array<TSaveType, 3> kSaveTypes = {{
    {QT_TRANSLATE_NOOP("QObject", "Text Files (*.txt)"), TSaveFileType::Text},
    {QT_TRANSLATE_NOOP("QObject", "Web Pages (*.htm *.html)"), TSaveFileType::WebPage},
    {QT_TRANSLATE_NOOP("QObject", "All Files (*)"), TSaveFileType::AnyFile},
}};

}  // namespace

QString AskExportFile(QWidget* parent, const QString& folder, const QString& proposedName) {
    // A documents folder that is not there would leave the dialog wherever it was started.
    QFileDialog save(parent, QObject::tr("Save as"),
                     QDir(folder).exists() ? folder : QDir::homePath());
    QStringList filters;
    for (const TSaveType& type : kSaveTypes) filters << QObject::tr(type.Filter);
    save.setNameFilters(filters);
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setOption(QFileDialog::DontConfirmOverwrite);
    save.selectFile(proposedName);
    GiveFileDialogRoom(save);
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) return {};
    // The type the user left chosen decides a name typed without an extension.
    const auto chosen = std::max<qsizetype>(0, filters.indexOf(save.selectedNameFilter()));
    return QString::fromStdString(
        CompleteSaveName(save.selectedFiles().front().toStdString(),
                         kSaveTypes[static_cast<std::size_t>(chosen)].Type));
}

}  // namespace orlith
