/*
 * Runs helper X programs for tests and asks about windows on their display. It starts an Xvfb
 * server on a free display, and optionally a session dbus-daemon and a trayer panel, then queries
 * the display through xdotool and xwininfo. TVirtualDesktop::Start launches Xvfb first, and every
 * other call relies on its Display. Environment adds that display to the environment of each query
 * and of each program the tests start. Helper processes are held as TProcess objects, and the
 * destructor ends the panel before the display. A query that times out gives an empty result, so
 * callers poll queries until a deadline.
 */
#include "app/VirtualDesktop.h"

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

namespace orlith::test {
namespace {

// Time limit for each query tool; a tool still running after it is killed.
constexpr int kToolMs = 5'000;
// How long StartTrayHost polls for trayer's panel. Its error message names the same 10 s as plain
// text.
constexpr auto kTrayHostStart = std::chrono::seconds(10);

QString Tool(const char* name) {
    // Returns an empty string when the program is not on PATH; WhyNoVirtualDesktop relies on that.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// One line of `xwininfo -tree`: `0x40000a "name": ("instance" "Class")  22x22+0+0 ...`,
// or `0x40000a (has no name): ()` for a window without either.
std::optional<TXWindow> ParseTreeLine(const std::string& line) {
    std::istringstream in(line);
    TXWindow window;
    // The first word must be a hex window id. Header lines of xwininfo's output, such as "  Parent
    // window id: ...", fail here and are skipped.
    if (!(in >> window.Id) || window.Id.rfind("0x", 0) != 0) return std::nullopt;
    const std::size_t nameStart = line.find('"');
    const std::size_t classes = line.find("\": (\"");
    // The name is the text from the first quote up to the `": ("` that closes it. In `0x40000a
    // "name": ("instance" "Class")` that gives name. A line with (has no name) has no quote, so
    // Name stays empty.
    if (nameStart != std::string::npos && classes != std::string::npos && nameStart < classes)
        window.Name = line.substr(nameStart + 1, classes - nameStart - 1);
    // The class is the second quoted word in the parentheses, taken from after `" "` up to `")`.
    // The example gives Class, and `()` gives nothing.
    const std::size_t open = line.find("(\"");
    if (open != std::string::npos) {
        const std::size_t classStart = line.find("\" \"", open);
        const std::size_t classEnd =
            classStart == std::string::npos ? classStart : line.find("\")", classStart);
        if (classEnd != std::string::npos)
            window.Class = line.substr(classStart + 3, classEnd - classStart - 3);
    }
    return window;
}

}  // namespace

// Adds launchers for the three helper programs on top of TServerProcess. The bus and Xvfb launches
// wait for their first output line, which tells clients where to connect.
class TVirtualDesktop::TProcess : public TServerProcess {
public:
    bool Launch(const std::vector<std::string>& argv, std::string& error) {
        return Spawn(argv, "", false, error);
    }
    // Prints its address once it accepts clients.
    bool LaunchBus(const std::filesystem::path& socket, std::string& error) {
        std::string address;
        // --print-address=1 writes the bus address to standard output, and --nofork keeps the
        // daemon in the foreground as the spawned process.
        if (!Spawn({Tool("dbus-daemon").toStdString(), "--session", "--nofork", "--nopidfile",
                    "--print-address=1", "--address=unix:path=" + socket.string()},
                   "", true, error) ||
            !ReadFirstLine(address, error))
            return false;
        // trimmed drops the line end.
        Address = QString::fromStdString(address).trimmed();
        return true;
    }
    // Xvfb picks a free display itself and prints its number once it accepts clients. Without
    // -noreset it resets whenever its last client leaves, and refuses whoever connects then.
    bool LaunchXvfb(std::string& error) {
        std::string number;
        // -displayfd 1 makes Xvfb write the display number it chose to standard output. Only the
        // local socket is opened, with one 1280x800 screen at 24 bits.
        if (!Spawn({Tool("Xvfb").toStdString(), "-displayfd", "1", "-nolisten", "tcp", "-noreset",
                    "-screen", "0", "1280x800x24"},
                   "", true, error) ||
            !ReadFirstLine(number, error))
            return false;
        // For example, "3\n" becomes ":3".
        Display = QStringLiteral(":") + QString::fromStdString(number).trimmed();
        return true;
    }

    QString Display;
    QString Address;
};

std::string WhyNoVirtualDesktop() {
    std::string missing;
    // For example, missing Xvfb and xdotool give "not installed: Xvfb, xdotool", and an empty
    // string means every tool was found.
    for (const char* tool : {"Xvfb", "trayer", "xdotool", "xwininfo", "dbus-daemon"})
        if (Tool(tool).isEmpty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing.empty() ? std::string() : "not installed: " + missing;
}

std::unique_ptr<TVirtualDesktop> TVirtualDesktop::Start(std::string& error) {
    std::unique_ptr<TVirtualDesktop> desktop(new TVirtualDesktop);
    desktop->Xvfb = std::make_unique<TProcess>();
    // On failure, error holds the reason and no desktop is returned.
    if (!desktop->Xvfb->LaunchXvfb(error)) return nullptr;
    return desktop;
}

TVirtualDesktop::~TVirtualDesktop() {
    TrayHost.reset();  // before the display it lives on
    SessionBus.reset();
    Xvfb.reset();
}

QString TVirtualDesktop::StartSessionBus(const std::filesystem::path& folder, std::string& error) {
    SessionBus = std::make_unique<TProcess>();
    // The socket is named "bus" inside folder. An empty QString signals failure, which callers
    // test with isEmpty.
    if (!SessionBus->LaunchBus(folder / "bus", error)) return {};
    return SessionBus->Address;
}

QString TVirtualDesktop::Display() const {
    // Valid only on a desktop that Start returned, since Xvfb is set only there.
    return Xvfb->Display;
}

QProcessEnvironment TVirtualDesktop::Environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), Display());
    // Forces xcb so Qt programs draw on this display. The bus address is replaced only after
    // StartSessionBus; otherwise any address already in base stays.
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (SessionBus) base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), SessionBus->Address);
    return base;
}

bool TVirtualDesktop::StartTrayHost(std::string& error) {
    TrayHost = std::make_unique<TProcess>();
    // A panel 120 by 24 pixels at the top right of the screen.
    if (!TrayHost->Launch({"/usr/bin/env", "DISPLAY=" + Display().toStdString(),
                           Tool("trayer").toStdString(), "--edge", "top", "--align", "right",
                           "--widthtype", "pixel", "--width", "120", "--height", "24"},
                          error))
        return false;
    // Polls every 100 ms and returns as soon as a visible window named exactly "panel" exists.
    for (const auto deadline = std::chrono::steady_clock::now() + kTrayHostStart;
         std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        if (!VisibleWindowsNamed("^panel$").empty()) return true;
    error = "trayer's panel did not show within 10 s: " + TrayHost->Output();
    return false;
}

std::string TVirtualDesktop::Query(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
    tool.start(Tool(program.toLatin1().constData()), arguments);
    // On a timeout the tool is killed and reaped, and the result is empty, which callers read as
    // no windows found. The output of a tool that ends with an error is still returned.
    if (!tool.waitForFinished(kToolMs)) {
        tool.kill();
        tool.waitForFinished(kToolMs);
        return {};
    }
    return tool.readAllStandardOutput().toStdString();
}

std::vector<std::string> TVirtualDesktop::VisibleWindowsNamed(const std::string& pattern) const {
    // xdotool prints one window id per line and matches the pattern as a regular expression
    // against window names, hence the ^ and $ anchors that callers use.
    std::istringstream ids(
        Query("xdotool", {"search", "--onlyvisible", "--name", QString::fromStdString(pattern)}));
    std::vector<std::string> found;
    for (std::string id; std::getline(ids, id);)
        if (!id.empty()) found.push_back(id);
    return found;
}

void TVirtualDesktop::PressKey(const std::string& id, const QString& key) const {
    Query("xdotool", {"key", "--window", QString::fromStdString(id), key});
}

void TVirtualDesktop::RestPointerOn(const std::string& id) const {
    // Puts the pointer 20 pixels right of and below the window's corner, inside the window.
    Query("xdotool", {"mousemove", "--window", QString::fromStdString(id), "20", "20"});
}

std::vector<TXWindow> TVirtualDesktop::DockedIcons() const {
    const auto panels = VisibleWindowsNamed("^panel$");
    // With no panel there is no tray host, so no icons are docked.
    if (panels.empty()) return {};
    // Only the first panel's children are listed.
    std::istringstream tree(Query("xwininfo", {"-tree", "-id", QString::fromStdString(panels[0])}));
    std::vector<TXWindow> icons;
    // The panel's own line and its frame have other classes than a docked program's.
    for (std::string line; std::getline(tree, line);)
        if (auto window = ParseTreeLine(line); window && !window->Class.empty() &&
                                               window->Class != "trayer" && window->Id != panels[0])
            icons.push_back(*window);
    return icons;
}

QRect TVirtualDesktop::Geometry(const std::string& id) const {
    std::istringstream shell(
        Query("xdotool", {"getwindowgeometry", "--shell", QString::fromStdString(id)}));
    // Width 0 marks that no geometry was read.
    int x = -1, y = -1, width = 0, height = 0;
    for (std::string line; std::getline(shell, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        // atoi yields 0 for a value that is not a number.
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") x = value;
        if (key == "Y") y = value;
        if (key == "WIDTH") width = value;
        if (key == "HEIGHT") height = value;
    }
    // When WIDTH is missing or 0, for example after a timed-out query, an empty QRect is returned.
    return width > 0 ? QRect(x, y, width, height) : QRect();
}

}  // namespace orlith::test
