#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace orlith {

// Takes the pages the help command hands to the desktop, instead of a browser.
class TOpenedPages : public QObject {
    Q_OBJECT

public:
    TOpenedPages() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TOpenedPages() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Pages;

public slots:
    void Open(const QUrl& url) { Pages.append(url); }
};

}  // namespace orlith
