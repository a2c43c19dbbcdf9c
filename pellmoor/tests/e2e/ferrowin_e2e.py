#!/usr/bin/python3
"""End to end: an operator runs the production job in the real ferrowin.

Starts ferrowin on a copy of the Tovik example project in a private desktop
with an accessibility bus, chooses the shop-copies spreadsheet in its file
dialog, selects the two distribution lists, starts the job and waits for it
to end, then reads what the job wrote with qpdf and pdfinfo. Scenarios:
"run" (all outputs), "dry-run" (no stacks or print masters), "abort"
(abort during the run) and "missing-root" (a root that is no folder). Screenshots of the form and of the finished run are
saved in the artefacts folder.

Usage: ferrowin_e2e.py SCENARIO BUNDLE_DIR EXAMPLES_DIR ARTEFACTS_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import DesktopSession  # noqa: E402

PROJECT = "orders/2027/Tovik/week03/voorjaarsactie"
SHOP_COPIES = "klant/Tovik_winkelexemplaren_week03.xlsx"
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
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        x = extents.x + extents.width // 2
        y = extents.y + extents.height // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)

    def press(self, node):
        node.queryAction().doAction(0)

    def log_lines(self, app):
        log = self.named(app, "^Log$")
        if log is None:
            return []
        return [n.name for n in self.find(log, lambda n: n.getRoleName() == "label")]


def choose_in_file_dialog(operator, app, path):
    dialog = wait_for("the file dialog", lambda: operator.find(
        app, lambda n: n.getRoleName() == "file chooser" and operator.showing(n), first=True))
    extents = dialog.queryComponent().getExtents(operator.pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(extents.x + 40), str(extents.y + 40)],
                   check=True)
    subprocess.run(["xdotool", "key", "ctrl+l"], check=True)
    # The location entry completes while one types: the path is put in whole.
    entry = wait_for("the location entry", lambda: operator.find(
        dialog, lambda n: n.getRoleName() == "text" and operator.showing(n) and
        n.getState().contains(operator.pyatspi.STATE_EDITABLE), first=True))
    entry.queryEditableText().setTextContents(path)
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "Return"], check=True)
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
            if operator.find(app, lambda n: n.getRoleName() == "push button" and
                             "\n" in (n.name or ""), first=True):
                raise Failure("tiles are shown without a root")
            session.screenshot(os.path.join(artefacts, "form.png"))
            print("%s: passed" % scenario)
            return 0
        # The project root of the command line: its customer in the log.
        wait_for("the customer line", lambda: any(
            line.startswith("Customer: Tovik") or line.startswith("Klant: Tovik")
            for line in operator.log_lines(app)))

        # The shop copies, chosen in the file dialog.
        chooser = wait_for("the shop-copies selector", lambda: operator.named(
            app, "^Select Tovik shop copies spreadsheet$|^Selecteer Tovik winkel exemplaren",
            role="push button"))
        operator.press(chooser)
        choose_in_file_dialog(operator, app, os.path.join(project, SHOP_COPIES))
        wait_for("the shop-copies rows in the log", lambda: any(
            re.match(r"(Tovik shop copies from spreadsheet|Tovik winkel exemplaren uit "
                     r"spreadsheet): \d+", line) for line in operator.log_lines(app)))

        for tag in LISTS:
            tile = wait_for("the tile of " + tag, lambda: operator.named(
                app, "\n" + re.escape(tag) + "$", role="push button"))
            operator.click(tile)
            time.sleep(0.3)
        if scenario == "dry-run":
            operator.press(operator.named(app, "^Dry-run picklists$", role="check box"))
            time.sleep(0.3)
        time.sleep(0.5)
        session.screenshot(os.path.join(artefacts, "form.png"))

        run_log = os.path.join(project, "stacks voorjaarsactie.log")
        started = time.time() - 1
        operator.press(operator.named(app, "^start processing$|^start verwerking$",
                                      role="push button"))
        if scenario == "abort":
            abort = wait_for("the abort button", lambda: (lambda b: b if b and operator.enabled(b)
                                                         else None)(operator.named(
                app, "^abort processing$|^stop verwerking$", role="push button")))
            wait_for("the first list under way", lambda: any(
                "kaarten" in line or "folder" in line for line in operator.log_lines(app)))
            operator.press(abort)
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
        elif scenario == "dry-run":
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
        print("\n".join(report))
        print("%s: passed" % scenario)
        return 0
    except Failure as failure:
        try:
            session.screenshot(os.path.join(artefacts, "failure.png"))
        except Exception:
            pass
        print("%s: FAILED: %s" % (scenario, failure), file=sys.stderr)
        return 1
    finally:
        stop_program(program)
        session.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
