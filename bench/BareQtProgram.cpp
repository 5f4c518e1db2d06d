// The floor for orlith's start: a bare Qt Widgets program with a main window and a tray
// icon, nothing loaded. Its window is filled with the colour the start-up probe waits for.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, QColor(0xF5, 0xFB, 0xFE));
    window.setPalette(colours);
    window.resize(750, 461);
    QPixmap icon(22, 22);
    icon.fill(QColor(0x01, 0x5E, 0x92));
    QSystemTrayIcon tray{QIcon(icon)};
    tray.show();
    window.show();
    return QApplication::exec();
}
