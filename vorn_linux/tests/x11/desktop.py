"""What the Python tests that drive a real window share: an X server of their own and keys and
pointer through XTEST. The screen-reader tests read windows through pyatspi, which is Python."""

import ctypes
import os
import signal
import subprocess
import time


def ends_with_test():
    """In a child before it runs: it is sent SIGTERM when the test's process ends, however that
    ends, so that no server outlives a test that crashed."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGTERM)


def start_x_server(size="1024x768"):
    """An Xvfb on a free display; answers the process and the display's name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=ends_with_test)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, f":{number.decode().strip()}"


def write_session_bus_config(directory):
    """A session bus configuration listening in `directory`. The standard service folder lets the
    bus start the accessibility bus launcher on demand, as a desktop session does."""
    config = os.path.join(directory, "session.conf")
    with open(config, "w") as out:
        out.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={directory}</listen>
  <servicedir>/usr/share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    return config


class Xtest:
    """Keys and pointer through the XTEST extension of the test's X server."""

    # Characters whose key is named otherwise than the character itself.
    names = {" ": "space", ".": "period", "@": "at", ",": "comma", "-": "minus", "'": "apostrophe", "?": "question",
             "!": "exclam", ":": "colon", ";": "semicolon", '"': "quotedbl", "(": "parenleft", ")": "parenright",
             "/": "slash", "~": "asciitilde", "_": "underscore"}

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int]
        self.x11.XKeycodeToKeysym.restype = ctypes.c_ulong
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("no X connection")
        self.shift = self.code("Shift_L")
        self.control = self.code("Control_L")

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))

    def tap(self, code, held=()):
        for modifier in held:
            self.xtst.XTestFakeKeyEvent(self.display, modifier, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        for modifier in reversed(held):
            self.xtst.XTestFakeKeyEvent(self.display, modifier, 0, 0)
        self.x11.XFlush(self.display)

    def key(self, name, held=()):
        self.tap(self.code(name), held)

    def type(self, text, pause=0.04):
        for c in text:
            keysym = self.x11.XStringToKeysym(self.names.get(c, c).encode())
            code = self.x11.XKeysymToKeycode(self.display, keysym)
            shifted = self.x11.XKeycodeToKeysym(self.display, code, 0) != keysym
            self.tap(code, (self.shift,) if shifted else ())
            time.sleep(pause)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, 0, int(x), int(y), 0)
        self.x11.XFlush(self.display)

    def wheel(self, notches, down=True):
        """Turns the wheel `notches` steps down (or up) where the pointer is: a press and a release
        of its button for each."""
        button = 5 if down else 4
        for _ in range(notches):
            self.xtst.XTestFakeButtonEvent(self.display, button, 1, 0)
            self.xtst.XTestFakeButtonEvent(self.display, button, 0, 0)
        self.x11.XFlush(self.display)

    def click_at(self, x, y, clicks=1):
        # A press is hit-tested where it lands, not where the last motion was drawn; the pause only
        # lets the window see the pointer arrive (its hover) before the press.
        self.move(x, y)
        time.sleep(0.05)
        for _ in range(clicks):
            self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
            self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
            self.x11.XFlush(self.display)
            time.sleep(0.05)

    def pixel(self, x, y):
        """The colour at a point of the screen, as 0xRRGGBB; None where the screen cannot be read."""
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x11.XGetImage(self.display, self.x11.XDefaultRootWindow(self.display), x, y, 1, 1, all_planes,
                                   z_pixmap)
        if not image:
            return None
        # XImage: four ints, then the data pointer; a 24-bit screen keeps 32 bits a pixel, BGRX.
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p)).contents.value
        b, g, r = ctypes.string_at(data, 3)
        return (r << 16) | (g << 8) | b

    def drawn_at(self, x, y):
        """Whether anything but the bare root (black) shows at a point of the screen."""
        return self.pixel(x, y) not in (None, 0)
