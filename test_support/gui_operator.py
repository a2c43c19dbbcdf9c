"""The hands and eyes of a person at a ferrowin window, for the end-to-end
GUI tests.

The accessibility tree (AT-SPI) only finds controls and reads their state:
names, roles, states and on-screen extents. Everything is done through real
input on the X server (xdotool, which uses XTest): pointer clicks at the
centre of a control's extents and key presses that go wherever the keyboard
focus is. There is no window manager on the test's X server, so giving a
window the keyboard focus, which a window manager does for a new window, is
done here too.

pyatspi must be importable (the accessibility bus must be up) before this
module is imported.
"""

import ctypes
import ctypes.util
import re
import subprocess
import time

import pyatspi

# The states a screen reader tells about a control.
TOLD_STATES = (
    ("checked", pyatspi.STATE_CHECKED),
    ("selected", pyatspi.STATE_SELECTED),
    ("sensitive", pyatspi.STATE_SENSITIVE),
    ("focusable", pyatspi.STATE_FOCUSABLE),
    ("focused", pyatspi.STATE_FOCUSED),
    ("showing", pyatspi.STATE_SHOWING),
)

# Roles of the controls a person uses, and of the parts that hold controls
# and must then say what they hold.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
}
HOLDER_ROLES = {pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER, pyatspi.ROLE_LIST_ITEM,
                pyatspi.ROLE_TABLE_CELL}


def _run(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True,
                   capture_output=True, text=True)


def children(node):
    """The node's children, or None for a node gone meanwhile; children that
    vanish while the tree is read are passed over."""
    try:
        count = node.childCount
    except Exception:
        return None
    found = []
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            found.append(child)
    return found


def walk(node):
    """The node and everything below it, depth first."""
    below = children(node)
    if below is None:
        return
    yield node
    for child in below:
        yield from walk(child)


def has_state(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def showing(node):
    return has_state(node, pyatspi.STATE_SHOWING)


def find(root, name=None, role=None, pattern=None, contains=None, visible=True):
    """The first node below `root` with the name (or a name matching the
    regular expression `pattern`, or holding `contains`) and role given."""
    expression = re.compile(pattern, re.IGNORECASE | re.DOTALL) if pattern else None
    for node in walk(root):
        try:
            if name is not None and node.name != name:
                continue
            if contains is not None and contains not in (node.name or ""):
                continue
            if expression is not None and not expression.search(node.name or ""):
                continue
            if role is not None and node.getRole() != role:
                continue
        except Exception:
            continue
        if visible and not showing(node):
            continue
        return node
    return None


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if extents.width <= 0 or extents.height <= 0:
        raise RuntimeError("%s '%s' has no place on the screen" % (node.getRoleName(), node.name))
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click(node):
    """A click of the first pointer button at the centre of the control."""
    x, y = centre(node)
    _run("mousemove", "--sync", x, y)
    _run("click", "1")


def key(*names):
    """Presses keys one after the other, as xdotool names them ("Tab",
    "shift+Tab", "ctrl+l", "space", "Return", "Escape")."""
    _run("key", "--delay", "60", *names)


def choose_in_list(combo, item):
    """Picks the item (by its name) of a drop-down list as a person does: a
    click opens the list, Home goes to its first item, Down to the item
    wanted and Return takes it. Fails when the list has no such item."""
    menu = children(combo)
    names = [child.name for child in children(menu[0])] if menu else []
    if item not in names:
        raise RuntimeError("%s '%s' offers no %s: %r" % (combo.getRoleName(), combo.name, item,
                                                         names))
    click(combo)
    deadline = time.monotonic() + 10
    while not any(showing(entry) for entry in children(menu[0]) or []):
        if time.monotonic() > deadline:
            raise RuntimeError("the list of %s '%s' did not open" % (combo.getRoleName(),
                                                                     combo.name))
        time.sleep(0.1)
    # The open list puts the current item under the pointer; the others may
    # lie beyond the screen's edge, out of the pointer's reach.
    time.sleep(0.3)
    key("Home", *(["Down"] * names.index(item)), "Return")


def type_text(text):
    """Types the text key by key."""
    _run("type", "--delay", "20", text)


def focus_window(title):
    """Gives the keyboard to the window with exactly this title, as a window
    manager does for a window that is opened or picked."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            "^%s$" % re.escape(title)], capture_output=True, text=True).stdout
    windows = found.split()
    if not windows:
        raise RuntimeError("no shown window titled " + title)
    _run("windowfocus", "--sync", windows[-1])


def window_of(node):
    """The top-level window (frame or dialog) that shows the node."""
    while node.parent is not None and node.parent.getRole() != pyatspi.ROLE_APPLICATION:
        node = node.parent
    return node


def focused(root):
    """The control below `root` with the keyboard focus, if any."""
    for node in walk(root):
        if has_state(node, pyatspi.STATE_FOCUSED):
            return node
    return None


def describe(node):
    states = [word for word, state in TOLD_STATES if has_state(node, state)]
    return "%s '%s' [%s]" % (node.getRoleName(), (node.name or "").replace("\n", "\\n"),
                             " ".join(states))


def tree_dump(root):
    """The tree below `root` as a screen reader meets it: one line a node,
    indented by depth, with role, name and the states it tells."""
    lines = []

    def visit(node, depth):
        lines.append("  " * depth + describe(node))
        for child in children(node) or []:
            visit(child, depth + 1)

    visit(root, 0)
    return "\n".join(lines) + "\n"


def nameless(root):
    """Shown controls without a name, and shown nameless parts (panels,
    fillers, list items) that hold a control: each described."""
    faults = []

    def visit(node):
        below = children(node)
        if below is None:
            return False
        holds = False
        for child in below:
            if visit(child):
                holds = True
        if not showing(node):
            return False
        role = node.getRole()
        is_control = role in CONTROL_ROLES or has_state(node, pyatspi.STATE_FOCUSABLE)
        if not (node.name or "").strip() and (is_control or (holds and role in HOLDER_ROLES)):
            faults.append(describe(node))
        return holds or is_control

    visit(root)
    return faults


def hidden(root):
    """The nodes below `root` that are in the tree but not visible (parts a
    window keeps hidden, which a screen reader may still come across). A
    scrolled view's bars are the view's own and stay listed when the text
    fits; they are passed over."""
    return [describe(node) for node in walk(root)
            if not has_state(node, pyatspi.STATE_VISIBLE)
            and node.getRole() != pyatspi.ROLE_SCROLL_BAR]


def criticals(text):
    """The lines of a program's standard error that report a GLib/GTK
    critical (or worse)."""
    return [line for line in text.splitlines() if "CRITICAL" in line or "ERROR **" in line]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(title):
    """Asks the window with exactly this title to close, as a window manager
    does when its close button is pressed: WM_PROTOCOLS with
    WM_DELETE_WINDOW."""
    found = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)],
                           capture_output=True, text=True).stdout.split()
    if len(found) != 1:
        raise RuntimeError("windows titled %s: %r" % (title, found))
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    event = _Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(found[0])
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.l[1] = 0  # CurrentTime
    x11.XSendEvent(display, int(found[0]), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
