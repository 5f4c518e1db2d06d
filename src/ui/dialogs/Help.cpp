/*
 * Picks the help page for the window asking and opens it. HelpPageFor maps an object name to a
 * page file. OpenHelp checks that the file exists and hands it to xdg-open, then to Qt's desktop
 * services, and last to the program's own help window. The xdg-open route is asynchronous: a
 * failed exit falls back to the own window later. OpenersRunning and the shared OwnWindow let
 * HelpStillShowing tell whether any help is still on its way or on show.
 */
#include "ui/dialogs/Help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <array>

#include "core/MessageDialog.h"
#include "platform/ShippedFiles.h"
#include "ui/dialogs/HelpWindow.h"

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
    // Only the main window's page depends on mainPage; for any other requester it is ignored.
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
    // Matching ignores case, so "frmselectdate" also gets the results page; unknown names fall
    // through to the overview.
    for (const auto& [name, page] : pages)
        if (requester.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return page;
    return kOverview;
}

// Beside the program in the build, under share/orlith once installed.
QString HelpFolder() {
    const auto shipped =
        ShippedFilesFolder(QCoreApplication::applicationDirPath().toStdString()) / "Help";
    return QString::fromStdString(shipped.string());
}

namespace {

QPointer<THelpWindow> OwnWindow;
int OpenersRunning = 0;

void ShowInOwnWindow(const QString& path) {
    // OwnWindow is a QPointer, so once the window deletes itself on close it reads null and the
    // next page builds a new one.
    if (!OwnWindow) {
        OwnWindow = new THelpWindow;
        OwnWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    OwnWindow->ShowPage(path);
}

// xdg-open tells a desktop without a browser only by its exit code, which Qt's own
// opening does not wait for; it may run as long as the browser it started.
bool OpenWithXdgOpen(const QString& path) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const QString platform = QGuiApplication::platformName();
    // Outside an X11 or Wayland session, or without xdg-open on the path, OpenHelp goes on to Qt's
    // desktop services.
    if (opener.isEmpty() ||
        (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")))
        return false;
    auto* process = new QProcess;
    ++OpenersRunning;
    // Each opener counted here is uncounted in settle, which also falls back to the own window and
    // frees the process.
    const auto settle = [process, path](bool opened) {
        --OpenersRunning;
        if (!opened) ShowInOwnWindow(path);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, [settle](int code, QProcess::ExitStatus status) {
        settle(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, [settle](QProcess::ProcessError error) {
        // Only a failed start settles here, since Qt emits no finished signal after it; other
        // errors reach settle through finished.
        if (error == QProcess::FailedToStart) settle(false);
    });
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(opener, {QUrl::fromLocalFile(path).toString()});
    return true;
}

}  // namespace

bool OpenHelp(const QString& page, TMessageDialog& messages, const QString& folder) {
    const QString path = folder + QLatin1Char('/') + page;
    if (!QFileInfo(path).isFile()) {
        messages.ShowMessageDialog(
            QObject::tr("Help File Not Found").toStdString(),
            QObject::tr("Sorry, the help file %1 doesn't exist").arg(path).toStdString(), mkError);
        return false;
    }
    // True is returned once the file exists, even when xdg-open's failure is learned only later or
    // the own window takes over.
    if (!OpenWithXdgOpen(path) && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowInOwnWindow(path);
    return true;
}

bool HelpStillShowing() {
    return OpenersRunning > 0 || (OwnWindow && OwnWindow->isVisible());
}

}  // namespace orlith
