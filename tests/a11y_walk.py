"""What a screen reader finds in the real program, read over the AT-SPI bus.

Run by e2e_a11y.sh inside a private session bus with the accessibility bus.
Starts the program with accessibility on once its listeners are registered,
walks the main window's tree against a table of expectations, presses the
start button through its action, and hears the name changes a run sends.
  a11y_walk.py ZELVO_BINARY LOG
"""
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAIN_TITLE = "Zelvo - 宝宝取名软件"
COMBO = "combo box"
DATE = re.compile(r"\d{4}-\d{1,2}-\d{1,2}")
SPOKEN_DAY = re.compile(r"^\S+ \d{4}年\d{1,2}月\d{1,2}日 星期[一二三四五六日]$")

# role, name, the label paired with it (None: none), what else holds. Qt
# names a combo box on Linux by its current item and ties it to its label by
# the relation, so those are found by the label (name None).
EXPECTED = [
    ("push button", "开始取名", None, "press"),
    ("text", "姓", "姓：", None),
    (COMBO, None, "名字字数：", None),
    ("check box", "第 固定为", None, None),
    (COMBO, None, "第", None),
    ("text", "固定为", "固定为", None),
    ("check box", "自动挑选评分 分以上的名字", None, None),
    ("text", "自动挑选评分", "自动挑选评分", None),
    (COMBO, "出生日期", "出生日期：", "date"),
    (COMBO, None, "时", None),
    ("list", "名字列表", None, None),
    ("list", "高分名字表", "高分名字表", None),
]

failures = []


def fail(message):
    failures.append(message)
    print("a11y: " + message, file=sys.stderr)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node, depth=0):
    yield node
    if depth < 12:
        for child in children(node):
            yield from walk(child, depth + 1)


def has(node, state):
    return node.get_state_set().contains(state)


def wait_for(what, seconds, find):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    print("a11y: gave up waiting for " + what, file=sys.stderr)
    sys.exit(1)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


def find(root, role, name=None, pattern=None):
    for node in walk(root):
        if node.get_role_name() != role:
            continue
        n = node.get_name()
        if (name is None or n == name) and (pattern is None or pattern.search(n)):
            return node
    return None


def action(node, wanted):
    for i in range(Atspi.Action.get_n_actions(node)):
        if Atspi.Action.get_action_name(node, i).lower() == wanted:
            return i
    return None


def press(node):
    i = action(node, "press")
    if i is None:
        fail(f"{node.get_name()!r} has no press action")
        return
    Atspi.Action.do_action(node, i)


def related(node, kind):
    """(role, name) of the targets of the node's relations of the kind."""
    return [(r.get_target(i).get_role_name(), r.get_target(i).get_name())
            for r in node.get_relation_set() if r.get_relation_type() == kind
            for i in range(r.get_n_targets())]


def paired(root, node, label):
    """The label labels the node: by the node's labelled-by, or (item views
    report no relations of their own) by the label's label-for."""
    if ("label", label) in related(node, Atspi.RelationType.LABELLED_BY):
        return True
    tag = find(root, "label", label)
    return tag is not None and (node.get_role_name(), node.get_name()) in related(
        tag, Atspi.RelationType.LABEL_FOR)


def labelled(root, role, label):
    for node in walk(root):
        if node.get_role_name() == role and ("label", label) in related(node, Atspi.RelationType.LABELLED_BY):
            return node
    return None


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def answer_message(app, seconds):
    """Presses the OK button of the message box the program shows."""
    def box():
        for window in children(app):
            if window.get_name() == "信息：" and has(window, Atspi.StateType.SHOWING):
                return find(window, "push button")
        return None
    press(wait_for("a message box", seconds, box))


# The events heard, by kind: (role, name, source). The program sends only
# the kinds someone listens for. It asks the registry for them when it starts,
# and a listener registered while it starts up can be missed for good, so the
# listeners are registered before the program is started.
EVENTS = {"object:property-change:accessible-name": [], "object:state-changed:focused": []}


def listen():
    def on_event(event):
        try:
            if event.type in EVENTS:
                EVENTS[event.type].append((event.source.get_role_name(), event.source.get_name(), event.source))
        except GLib.Error:
            pass
    listener = Atspi.EventListener.new(on_event)
    for kind in EVENTS:
        listener.register(kind)
    return listener


def heard(kind, seconds, until, act):
    """Does `act()` and runs the event loop until `until()` holds or the time
    is up; the (role, name, source) of each event of the kind since `act()`."""
    EVENTS[kind].clear()
    act()
    end = time.monotonic() + seconds

    def check():
        if until() or time.monotonic() > end:
            Atspi.event_quit()
            return False
        return True
    GLib.timeout_add(200, check)
    Atspi.event_main()
    return list(EVENTS[kind])


def main():
    listener = listen()  # noqa: F841 (kept for the whole walk)
    with open(sys.argv[2], "wb") as log:
        program = subprocess.Popen([sys.argv[1]], stdout=log, stderr=subprocess.STDOUT, env=dict(
            os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1"))
    try:
        walk_program(program.pid)
    finally:
        program.kill()
        program.wait()


def walk_program(pid):
    app = wait_for("the program on the bus", 60, lambda: application(pid))
    answer_message(app, 60)  # the consult window's greeting
    main_window = wait_for("the main window", 30, lambda: find(app, "frame", MAIN_TITLE))

    found = {}
    for role, name, label, extra in EXPECTED:
        node = find(main_window, role, name) if name is not None else labelled(main_window, role, label)
        if node is None:
            fail(f"no {role} named {name!r}" if name is not None else f"no {role} labelled {label!r}")
            continue
        name = name or label
        found[name] = node
        if not has(node, Atspi.StateType.FOCUSABLE):
            fail(f"{name!r} does not take the focus")
        if label is not None and not paired(main_window, node, label):
            fail(f"{name!r} is not labelled by {label!r}")
        if extra == "press" and action(node, "press") is None:
            fail(f"{name!r} has no press action")
        if extra == "date" and not DATE.search(text_of(node)):
            fail(f"the date box's text is {text_of(node)!r}")
    for node in walk(main_window):
        if (has(node, Atspi.StateType.FOCUSABLE) and has(node, Atspi.StateType.SHOWING)
                and not node.get_name() and node.get_role_name() != "list item"):
            fail(f"a nameless focusable {node.get_role_name()}")

    # The consult page's content is there for a screen reader.
    consult = wait_for("the consult window", 30, lambda: find(app, "frame", "咨询专家"))
    page = wait_for("the consult page's content", 30, lambda: next(
        (n for n in walk(consult) if n.get_role_name().startswith("document") and n.get_child_count() > 0), None))
    print(f"a11y: the consult page has {page.get_child_count()} children")

    # A run through the button's action: its name says 停止 while it runs,
    # the count line's changes are sent, and it ends with a message.
    start = found.get("开始取名")
    if start is not None:
        names = heard("object:property-change:accessible-name", 60,
                      lambda: any(w.get_name() == "信息：" for w in children(app)), lambda: press(start))
        if not any(role == "push button" and name == "停止" for role, name, _ in names):
            fail(f"no name change to 停止 heard: {[n[:2] for n in names[:10]]}")
        if not any(role == "label" and name for role, name, _ in names):
            fail("the count line's changes were not sent")
        answer_message(app, 10)
        wait_for("the start button's name back", 10, lambda: start.get_name() == "开始取名" or None)
        names_list = found.get("名字列表")
        if names_list is not None and names_list.get_child_count() == 0:
            fail("the names list shows no items after a run")

    # The pop-up grid is named by the day the keys are on, and says each move.
    box = found.get("出生日期")
    if box is not None:
        focused = heard("object:state-changed:focused", 10,
                        lambda: any(role == "table cell" for role, _, _ in EVENTS["object:state-changed:focused"]),
                        lambda: press(box))
        grid = next((node for role, _, node in focused if role == "table cell"), None)
        if grid is None:
            fail("the pop-up's grid took no focus")
        else:
            first = grid.get_name()
            if not SPOKEN_DAY.match(first):
                fail(f"the grid says {first!r}")
            moves = heard("object:property-change:accessible-name", 5, lambda: grid.get_name() != first,
                          lambda: subprocess.run(["xdotool", "key", "Right"], check=False))
            if not any(role == "table cell" and name != first and SPOKEN_DAY.match(name) for role, name, _ in moves):
                fail(f"no move of the grid heard: {[n[:2] for n in moves]}")

    if failures:
        sys.exit(1)
    print("a11y: ok")


if __name__ == "__main__":
    main()
