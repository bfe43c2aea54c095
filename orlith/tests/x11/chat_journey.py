"""The steps every chat journey takes: the chat opened beside a page, a message sent from its
composer, and the answer written to its end; a sound server for the answers read aloud, and
another X client that drags files onto the window."""

import ctypes
import os
import re
import subprocess
import time
import urllib.parse

from journey import addresses_opened, check, click, ends_with_test, named, open_page


def open_chat(screen, xtest, project):
    if open_page(screen, xtest, project) is None:
        return False
    if not click(screen, xtest, named("Chat", "push button"), "the page's header offers the chat"):
        return False
    return check(screen.named("Chat session: New chat", seconds=30) is not None, "the chat opens titled New chat")


def send(screen, xtest, text):
    """Types `text` into the composer and sends it with Return, once the composer holds it: a
    click at a composer that a new attachment or the panel's opening is still moving can miss it,
    and the keys then go to whatever had the focus (the page)."""
    what = named("Chat message", "text")
    if not click(screen, xtest, what, "the composer takes a message", settle=True):
        return False
    xtest.type(text)
    if not check(screen.pump(lambda: text in composed(screen, what), 20), f"the composer holds the message {text!r}"):
        print(f"the composer holds {composed(screen, what)!r}; the window's tree then: "
              f"{[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return False
    # Return sends only what the composer is ready to send (a model known, no file still read):
    # wait for Send to be offered, and press Return in any case, since a case may send what the
    # composer then refuses.
    screen.pump(lambda: screen.find(lambda n: named("Send", "push button")(n)
                                    and n.getState().contains(screen.pyatspi.STATE_ENABLED), 0), 20)
    xtest.key("Return")
    return True


def composed(screen, what):
    """The text the composer found by `what` holds now ("" when none shows)."""
    draft = screen.find(what, 0)
    return "" if draft is None else draft.queryText().getText(0, -1)


def critic_chip(screen, xtest):
    """Types "@cr" and Enter in the composer: whether the Critic shows as its chip."""
    if not click(screen, xtest, named("Chat message", "text"), "the composer takes a message"):
        return False
    xtest.type("@cr")
    time.sleep(0.5)
    xtest.key("Return")
    if not check(screen.find(named("Remove Critic persona", "push button"), 10) is not None,
                 "\"@cr\" and Enter give the composer a Critic chip"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return False
    return True


def chat_requests(session, seconds=60):
    """The "chat_request" frames the stand-in has received, once there is one or `seconds` passed."""
    deadline = time.monotonic() + seconds
    while not session.frames("chat_request") and time.monotonic() < deadline:
        time.sleep(0.25)
    return session.frames("chat_request")


def only_the_web_link_opens(screen, xtest, record):
    """Clicks an answer's two links, the file: one to the writer's notes first, then the search:
    whether the search alone reached the recording xdg-open of `record`."""
    web = screen.find(lambda n: n.getRoleName() == "link" and n.name.startswith("a search for"), 60)
    notes = screen.find(named("your notes", "link"), 10)
    if not check(web is not None and notes is not None, "the answer shows its two links"):
        print(f"the window's tree then: {[(n.name, n.getRoleName()) for n in screen.nodes() if n.name]}", flush=True)
        return False
    xtest.click_at(*screen.middle(notes))
    time.sleep(0.5)
    xtest.click_at(*screen.middle(web))
    check(screen.pump(lambda: addresses_opened(record), 20), "the web link reaches the desktop's opener")
    time.sleep(1)
    addresses = addresses_opened(record)
    return check(len(addresses) == 1 and addresses[0].startswith("https://search.example.org/"),
                 f"only the https link is handed to xdg-open, never the file: one: {addresses!r}")


def answered(screen):
    """The finished answer offers its actions; the drawn Markdown itself is not in the tree."""
    return screen.find(named("Copy response", "push button"), 0) is not None


def wheel_up(screen, xtest, node, notches):
    """Turns the wheel up `notches` steps over the middle of `node`."""
    xtest.move(*screen.middle(node))
    xtest.wheel(notches, down=False)


def sound_server(session):
    """A PulseAudio server of the test's own with one null sink, which the application plays into
    (PULSE_SERVER in its environment); gives back a function answering the application names of
    the streams playing into it."""
    folder = os.path.join(session.directory, "pulse")
    os.makedirs(folder)
    socket = os.path.join(folder, "native")
    with open(os.path.join(folder, "server.pa"), "w") as config:
        config.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n"
                     "load-module module-null-sink rate=48000 channels=2 sink_name=journey\n"
                     "set-default-sink journey\n")
    env = {"HOME": folder, "XDG_RUNTIME_DIR": folder, "XDG_CONFIG_HOME": folder, "PATH": "/usr/bin:/bin"}
    subprocess.Popen(["pulseaudio", "--daemonize=no", "-n", f"--file={os.path.join(folder, 'server.pa')}",
                      "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr", "--log-level=error"],
                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=ends_with_test)
    address = f"unix:{socket}"
    deadline = time.monotonic() + 15
    while not os.path.exists(socket) and time.monotonic() < deadline:
        time.sleep(0.05)
    session.env["PULSE_SERVER"] = address

    def playing():
        listed = subprocess.run(["pactl", "--server", address, "list", "sink-inputs"], capture_output=True, text=True,
                                timeout=10).stdout
        return re.findall(r'application\.name = "([^"]*)"', listed)
    return playing


class FileDrag:
    """Another X client dragging files over a window by the XDND protocol (version 5): its own
    connection and window, the owner of the XdndSelection, which gives the files as text/uri-list
    when the target asks for them."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class SelectionRequest(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                    ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                    ("time", ctypes.c_ulong)]

    class SelectionNotify(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                    ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]

    CLIENT_MESSAGE, SELECTION_REQUEST, SELECTION_NOTIFY = 33, 30, 31

    def __init__(self, display_name, paths):
        x = self.x11 = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                         ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("no X connection for the drag")
        self.root = x.XDefaultRootWindow(self.display)
        self.atoms = {name: x.XInternAtom(self.display, name.encode(), 0) for name in
                      ["XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished",
                       "XdndLeave", "XdndActionCopy", "text/uri-list"]}
        self.window = x.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        self.uris = "".join("file://" + urllib.parse.quote(os.path.abspath(p)) + "\r\n" for p in paths).encode()
        self.target = self.aware_window()
        self.finished = False

    def aware_window(self):
        """The top-level window that takes drags: the one marked XdndAware."""
        x, root, parent, count = self.x11, ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
        found = None
        for i in range(count.value):
            kind, form, items, rest, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            x.XGetWindowProperty(self.display, children[i], self.atoms["XdndAware"], 0, 1, 0, 0, ctypes.byref(kind),
                                 ctypes.byref(form), ctypes.byref(items), ctypes.byref(rest), ctypes.byref(data))
            if data:
                x.XFree(data)
            if items.value > 0:
                found = children[i]
        if children:
            x.XFree(children)
        if found is None:
            raise RuntimeError("no window takes drags")
        return found

    def send(self, kind, *data):
        message = self.ClientMessage(type=self.CLIENT_MESSAGE, window=self.target, message_type=self.atoms[kind], format=32)
        message.data[0] = self.window
        for i, value in enumerate(data, start=1):
            message.data[i] = value
        event = (ctypes.c_char * 192)()
        ctypes.memmove(event, ctypes.byref(message), ctypes.sizeof(message))
        self.x11.XSendEvent(self.display, self.target, 0, 0, event)
        self.x11.XFlush(self.display)

    def serve(self, seconds):
        """Answers the target's messages and its request for the files for `seconds`."""
        deadline = time.monotonic() + seconds
        event = (ctypes.c_char * 192)()
        while time.monotonic() < deadline:
            if not self.x11.XPending(self.display):
                time.sleep(0.02)
                continue
            self.x11.XNextEvent(self.display, event)
            kind = ctypes.c_int.from_buffer(event).value
            if kind == self.SELECTION_REQUEST:
                asked = self.SelectionRequest.from_buffer(event)
                self.x11.XChangeProperty(self.display, asked.requestor, asked.property, self.atoms["text/uri-list"], 8, 0,
                                         self.uris, len(self.uris))
                told = self.SelectionNotify(type=self.SELECTION_NOTIFY, requestor=asked.requestor, selection=asked.selection,
                                            target=asked.target, property=asked.property, time=asked.time)
                answer = (ctypes.c_char * 192)()
                ctypes.memmove(answer, ctypes.byref(told), ctypes.sizeof(told))
                self.x11.XSendEvent(self.display, asked.requestor, 0, 0, answer)
                self.x11.XFlush(self.display)
            elif kind == self.CLIENT_MESSAGE:
                got = self.ClientMessage.from_buffer(event)
                if got.message_type == self.atoms["XdndFinished"]:
                    self.finished = True
                    return

    def hover(self, x, y):
        """Enters the target and holds the files over its point (x, y) of the screen."""
        self.x11.XSetSelectionOwner(self.display, self.atoms["XdndSelection"], self.window, 0)
        self.send("XdndEnter", 5 << 24, self.atoms["text/uri-list"], 0, 0)
        self.send("XdndPosition", 0, (int(x) << 16) | int(y), 0, self.atoms["XdndActionCopy"])
        self.serve(0.5)

    def drop(self):
        self.send("XdndDrop", 0, 0)
        self.serve(10)
