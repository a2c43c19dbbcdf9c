#!/usr/bin/python3
"""The look of the real program in light and dark mode.

Starts ferrowin on a copy of the Tovik example project in a private desktop,
takes screenshots of the job form, the runner page while a run is busy and
after it, the about dialog and the label editor, first in light mode and then,
after a click on the dark-mode toggle, in dark mode. On each it samples known
controls (a selector's frame line, its folder button, the app bar, the
runner's frame, log, action bar and progress box, the dialogs' background and
text) and checks them against the colours the theme code computes (printed by
the helper program), and checks that text reads on its background (4.5:1) and
that frame lines and icons stand out (3:1). Everything is done with real
pointer clicks and key presses; the accessibility tree only finds controls.

The switch between the modes is watched as it happens: the page moves
through colours in between, and once it is over every part has exactly the
new theme's colour; the program then switches back to light and the form is
checked again. The feedback screen is opened from the footer in both modes.
Last, the failure screen: the real program with an application library that
fails at its entry, under the desktop's light and its dark theme.

Writes the screenshots and "contrast.txt" (every sampled pair with its
measured ratio) to the output folder.

Usage: look_e2e.py BUNDLE_DIR EXAMPLES_DIR THEME_COLOURS_PROGRAM OUTPUT_DIR
                   FAILING_APPLICATION_LIBRARY
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop_session import DesktopSession  # noqa: E402
import ferrowin_e2e  # noqa: E402
from ferrowin_e2e import (LISTS, Failure, Operator, check_no_criticals,  # noqa: E402
                          example_project, start_program, tear_down, wait_for)

TEXT = 4.5
GRAPHIC = 3.0
# Antialiasing and GTK's own rounding: a sampled colour counts as the
# expected one within this distance per channel.
TOLERANCE = 6


def parse_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def luminance(colour):
    def linear(channel):
        c = channel / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


class Shot:
    """One screenshot, saved as a PNG, with its pixels at hand."""

    def __init__(self, path):
        import gi
        gi.require_version("Gdk", "3.0")
        from gi.repository import Gdk
        root = Gdk.get_default_root_window()
        self.pixbuf = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(),
                                                 root.get_height())
        self.pixbuf.savev(path, "png", [], [])
        self.path = path
        self.width = self.pixbuf.get_width()
        self.height = self.pixbuf.get_height()
        self.stride = self.pixbuf.get_rowstride()
        self.channels = self.pixbuf.get_n_channels()
        self.data = self.pixbuf.get_pixels()

    def pixel(self, x, y):
        at = y * self.stride + x * self.channels
        return tuple(self.data[at:at + 3])

    def pixels(self, box):
        x0, y0, x1, y1 = box
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                yield self.pixel(x, y)

    def nearest(self, box, expected):
        return min(self.pixels(box), key=lambda p: distance(p, expected))

    def most_common(self, box):
        counts = {}
        for p in self.pixels(box):
            counts[p] = counts.get(p, 0) + 1
        return max(counts, key=counts.get)

    def strongest(self, box, background):
        """The pixel that stands out most from `background`: the core of a
        glyph or a line."""
        return max(self.pixels(box), key=lambda p: contrast(p, background))


class Inspector:
    """Compares what a screenshot shows with what the theme says."""

    def __init__(self, expected, report):
        self.expected = expected
        self.report = report
        self.failures = []
        self.animated = []  # per switch of mode: whether colours in between showed

    def colour(self, mode, part):
        return self.expected[mode + "." + part]

    def matches(self, shot, mode, part, box, what):
        expected = self.colour(mode, part)
        found = shot.nearest(box, expected)
        line = "%s %s: %s, theme %s" % (mode, what, hex_colour(found), hex_colour(expected))
        self.report.append(line)
        if distance(found, expected) > TOLERANCE:
            self.failures.append("%s (%s)" % (line, os.path.basename(shot.path)))
        return found

    def reads(self, mode, what, foreground, background, minimum, shot):
        ratio = contrast(foreground, background)
        line = "%s %s: %s on %s %.2f:1 (at least %.1f)" % (
            mode, what, hex_colour(foreground), hex_colour(background), ratio, minimum)
        self.report.append(line)
        if ratio < minimum:
            self.failures.append("%s (%s)" % (line, os.path.basename(shot.path)))


def extents(operator, node):
    e = node.queryComponent().getExtents(operator.pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def inside(node_extents, margin=0):
    x, y, w, h = node_extents
    return (x + margin, y + margin, x + w - margin, y + h - margin)


def showing_named(operator, app, pattern, role=None):
    expression = re.compile(pattern, re.IGNORECASE | re.DOTALL)
    return operator.find(app, lambda n: bool(expression.search(n.name or "")) and (
        role is None or n.getRoleName() == role) and operator.showing(n), first=True)


def click(operator, node):
    """A real click at the control's centre, the pointer resting on it a
    moment first as a hand's would (GTK takes the press for the control the
    pointer has entered)."""
    x, y, w, h = extents(operator, node)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2)], check=True)
    time.sleep(0.25)
    subprocess.run(["xdotool", "click", "1"], check=True)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def no_notices(operator, app):
    """Waits until the notices at the bottom of the window (the "Ready..."
    snack bar stays 15 seconds) no longer cover the footer."""
    wait_for("the notices to go", lambda: not showing_named(
        operator, app, r"^(Ready|Klaar)\.\.\.$", "label"), timeout=30)


def check_form(operator, app, inspector, mode, folder, name="form"):
    no_notices(operator, app)
    time.sleep(0.6)  # the theme change and the tiles' fade are over
    shot = Shot(os.path.join(folder, "%s-%s.png" % (name, mode)))
    window = inspector.colour(mode, "window")
    frame = showing_named(operator, app, r"^(Project root|Project basis)$")
    if frame is None:
        raise Failure("no project-root frame")
    x, y, w, h = extents(operator, frame)
    middle = y + h // 2
    page = shot.most_common((x - 12, middle - 3, x - 4, middle + 3))
    inspector.matches(shot, mode, "window", (x - 12, middle - 3, x - 4, middle + 3), "page")
    line = inspector.matches(shot, mode, "frame", (x - 2, middle - 3, x + 4, middle + 3),
                             "frame line")
    inspector.reads(mode, "frame line", line, page, GRAPHIC, shot)

    button = showing_named(operator, app, r"^(Select|Selecteer) .*(root|basis)", "push button")
    if button is None:
        raise Failure("no folder button")
    bx, by, bw, bh = extents(operator, button)
    fill = inspector.matches(shot, mode, "filled_button", (bx + 3, by + 3, bx + 8, by + bh - 3),
                             "folder button")
    icon = shot.strongest(inside((bx, by, bw, bh), 4), fill)
    inspector.reads(mode, "folder button icon", icon, fill, GRAPHIC, shot)

    title = showing_named(operator, app, r"^Pellmoor$", "label")
    if title is None:
        raise Failure("no title in the app bar")
    tx, ty, tw, th = extents(operator, title)
    bar = inspector.matches(shot, mode, "app_bar", (tx + tw + 40, ty, tx + tw + 60, ty + th),
                            "app bar")
    inspector.reads(mode, "app bar title", shot.strongest(inside((tx, ty, tw, th)), bar), bar,
                    TEXT, shot)
    dark_toggle = showing_named(operator, app, r"^(dark|light) mode$", "push button")
    if dark_toggle is not None:
        dx, dy, dw, dh = extents(operator, dark_toggle)
        inspector.reads(mode, "dark-mode toggle icon",
                        shot.strongest(inside((dx, dy, dw, dh), 2), bar), bar, GRAPHIC, shot)

    feedback = showing_named(operator, app, r"^Feedback$", "push button")
    if feedback is not None:
        fx, fy, fw, fh = extents(operator, feedback)
        inspector.reads(mode, "footer icon", shot.strongest(inside((fx, fy, fw, fh), 2), page),
                        page, GRAPHIC, shot)
    build = showing_named(operator, app, r"^Build ", "label")
    if build is not None:
        inspector.reads(mode, "build line", shot.strongest(inside(extents(operator, build)), page),
                        page, TEXT, shot)
    path = showing_named(operator, app, r"^(Project root|Project basis): .", "label")
    if path is None:
        raise Failure("no project root path")
    inspector.reads(mode, "project root path",
                    shot.strongest(inside(extents(operator, path)), page), page, TEXT, shot)
    # The caption right of the dry-run check box.
    box = showing_named(operator, app, r"^Dry-run picklists$", "check box")
    if box is None:
        raise Failure("no dry-run check box")
    cx, cy, cw, ch = extents(operator, box)
    inspector.reads(mode, "dry-run caption",
                    shot.strongest((cx + cw + 4, cy + 3, cx + cw + 90, cy + ch - 3), page), page, TEXT,
                    shot)
    # Each tile's edit icon on the tile's own colour.
    pencils = operator.find(app, lambda n: n.getRoleName() == "push button" and re.match(
        r"^(Bewerk pakbon tekst|Edit picklist text): ", n.name or "") and operator.showing(n))
    if not pencils:
        raise Failure("no edit icon on the tiles")
    for pencil in pencils:
        px, py, pw, ph = extents(operator, pencil)
        tile = shot.most_common(inside((px, py, pw, ph)))
        inspector.reads(mode, "edit icon on the tile %s" % pencil.name.split(": ", 1)[1],
                        shot.strongest(inside((px, py, pw, ph), 2), tile), tile, GRAPHIC, shot)
    return window


def check_runner(operator, app, inspector, mode, shot):
    log = showing_named(operator, app, r"^Log$")
    if log is None:
        raise Failure("no log")
    lx, ly, lw, lh = extents(operator, log)
    background = inspector.matches(shot, mode, "log", (lx + 2, ly + lh - 6, lx + 8, ly + lh - 2),
                                   "log background")
    page = shot.most_common((lx - 12, ly + 10, lx - 6, ly + 20))
    frame = inspector.matches(shot, mode, "runner_frame", (lx - 4, ly + 10, lx + 2, ly + 20),
                              "runner frame")
    inspector.reads(mode, "runner frame on the page", frame, page, GRAPHIC, shot)
    inspector.reads(mode, "runner frame on the log", frame, background, GRAPHIC, shot)
    # The log is one text of lines, each its time, a tab and its message.
    # Messages of some length in sight: a lone "." has no glyph core of full
    # colour.
    view = log if log.getRoleName() == "text" else operator.find(
        log, lambda n: n.getRoleName() == "text" and operator.showing(n), first=True)
    if view is None:
        raise Failure("the log has no text")
    content = view.queryText()
    lines = []
    offset = 0
    for line in content.getText(0, -1).split("\n"):
        time_text, _, message = line.partition("\t")
        start = offset + len(time_text) + 1
        offset += len(line) + 1
        if len(message.strip()) <= 3:
            continue
        x, y, w, h = content.getRangeExtents(start, start + len(message),
                                             operator.pyatspi.DESKTOP_COORDS)
        if w > 0 and h > 0 and y >= ly and y + h <= ly + lh:
            lines.append((message, (x, y, w, h)))
    if not lines:
        raise Failure("the log shows no line")
    # While a run goes on, lines come in after the screenshot was taken:
    # only lines the screenshot shows are read.
    drawn = [(message, text) for message, text in
             ((message, shot.strongest(inside(box), background)) for message, box in lines)
             if text != background]
    if not drawn:
        raise Failure("the screenshot shows no log line")
    for message, text in drawn[-3:]:
        inspector.reads(mode, "log text \"%s\"" % message[:30], text, background, TEXT, shot)
    crumbs = showing_named(operator, app, r"^(Breadcrumbs|Kruimelpad)$")
    button = showing_named(operator, app, "^(start processing|start verwerking|abort processing"
                           "|stop verwerking)$", "push button")
    if crumbs is not None and button is not None:
        # Between the crumbs and the button: the bar itself.
        bx, by, bw, bh = extents(operator, button)
        bar = inspector.matches(shot, mode, "action_bar", (bx - 12, by + 4, bx - 4, by + 8),
                                "action bar")
        # While a run goes on, a crumb may come in after the screenshot:
        # the last crumb the screenshot shows is read.
        words = [n for n in operator.find(crumbs, lambda n: n.getRoleName() == "label")]
        drawn = [text for text in (shot.strongest(inside(extents(operator, word)), bar)
                                   for word in reversed(words)) if text != bar]
        if words and not drawn:
            raise Failure("the screenshot shows no breadcrumb")
        if drawn:
            inspector.reads(mode, "breadcrumb", drawn[0], bar, TEXT, shot)


def progress_bars(operator, app):
    """The progress box's bars in sight, top to bottom (the light-blue bar of
    the documents shows above the green one while a document reports)."""
    bars = operator.find(app, lambda n: n.getRoleName() == "progress bar" and operator.showing(n))
    return sorted(bars, key=lambda n: extents(operator, n)[1])


def check_bars(operator, inspector, mode, shot, bars):
    """Each bar's filled part (it starts at the bar's left end) against what
    it is actually drawn on: the progress box just above it, as the
    screenshot shows it."""
    parts = ["secondary_bar", "primary_bar"][-len(bars):]
    for part, bar in zip(parts, bars):
        x, y, w, h = extents(operator, bar)
        what = part.replace("_", " ")
        neighbour = shot.most_common((x, y - 4, x + w, y - 1))
        fill = shot.most_common((x + 6, y + 3, x + 16, y + h - 3))
        expected = inspector.colour(mode, part)
        line = "%s %s: %s, theme %s" % (mode, what, hex_colour(fill), hex_colour(expected))
        inspector.report.append(line)
        if distance(fill, expected) > TOLERANCE:
            inspector.failures.append("%s (%s)" % (line, os.path.basename(shot.path)))
        inspector.reads(mode, what + " on the progress box", fill, neighbour, GRAPHIC, shot)


def check_busy(operator, app, inspector, mode, folder):
    animation = wait_for("the processing animation",
                         lambda: showing_named(operator, app, r"^(Processing|Verwerken)$"), timeout=120)
    # Both bars show once the document player reports its stacks; the
    # screenshot counts when they still show, in place, after it was taken.
    def both_bars():
        bars = progress_bars(operator, app)
        places = [extents(operator, bar) for bar in bars]
        if len(bars) != 2 or any(w <= 0 or h <= 0 for _, _, w, h in places):
            return None
        return bars, places
    shot = None
    deadline = time.time() + 120
    while shot is None and time.time() < deadline:
        before = wait_for("both progress bars", both_bars, timeout=120)
        time.sleep(0.1)
        taken = Shot(os.path.join(folder, "busy-%s.png" % mode))
        after = both_bars()
        if after is not None and after[1] == before[1]:
            shot, bars = taken, after[0]
    if shot is None:
        raise Failure("the progress bars did not hold still for a screenshot")
    check_bars(operator, inspector, mode, shot, bars)
    ax, ay, aw, ah = extents(operator, animation)
    box = inspector.matches(shot, mode, "progress", (ax - 12, ay + ah // 2, ax - 8,
                                                     ay + ah // 2 + 4), "progress box")
    border = inspector.matches(shot, mode, "progress_border", (ax - 23, ay + ah // 2, ax - 17,
                                                               ay + ah // 2 + 4),
                               "progress box border")
    inspector.reads(mode, "progress box border", border, box, GRAPHIC, shot)
    spinner = inspector.matches(shot, mode, "spinner", inside((ax, ay, aw, ah)), "spinner")
    inspector.reads(mode, "spinner", spinner, box, GRAPHIC, shot)
    check_runner(operator, app, inspector, mode, shot)


def check_finished(operator, app, inspector, mode, folder):
    time.sleep(1.0)
    shot = Shot(os.path.join(folder, "finished-%s.png" % mode))
    check_runner(operator, app, inspector, mode, shot)


def other_window(operator, app, pattern):
    """A shown top-level window of the program other than its main one."""
    expression = re.compile(pattern)
    for index in range(app.childCount):
        node = app.getChildAtIndex(index)
        if node is not None and node.name != "Pellmoor" and expression.search(node.name or "") \
                and operator.showing(node):
            return node
    return None


def check_dialog(operator, app, inspector, mode, folder, name, part, opener, pattern):
    click(operator, opener)
    dialog = wait_for(name, lambda: other_window(operator, app, pattern), timeout=20)
    time.sleep(0.6)
    shot = Shot(os.path.join(folder, "%s-%s.png" % (name, mode)))
    x, y, w, h = extents(operator, dialog)
    background = inspector.matches(shot, mode, part, (x + 4, y + h - 8, x + 10, y + h - 4),
                                   name + " background")
    labels = [n for n in operator.find(dialog, lambda n: n.getRoleName() == "label" and
                                       operator.showing(n) and (n.name or "").strip())]
    if not labels:
        raise Failure("the %s shows no text" % name)
    for node in labels[:4]:
        text = shot.strongest(inside(extents(operator, node)), background)
        inspector.reads(mode, "%s text \"%s\"" % (name, node.name[:30]), text, background, TEXT,
                        shot)
    ok = operator.find(dialog, lambda n: n.getRoleName() == "push button" and
                       n.name == "OK" and operator.showing(n), first=True)
    if ok is not None:
        ox, oy, ow, oh = extents(operator, ok)
        inspector.matches(shot, mode, "filled_button", (ox + 3, oy + 3, ox + 8, oy + oh - 3),
                          name + " OK button")
    # Closed as an operator does: with the Escape key, else its Cancel or
    # Close button.
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + 20)], check=True)
    key("Escape")
    try:
        wait_for(name + " to close", lambda: not other_window(operator, app, pattern), timeout=3)
    except Failure:
        close = operator.find(dialog, lambda n: n.getRoleName() == "push button" and re.match(
            "^(cancel|annuleren|close|sluiten)$", n.name or "", re.IGNORECASE) is not None and
            operator.showing(n), first=True)
        if close is None:
            raise
        click(operator, close)
        wait_for(name + " to close", lambda: not other_window(operator, app, pattern), timeout=20)


def check_feedback(operator, app, inspector, mode, folder):
    """The feedback screen, opened with the footer's button: its page, its
    comment field's outline, and each button's text on its fill."""
    button = showing_named(operator, app, r"^Feedback$", "push button")
    if button is None:
        raise Failure("no feedback button")
    click(operator, button)
    screen = wait_for("the feedback screen", lambda: other_window(operator, app, "^Feedback$"),
                      timeout=20)
    controls = wait_for("the feedback screen's buttons", lambda: (lambda found: found if len(
        found) == 4 else None)(operator.find(screen, lambda n: n.getRoleName() == "push button" and
                                             operator.showing(n))))
    # The pointer rests away from the buttons: none shows its hover fill.
    x, y, w, h = extents(operator, screen)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + 20), str(y + h - 20)], check=True)
    time.sleep(0.6)
    shot = Shot(os.path.join(folder, "feedback-%s.png" % mode))
    page = shot.most_common((x + 2, y + h - 8, x + 8, y + h - 2))
    inspector.report.append("%s feedback page: %s" % (mode, hex_colour(page)))
    comment = operator.find(screen, lambda n: n.getRoleName() == "text" and operator.showing(n),
                            first=True)
    if comment is None:
        raise Failure("the feedback screen has no comment field")
    cx, cy, cw, ch = extents(operator, comment)
    # The field's outline lies just outside its text area.
    outline = shot.strongest((cx - 3, cy + ch // 2 - 3, cx + 1, cy + ch // 2 + 3), page)
    inspector.reads(mode, "feedback comment outline", outline, page, GRAPHIC, shot)
    for control in controls:
        bx, by, bw, bh = extents(operator, control)
        fill = shot.most_common(inside((bx, by, bw, bh), 3))
        text = shot.strongest(inside((bx, by, bw, bh), 6), fill)
        inspector.reads(mode, "feedback button \"%s\" text" % control.name, text, fill, TEXT, shot)
        edge = shot.strongest((bx - 1, by + bh // 2 - 3, bx + 2, by + bh // 2 + 3), page)
        inspector.reads(mode, "feedback button \"%s\" edge" % control.name, edge, page, GRAPHIC,
                        shot)
    # The screenshot on the canvas has an outline of its own.
    canvas = operator.find(screen, lambda n: n.getRoleName() == "canvas" and operator.showing(n),
                           first=True)
    if canvas is None:
        raise Failure("the feedback screen shows no screenshot")
    kx, ky, kw, kh = extents(operator, canvas)
    # From the canvas's left edge inwards, the first colour that is not the
    # page's starts the outline; its core is the strongest pixel there.
    middle = ky + kh // 2
    start = next((px for px in range(kx, kx + kw // 2)
                  if distance(shot.pixel(px, middle), page) > TOLERANCE), None)
    if start is None:
        raise Failure("no outline round the feedback screenshot")
    edge = shot.strongest((start, middle - 2, start + 3, middle + 3), page)
    inspector.reads(mode, "feedback screenshot outline", edge, page, GRAPHIC, shot)
    cancel = [n for n in controls if re.match("^(cancel|annuleren)$", n.name or "", re.IGNORECASE)]
    if not cancel:
        raise Failure("the feedback screen has no Cancel button")
    click(operator, cancel[0])
    wait_for("the feedback screen to close",
             lambda: not other_window(operator, app, "^Feedback$"), timeout=20)


def dialogs(operator, app, inspector, mode, folder):
    about = showing_named(operator, app, r"^(About|Over) Pellmoor$", "push button")
    if about is None:
        raise Failure("no about button")
    check_dialog(operator, app, inspector, mode, folder, "about", "dialog", about,
                 "Pellmoor$")
    edit = showing_named(operator, app, "^(Edit picklist text|Bewerk pakbon tekst): ",
                         "push button")
    if edit is None:
        raise Failure("no edit icon on a tile")
    check_dialog(operator, app, inspector, mode, folder, "label-editor", "window", edit,
                 "^(Edit picklist text|Bewerk pakbon tekst)$")


def switch_mode(operator, app, inspector, to):
    """Clicks the dark-mode toggle and watches the page change: it passes
    through colours in between (the change is animated) and settles on the
    new theme's own (checked by the checks that follow)."""
    frame = showing_named(operator, app, r"^(Project root|Project basis)$")
    if frame is None:
        raise Failure("no project-root frame")
    x, y, w, h = extents(operator, frame)
    spot = (x - 10, y + h // 2)
    start = inspector.colour("dark" if to == "light" else "light", "window")
    end = inspector.colour(to, "window")
    toggle = showing_named(operator, app, "^(dark mode|donkere modus|light mode|lichte modus)$",
                           "push button")
    if toggle is None:
        raise Failure("no dark-mode toggle")
    click(operator, toggle)
    import gi
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk
    root = Gdk.get_default_root_window()
    seen = []
    deadline = time.time() + 3
    while time.time() < deadline:
        pixel = Gdk.pixbuf_get_from_window(root, spot[0], spot[1], 1, 1).get_pixels()
        colour = tuple(pixel[:3])
        if not seen or seen[-1] != colour:
            seen.append(colour)
        if distance(colour, end) <= TOLERANCE and len(seen) > 1:
            break
    between = [c for c in seen if distance(c, start) > TOLERANCE and distance(c, end) > TOLERANCE]
    inspector.report.append("switch to %s: the page went %s" % (
        to, " > ".join(hex_colour(c) for c in seen)))
    if distance(seen[-1], end) > TOLERANCE:
        inspector.failures.append("the page did not reach %s's %s after the switch" % (
            to, hex_colour(end)))
    inspector.animated.append(bool(between))
    wait_for("the toggle of the new mode", lambda: showing_named(
        operator, app, "^(light mode|lichte modus)$" if to == "dark" else
        "^(dark mode|donkere modus)$", "push button"))


def failing_bundle(bundle, library, work):
    """A copy of the program whose application library fails at its entry."""
    folder = os.path.join(work, "failing")
    os.makedirs(os.path.join(folder, "lib"))
    # A copy, not a link: the engine finds lib/ beside the real program file.
    shutil.copy2(os.path.join(bundle, "ferrowin"), folder)
    for name in os.listdir(os.path.join(bundle, "lib")):
        if name != "libpellmoor.so":
            os.symlink(os.path.join(bundle, "lib", name), os.path.join(folder, "lib", name))
    os.symlink(library, os.path.join(folder, "lib", "libpellmoor.so"))
    return os.path.join(folder, "ferrowin")


def check_failure(operator, inspector, program, environment, mode, folder):
    """The failure screen under the desktop's light or dark theme: the page
    follows the desktop, and the message reads on it."""
    if mode == "dark":
        environment = dict(environment, GTK_THEME="Adwaita:dark")
    else:
        environment = {k: v for k, v in environment.items() if k != "GTK_THEME"}
    environment["FERROWIN_TEST_FAIL_AT_ENTRY"] = "1"
    with open(os.path.join(folder, "failure-%s.log" % mode), "w") as log:
        process = subprocess.Popen([program], env=environment, stdout=log,
                                   stderr=subprocess.STDOUT)
    try:
        def message():
            desktop = operator.pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                found = operator.find(desktop.getChildAtIndex(index), lambda n: n.getRoleName(
                ) == "label" and "failed to start" in (n.name or "") and operator.showing(n),
                    first=True)
                if found is not None:
                    return found
            return None
        label = wait_for("the failure screen", message, timeout=60)
        time.sleep(0.6)
        shot = Shot(os.path.join(folder, "failure-%s.png" % mode))
        x, y, w, h = extents(operator, label)
        page = shot.most_common((x + 2, y + 2, x + 12, y + 12))
        text = shot.strongest(inside((x, y, w, h), 2), page)
        dark = luminance(page) < 0.18
        line = "%s failure page: %s (%s)" % (mode, hex_colour(page), "dark" if dark else "light")
        inspector.report.append(line)
        if dark != (mode == "dark"):
            inspector.failures.append(line + " does not follow the desktop's " + mode + " theme")
        inspector.reads(mode, "failure message", text, page, TEXT, shot)
    finally:
        try:
            ferrowin_e2e.gui_operator.close_window("ferrowin")
            process.wait(timeout=10)
        except (RuntimeError, subprocess.TimeoutExpired):
            process.kill()
            process.wait()


def run_once(operator, app, inspector, mode, folder, run_log):
    if os.path.exists(run_log):
        os.remove(run_log)
    start = showing_named(operator, app, "^start processing$|^start verwerking$", "push button")
    if start is None:
        raise Failure("no start button")
    click(operator, start)
    check_busy(operator, app, inspector, mode, folder)
    wait_for("the run's log file", lambda: os.path.exists(run_log), timeout=600)
    wait_for("the start button again", lambda: showing_named(
        operator, app, "^start processing$|^start verwerking$", "push button"), timeout=60)
    check_finished(operator, app, inspector, mode, folder)


def main():
    bundle, examples, colours_program, output, failing_library = sys.argv[1:6]
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    expected = {}
    for line in subprocess.run([colours_program], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        name, value = line.split()
        expected[name] = parse_colour(value)
    report = []
    inspector = Inspector(expected, report)
    work = tempfile.mkdtemp(prefix="ferrowin-look-")
    session = DesktopSession().start()
    program = None
    try:
        import pyatspi
        import gui_operator
        ferrowin_e2e.gui_operator = gui_operator
        operator = Operator(pyatspi)
        project, environment = example_project(examples, work)
        program, app = start_program(operator, [os.path.join(bundle, "ferrowin"), "--root",
                                                project], environment,
                                     os.path.join(output, "ferrowin.log"))
        wait_for("the customer line", lambda: any(
            line.startswith("Customer: Tovik") or line.startswith("Klant: Tovik")
            for line in operator.log_lines(app)))
        for tag in LISTS:
            tile = wait_for("the tile of " + tag, lambda: showing_named(
                operator, app, "\n" + re.escape(tag) + "$"))
            click(operator, tile)
            time.sleep(0.4)
        # A full run (no dry run): the document player's stacks fill the
        # progress box's second bar.
        run_log = os.path.join(project, "stacks voorjaarsactie.log")
        for mode in ("light", "dark"):
            if mode == "dark":
                switch_mode(operator, app, inspector, "dark")
            check_form(operator, app, inspector, mode, output)
            check_feedback(operator, app, inspector, mode, output)
            dialogs(operator, app, inspector, mode, output)
            run_once(operator, app, inspector, mode, output, run_log)
        # Back to light: no part keeps a colour of the dark theme.
        switch_mode(operator, app, inspector, "light")
        check_form(operator, app, inspector, "light", output, "form-again")
        if not any(inspector.animated):
            inspector.failures.append("no switch showed colours in between: not animated")
        # Closed as the window manager's close button does, then no GTK
        # critical may be in its output.
        gui_operator.close_window("Pellmoor")
        program.wait(timeout=30)
        program = None
        check_no_criticals(output)
        failing = failing_bundle(bundle, failing_library, work)
        for mode in ("light", "dark"):
            check_failure(operator, inspector, failing, environment, mode, output)
        with open(os.path.join(output, "contrast.txt"), "w") as out:
            out.write("\n".join(report) + "\n")
        print("\n".join(report))
        if inspector.failures:
            raise Failure("the look is off:\n  " + "\n  ".join(inspector.failures))
        print("look: passed")
        return 0
    except Failure as failure:
        with open(os.path.join(output, "contrast.txt"), "w") as out:
            out.write("\n".join(report) + "\n")
        try:
            Shot(os.path.join(output, "failure.png"))
        except Exception:
            pass
        print("look: FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        tear_down(program, session, work)


if __name__ == "__main__":
    sys.exit(main())
