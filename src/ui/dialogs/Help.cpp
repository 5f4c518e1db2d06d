#include "ui/dialogs/Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <array>

#include "core/MessageDialog.h"

namespace orlith {
namespace {

const QString kOverview = QStringLiteral("doc_Orlith_overview.html");
const QString kCreatingConnections = QStringLiteral("doc_Creating_connections.html");
const QString kMonitoringResults = QStringLiteral("doc_Monitoring_results.html");

struct TRequesterPage {
    const char* Requester;
    QString Page;
};

}  // namespace

QString HelpPageFor(const QString& requester, THelpMainPage mainPage) {
    if (requester.compare(QLatin1String("Form1"), Qt::CaseInsensitive) == 0) {
        switch (mainPage) {
            case THelpMainPage::Results:
                return kMonitoringResults;
            case THelpMainPage::Settings:
                return QStringLiteral("doc_Monitoring_settings.html");
            case THelpMainPage::NoConnections:
            default:
                return kCreatingConnections;
        }
    }
    static const std::array<TRequesterPage, 3> pages = {{
        {"FrmNewServer", kCreatingConnections},
        {"FrmProgramOptions", QStringLiteral("doc_Program_options.html")},
        {"frmSelectDate", kMonitoringResults},
    }};
    for (const auto& [name, page] : pages)
        if (requester.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return page;
    return kOverview;
}

QString HelpFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Help");
}

bool OpenHelp(const QString& page, TMessageDialog& messages, const QString& folder) {
    const QString path = folder + QLatin1Char('/') + page;
    if (!QFileInfo(path).isFile()) {
        messages.ShowMessageDialog("Help File Not Found",
                                   "Sorry, the help file " + path.toStdString() + " doesn't exist",
                                   mkError);
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace orlith
