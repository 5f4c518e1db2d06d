/*
 * Widens Qt's file dialog and sets out its inner layout, then uses it to pick an existing file to
 * open. GiveFileDialogRoom finds the splitter and the details view by their type, so it changes
 * only the child widgets the dialog actually holds.
 */
#include "ui/controls/FileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>

namespace orlith {
namespace {

constexpr QSize kRoom{800, 480};
constexpr int kPlacesWidth = 170;
constexpr int kNameColumn = 0;
constexpr int kDateColumn = 3;
constexpr int kCellPadding = 24;

// The widest date of the year, as the dialog's list writes it.
int DateColumnWidth(const QWidget& list) {
    const QDateTime widest(QDate(2000, 12, 28), QTime(23, 59, 59));
    return list.fontMetrics().horizontalAdvance(QLocale().toString(widest, QLocale::ShortFormat)) +
           kCellPadding;
}

}  // namespace

void GiveFileDialogRoom(QFileDialog& dialog) {
    // Only grows the dialog: one already larger than 800 x 480 keeps its size.
    dialog.resize(dialog.size().expandedTo(kRoom));
    if (auto* splitter = dialog.findChild<QSplitter*>())
        splitter->setSizes({kPlacesWidth, kRoom.width() - kPlacesWidth});
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView& header = *details->header();
        // The name column stretches instead of the last one, so extra width goes to names while
        // the date column keeps its measured width.
        header.setStretchLastSection(false);
        header.resizeSection(kDateColumn, DateColumnWidth(*details));
        header.setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    }
}

QString AskOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                    const QString& filter) {
    QFileDialog open(parent, caption, folder, filter);
    open.setFileMode(QFileDialog::ExistingFile);
    GiveFileDialogRoom(open);
    // Empty when the dialog is cancelled or nothing was selected; otherwise the first selected
    // path.
    if (open.exec() != QDialog::Accepted || open.selectedFiles().isEmpty()) return {};
    return open.selectedFiles().front();
}

}  // namespace orlith
