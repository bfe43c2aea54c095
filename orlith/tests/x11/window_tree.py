"""A window's accessibility tree read whole, in one call of its application.

Walked object by object, as pyatspi walks it, the tree costs several calls on the accessibility
bus for every node, and a journey waiting for a control walks it ten times a second: the walks,
the bus passing them on and the application answering them took a fifth of a companion tour's
CPU. `Reader.read` asks the application for every object at once (the AT-SPI cache's
GetItems) and gives `Node`s that answer the questions the journeys ask pyatspi's nodes.

A node answers its name, description, role, states, children and parent from the read only while
that read is being looked through (`Tree.looking`). Kept past it, a node asks the application, as
pyatspi's nodes do, so a node found in one step reads what the window shows in the next.
"""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
from pyatspi.utils import BoundingBox  # noqa: E402

ACCESSIBLE = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
TEXT = "org.a11y.atspi.Text"
VALUE = "org.a11y.atspi.Value"
REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"
NULL = "/org/a11y/atspi/null"
# The application's own time to answer; a sanitized application on a loaded machine is slow.
TIMEOUT_MS = 30000


class Reader:
    """The journey's client of the accessibility bus."""

    def __init__(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 120000, None).unpack()[0]
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        # Each application's name by its bus name, which the bus never gives to another.
        self.names = {}

    def call(self, bus_name, path, interface, method, args=None, reply=None):
        return self.connection.call_sync(bus_name, path, interface, method, args,
                                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE,
                                         TIMEOUT_MS, None).unpack()

    def get(self, bus_name, path, interface, name):
        return self.call(bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (interface, name)), "(v)")[0]

    def applications(self, name):
        """The bus names of the desktop's applications called `name`, in the desktop's order."""
        found = []
        for bus_name, path in self.call(REGISTRY, ROOT, ACCESSIBLE, "GetChildren", None, "(a(so))")[0]:
            if bus_name not in self.names:
                try:
                    self.names[bus_name] = self.get(bus_name, path, ACCESSIBLE, "Name")
                except GLib.Error:
                    # It left the bus as the desktop was read.
                    continue
            if self.names[bus_name] == name:
                found.append(bus_name)
        return found

    def read(self, application):
        """The first window of the first application called `application` that shows one, read
        whole; None when none does."""
        for bus_name in self.applications(application):
            try:
                items = self.call(bus_name, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems", None,
                                  "(a((so)(so)(so)iiassusau))")[0]
            except GLib.Error:
                continue
            tree = Tree(self, bus_name, items)
            if tree.frame is not None:
                return tree
        return None


class Tree:
    """One read of an application's objects; `frame` is its first window."""

    def __init__(self, reader, bus_name, items):
        self.looking = False
        by_path = {}
        children = {}
        for (_, path), _, (_, parent), index, count, interfaces, name, role, description, states in items:
            node = Node(reader, bus_name, path, self, Read(name, description, role, states, interfaces))
            by_path[path] = node
            children[path] = [None] * count
            if parent in children and 0 <= index < len(children[parent]):
                children[parent][index] = node
                node._parent = by_path[parent]
        for path, node in by_path.items():
            node._children = children[path]
        root = by_path.get(ROOT)
        self.frame = root._children[0] if root is not None and root._children else None

    def nodes(self):
        """The frame and every node under it, in the order a walk from the frame that takes each
        node's last child first reaches them."""
        found = []
        pending = [self.frame] if self.frame is not None else []
        while pending:
            node = pending.pop()
            if node is None:
                continue
            found.append(node)
            pending.extend(node._children)
        return found


class Read:
    """What the read said of one node."""

    __slots__ = ("name", "description", "role", "states", "interfaces")

    def __init__(self, name, description, role, states, interfaces):
        self.name, self.description, self.role = name, description, role
        self.states, self.interfaces = states, interfaces


def state_set(words):
    """pyatspi's state set of AT-SPI's two words of state bits."""
    return Atspi.StateSet.new([Atspi.StateType(word * 32 + bit) for word, bits in enumerate(words)
                               for bit in range(32) if bits & (1 << bit)])


class Node:
    """An object of the application's window, answering as pyatspi's node of it would."""

    def __init__(self, reader, bus_name, path, tree=None, read=None):
        self._reader, self.bus_name, self.path = reader, bus_name, path
        self._tree, self._read = tree, read
        self._children, self._parent = [], None
        self._interfaces = read.interfaces if read is not None else None

    def __eq__(self, other):
        return isinstance(other, Node) and (self.bus_name, self.path) == (other.bus_name, other.path)

    def __hash__(self):
        return hash((self.bus_name, self.path))

    def __repr__(self):
        return f"<Node {self.path}>"

    # As pyatspi's nodes: a node is its children in order, and true even with none.
    def __bool__(self):
        return True

    def __len__(self):
        return self.childCount

    def __getitem__(self, index):
        count = len(self)
        index = index + count if index < 0 else index
        if not 0 <= index < count:
            raise IndexError(index)
        return self.getChildAtIndex(index)

    def _fresh(self):
        return self._tree is not None and self._tree.looking

    def _call(self, interface, method, args=None, reply=None):
        return self._reader.call(self.bus_name, self.path, interface, method, args, reply)

    def _get(self, interface, name):
        return self._reader.get(self.bus_name, self.path, interface, name)

    def _node(self, reference):
        bus_name, path = reference
        return None if path == NULL else Node(self._reader, bus_name, path)

    def _implements(self, interface):
        if self._interfaces is None:
            self._interfaces = self._call(ACCESSIBLE, "GetInterfaces", None, "(as)")[0]
        if interface not in self._interfaces:
            raise NotImplementedError(f"{self.path} has no {interface}")

    @property
    def name(self):
        return self._read.name if self._fresh() else self._get(ACCESSIBLE, "Name")

    @property
    def description(self):
        return self._read.description if self._fresh() else self._get(ACCESSIBLE, "Description")

    def getRole(self):
        return Atspi.Role(self._read.role if self._fresh() else self._call(ACCESSIBLE, "GetRole", None, "(u)")[0])

    def getRoleName(self):
        # As libatspi names a role it knows, without asking the application.
        role = self.getRole()
        if 0 <= int(role) < int(Atspi.Role.LAST_DEFINED) and role != Atspi.Role.EXTENDED:
            return Atspi.role_get_name(role)
        return self._call(ACCESSIBLE, "GetRoleName", None, "(s)")[0]

    def getState(self):
        return state_set(self._read.states if self._fresh() else self._call(ACCESSIBLE, "GetState", None, "(au)")[0])

    def getAttributes(self):
        attributes = self._call(ACCESSIBLE, "GetAttributes", None, "(a{ss})")[0]
        return [f"{key}:{value}" for key, value in attributes.items()]

    @property
    def childCount(self):
        return len(self._children) if self._fresh() else self._get(ACCESSIBLE, "ChildCount")

    def getChildAtIndex(self, index):
        if self._fresh():
            return self._children[index] if 0 <= index < len(self._children) else None
        return self._node(self._call(ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,)), "((so))")[0])

    @property
    def parent(self):
        return self._parent if self._fresh() else self._node(self._get(ACCESSIBLE, "Parent"))

    def queryComponent(self):
        self._implements(COMPONENT)
        return Component(self)

    def queryText(self):
        self._implements(TEXT)
        return Text(self)

    def queryValue(self):
        self._implements(VALUE)
        return Value(self)


class Component:
    def __init__(self, node):
        self._node = node

    def getExtents(self, coords):
        return BoundingBox(*self._node._call(COMPONENT, "GetExtents", GLib.Variant("(u)", (int(coords),)), "((iiii))")[0])


class Text:
    def __init__(self, node):
        self._node = node

    @property
    def characterCount(self):
        return self._node._get(TEXT, "CharacterCount")

    @property
    def caretOffset(self):
        return self._node._get(TEXT, "CaretOffset")

    def getText(self, start, end):
        return self._node._call(TEXT, "GetText", GLib.Variant("(ii)", (start, end)), "(s)")[0]

    def getTextAtOffset(self, offset, boundary):
        return self._node._call(TEXT, "GetTextAtOffset", GLib.Variant("(iu)", (offset, int(boundary))), "(sii)")

    def getCharacterExtents(self, offset, coords):
        return self._node._call(TEXT, "GetCharacterExtents", GLib.Variant("(iu)", (offset, int(coords))), "(iiii)")


class Value:
    def __init__(self, node):
        self._node = node

    @property
    def currentValue(self):
        return self._node._get(VALUE, "CurrentValue")

    @property
    def maximumValue(self):
        return self._node._get(VALUE, "MaximumValue")

    @property
    def minimumValue(self):
        return self._node._get(VALUE, "MinimumValue")

    @property
    def minimumIncrement(self):
        return self._node._get(VALUE, "MinimumIncrement")
