"""What a screen reader sees of VinTora: reads the window through the AT-SPI
bus as a reader does, drives it with xdotool, and checks one row per
behaviour. Prints what each row saw; exits 1 when a row failed.

Started before the program, so that the program learns at its start which
events a reader listens to: creates the file named by its argument once it
listens. Needs DBUS_SESSION_BUS_ADDRESS of a bus whose accessibility bus is
running, and DISPLAY.
"""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CLOCK = r"\d\d-\d\d-\d\d\(.+\) \d\d:\d\d\.\d\d"
PROMPT = "タグの新しい名前を入力してください"
RENAME_TITLE = "タグ名の変更"
WAIT_S = 20  # for the window to appear; a sanitized build is slow
EVENT_S = 10  # for a change to be told

events = []


def note(event):
    try:
        source = (event.source.getRoleName(), event.source.name)
    except Exception:  # the source may be gone already
        source = ("?", "?")
    events.append((event.type, event.detail1, source, str(event.any_data)))


for kind in ("object:state-changed:selected", "object:state-changed:showing",
             "object:property-change:accessible-name"):
    pyatspi.Registry.registerEventListener(note, kind)
open(sys.argv[1], "w").close()


def holds(check):
    """Whether check() holds; an object that went away meanwhile is no answer."""
    try:
        return bool(check())
    except GLib.Error:
        return False


def pump(seconds, until=lambda: False):
    """Lets events arrive for up to `seconds`, or until `until()` holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if holds(until):
            return True
        time.sleep(0.05)
    return holds(until)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def children(node):
    return [c for c in node if c is not None]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def find(node, role, name=None):
    for d in descendants(node):
        if d.getRole() == role and (name is None or re.fullmatch(name, d.name)):
            return d
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def selected(node):
    return node.getState().contains(pyatspi.STATE_SELECTED)


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name) if node else "nothing"


def application():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name == "VinTora" and children(app):
            return app
    return None


def main_window(app):
    """The top level that holds the edit area, whatever its role."""
    for top in children(app):
        if find(top, pyatspi.ROLE_TEXT, "メモ"):
            return top
    return None


def events_of(kind, detail1=None):
    return [e for e in events if e[0] == kind and (detail1 is None or e[1] == detail1)]


# Each row returns (passed, what it saw).

def row_window(app):
    # The title becomes the clock at the first tick.
    pump(EVENT_S, lambda: re.fullmatch(CLOCK + r" \| .*", main_window(app).name or ""))
    top = main_window(app)
    passed = top.getRole() == pyatspi.ROLE_FRAME and re.fullmatch(CLOCK + r" \| 10", top.name)
    return passed, describe(top)


def tab_states(tabs):
    return ", ".join("%s%s" % (t.name, "*" if selected(t) else "") for t in children(tabs))


def row_tabs(app):
    tabs = find(main_window(app), pyatspi.ROLE_PAGE_TAB_LIST)
    if tabs is None:
        return False, "no page tab list"
    before = tab_states(tabs)
    events.clear()
    keys("ctrl+Tab")
    announced = lambda: any(e[2] == ("page tab", "P1")
                            for e in events_of("object:state-changed:selected", 1))
    pump(EVENT_S, announced)
    after = tab_states(tabs)
    switch = ["%s(%d) from %s %r" % (e[0].split(":")[-1], e[1], *e[2])
              for e in events_of("object:state-changed:selected")]
    passed = (before.count("*") == 1 and "10*" in before and after.count("*") == 1
              and "P1*" in after and announced())
    return passed, "before: %s; after Ctrl+Tab: %s; events: %s" % (before, after, switch)


def row_clock(app):
    bar = children(main_window(app))[0]
    # The page's caption follows the clock at the tick after Ctrl+Tab.
    told = pump(EVENT_S, lambda: any(e[2][0] == bar.getRoleName()
                               and re.fullmatch(CLOCK + r" \| P1", e[2][1])
                               for e in events_of("object:property-change:accessible-name")))
    named = re.fullmatch(CLOCK + r" \| P1", bar.name or "")
    events.clear()
    pump(3.5)
    renames = len(events_of("object:property-change:accessible-name"))
    # Two at most: the bar and the window once, when a minute began meanwhile.
    passed = named and told and renames <= 2
    return passed, "%s; name change told after the page switch: %s; in 3.5 s of ticking: %d" % (
        describe(bar), "yes" if told else "none", renames)


def rename_box(app):
    for top in children(app):
        if top.getRole() == pyatspi.ROLE_DIALOG and find(top, pyatspi.ROLE_TEXT):
            return top
    return None


def open_rename_box(app):
    """編集 › タブ名変更 by keyboard; a key the menu was not ready for yet is
    pressed again."""
    for _ in range(3):
        keys("alt+e")
        item = find(main_window(app), pyatspi.ROLE_MENU_ITEM, r"タブ名変更\(M\)")
        pump(EVENT_S, lambda: showing(item))
        keys("m")
        if pump(EVENT_S, lambda: rename_box(app) is not None):
            return rename_box(app)
        keys("Escape")
    return None


def row_rename_prompt(box):
    field = find(box, pyatspi.ROLE_TEXT)
    label = find(box, pyatspi.ROLE_LABEL, PROMPT)
    if field is None:
        return False, "no field"
    labelled_by = [r.getTarget(0) for r in field.getRelationSet()
                   if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    label_for = [r.getTarget(0) for r in label.getRelationSet()
                 if r.getRelationType() == pyatspi.RELATION_LABEL_FOR] if label else []
    passed = (field.name == PROMPT and [describe(t) for t in labelled_by] == [describe(label)]
              and [describe(t) for t in label_for] == [describe(field)])
    return passed, "field %s, labelled by %s; label for %s" % (
        describe(field), [describe(t) for t in labelled_by], [describe(t) for t in label_for])


def row_rename_title(box):
    strip = children(box)[0]
    inside = [describe(d) for d in descendants(strip)]
    passed = strip.name == RENAME_TITLE and not inside
    return passed, "%s holding %s" % (describe(strip), inside)


def row_bar_mode(app):
    top = main_window(app)
    memo = find(top, pyatspi.ROLE_TEXT, "メモ")
    tabs = find(top, pyatspi.ROLE_PAGE_TAB_LIST)
    events.clear()
    keys("ctrl+b")
    pump(EVENT_S, lambda: events_of("object:state-changed:showing", 0) and not showing(memo))
    in_bar = (showing(memo), showing(tabs), len(events_of("object:state-changed:showing", 0)))
    events.clear()
    keys("Escape")
    pump(EVENT_S, lambda: events_of("object:state-changed:showing", 1) and showing(memo))
    back = (showing(memo), showing(tabs), len(events_of("object:state-changed:showing", 1)))
    passed = in_bar[:2] == (False, False) and in_bar[2] > 0 and back[:2] == (True, True) \
        and back[2] > 0
    return passed, ("in bar mode: edit area showing %s, tabs showing %s, %d showing-off events;"
                    " back: %s, %s, %d showing-on events") % (*in_bar, *back)


def main():
    end = time.monotonic() + WAIT_S
    while not holds(lambda: application() and main_window(application())):
        if time.monotonic() > end:
            print("FAIL: VinTora never appeared on the accessibility bus")
            return 1
        time.sleep(0.1)
    app = application()

    results = [("window", *row_window(app)), ("tabs", *row_tabs(app)),
               ("clock", *row_clock(app))]

    box = open_rename_box(app)
    if box is None:
        results += [("rename prompt", False, "no rename box"),
                    ("rename title", False, "no rename box")]
    else:
        results += [("rename prompt", *row_rename_prompt(box)),
                    ("rename title", *row_rename_title(box))]
        keys("alt+c")  # キャンセル
        pump(WAIT_S, lambda: rename_box(app) is None)

    results.append(("bar mode", *row_bar_mode(app)))

    for name, passed, seen in results:
        print("%s %s: %s" % ("PASS" if passed else "FAIL", name, seen))
    return 0 if all(passed for _, passed, _ in results) else 1


sys.exit(main())
