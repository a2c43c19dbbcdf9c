#!/usr/bin/python3
"""End to end: what the operator's log says when an input of the job is
missing, in the real ferrowin.

Starts ferrowin on a copy of the Tovik example project in a private desktop,
selects the cards list by a pointer click on its tile and starts the job with
a click on the start button, then reads the run's log file. The
accessibility tree is only used to find controls and read the log.

Scenarios:
  missing-source      one print file of the cards list is gone: the stacks
                      that need it are not written, the list's error line
                      names the file, the end of the run names each stack
                      left out.
  shop-copies-missing the shop-copies spreadsheet given on the command line
                      does not exist: the form's log names it and why, and
                      the run ends warning that it was not used.

Usage: missing_input_e2e.py SCENARIO BUNDLE_DIR EXAMPLES_DIR ARTEFACTS_DIR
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
from ferrowin_e2e import (Failure, report_failure, start_program, tear_down,  # noqa: E402
                          wait_for as until)

PROJECT = "orders/2027/Tovik/week03/voorjaarsactie"
CARDS = "voorjaarsactie/kaarten, A5, 148x210, DZZB, digitaal"
GONE = "pdf/kaart_haarverzorging_150_hv_silk.pdf"
STACKS = "stacks_A5_148x210_DZZB_digitaal"


class Screen:
    """Finds controls and reads them through the accessibility tree; acts on
    them only with the real pointer."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi

    def nodes(self, root):
        stack = [root]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            try:
                yield node
                stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
            except Exception:
                continue

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and any(n.name == "Pellmoor" for n in self.nodes(app)):
                return app
        return None

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    def control(self, app, pattern):
        expression = re.compile(pattern, re.IGNORECASE | re.DOTALL)
        for node in self.nodes(app):
            if expression.search(node.name or "") and self.showing(node) and \
                    node.getRoleName() != "label":
                return node
        return None

    def log_lines(self, app):
        """The log's lines, whether it shows them as labels or as one text."""
        for node in self.nodes(app):
            if node.name != "Log":
                continue
            lines = []
            for part in self.nodes(node):
                if part.getRoleName() == "label":
                    lines.append(part.name)
                elif part.getRoleName() in ("text", "terminal"):
                    text = part.queryText()
                    # Each line is its time, a tab and its message.
                    lines.extend(line.split("\t", 1)[-1]
                                 for line in text.getText(0, text.characterCount).splitlines())
            return lines
        return []

    def click(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                        str(box.y + box.height // 2), "click", "1"], check=True)


def run_the_cards(screen, app, session, project, artefacts):
    """Selects the cards list, starts the job with the pointer and returns the
    text of the run's log file once the run has ended."""
    tile = until("the cards tile", lambda: screen.control(app, "\n" + re.escape(CARDS) + "$"))
    screen.click(tile)
    start = until("an enabled start button", lambda: (lambda b: b if b and b.getState().contains(
        screen.pyatspi.STATE_SENSITIVE) else None)(screen.control(
            app, "^start processing$|^start verwerking$")))
    session.screenshot(os.path.join(artefacts, "form.png"))
    run_log = os.path.join(project, "stacks voorjaarsactie.log")
    screen.click(start)
    until("the run's log file", lambda: os.path.exists(run_log), timeout=600)
    time.sleep(1.0)
    session.screenshot(os.path.join(artefacts, "finished.png"))
    shutil.copy(run_log, os.path.join(artefacts, "run.log"))
    with open(run_log, encoding="utf-8") as lines:
        return lines.read()


def check_missing_source(text, project):
    gone = os.path.join(project, GONE)
    if not re.search(r"Error: (source file does not exist|bronbestand bestaat niet): " +
                     re.escape(gone) + " ", text):
        raise Failure("no error line names " + gone + ":\n" + text)
    left_out = re.findall(r"(?:Not written, a source file is missing or unreadable|"
                          r"Niet geschreven, een bronbestand ontbreekt of is onleesbaar): (.*)",
                          text)
    if not left_out:
        raise Failure("the end of the run names no stack left out:\n" + text)
    for path in left_out:
        if os.path.exists(path.strip()):
            raise Failure("a stack named as left out was written: " + path)
    written = sorted(name for name in os.listdir(os.path.join(project, STACKS))
                     if name.startswith("STACK_"))
    # Only Maastricht receives no hair-care cards: its stack alone is complete.
    if len(written) != 1 or "001281" not in written[0]:
        raise Failure("stacks written: %s" % written)
    if "Completed with errors" not in text and "Voltooid met fouten" not in text:
        raise Failure("the run does not end as one with errors:\n" + text)


def check_shop_copies_missing(text, missing):
    ends = ["Spreadsheet not used, the job ran without its rows: " + missing,
            "Spreadsheet niet gebruikt, de job liep zonder zijn rijen: " + missing]
    if not any(end in text for end in ends):
        raise Failure("the run does not end saying which spreadsheet was not used:\n" + text)


def main():
    scenario, bundle, examples, artefacts = sys.argv[1:5]
    artefacts = os.path.join(artefacts, scenario)
    shutil.rmtree(artefacts, ignore_errors=True)
    os.makedirs(artefacts)
    work = tempfile.mkdtemp(prefix="ferrowin-missing-")
    session = DesktopSession().start()
    program = None
    try:
        import pyatspi
        screen = Screen(pyatspi)
        shutil.copytree(os.path.join(examples, "orders"), os.path.join(work, "orders"))
        project = os.path.join(work, PROJECT)
        home = os.path.join(work, "home")
        os.makedirs(home)
        environment = dict(os.environ, HOME=home, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                           GTK_USE_PORTAL="0")
        arguments = [os.path.join(bundle, "ferrowin"), "--root", project]
        missing = os.path.join(project, "klant/winkelexemplaren_week04.xlsx")
        if scenario == "missing-source":
            os.remove(os.path.join(project, GONE))
        elif scenario == "shop-copies-missing":
            arguments += ["--tovik-winkel-exemplaren", missing]
        else:
            raise Failure("unknown scenario " + scenario)
        program, app = start_program(screen, arguments, environment,
                                     os.path.join(artefacts, "ferrowin.log"))
        until("the customer line", lambda: any(re.match("(Customer|Klant): Tovik", line)
                                               for line in screen.log_lines(app)))
        if scenario == "shop-copies-missing":
            # The form reads the spreadsheet as it starts: its error line.
            named = ["Tovik shop copies spreadsheet not read: %s: the file does not exist" % missing,
                     "Tovik winkel exemplaren spreadsheet niet gelezen: %s: het bestand bestaat "
                     "niet" % missing]
            until("the line naming the missing spreadsheet", lambda: any(
                line in named for line in screen.log_lines(app)))
        text = run_the_cards(screen, app, session, project, artefacts)
        if scenario == "missing-source":
            check_missing_source(text, project)
        else:
            check_shop_copies_missing(text, missing)
        print("%s: passed" % scenario)
        return 0
    except Failure as failure:
        return report_failure(session, artefacts, scenario + ": ", failure)
    finally:
        tear_down(program, session, work)


if __name__ == "__main__":
    sys.exit(main())
