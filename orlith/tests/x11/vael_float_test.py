#!/usr/bin/python3
"""The companion floating above other applications, as a writer meets it against the stand-in.

    vael_float_test.py floats_light|floats_dark|floats_on_the_work_area|stays_docked ORLITH ORLITH_STANDIN

The companion is offered and a page is open; then the keyboard goes to another client's window
beside the figure, as when the writer turns to another application. floats_light, floats_dark:
with a compositing manager (Debian's xcompmgr) on the test's server, Orlith opens an
override-redirect, notification-typed, 32-bit window over the work area whose SHAPE input region
holds the figure's hit area at the same screen place; a click beside the figure reaches the other
client, one on the figure does not; the floating figure over the other client looks as its golden
in the desktop's light or dark scheme; its menu's "Open Orlith" brings the main window back with
the figure where it floated, and the floating window goes. stays_docked: without a compositing
manager no such window opens, the figure stays in the main window and the log says why.
floats_on_the_work_area: once Orlith runs, the test sets the work area a window manager with a
panel at the top and a dock at the bottom would (_NET_WORKAREA); the floating window covers that
area alone, its input region still at the figure's screen place.
"""

import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import shots  # noqa: E402
from desktop import ends_with_test  # noqa: E402
from journey import check, named, open_page  # noqa: E402
from vael_test import FIRST, PROJECT, SECOND, figure, offered, right_press  # noqa: E402

BUTTON_PRESS_MASK, BUTTON_PRESS, IS_VIEWABLE, SHAPE_INPUT = 1 << 2, 4, 2, 2
XA_CARDINAL, PROP_MODE_REPLACE = 6, 0
# What a window manager with a 40-pixel panel above and a 60-pixel dock below leaves free.
PANELLED_AREA = (0, 40, 1600, 900)


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class Desktop:
    """What another client sees of the test's X server, through the XTEST connection's Xlib."""

    def __init__(self, xtest):
        self.x11, self.display = xtest.x11, xtest.display
        self.ext = ctypes.CDLL("libXext.so.6")
        x11 = self.x11
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                           ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        x11.XCheckWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long, ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.ext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        self.ext.XShapeGetRectangles.restype = ctypes.POINTER(XRectangle)
        self.root = x11.XDefaultRootWindow(self.display)

    def atom(self, name):
        return self.x11.XInternAtom(self.display, name.encode(), 0)

    def set_work_area(self, area):
        """Sets _NET_WORKAREA on the root as a window manager keeping panels would."""
        values = (ctypes.c_long * 4)(*area)  # Xlib passes 32-bit properties as longs
        self.x11.XChangeProperty(self.display, self.root, self.atom("_NET_WORKAREA"), XA_CARDINAL, 32, PROP_MODE_REPLACE,
                                 values, 4)
        self.x11.XSync(self.display, 0)

    def top_levels(self):
        root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x11.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                            ctypes.byref(count))
        found = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return found

    def attributes(self, window):
        attributes = XWindowAttributes()
        self.x11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes))
        return attributes

    def atoms(self, window, name):
        kind, form, count, after, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.x11.XGetWindowProperty(self.display, window, self.atom(name), 0, 16, 0, 0, ctypes.byref(kind),
                                    ctypes.byref(form), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if not data.value:
            return []
        values = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
        found = [values[i] for i in range(count.value)]
        self.x11.XFree(data)
        return found

    def floating(self):
        """The shown override-redirect, 32-bit notification windows on the screen."""
        notification = self.atom("_NET_WM_WINDOW_TYPE_NOTIFICATION")
        found = []
        for window in self.top_levels():
            a = self.attributes(window)
            if a.override_redirect and a.depth == 32 and a.map_state == IS_VIEWABLE \
                    and notification in self.atoms(window, "_NET_WM_WINDOW_TYPE"):
                found.append((window, (a.x, a.y, a.width, a.height)))
        return found

    def input_region(self, window):
        count, ordering = ctypes.c_int(), ctypes.c_int()
        rects = self.ext.XShapeGetRectangles(self.display, window, SHAPE_INPUT, ctypes.byref(count), ctypes.byref(ordering))
        found = [(rects[i].x, rects[i].y, rects[i].width, rects[i].height) for i in range(count.value)]
        if rects:
            self.x11.XFree(rects)
        return found

    def other_client(self, x, y, width, height):
        """A window of another application, white, which hears its presses and takes the keyboard."""
        white = 0xFFFFFF
        window = self.x11.XCreateSimpleWindow(self.display, self.root, x, y, width, height, 0, white, white)
        self.x11.XSelectInput(self.display, window, BUTTON_PRESS_MASK)
        self.x11.XMapRaised(self.display, window)
        self.x11.XSync(self.display, 0)
        time.sleep(0.3)
        revert_to_parent = 2
        self.x11.XSetInputFocus(self.display, window, revert_to_parent, 0)
        self.x11.XSync(self.display, 0)
        return window

    def pressed(self, window, seconds=2):
        """Whether `window` heard a press within `seconds`."""
        event = ctypes.create_string_buffer(192)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.x11.XCheckWindowEvent(self.display, window, BUTTON_PRESS_MASK, event):
                return True
            time.sleep(0.05)
        return False

    def drop_presses(self, window):
        event = ctypes.create_string_buffer(192)
        while self.x11.XCheckWindowEvent(self.display, window, BUTTON_PRESS_MASK, event):
            pass


def wait_for(test, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = test()
        if found:
            return found
        time.sleep(0.1)
    return test()


def all_nodes(screen):
    """Every node of every window of Orlith's (the floating window is a frame of its own)."""
    desktop = screen.pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != screen.application:
            continue
        pending = [app.getChildAtIndex(j) for j in range(app.childCount)]
        while pending:
            node = pending.pop()
            if node is None:
                continue
            found.append(node)
            pending.extend(node.getChildAtIndex(k) for k in range(node.childCount))
    return found


def extents(screen, node):
    return node.queryComponent().getExtents(screen.pyatspi.DESKTOP_COORDS)


def leave_for_another_client(screen, xtest):
    """Opens the page and lets the figure settle; then another client beside the figure takes the
    keyboard. The figure's hit area on the screen before, the desktop and the other window."""
    if open_page(screen, xtest, PROJECT) is None:
        return None
    node = journey.resting(screen, named("Vael", "image"), 30)
    if not check(node is not None, "the figure pops in beside the page"):
        return None
    hit = extents(screen, node)
    desktop = Desktop(xtest)
    # Left of the figure, over the page: the figure itself stays clear of it.
    other = desktop.other_client(hit[0] - 420, hit[1] - 150, 400, 300)
    return hit, desktop, other


def floats(theme, area=None):
    """`area`: the work area the test sets once Orlith runs; none leaves the whole screen."""
    def case(session, screen, xtest):
        if area is not None:
            Desktop(xtest).set_work_area(area)
        left = leave_for_another_client(screen, xtest)
        if left is None:
            return
        hit, desktop, other = left
        shown = wait_for(desktop.floating, 20)
        if not check(len(shown) == 1, f"one override-redirect, 32-bit notification window floats: {shown}"):
            return
        window, bounds = shown[0]
        expected = area if area is not None else (0, 0, 1600, 1000)
        check(bounds == expected, f"it covers the work area {expected}: {bounds}")
        # The region is in the window's own coordinates.
        region = wait_for(lambda: [r for r in desktop.input_region(window) if r[2] == hit[2] and r[3] == hit[3]], 10)
        check(any(abs(bounds[0] + r[0] - hit[0]) <= 2 and abs(bounds[1] + r[1] - hit[1]) <= 2 for r in region),
              f"its input region holds the figure's hit area {hit} at the same place: {desktop.input_region(window)}")
        check(len(desktop.input_region(window)) <= 4, f"and little else: {desktop.input_region(window)}")

        # A click beside the figure reaches the other client; one on the figure is Orlith's.
        desktop.drop_presses(other)
        xtest.click_at(hit[0] - 100, hit[1] + 20)
        check(desktop.pressed(other), "a click beside the figure reaches the other application")
        xtest.click_at(hit[0] + hit[2] // 2, hit[1] + hit[3] // 2)
        check(not desktop.pressed(other, 1), "a click on the figure does not")

        # The floating figure, through the compositing manager, over the other client.
        if area is None:
            xtest.move(hit[0] - 200, hit[1] + 100)
            shot_region = (hit[0] - 40, hit[1] - 40, hit[2] + 80, hit[3] + 80)
            matched, why = shots.matches_golden(f"vael_float_{theme}", shots.steady(xtest, shot_region))
            check(matched, f"the floating figure looks as it should in {theme}: {why}")

        # Its menu brings Orlith back, the figure where it floated.
        right_press(xtest, (hit[0] + hit[2] // 2, hit[1] + hit[3] // 2))
        row = screen.pump(lambda: next((n for n in all_nodes(screen) if n.name == "Open Orlith"), None), 10)
        if not check(row is not None, "a right press on the floating figure opens its menu with Open Orlith"):
            return
        xtest.click_at(*screen.middle(row))
        check(wait_for(lambda: not desktop.floating(), 10), "the floating window goes")
        back = screen.find(named("Vael", "image"), 10)
        if check(back is not None, "the figure is back in the main window"):
            at = extents(screen, back)
            check(abs(at[0] - hit[0]) <= 3 and abs(at[1] - hit[1]) <= 3,
                  f"at the same place on the screen: {at} after {hit}")
    return case


def stays_docked(session, screen, xtest):
    left = leave_for_another_client(screen, xtest)
    if left is None:
        return
    hit, desktop, _ = left

    def logged():
        with open(session.app_log) as log:
            return "Vael couldn't stay on top: no compositing manager runs" in log.read()
    # The figure would go afloat where the log says why it stays: that is where the choice is made.
    check(wait_for(logged, 10), "the log says why it stays")
    check(not desktop.floating(), f"no floating window opens without a compositing manager: {desktop.floating()}")
    still = screen.find(named("Vael", "image"), 5)
    check(still is not None and extents(screen, still) == hit, "the figure stays in the main window")


def compositor(session):
    """Debian's xcompmgr on the session's X server for the floating cases; none for the docked one."""
    offered(session)
    if sys.argv[1] == "stays_docked":
        return None
    return subprocess.Popen(["xcompmgr", "-d", session.display], env=session.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, preexec_fn=ends_with_test)


def main():
    case = sys.argv[1]
    theme = case[len("floats_"):] if case in ("floats_light", "floats_dark") else "light"
    session = journey.Session(sys.argv[2], sys.argv[3])

    def run(session):
        manager = compositor(session)
        try:
            email, password = session.start_standin()
            if not journey.give_pages(session, PROJECT, [FIRST, SECOND]):
                return
            with journey.desktop_portal(session, theme):
                opened = journey.into_workspace(session, email, password)
                if opened is not None:
                    if case == "floats_on_the_work_area":
                        floats(theme, PANELLED_AREA)(session, *opened)
                    else:
                        (floats(theme) if case.startswith("floats_") else stays_docked)(session, *opened)
        finally:
            if manager is not None:
                manager.terminate()
                manager.wait(timeout=20)

    return journey.run_case(run, session)


if __name__ == "__main__":
    sys.exit(main())
