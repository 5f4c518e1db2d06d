"""The real orlith on a virtual desktop, driven through its accessibility tree.

A session owns an X server (Xvfb), a window manager (openbox, so new windows take the
focus), a session bus, the AT-SPI bus and private XDG folders; orlith and orlithctl run
inside it. Controls are found by role and name as a screen reader sees them, keys and
clicks go in through xdotool. Every wait is bounded.

The accessibility library connects to the session bus when it is first imported, so it is
imported only after the session has set the environment; one session per process.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

TOOLS = ("Xvfb", "xdpyinfo", "openbox", "dbus-daemon", "xdotool")
ATSPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
WAIT_SECONDS = 15


def why_no_desktop():
    """Empty when every tool the session needs is here, else what is missing."""
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not os.path.exists(ATSPI_LAUNCHER):
        missing.append(ATSPI_LAUNCHER)
    try:
        import importlib.util

        if importlib.util.find_spec("pyatspi") is None:
            missing.append("pyatspi")
    except ImportError:
        missing.append("pyatspi")
    return ", ".join(missing)


def require_desktop(test_case):
    """Skips the test without the tools; with CI set a missing tool fails it."""
    missing = why_no_desktop()
    if not missing:
        return
    if os.environ.get("CI"):
        test_case.fail("not installed: " + missing + " (CI is set)")
    raise unittest.SkipTest("not installed: " + missing)


def wait_until(predicate, seconds=WAIT_SECONDS, step=0.1):
    """The predicate's first true value, or None when the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = predicate()
        except Exception:  # a dying or half-built object: ask again
            value = None
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)


class DesktopSession:
    """Xvfb, openbox, a session bus and the AT-SPI bus, with a home of their own."""

    def __init__(self, orlith, orlithctl):
        self.orlith_path = orlith
        self.orlithctl_path = orlithctl
        self.root = tempfile.mkdtemp(prefix="orlith-desktop-")
        self.processes = []
        self.orlith = None
        self.tray_panel = None
        self.env = self._private_environment()
        global pyatspi
        try:
            self._start_display()
            self._start_buses()
            self._start_window_manager()
            import pyatspi  # noqa: F401  (after the buses: it connects on import)
        except BaseException:
            self.close()
            raise

    # --- set-up -------------------------------------------------------------------------

    def _private_environment(self):
        env = dict(os.environ)
        for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                             ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_RUNTIME_DIR", "run")):
            path = os.path.join(self.root, folder)
            os.makedirs(path, mode=0o700)
            env[name] = path
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        env["NO_AT_BRIDGE"] = "0"
        env.pop("SESSION_MANAGER", None)
        return env

    def _spawn(self, arguments, **options):
        process = subprocess.Popen(arguments, env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **options)
        self.processes.append(process)
        return process

    def _start_display(self):
        # An X server resets when its last client leaves and refuses whoever connects during
        # the reset: -noreset keeps it up between the probes and orlith. A display another
        # server has just left may still refuse its first clients: a new server is tried.
        for _ in range(3):
            read_end, write_end = os.pipe()
            server = self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                  "1280x800x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                 stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as numbers:
                number = numbers.readline().strip()
            self.env["DISPLAY"] = ":" + number
            if number and wait_until(self._display_answers, seconds=10, step=0.2):
                os.environ["DISPLAY"] = self.env["DISPLAY"]
                return
            server.kill()
            server.wait(5)
        raise RuntimeError("Xvfb did not start")

    def _display_answers(self):
        return subprocess.run(["xdpyinfo"], env=self.env, capture_output=True,
                              timeout=5).returncode == 0

    def _start_buses(self):
        address = "unix:path=" + os.path.join(self.root, "bus")
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--address=" + address, "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        printed = bus.stdout.readline().strip()
        bus.stdout.close()
        if not printed:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[name] = self.env[name]
        self._spawn([ATSPI_LAUNCHER, "--launch-immediately"], stderr=subprocess.DEVNULL)
        if not wait_until(self._atspi_bus_up):
            raise RuntimeError("the AT-SPI bus did not start")

    def _atspi_bus_up(self):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True,
            timeout=5)
        return reply.returncode == 0 and "unix:" in reply.stdout

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--class", "openbox"], env=self.env,
            capture_output=True, timeout=5).returncode == 0, seconds=5)

    # --- the tray ---------------------------------------------------------------------

    def x_tool(self, *arguments):
        """Standard output of an X tool on the session's display; empty when it failed."""
        done = subprocess.run(list(arguments), env=self.env, capture_output=True, text=True,
                              timeout=30)
        return done.stdout if done.returncode == 0 else ""

    def start_tray_host(self):
        """A tray host (trayer, whose window is named "panel"); its window id."""
        self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                     "--width", "120", "--height", "24"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        panel = wait_until(lambda: self.x_tool("xdotool", "search", "--name", "^panel$").split())
        if not panel:
            raise RuntimeError("the tray host did not start")
        self.tray_panel = panel[0]
        return self.tray_panel

    def docked_icon(self, window_class="orlith"):
        """The id of the icon of that instance name docked in the tray host, or None."""
        def find():
            tree = self.x_tool("xwininfo", "-tree", "-id", self.tray_panel)
            for line in tree.splitlines():
                if '("%s" ' % window_class in line:
                    return line.split()[0]
            return None
        return wait_until(find, seconds=30)

    def visible_windows(self, window_class="orlith"):
        """Ids of the viewable windows of that class."""
        return set(self.x_tool("xdotool", "search", "--onlyvisible", "--class",
                               window_class).split())

    def click_window(self, window_id, button=1):
        """Clicks a few pixels into the window, as a person clicks an icon."""
        subprocess.run(["xdotool", "mousemove", "--window", window_id, "6", "6", "click",
                        str(button)], env=self.env, check=True, timeout=30)

    # --- the programs -------------------------------------------------------------------

    def orlithctl(self, *arguments, stdin_text=None):
        """orlithctl's completed process; standard output and error as text."""
        return subprocess.run([self.orlithctl_path, *arguments], env=self.env,
                              input=stdin_text, capture_output=True, text=True, timeout=60)

    def start_orlith(self, *arguments):
        """Starts orlith and waits until its main window is in the accessibility tree."""
        self.orlith = self._spawn([self.orlith_path, *arguments])
        window = wait_until(lambda: self.orlith.poll() is not None or next(iter(
            self.find_all("frame", name_contains="Orlith")), None), seconds=30)
        if window is True:
            raise AssertionError("orlith ended with %d before its window appeared"
                                 % self.orlith.returncode)
        if window is None:
            raise AssertionError("orlith's window did not appear on the desktop")
        return window

    def stop_orlith(self, seconds=15):
        """Ends orlith as the user's /stop does; its exit code, or None if it was killed."""
        if self.orlith is None or self.orlith.poll() is not None:
            return None if self.orlith is None else self.orlith.returncode
        subprocess.run([self.orlith_path, "/stop"], env=self.env, capture_output=True,
                       timeout=30)
        try:
            return self.orlith.wait(seconds)
        except subprocess.TimeoutExpired:
            os.killpg(self.orlith.pid, signal.SIGKILL)
            self.orlith.wait(5)
            return None

    def close(self):
        if self.orlith is not None and self.orlith.poll() is None:
            self.stop_orlith()
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                    process.wait(5)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    try:
                        os.killpg(process.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
        shutil.rmtree(self.root, ignore_errors=True)

    # --- the accessibility tree ----------------------------------------------------------

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and (child.name or "").lower() == "orlith":
                return child
        return None

    def find_all(self, role=None, name=None, name_contains=None, root=None, showing=True):
        """Every object below root (the application by default) that matches, in tree order."""
        root = root or self.application()
        if root is None:
            return []
        found = []

        def matches(node):
            if role is not None and node.getRoleName() != role:
                return False
            if name is not None and node.name != name:
                return False
            if name_contains is not None and name_contains not in (node.name or ""):
                return False
            return not showing or node.getState().contains(pyatspi.STATE_SHOWING)

        pending = [root]
        visited = 0
        while pending and visited < 20000:
            node = pending.pop(0)
            visited += 1
            if node is None:
                continue
            if node is not root and matches(node):
                found.append(node)
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        return found

    def find(self, role=None, name=None, name_contains=None, root=None, showing=True,
             seconds=WAIT_SECONDS):
        """The first match, waited for; None when none appears in time."""
        return wait_until(lambda: next(iter(self.find_all(
            role, name, name_contains, root, showing)), None), seconds)

    @staticmethod
    def states(node):
        """The object's state names, e.g. {'focused', 'selected', 'sensitive'}."""
        return {pyatspi.stateToString(state) for state in node.getState().getStates()}

    def selected_names(self, container):
        """Names of the selected children of a list or table."""
        return [child.name for child in self.find_all(root=container)
                if "selected" in self.states(child)]

    def focused(self):
        """The object that has the keyboard focus, or None."""
        matches = [node for node in self.find_all()
                   if "focused" in self.states(node)]
        return matches[-1] if matches else None

    # --- the person at the keyboard and mouse --------------------------------------------

    def keys(self, *names):
        """Presses keys as xdotool names them ("Return", "ctrl+n", "Escape")."""
        subprocess.run(["xdotool", "key", "--delay", "50", *names], env=self.env, check=True,
                       timeout=30)

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.env, check=True,
                       timeout=60)

    def click(self, node, button=1, double=False):
        """Clicks the middle of the object on the screen."""
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x = extents.x + extents.width // 2
        y = extents.y + extents.height // 2
        click = ["click", "--repeat", "2", str(button)] if double else ["click", str(button)]
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), *click],
                       env=self.env, check=True, timeout=30)

    def press(self, node):
        """Runs the object's first action, as a screen reader's user does."""
        node.queryAction().doAction(0)


class DesktopTestCase(unittest.TestCase):
    """One desktop session per test class; ORLITH and ORLITHCTL name the programs."""

    session = None

    @classmethod
    def setUpClass(cls):
        missing = why_no_desktop()
        if missing:
            if os.environ.get("CI"):
                raise AssertionError("not installed: " + missing + " (CI is set)")
            raise unittest.SkipTest("not installed: " + missing)
        cls.session = DesktopSession(os.environ["ORLITH"], os.environ["ORLITHCTL"])

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.close()

    def tearDown(self):
        self.session.stop_orlith()

    def add_connections(self, *names):
        """Connections to an unused loopback port, never checked: enough for the list."""
        for name in names:
            result = self.session.orlithctl("add", name, "127.0.0.1:9", "--anonymous")
            self.assertEqual(result.returncode, 0, result.stderr)
