#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace orlith {

// The help pages in a window of the program's own, for a desktop that cannot open them
// in a browser: the shipped pages with their links, back and forth as a browser does.
class THelpWindow : public QMainWindow {
    Q_OBJECT

public:
    THelpWindow();

    // Shows the page (a file of the help folder) and brings the window up.
    void ShowPage(const QString& path);
    QString ShownPage() const;
    QTextBrowser& Browser() const { return *Pages; }

private:
    QTextBrowser* Pages;
};

}  // namespace orlith
