"""Reading and driving the program over the accessibility bus, with a deadline on every wait."""
import os
import time

import pyatspi
from gi.repository import Atspi, GLib

PROGRAM = "Dirwarden"

# Each call to the program waits up to 5 s for its answer (the program runs with the
# sanitizers, beside other builds), the first calls 20 s.
Atspi.set_timeout(5000, 20000)


class WalkFailure(Exception):
    pass


def wait_for(what, probe, timeout=15.0):
    """Polls probe until it answers something true; fails naming what was awaited."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            found = probe()
            if found:
                return found
        except Exception as error:  # the tree changes under a walk while windows open
            last_error = error
        time.sleep(0.1)
    raise WalkFailure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def application():
    pid = int(os.environ.get("DIRWARDEN_PROGRAM_PID", "0"))

    def probe():
        if pid and not running(pid):
            raise SystemExit("accessibility walk: the program ended before it was on the bus")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == PROGRAM:
                return app
    return wait_for("the program on the accessibility bus", probe, timeout=60)


def descendants(node):
    yield node
    for child in node:
        if child is not None:
            yield from descendants(child)


def window(app, title, timeout=15.0):
    def probe():
        for w in app:
            if w is not None and w.name == title and is_showing(w):
                return w
    return wait_for(f"the window '{title}'", probe, timeout)


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def gone(node):
    try:
        return not is_showing(node)
    except Exception:  # a window that is closed may have left the bus already
        return True


def control(root, name):
    """The control that carries name as its accessible description."""
    for node in descendants(root):
        if node.description == name:
            return node
    raise WalkFailure(f"no control named {name} in '{root.name}'")


def find_control(root, name, timeout=10.0):
    return wait_for(f"the control {name}", lambda: _maybe(root, name), timeout)


def _maybe(root, name):
    for node in descendants(root):
        if node.description == name:
            return node


def text(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    """Runs an accessible action. A handler that shows a modal box answers the bus only when
    the box is closed, and a slow one after the bus has stopped waiting: a missing answer is
    no failure, since the walk checks every change an action makes afterwards."""
    names = action_names(node)
    if name not in names:
        raise WalkFailure(f"'{node.name}' ({node.description}) has no action {name}: {names}")
    try:
        node.queryAction().doAction(names.index(name))
    except GLib.GError as error:
        if "reply" not in str(error):
            raise


def choose(app, title, list_name, entry, answer_box=None):
    """Chooses entry of a list through its accessible cell; answer_box closes a message box
    the choice shows, by its text."""
    lst = control(window(app, title), list_name)
    names = [item.name for item in lst]
    if entry not in names:
        raise WalkFailure(f"{list_name} has no entry {entry!r}: {names}")
    do_action(lst[names.index(entry)], "Toggle")
    if answer_box is not None:
        answer(app, answer_box)


def answer(app, expected, button="OK"):
    """Closes the program's message box that shows expected, with its button."""
    def probe():
        for w in app:
            if w is None or w.name != PROGRAM or not is_showing(w):
                continue
            texts = [n.name for n in descendants(w) if n.getRole() == pyatspi.ROLE_LABEL]
            if any(expected in t for t in texts):
                return w
    box = wait_for(f"the message box '{expected}'", probe)
    for node in descendants(box):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.replace("&", "") == button:
            do_action(node, "Press")
            wait_for("the message box to close", lambda: gone(box))
            return
    raise WalkFailure(f"the message box '{expected}' has no {button} button")
