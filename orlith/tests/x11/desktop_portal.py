#!/usr/bin/python3
"""A desktop portal on the test's session bus, for the journeys that need a desktop's choices: the
colour scheme, the window buttons' layout, and the files a writer picks.

    desktop_portal.py [--open FILE]... [--no-file-chooser] NAMESPACE KEY TYPE VALUE [...]

Owns org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings.Read for the
settings given (TYPE a D-Bus type such as "s" or "u"), as a variant inside a variant, the way the
portal answers; any other setting is refused as the portal refuses an unknown one. Each
org.freedesktop.portal.FileChooser.OpenFile is answered on its request's object path with the
files given by --open, as though the writer had picked them; with none, the writer cancels. With
--no-file-chooser the portal offers its settings only, as a desktop without a chooser backend does.
"""

import os
import urllib.parse

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

node = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>""")


def settings_from(arguments):
    settings = {}
    for at in range(0, len(arguments) - 3, 4):
        name_space, key, kind, text = arguments[at:at + 4]
        value = int(text) if kind in ("u", "i") else text
        settings[(name_space, key)] = GLib.Variant(kind, value)
    return settings


def main():
    arguments, picked = sys.argv[1:], []
    while arguments[:1] == ["--open"]:
        picked.append("file://" + urllib.parse.quote(os.path.abspath(arguments[1])))
        arguments = arguments[2:]
    chooser = arguments[:1] != ["--no-file-chooser"]
    arguments = arguments[0 if chooser else 1:]
    settings = settings_from(arguments)
    loop = GLib.MainLoop()

    def call(connection, sender, path, interface_name, method, parameters, invocation):
        if interface_name == "org.freedesktop.portal.FileChooser":
            # The request's path is made from the caller's bus name and its token, as the portal does.
            options = parameters.unpack()[2]
            handle = f"/org/freedesktop/portal/desktop/request/{sender[1:].replace('.', '_')}/{options.get('handle_token', 'picked')}"
            invocation.return_value(GLib.Variant("(o)", (handle,)))
            results = {"uris": GLib.Variant("as", picked)} if picked else {}
            connection.emit_signal(sender, handle, "org.freedesktop.portal.Request", "Response",
                                   GLib.Variant("(ua{sv})", (0 if picked else 1, results)))
            return
        name_space, key = parameters.unpack()
        value = settings.get((name_space, key))
        if value is None:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        else:
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))

    def acquired(connection, name):
        for interface in node.interfaces:
            if interface.name == "org.freedesktop.portal.FileChooser" and not chooser:
                continue
            connection.register_object("/org/freedesktop/portal/desktop", interface, call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, acquired,
                     lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
