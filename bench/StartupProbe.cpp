// Starts a windowed program on the X display and watches it from outside: when its first
// window is mapped and painted, when its main window is mapped, and its resident memory
// once it has idled. Prints one line of KEY=VALUE, times in milliseconds since the start.
//
// Usage: startup_probe [--painted RRGGBB] [--main-width N] [--idle-ms N] -- PROGRAM [ARGS...]
//   --painted     the colour of the first window's top-left pixel once it is drawn
//   --main-width  the main window is the first one at least this wide (default 400)
//   --idle-ms     how long to wait after the main window before reading VmRSS (3000)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(60);

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<long> WindowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr)
        return std::nullopt;
    std::optional<long> pid;
    if (format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
    return pid;
}

unsigned long TopLeftPixel(Display* display, Window window) {
    XImage* image = XGetImage(display, window, 0, 0, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// X errors (a window gone before it was asked about) are expected, never fatal.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long painted = 0;
    bool waitForPaint = false;
    int mainWidth = 400;
    int idleMs = 3000;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
        if (i + 1 >= argc) break;
        if (std::strcmp(argv[i], "--painted") == 0) {
            painted = std::strtoul(argv[i + 1], nullptr, 16);
            waitForPaint = true;
        } else if (std::strcmp(argv[i], "--main-width") == 0) {
            mainWidth = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--idle-ms") == 0) {
            idleMs = std::atoi(argv[i + 1]);
        } else {
            break;
        }
    }
    if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) {
        std::fprintf(stderr,
                     "usage: %s [--painted RRGGBB] [--main-width N] [--idle-ms N] -- PROGRAM "
                     "[ARGS...]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, XDefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }

    Window first = None;
    double firstMapped = -1, firstPainted = -1, mainMapped = -1;
    while (mainMapped < 0 || (waitForPaint && firstPainted < 0)) {
        if (Clock::now() - start > kGiveUp || waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "%s: the program ended or showed no window in time\n", argv[0]);
            kill(child, SIGKILL);
            return 1;
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            const Window window = event.xmap.window;
            if (WindowPid(display, window) != std::optional<long>(child)) continue;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 100)
                continue;  // a tray icon's window, not a window of the program's own
            if (first == None) {
                first = window;
                firstMapped = MsSince(start);
            }
            if (mainMapped < 0 && attributes.width >= mainWidth) mainMapped = MsSince(start);
        }
        if (waitForPaint && first != None && firstPainted < 0 &&
            TopLeftPixel(display, first) == painted)
            firstPainted = MsSince(start);
        pollfd x{XConnectionNumber(display), POLLIN, 0};
        poll(&x, 1, 1);
    }
    usleep(static_cast<useconds_t>(idleMs) * 1000);
    const long rss = ResidentKiB(child);
    std::printf("first_mapped_ms=%.1f first_painted_ms=%.1f main_mapped_ms=%.1f rss_kib=%ld\n",
                firstMapped, firstPainted, mainMapped, rss);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
