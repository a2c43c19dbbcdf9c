"""The real ferrowin with a small runner application: splash, runner page, a
scripted run with every kind of message, an aborted run, the run's log file,
closing the window; and the failure screen of a missing required tool. The
controls are found in the accessibility tree and used through real pointer
clicks and key presses; a GTK critical on the program's standard error fails
the test. The runner page (before, during and after a run) and the about
dialog are read as a screen reader meets them: every control and every part
that holds one is named, nothing hidden is listed; the tree dumps are saved
beside the screenshots."""

import argparse
import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "test_support"))
from gui_operator import (choose_in_list, click, close_window as close, criticals,  # noqa: E402
                          find, hidden, nameless, showing, tree_dump, walk,
                          window_of)  # noqa: E402

TIMEOUT = 30.0


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it gives something true; fails after `timeout`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


def application(process):
    def probe():
        if process.poll() is not None:
            raise SystemExit("ferrowin ended early with %d" % process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and "ferrowin" in (app.name or ""):
                return app
        return None

    return wait_for("the application on the accessibility bus", probe)


def log_messages(app):
    """The operator log's messages, a line each (the log is one text of lines,
    each its time, a tab and its message)."""
    log = find(app, name="Log", role=pyatspi.ROLE_TEXT, visible=False)
    if log is None:
        return []
    return [line.split("\t", 1)[-1] for line in log.queryText().getText(0, -1).split("\n")]


def value_of(node):
    return node.queryValue().currentValue


def screenshot(output, name):
    window = Gdk.get_default_root_window()
    image = Gdk.pixbuf_get_from_window(window, 0, 0, window.get_width(), window.get_height())
    image.savev(os.path.join(output, name + ".png"), "png", [], [])


def read_aloud(output, name, root, nothing_hidden=False):
    """Saves the tree below `root` as a screen reader meets it, beside the
    screenshots, and fails on a nameless control or part that holds one (and
    with `nothing_hidden` on any hidden part listed in the tree)."""
    with open(os.path.join(output, name + ".txt"), "w", encoding="utf-8") as out:
        out.write(tree_dump(root))
    faults = nameless(root) + (hidden(root) if nothing_hidden else [])
    check(not faults, "%s: nameless or hidden parts:\n%s" % (name, "\n".join(faults)))


def close_window(process, title):
    close(title)
    try:
        return process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure("ferrowin did not end after its window was closed")


def make_bundle(args, folder):
    os.makedirs(os.path.join(folder, "lib"))
    shutil.copy2(args.program, os.path.join(folder, "ferrowin"))
    libraries = os.path.join(os.path.dirname(args.program), "lib")
    for name in os.listdir(libraries):
        # The bundle's own application library is replaced by the test's.
        if name == "libpellmoor.so":
            continue
        os.symlink(os.path.join(libraries, name), os.path.join(folder, "lib", name))
    os.symlink(args.application, os.path.join(folder, "lib", "libpellmoor.so"))
    return os.path.join(folder, "ferrowin")


def start(program, home, extra):
    # The operator chose English earlier.
    settings = os.path.join(home, ".config", "ferrowin")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "preferences.json"), "w") as f:
        f.write('{"userlocale": "en_US"}')
    environment = dict(os.environ)
    environment.update({"HOME": home, "FERROWIN_TEST_PROJECT": extra.pop("project", "")})
    environment.update(extra)
    return subprocess.Popen([program], env=environment,
                            stderr=open(os.path.join(home, "stderr.txt"), "w"))


def check(condition, message):
    if not condition:
        raise Failure(message)


def scripted_and_aborted_runs(program, output):
    home = os.path.join(output, "home")
    project = os.path.join(output, "project demo")
    os.makedirs(home)
    os.makedirs(project)
    # A package manager with an outdated package, where the shell looks for it.
    brew = os.path.join(output, "linuxbrew", ".linuxbrew", "bin", "brew")
    os.makedirs(os.path.dirname(brew))
    with open(brew, "w") as f:
        f.write("#!/bin/sh\necho 'cairo (1.16) < 1.18'\n")
    os.chmod(brew, 0o755)
    process = start(program, home, {"project": project})
    app = application(process)

    splash = wait_for("the splash page", lambda: find(app, name="Starting"))
    check(find(app, name="Pellmoor", role=pyatspi.ROLE_LABEL), "the splash page has no title")
    screenshot(output, "1-splash")
    start_button = wait_for("the runner page's Start button",
                            lambda: find(app, name="Start processing", role=pyatspi.ROLE_PUSH_BUTTON))
    check(not showing(splash), "the splash page is still shown")
    check(find(app, name="Project folder", role=pyatspi.ROLE_TEXT), "the form is missing")
    for part in ("Language", "dark mode", "Feedback", "parcelry", "Log", "Breadcrumbs"):
        check(find(app, name=part, visible=False), "no part named " + part)
    wait_for("the package manager's reminder",
             lambda: find(app, contains="Please consider updating your brew dependencies"))
    screenshot(output, "2-runner-page")
    window = subprocess.run(["xdotool", "search", "--name", "^Pellmoor$"], capture_output=True,
                            text=True, check=True).stdout.split()[0]
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True, check=True).stdout
    check("WIDTH=1280" in geometry and "HEIGHT=720" in geometry,
          "the window is not 1280 by 720: " + geometry)

    about_licences(app, output)
    page = window_of(start_button)
    read_aloud(output, "2c-runner-page-tree", page)

    # The scripted run: every kind of message, on the worker thread.
    click(start_button)
    progress = wait_for("the progress bar", lambda: find(app, name="Progress"))
    wait_for("the first of two lists", lambda: abs(value_of(progress) - 0.5) < 1e-6)
    secondary = wait_for("the secondary bar", lambda: find(app, name="Secondary progress"))
    wait_for("three of seven", lambda: abs(value_of(secondary) - 3 / 7) < 1e-3)
    wait_for("the counters", lambda: find(app, name="1 / 2") and find(app, name="3 / 7"))
    screenshot(output, "3-busy")
    read_aloud(output, "3-busy-tree", page)
    wait_for("the end of the run", lambda: "Completed with errors" in log_messages(app))
    messages = log_messages(app)
    for line in ("/projects/demo/list 1.xlsx", "Shop 12 has no @topvel", "Shop 14 has no address",
                 "Created stack: /projects/Error reports/stack 1.pdf",
                 "Duplicate headers detected in sheet", "Start"):
        check(line in messages, "the log lacks: " + line)
    check(any("Winkel, Winkel" in m for m in messages),
          "the exception's message is not in the log")
    check(any(m.startswith("Ready (0:00:") for m in messages), "no ready line with the duration")
    crumbs = find(app, name="Breadcrumbs", visible=False)
    crumb_labels = [n.name for n in walk(crumbs) if n.getRole() == pyatspi.ROLE_LABEL]
    check(crumb_labels == ["Start", "Preparing", "Pass 1", "Ready"],
          "breadcrumbs: %r" % crumb_labels)
    check(not showing(progress), "the progress box stays after the run")
    screenshot(output, "4-after-run")
    read_aloud(output, "4-after-run-tree", page)

    log_file = os.path.join(project, "stacks demo.log")
    wait_for("the run's log file", lambda: os.path.exists(log_file))
    with open(log_file, encoding="utf-8") as f:
        lines = f.read().splitlines()
    check(lines[0].endswith("pellmoor/0.1.18/" + os.environ.get("USER", "--") + "@"
                            + os.uname().nodename + " (linux)") or "pellmoor/0.1.18/" in lines[0],
          "the log file does not start with the header: %r" % lines[:1])
    check(lines[-1].endswith("  Completed with errors"), "log file ends with %r" % lines[-1:])
    check(any(l.endswith("  Shop 14 has no address") for l in lines), "log file lacks the error")

    # A long run, aborted: the worker answers and the closing lines follow.
    click(wait_for("Start again", lambda: find(app, name="Start processing", role=pyatspi.ROLE_PUSH_BUTTON)))
    abort = wait_for("the Abort button",
                     lambda: (lambda b: b if b and b.getState().contains(pyatspi.STATE_SENSITIVE)
                              else None)(find(app, name="Abort processing", role=pyatspi.ROLE_PUSH_BUTTON)))
    wait_for("the waiting crumb", lambda: find(app, name="Waiting"))
    check("Shop 14 has no address" not in log_messages(app), "the new run did not clear the log")
    screenshot(output, "5-long-run")
    click(abort)
    wait_for("the aborted message", lambda: "Processing is aborted, output may be incomplete "
             "(or removed)!" in log_messages(app))
    wait_for("the verdict", lambda: "Completed with errors" in log_messages(app))
    check("Abort processing" in log_messages(app), "the worker's answer to the abort is missing")
    screenshot(output, "6-aborted")
    wait_for("the aborted run's log file",
             lambda: "Abort processing" in open(log_file, encoding="utf-8").read())

    # Dark mode and the language switch live, and both are kept.
    click(find(app, name="dark mode", role=pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the toggle's new look", lambda: find(app, name="light mode"))
    preferences = os.path.join(home, ".config", "ferrowin", "preferences.json")
    wait_for("the dark mode kept", lambda: '"dark"' in open(preferences).read())
    time.sleep(0.3)  # the style sheet follows in the next frame; this is for the eye only
    screenshot(output, "8-dark-mode")
    choose_in_list(find(app, name="Language", role=pyatspi.ROLE_COMBO_BOX), "Nederlands")
    wait_for("the Dutch Start button",
             lambda: find(app, name="Start verwerking", role=pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the language kept", lambda: '"nl_NL"' in open(preferences).read())
    screenshot(output, "9-dutch")
    read_aloud(output, "9-dutch-tree", page)

    # Closing the window during a long run stops the run and ends the program.
    click(wait_for("Start once more",
                   lambda: find(app, name="Start verwerking", role=pyatspi.ROLE_PUSH_BUTTON)))
    wait_for("the third run's worker", lambda: find(app, name="Stop verwerking",
                                                    role=pyatspi.ROLE_PUSH_BUTTON))
    status = close_window(process, "Pellmoor")
    check(status == 0, "ferrowin ended with %d" % status)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


def about_licences(app, output):
    """The maker's logo opens the about dialog with a click, also while the
    package manager's reminder lies over the footer (as it does now); its
    licence view lists the notice of rights registered at start and the
    icons' licences."""
    logo = wait_for("the maker's logo", lambda: find(app, name="About Pellmoor",
                                                      role=pyatspi.ROLE_PUSH_BUTTON))
    click(logo)
    dialog = wait_for("the about dialog", lambda: find(app, name="About Pellmoor",
                                                       role=pyatspi.ROLE_DIALOG), timeout=10)
    time.sleep(0.5)  # for the eye only
    screenshot(output, "2a-about")
    read_aloud(output, "2a-about-tree", dialog, nothing_hidden=True)
    click(wait_for("the licence button", lambda: find(dialog, name="License")))

    def licences():
        for node in walk(dialog):
            if node.getRole() == pyatspi.ROLE_TEXT and showing(node):
                if "Vantorel" in text_of(node):
                    return text_of(node)
        return None

    shown = wait_for("the licence list", licences)
    check(shown.startswith("pellmoor\n") and "\u00a9 2026 Vantorel. All rights reserved." in shown,
          "the notice of rights is missing: %r" % shown[:200])
    for part in ("lucide-static", "ISC License", "react-native-vector-icons",
                 "@material-design-icons/font", "Apache License", "SIL Open Font License 1.1",
                 "Copyright (c) 2013-2017 Cole Bemis"):
        check(part in shown, "the licence list lacks " + part)
    time.sleep(0.8)  # the page's cross-fade; for the eye only
    screenshot(output, "2b-about-licences")
    read_aloud(output, "2b-about-licences-tree", dialog, nothing_hidden=True)
    click(find(dialog, name="Close", role=pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the about dialog to close",
             lambda: find(app, name="About Pellmoor", role=pyatspi.ROLE_DIALOG) is None)


def failure_screen(program, output):
    home = os.path.join(output, "home-missing-tool")
    os.makedirs(home)
    empty = os.path.join(output, "empty-path")
    os.makedirs(empty)
    process = start(program, home, {"FERROWIN_TEST_REQUIRED_TOOL": "1",
                                    "PATH": empty + ":/usr/bin:/bin"})
    app = application(process)
    hint = wait_for("the install hint",
                    lambda: find(app, contains="libimage-exiftool-perl"))
    check("exiftool.org" in hint.name, "the hint lacks the tool's address: %r" % hint.name)
    check(find(app, name="Pellmoor", role=pyatspi.ROLE_LABEL), "the failure screen has no title")
    time.sleep(0)  # the tree is complete once the hint shows
    check(find(app, name="Start processing", role=pyatspi.ROLE_PUSH_BUTTON, visible=False) is None,
          "the runner page exists behind the failure screen")
    screenshot(output, "7-failure-screen")
    read_aloud(output, "7-failure-screen-tree", window_of(hint))
    status = close_window(process, "Pellmoor")
    check(status == 0, "ferrowin ended with %d" % status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--application", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.output, ignore_errors=True)
    os.makedirs(args.output)
    program = make_bundle(args, os.path.join(args.output, "bundle"))
    # The accessibility bus answers once its registry is up.
    wait_for("the accessibility registry", lambda: pyatspi.Registry.getDesktop(0) is not None)
    try:
        scripted_and_aborted_runs(program, args.output)
        failure_screen(program, args.output)
        for name in ("home", "home-missing-tool"):
            with open(os.path.join(args.output, name, "stderr.txt")) as stderr:
                found = criticals(stderr.read())
            check(not found, "GTK criticals:\n" + "\n".join(found))
    except Failure as failure:
        screenshot(args.output, "failure")
        print("FAILED:", failure, file=sys.stderr)
        for name in ("home", "home-missing-tool"):
            path = os.path.join(args.output, name, "stderr.txt")
            if os.path.exists(path):
                print(open(path).read()[-3000:], file=sys.stderr)
        return 1
    print("passed; screenshots in", args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
