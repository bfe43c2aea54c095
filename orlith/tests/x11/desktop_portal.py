#!/usr/bin/python3
"""A desktop portal's settings on the test's session bus, for the journeys that need a desktop's
choices: the colour scheme and the window buttons' layout.

    desktop_portal.py NAMESPACE KEY TYPE VALUE [NAMESPACE KEY TYPE VALUE ...]

Owns org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings.Read for the
settings given (TYPE a D-Bus type such as "s" or "u"), as a variant inside a variant, the way the
portal answers; any other setting is refused as the portal refuses an unknown one.
"""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

interface = Gio.DBusNodeInfo.new_for_xml("""
<node>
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
</node>""").interfaces[0]


def settings_from(arguments):
    settings = {}
    for at in range(0, len(arguments) - 3, 4):
        name_space, key, kind, text = arguments[at:at + 4]
        value = int(text) if kind in ("u", "i") else text
        settings[(name_space, key)] = GLib.Variant(kind, value)
    return settings


def main():
    settings = settings_from(sys.argv[1:])
    loop = GLib.MainLoop()

    def call(connection, sender, path, interface_name, method, parameters, invocation):
        name_space, key = parameters.unpack()
        value = settings.get((name_space, key))
        if value is None:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        else:
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))

    def acquired(connection, name):
        connection.register_object("/org/freedesktop/portal/desktop", interface, call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, acquired,
                     lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
