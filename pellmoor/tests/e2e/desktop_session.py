"""A private desktop for driving ferrowin through its accessibility tree.

Starts Xvfb on a free display, a session bus and the accessibility bus, and
sets the environment so that a GTK 3 program started afterwards publishes its
accessibility tree. pyatspi must be imported only after `start()`.
"""

import os
import shutil
import subprocess
import tempfile
import time


class DesktopSession:
    def __init__(self, width=1600, height=1000):
        self.width = width
        self.height = height
        self.processes = []
        self.runtime = tempfile.mkdtemp(prefix="ferrowin-e2e-run-")
        os.chmod(self.runtime, 0o700)

    def _spawn(self, arguments, **options):
        process = subprocess.Popen(arguments, **options)
        self.processes.append(process)
        return process

    def start(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp"],
                    pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.pop("NO_AT_BRIDGE", None)
        os.environ["GTK_MODULES"] = "gail:atk-bridge"
        os.environ["ACCESSIBILITY_ENABLED"] = "1"
        os.environ["GNOME_ACCESSIBILITY"] = "1"
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                    stderr=subprocess.DEVNULL)
        self._wait_for_registry()
        return self

    def _wait_for_registry(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            answer = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
            if answer.returncode == 0 and "unix:" in answer.stdout:
                return
            time.sleep(0.1)
        raise RuntimeError("the accessibility bus did not answer")

    def screenshot(self, path):
        """Saves the whole screen as a PNG file."""
        import gi
        gi.require_version("Gdk", "3.0")
        from gi.repository import Gdk
        root = Gdk.get_default_root_window()
        pixbuf = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
        pixbuf.savev(path, "png", [], [])

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.runtime, ignore_errors=True)
