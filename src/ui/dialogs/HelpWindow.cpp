/*
 * A text-browser window for the shipped help pages. ShowPage loads a local file and brings the
 * window forward, shortcuts step through the browser's history, and Escape closes the window.
 */
#include "ui/dialogs/HelpWindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace orlith {

namespace {

constexpr QSize kStartSize{760, 560};

}  // namespace

THelpWindow::THelpWindow() : Pages(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Orlith Help"));
    setAccessibleName(windowTitle());
    Pages->setObjectName(QStringLiteral("HelpPages"));
    Pages->setAccessibleName(tr("Help page"));
    // Links between the pages stay here; a web address goes to the desktop.
    Pages->setOpenExternalLinks(true);
    setCentralWidget(Pages);
    resize(kStartSize);
    new QShortcut(QKeySequence::Back, Pages, [this] { Pages->backward(); });
    new QShortcut(QKeySequence::Forward, Pages, [this] { Pages->forward(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
}

void THelpWindow::ShowPage(const QString& path) {
    Pages->setSource(QUrl::fromLocalFile(path));
    show();
    // Raising and activating bring forward a window that is already open behind others.
    raise();
    activateWindow();
}

QString THelpWindow::ShownPage() const {
    // After a link is followed, this is the linked file, not the one given to ShowPage.
    return Pages->source().toLocalFile();
}

}  // namespace orlith
