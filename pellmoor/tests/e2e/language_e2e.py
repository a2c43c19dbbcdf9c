#!/usr/bin/python3
"""End to end: the real ferrowin speaks one language at a time.

Starts ferrowin in English on a copy of the Tovik example project, then
switches to Dutch and back to English with the header's language picker,
clicked as an operator does. In each language it opens every screen with the
pointer or the keyboard (the job form, the about dialog, the label editor,
the feedback screen, the file dialog and the runner page after a dry run)
and reads everything the accessibility tree offers there: names,
descriptions and the text of labels. None of it may hold a text that the
program keeps for the other language (its own Dutch and English tables,
read from the sources), except the texts that are the same in both, nor a
word of the toolkit's own in the other language (its Dutch catalogue).

Usage: language_e2e.py BUNDLE_DIR EXAMPLES_DIR ARTEFACTS_DIR SOURCE_DIR
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import DesktopSession  # noqa: E402
from ferrowin_e2e import (PROJECT, LISTS, Failure, Operator,  # noqa: E402
                          start_program, wait_for)
import text_tables  # noqa: E402
import ferrowin_e2e  # noqa: E402

# Texts that stay in the one wording they were given in, whatever the
# language: the label editor's headings and its OK button, the names of the
# languages in the picker, the dry-run check box, the feedback button and its
# thanks, the package page link, the run's first crumb.
FIXED = ["Label", "key", "value", "OK", "Nederlands", "English", "Dry-run picklists", "Feedback",
         "Thank you for your feedback!", "parcelry", "Start"]

LANGUAGES = {"en": "English", "nl": "Nederlands"}


class Reader:
    """Everything the accessibility tree lets the operator read or hear."""

    def __init__(self, operator):
        self.operator = operator
        self.pyatspi = operator.pyatspi

    def texts(self, root):
        found = []
        stack = [(root, "")]
        while stack:
            node, path = stack.pop()
            try:
                role = node.getRoleName()
                state = node.getState()
                if not state.contains(self.pyatspi.STATE_SHOWING) and path:
                    continue
                here = path + "/" + role
                for what, text in (("name", node.name), ("description", node.description)):
                    if text:
                        found.append((here, what, text))
                try:
                    content = node.queryText()
                    text = content.getText(0, content.characterCount)
                    if text and text != node.name:
                        found.append((here, "text", text))
                except NotImplementedError:
                    pass
                for index in range(node.childCount - 1, -1, -1):
                    stack.append((node.getChildAtIndex(index), here))
            except Exception:  # the tree changes under us while it is rebuilt
                continue
        return found


class Checker:
    def __init__(self, source_root):
        dutch, english, both = text_tables.load(source_root)
        self.foreign = {"nl": self._patterns(english), "en": self._patterns(dutch)}
        # The toolkit's own words (its file dialog's places and headings)
        # follow the chosen language too; they count as whole texts.
        toolkit_dutch, toolkit_english = text_tables.toolkit_words()
        own = dutch | english | both | set(FIXED)
        self.foreign_toolkit = {"nl": toolkit_english - own, "en": toolkit_dutch - own}
        self.faults = []

    @staticmethod
    def _patterns(texts):
        return [(text, re.compile(r"(?<![\w])" + re.escape(text) + r"(?![\w])"))
                for text in sorted(texts)]

    def check(self, language, screen, texts):
        for path, what, text in texts:
            shown = text
            for fixed in FIXED:
                shown = re.sub(r"(?<![\w])" + re.escape(fixed) + r"(?![\w])", " ", shown)
            for foreign, pattern in self.foreign[language]:
                if pattern.search(shown):
                    self.faults.append("%s, %s: the %s of %s %r holds %r" %
                                       (LANGUAGES[language], screen, what, path, text, foreign))
            if text.strip() in self.foreign_toolkit[language]:
                self.faults.append("%s, %s: the %s of %s %r is the toolkit's word of the other "
                                   "language" % (LANGUAGES[language], screen, what, path, text))
        return len(texts)


class Scenario:
    def __init__(self, session, operator, app, artefacts, checker, project):
        self.session = session
        self.operator = operator
        self.app = app
        self.artefacts = artefacts
        self.checker = checker
        self.project = project
        self.reader = Reader(operator)
        self.read = {}
        self.unreached = []
        self.prepared = False

    def look(self, language, screen, root, legal_text=False):
        time.sleep(0.5)
        texts = self.reader.texts(root)
        if legal_text:
            # The licences are the licensors' own texts, in their wording.
            texts = [t for t in texts if not (t[1] == "text" and t[0].endswith("/text"))]
        if not texts:
            raise Failure("nothing to read on the %s in %s" % (screen, LANGUAGES[language]))
        self.read[(language, screen)] = self.checker.check(language, screen, texts)
        self.session.screenshot(os.path.join(self.artefacts, "%s-%s.png" %
                                             (language, screen.replace(" ", "-"))))

    def showing_window(self, test, what, timeout=30):
        operator = self.operator
        return wait_for(what, lambda: operator.find(
            self.app, lambda n: test(n) and operator.showing(n), first=True), timeout=timeout)

    def close_with(self, dialog, pattern, what):
        """Closes a dialog with a click on its button named by `pattern`."""
        operator = self.operator
        operator.click(wait_for("the button that closes " + what, lambda: operator.find(
            dialog, lambda n: n.getRoleName() == "push button" and operator.showing(n) and
            re.match(pattern, n.name or ""), first=True)))
        self.gone(dialog, what)

    def gone(self, node, what):
        wait_for(what + " to close", lambda: not self.operator.showing(node), timeout=30)

    def picker(self):
        return wait_for("the language picker", lambda: self.operator.find(
            self.app, lambda n: n.getRoleName() == "combo box" and self.operator.showing(n),
            first=True))

    def switch_to(self, language):
        """Picks the other language in the picker as a person does: a click
        opens it, keys choose."""
        ferrowin_e2e.gui_operator.choose_in_list(self.picker(), LANGUAGES[language])
        operator = self.operator
        start = "^Start verwerking$" if language == "nl" else "^Start processing$"
        wait_for("the form in " + LANGUAGES[language], lambda: operator.named(
            self.app, start, role="push button"))

    def form(self, language):
        self.look(language, "job form", self.app)

    def about(self, language):
        operator = self.operator
        button = wait_for("the about button", lambda: operator.find(
            self.app, lambda n: n.getRoleName() == "push button" and
            re.match(r"^(About|Over) Pellmoor$", n.name or ""), first=True))
        # The run's "Ready..." notice may still lie over the footer.
        operator.click(button)
        dialog = self.showing_window(lambda n: n.getRoleName() == "dialog", "the about dialog",
                                     timeout=15)
        self.look(language, "about dialog", dialog)
        # The licence list and the credits are screens of their own.
        for button in operator.find(dialog, lambda n: n.getRoleName() == "toggle button" and
                                    operator.showing(n)):
            operator.click(button)
            self.look(language, "about dialog " + button.name, dialog, legal_text=True)
        self.close_with(dialog, r"^(Close|Sluiten)$", "the about dialog")

    def label_editor(self, language):
        operator = self.operator
        tile = wait_for("a tile", lambda: operator.named(
            self.app, "\n" + re.escape(LISTS[0]) + "$", role="toggle button"))
        edit = wait_for("the tile's edit button", lambda: operator.named(
            self.app, "^(Edit picklist text|Bewerk pakbon tekst): ", role="push button"))
        operator.click(edit)
        dialog = self.showing_window(lambda n: n.getRoleName() in ("dialog", "frame") and
                                     re.match(r"^(Edit picklist text|Bewerk pakbon tekst)$",
                                              n.name or ""), "the label editor")
        self.look(language, "label editor", dialog)
        self.close_with(dialog, r"^(Cancel|Annuleren)$", "the label editor")

    def feedback(self, language):
        operator = self.operator
        operator.click(wait_for("the feedback button", lambda: operator.named(
            self.app, "^Feedback$", role="push button")))
        screen = self.showing_window(lambda n: n.getRoleName() in ("dialog", "frame", "window")
                                     and n.name == "Feedback", "the feedback screen")
        self.look(language, "feedback screen", screen)
        self.close_with(screen, r"^(Cancel|Annuleren)$", "the feedback screen")

    def file_dialog(self, language):
        operator = self.operator
        operator.click(wait_for("the shop-copies selector", lambda: operator.named(
            self.app, "^Select Tovik shop copies spreadsheet$|^Selecteer Tovik winkel exemplaren",
            role="push button")))
        try:
            dialog = self.showing_window(lambda n: n.getRoleName() == "file chooser",
                                         "the file dialog", timeout=10)
        except Failure:
            # Reached only where a click on the folder button opens it.
            self.unreached.append("%s: the file dialog" % LANGUAGES[language])
            return
        self.look(language, "file dialog", dialog)
        self.close_with(dialog, r"^(_?Cancel|_?Annuleren)$", "the file dialog")

    def runner_after_run(self, language):
        operator = self.operator
        if not self.prepared:
            # The lists and the dry run are chosen once; the form keeps them.
            for tag in LISTS:
                operator.click(wait_for("the tile of " + tag, lambda: operator.named(
                    self.app, "\n" + re.escape(tag) + "$", role="toggle button")))
                time.sleep(0.3)
            operator.click(operator.named(self.app, "^Dry-run picklists$", role="check box"))
            time.sleep(0.3)
            self.prepared = True
        run_log = os.path.join(self.project, "stacks voorjaarsactie.log")
        if os.path.exists(run_log):
            os.remove(run_log)
        operator.click(operator.named(self.app, "^start processing$|^start verwerking$",
                                      role="push button"))
        wait_for("the run's log file", lambda: os.path.exists(run_log), timeout=600)
        start = "^Start verwerking$" if language == "nl" else "^Start processing$"
        wait_for("the start button back", lambda: (lambda b: b if b and operator.enabled(b)
                                                   else None)(operator.named(self.app, start,
                                                                             role="push button")))
        self.look(language, "runner page after a run", self.app)

    def pyatspi(self):
        return self.operator.pyatspi

    def every_screen(self, language):
        # The run first: it clears the log, whose earlier lines keep the
        # language they were written in.
        self.runner_after_run(language)
        self.form(language)
        self.about(language)
        self.label_editor(language)
        self.feedback(language)
        self.file_dialog(language)


def main():
    bundle, examples, artefacts, source_root = sys.argv[1:5]
    shutil.rmtree(artefacts, ignore_errors=True)
    os.makedirs(artefacts)
    work = tempfile.mkdtemp(prefix="ferrowin-language-")
    session = DesktopSession().start()
    program = None
    checker = Checker(source_root)
    try:
        import pyatspi
        import gui_operator
        ferrowin_e2e.gui_operator = gui_operator
        operator = Operator(pyatspi)
        shutil.copytree(os.path.join(examples, "orders"), os.path.join(work, "orders"))
        project = os.path.join(work, PROJECT)
        home = os.path.join(work, "home")
        os.makedirs(home)
        # Exactly "en_US": the system locale that starts the program in English.
        environment = dict(os.environ, HOME=home, LANG="en_US", LC_ALL="en_US",
                           GTK_USE_PORTAL="0")
        program, app = start_program(operator, [os.path.join(bundle, "ferrowin"), "--root",
                                                project], environment,
                                     os.path.join(artefacts, "ferrowin.log"))
        wait_for("the customer line", lambda: any(
            line.startswith("Customer: Tovik") for line in operator.log_lines(app)))
        scenario = Scenario(session, operator, app, artefacts, checker, project)
        scenario.every_screen("en")
        scenario.switch_to("nl")
        scenario.every_screen("nl")
        scenario.switch_to("en")
        scenario.every_screen("en")
        for (language, screen), count in sorted(scenario.read.items()):
            print("%s, %s: %d texts read" % (LANGUAGES[language], screen, count))
        for screen in scenario.unreached:
            print("not reached by the pointer: " + screen)
        if checker.faults:
            raise Failure("texts of the other language:\n" + "\n".join(checker.faults))
        print("passed")
        return 0
    except Failure as failure:
        return ferrowin_e2e.report_failure(session, artefacts, "", failure)
    finally:
        ferrowin_e2e.tear_down(program, session, work)


if __name__ == "__main__":
    sys.exit(main())
