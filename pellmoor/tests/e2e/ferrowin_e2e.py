#!/usr/bin/python3
"""End to end: an operator runs the production job in the real ferrowin.

Starts ferrowin on a copy of the Tovik example project in a private desktop
with an accessibility bus, chooses the shop-copies spreadsheet in its file
dialog, selects the two distribution lists, starts the job and waits for it
to end, then reads what the job wrote with qpdf and pdfinfo. The controls are
found in the accessibility tree and used through real pointer clicks and key
presses. Scenarios: "run" (all outputs), "dry-run" (no stacks or print
masters), "abort" (abort during the run), "missing-root" (a root that is no
folder), "keyboard" (the dry run without any pointer event, the label editor
opened and cancelled on the way) and "screen-reader" (the page's accessible
tree names every control and its states; the dump is saved). Screenshots of
the form and of the finished run are saved in the artefacts folder. A GTK
critical on the program's standard error fails every scenario.

Usage: ferrowin_e2e.py SCENARIO BUNDLE_DIR EXAMPLES_DIR ARTEFACTS_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "test_support"))
from desktop_session import DesktopSession  # noqa: E402

PROJECT = "orders/2027/Tovik/week03/voorjaarsactie"
SHOP_COPIES = "klant/Tovik_winkelexemplaren_week03.xlsx"
# The texts the program shows in its language of the moment (Dutch unless
# the operator chose English).
SHOP_COPIES_BUTTON = r"^(Select Tovik shop copies spreadsheet|Selecteer Tovik winkel exemplaren " \
    r"spreadsheet)$"
SHOP_COPIES_ROWS = r"(Tovik shop copies from spreadsheet|Tovik winkel exemplaren uit " \
    r"spreadsheet): \d+"
EDITOR = r"^(Edit picklist text|Bewerk pakbon tekst)$"
START = r"^(start processing|start verwerking)$"
LISTS = ["voorjaarsactie/kaarten, A5, 148x210, DZZB, digitaal",
         "voorjaarsactie/folder, A4, 210x297, DZBL, offset"]


class Failure(Exception):
    pass


def wait_for(what, test, timeout=60.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = test()
        except Exception:  # the tree changes under us while it is rebuilt
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise Failure("timed out waiting for " + what)


class Operator:
    """The operator's hands and eyes: the accessibility tree and the pointer."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and self.find(app, lambda n: n.name == "Pellmoor", first=True):
                return app
        return None

    def find(self, root, test, first=False):
        found = []
        stack = [root]
        while stack:
            node = stack.pop(0)
            if node is None:
                continue
            try:
                if test(node):
                    found.append(node)
                    if first:
                        return node
                stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
            except Exception:
                continue
        return None if first else found

    def named(self, app, pattern, role=None):
        expression = re.compile(pattern, re.IGNORECASE | re.DOTALL)

        def test(node):
            return expression.search(node.name or "") and (role is None or
                                                          node.getRoleName() == role)

        return self.find(app, test, first=True)

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def enabled(self, node):
        return node.getState().contains(self.pyatspi.STATE_SENSITIVE)

    def click(self, node):
        gui_operator.click(node)

    def log_lines(self, app):
        """The log's messages: it is one text of lines, each its time, a tab
        and its message."""
        log = self.find(app, lambda n: n.name == "Log" and n.getRoleName() == "text", first=True)
        if log is None:
            return []
        text = log.queryText().getText(0, -1)
        return [line.split("\t", 1)[-1] for line in text.split("\n")]


def choose_in_file_dialog(operator, app, path):
    dialog = wait_for("the file dialog", lambda: operator.find(
        app, lambda n: n.getRoleName() == "file chooser" and operator.showing(n), first=True))
    gui_operator.focus_window(gui_operator.window_of(dialog).name)
    gui_operator.key("ctrl+l")
    wait_for("the location entry", lambda: operator.find(
        dialog, lambda n: n.getRoleName() == "text" and operator.showing(n) and
        n.getState().contains(operator.pyatspi.STATE_EDITABLE), first=True))
    # The location entry completes while one types; the completion it
    # offers after the last key is selected and goes with Delete.
    gui_operator.type_text(path)
    time.sleep(0.3)
    gui_operator.key("Delete", "Return")
    wait_for("the file dialog to close", lambda: not operator.find(
        app, lambda n: n.getRoleName() == "file chooser" and operator.showing(n), first=True))


def start_program(operator, command, environment, log_path):
    """Starts the program and waits for its window. A busy machine's display
    may refuse the very first connection: the program is then started once
    more."""
    for attempt in range(2):
        with open(log_path, "w") as log:
            program = subprocess.Popen(command, env=environment, stdout=log,
                                       stderr=subprocess.STDOUT)
        app = wait_for("the Pellmoor window", lambda: operator.application() or
                       (program.poll() is not None and "ended"), timeout=60)
        if app != "ended":
            return program, app
        with open(log_path) as log:
            output = log.read()
        if attempt == 1 or "cannot open display" not in output:
            raise Failure("ferrowin ended before its window showed:\n" + output)
    raise Failure("unreachable")


def example_project(examples, work):
    """A copy of the example project in `work`, and the environment for a
    program started on it: a home of its own, English, no portal."""
    shutil.copytree(os.path.join(examples, "orders"), os.path.join(work, "orders"))
    home = os.path.join(work, "home")
    os.makedirs(home)
    environment = dict(os.environ, HOME=home, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                       GTK_USE_PORTAL="0")
    return os.path.join(work, PROJECT), environment


def stop_program(program):
    """Closes the program's window as the operator would, and waits for it."""
    if program is not None and program.poll() is None:
        subprocess.run(["xdotool", "search", "--name", "^Pellmoor$", "windowclose"],
                       capture_output=True)
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()


def report_failure(session, artefacts, label, failure):
    """Keeps a screenshot of the failure and says what failed; returns the
    script's failing exit status."""
    try:
        session.screenshot(os.path.join(artefacts, "failure.png"))
    except Exception:
        pass
    print("%sFAILED: %s" % (label, failure), file=sys.stderr)
    return 1


def tear_down(program, session, work):
    """Ends the program, the desktop session and the scratch folder."""
    stop_program(program)
    session.stop()
    shutil.rmtree(work, ignore_errors=True)


def check_pdf(path):
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if checked.returncode != 0:
        raise Failure("qpdf --check failed for %s: %s" % (path, checked.stdout + checked.stderr))
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.MULTILINE).group(1))
    if pages < 1:
        raise Failure("no pages in " + path)
    return pages


def outputs_since(project, started):
    found = {}
    for folder, _, names in os.walk(project):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.getmtime(path) >= started:
                found[os.path.relpath(path, project)] = path
    return found


def kinds(files):
    def pick(test):
        return sorted(path for name, path in files.items() if test(os.path.basename(name)))
    return {
        "stacks": pick(lambda n: n.startswith("STACK_") and n.endswith(".pdf")),
        "print masters": pick(lambda n: (n.startswith("PRINTEN_") or n.startswith("DRUKKEN_"))
                              and n.endswith(".pdf")),
        "top sheets": pick(lambda n: n.startswith("TOPVEL_") and n.endswith(".pdf")),
        "overviews": pick(lambda n: n.startswith("overzicht_") and n.endswith(".pdf")),
        "pick lists": pick(lambda n: n.startswith("picklists") and n.endswith(".pdf")),
        "carrier lists": pick(lambda n: "adressen" in n and n.endswith(".csv")),
    }


def check_no_criticals(artefacts):
    with open(os.path.join(artefacts, "ferrowin.log"), encoding="utf-8", errors="replace") as log:
        found = gui_operator.criticals(log.read())
    if found:
        raise Failure("GTK criticals:\n" + "\n".join(found))


def tab_to(app, test, limit=80, backwards=False):
    """Presses Tab (or Shift+Tab) until the control with the keyboard focus
    passes `test`; returns it."""
    for _ in range(limit):
        gui_operator.key("shift+Tab" if backwards else "Tab")
        # A control made of parts (the language menu's button) may tell
        # assistive technology nothing of its focus.
        time.sleep(0.2)
        node = gui_operator.focused(app)
        if node is not None and test(node):
            return node
    raise Failure("the Tab key never reached the control")


def tile_of(operator, app, tag):
    return wait_for("the tile of " + tag, lambda: operator.named(
        app, "\n" + re.escape(tag) + "$", role="toggle button"))


def checked(node):
    return gui_operator.has_state(node, gui_operator.pyatspi.STATE_CHECKED)


def choose_by_pointer(operator, app, project, scenario):
    """The shop copies in the file dialog, the lists and dry run, by clicks."""
    chooser = wait_for("the shop-copies selector", lambda: operator.named(
        app, SHOP_COPIES_BUTTON, role="push button"))
    operator.click(chooser)
    choose_in_file_dialog(operator, app, os.path.join(project, SHOP_COPIES))
    wait_for("the shop-copies rows in the log", lambda: any(
        re.match(SHOP_COPIES_ROWS, line) for line in operator.log_lines(app)))
    for tag in LISTS:
        operator.click(tile_of(operator, app, tag))
        wait_for("the tile of %s checked" % tag, lambda: checked(tile_of(operator, app, tag)))
    if scenario == "dry-run":
        operator.click(operator.named(app, "^Dry-run picklists$", role="check box"))
        wait_for("dry run checked", lambda: checked(
            operator.named(app, "^Dry-run picklists$", role="check box")))


def choose_by_keyboard(operator, app, project, artefacts, session):
    """The same by keys alone: the window is given the keyboard (a window
    manager's work), then Tab, Space, Return and Escape do the rest; the
    label editor is opened and cancelled on the way."""
    # The form takes no keys while it reads the project's spreadsheets.
    wait_for("the form ready", lambda: operator.enabled(operator.named(
        app, SHOP_COPIES_BUTTON, role="push button")))
    tile_of(operator, app, LISTS[0])
    time.sleep(1)
    gui_operator.focus_window("Pellmoor")
    time.sleep(0.5)
    tab_to(app, lambda n: re.match(SHOP_COPIES_BUTTON, n.name or ""))
    gui_operator.key("Return")
    choose_in_file_dialog(operator, app, os.path.join(project, SHOP_COPIES))
    wait_for("the shop-copies rows in the log", lambda: any(
        re.match(SHOP_COPIES_ROWS, line) for line in operator.log_lines(app)))
    wait_for("the form ready", lambda: operator.enabled(operator.named(
        app, SHOP_COPIES_BUTTON, role="push button")))
    gui_operator.focus_window("Pellmoor")
    for tag in LISTS:
        tab_to(app, lambda n: (n.name or "").endswith("\n" + tag))
        gui_operator.key("space")
        wait_for("the tile of %s checked" % tag, lambda: checked(tile_of(operator, app, tag)))
    tab_to(app, lambda n: n.name == "Dry-run picklists")
    gui_operator.key("space")
    wait_for("dry run checked", lambda: checked(
        operator.named(app, "^Dry-run picklists$", role="check box")))
    session.screenshot(os.path.join(artefacts, "focus-on-dry-run.png"))
    # The label editor of the first list: opened with Return, closed with
    # Escape, changing nothing.
    tab_to(app, lambda n: re.match(EDITOR[:-1] + ": " + re.escape(LISTS[0]) + "$", n.name or ""),
           backwards=True)
    gui_operator.key("Return")
    editor = wait_for("the label editor", lambda: operator.named(app, EDITOR, role="frame"))
    time.sleep(0.3)
    session.screenshot(os.path.join(artefacts, "label-editor.png"))
    gui_operator.focus_window(editor.name)
    gui_operator.key("Escape")
    wait_for("the label editor to close", lambda: operator.named(
        app, EDITOR, role="frame") is None)
    gui_operator.focus_window("Pellmoor")


def screen_reader(operator, app, artefacts, session):
    """The runner page with its form as a screen reader meets it: every
    control named, with its role and states; the tree is saved beside the
    screenshot."""
    window = gui_operator.window_of(tile_of(operator, app, LISTS[0]))
    start = operator.named(app, START, role="push button")
    if start is None or gui_operator.has_state(start, gui_operator.pyatspi.STATE_SENSITIVE):
        raise Failure("Start reports itself enabled with nothing selected")
    operator.click(tile_of(operator, app, LISTS[1]))
    wait_for("the chosen tile checked", lambda: checked(tile_of(operator, app, LISTS[1])))
    time.sleep(0.5)
    dump = gui_operator.tree_dump(window)
    with open(os.path.join(artefacts, "accessible-tree.txt"), "w", encoding="utf-8") as out:
        out.write(dump)
    session.screenshot(os.path.join(artefacts, "form.png"))
    for expected in (r"toggle button '%s' \[checked" % re.escape(
                         tile_of(operator, app, LISTS[1]).name.replace("\n", "\\n")),
                     r"check box 'Dry-run picklists' \[sensitive",
                     r"push button '%s: %s'" % (EDITOR[1:-1], re.escape(LISTS[0]))):
        if not re.search(expected, dump):
            raise Failure("the accessible tree lacks " + expected)
    if checked(tile_of(operator, app, LISTS[0])):
        raise Failure("a tile not chosen reports itself checked")
    faults = gui_operator.nameless(window)
    if faults:
        raise Failure("nameless controls or parts holding one:\n" + "\n".join(faults))
    gui_operator.close_window("Pellmoor")


def main():
    scenario, bundle, examples, artefacts = sys.argv[1:5]
    artefacts = os.path.join(artefacts, scenario)
    shutil.rmtree(artefacts, ignore_errors=True)
    os.makedirs(artefacts)
    work = tempfile.mkdtemp(prefix="ferrowin-e2e-")
    session = DesktopSession().start()
    program = None
    try:
        import pyatspi
        global gui_operator
        import gui_operator
        operator = Operator(pyatspi)
        project, environment = example_project(examples, work)
        root = os.path.join(project, "nowhere") if scenario == "missing-root" else project
        program, app = start_program(operator, [os.path.join(bundle, "ferrowin"), "--root", root],
                                     environment, os.path.join(artefacts, "ferrowin.log"))
        if scenario == "missing-root":
            # The form starts without a root and the log says why.
            wait_for("the missing-root line", lambda: any(
                root in line and ("no folder" in line or "geen folder" in line)
                for line in operator.log_lines(app)))
            shown = wait_for("the root selector", lambda: operator.named(
                app, "^(Project root|Project basis): "))
            if shown.name.split(": ", 1)[1]:
                raise Failure("the form shows a root: " + shown.name)
            if operator.find(app, lambda n: n.getRoleName() == "toggle button" and
                             "\n" in (n.name or ""), first=True):
                raise Failure("tiles are shown without a root")
            session.screenshot(os.path.join(artefacts, "form.png"))
            gui_operator.close_window("Pellmoor")
            program.wait(timeout=30)
            check_no_criticals(artefacts)
            print("%s: passed" % scenario)
            return 0
        # The project root of the command line: its customer in the log.
        wait_for("the customer line", lambda: any(
            line.startswith("Customer: Tovik") or line.startswith("Klant: Tovik")
            for line in operator.log_lines(app)))
        if scenario == "screen-reader":
            screen_reader(operator, app, artefacts, session)
            program.wait(timeout=30)
            check_no_criticals(artefacts)
            print("%s: passed" % scenario)
            return 0
        if scenario == "keyboard":
            choose_by_keyboard(operator, app, project, artefacts, session)
        else:
            choose_by_pointer(operator, app, project, scenario)
        time.sleep(0.5)
        session.screenshot(os.path.join(artefacts, "form.png"))

        run_log = os.path.join(project, "stacks voorjaarsactie.log")
        started = time.time() - 1
        start = operator.named(app, START, role="push button")
        if scenario == "keyboard":
            tab_to(app, lambda n: n.name == start.name)
            gui_operator.key("Return")
        else:
            operator.click(start)
        if scenario == "abort":
            abort = wait_for("the abort button", lambda: (lambda b: b if b and operator.enabled(b)
                                                         else None)(operator.named(
                app, "^abort processing$|^stop verwerking$", role="push button")))
            wait_for("the first list under way", lambda: any(
                "kaarten" in line or "folder" in line for line in operator.log_lines(app)))
            operator.click(abort)
        wait_for("the run's log file", lambda: os.path.exists(run_log), timeout=600)
        time.sleep(1.0)
        session.screenshot(os.path.join(artefacts, "finished.png"))
        shutil.copy(run_log, os.path.join(artefacts, "run.log"))
        with open(run_log, encoding="utf-8") as lines:
            text = lines.read()

        found = kinds(outputs_since(project, started))
        report = []
        for kind, files in found.items():
            for path in files:
                if path.endswith(".pdf"):
                    report.append("%s: %s (%d pages)" % (kind, os.path.relpath(path, project),
                                                        check_pdf(path)))
                else:
                    report.append("%s: %s" % (kind, os.path.relpath(path, project)))
        with open(os.path.join(artefacts, "outputs.txt"), "w") as out:
            out.write("\n".join(report) + "\n")

        if scenario == "run":
            for kind, files in found.items():
                if not files:
                    raise Failure("no %s were written" % kind)
            if "Completed with errors" in text or "Voltooid met fouten" in text:
                raise Failure("the run reported errors:\n" + text)
        elif scenario in ("dry-run", "keyboard"):
            if found["stacks"] or found["print masters"]:
                raise Failure("a dry run wrote stacks or print masters")
            for kind in ("pick lists", "carrier lists"):
                if not found[kind]:
                    raise Failure("the dry run wrote no %s" % kind)
        elif scenario == "abort":
            if "Processing is aborted" not in text and "Verwerking is afgebroken" not in text:
                raise Failure("the run's log does not say it was aborted:\n" + text)
            if not found["pick lists"] or not found["carrier lists"]:
                raise Failure("an aborted run still writes the pick lists and carrier list")
        gui_operator.close_window("Pellmoor")
        program.wait(timeout=30)
        check_no_criticals(artefacts)
        print("\n".join(report))
        print("%s: passed" % scenario)
        return 0
    except Failure as failure:
        return report_failure(session, artefacts, scenario + ": ", failure)
    finally:
        tear_down(program, session, work)


if __name__ == "__main__":
    sys.exit(main())
