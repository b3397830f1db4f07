#!/usr/bin/env python3
"""A stand-in StatusNotifierWatcher on the session bus for the host's tests:
owns org.kde.StatusNotifierWatcher, writes one JSON line on stdout for every
item that registers ({"zarejestrowany": service, "nadawca": unique name}) and
for every NewToolTip signal of an item ({"sygnal": name, "nadawca": ..., "czas": when it came, in s});
prints "gotowy" once the name is its."""
import json
import sys
import time

from gi.repository import Gio, GLib

INTERFEJS = """<node><interface name="org.kde.StatusNotifierWatcher">
<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
<property name="RegisteredStatusNotifierItems" type="as" access="read"/>
<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
<property name="ProtocolVersion" type="i" access="read"/>
<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
<signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

elementy = []


def wypisz(obiekt):
    print(json.dumps(obiekt, ensure_ascii=False), flush=True)


def wywolanie(polaczenie, nadawca, _sciezka, _interfejs, metoda, parametry, wywolanie_):
    if metoda == "RegisterStatusNotifierItem":
        (usluga,) = parametry.unpack()
        elementy.append(usluga)
        wypisz({"zarejestrowany": usluga, "nadawca": nadawca})
        polaczenie.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                               "StatusNotifierItemRegistered", GLib.Variant("(s)", (usluga,)))
    wywolanie_.return_value(None)


def wlasciwosc(_polaczenie, _nadawca, _sciezka, _interfejs, nazwa):
    if nazwa == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", elementy)
    if nazwa == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def sygnal(_polaczenie, nadawca, _sciezka, _interfejs, nazwa, _parametry):
    wypisz({"sygnal": nazwa, "nadawca": nadawca, "czas": time.time()})


def na_magistrali(polaczenie, _nazwa):
    wezel = Gio.DBusNodeInfo.new_for_xml(INTERFEJS)
    polaczenie.register_object("/StatusNotifierWatcher", wezel.interfaces[0], wywolanie, wlasciwosc, None)
    polaczenie.signal_subscribe(None, "org.kde.StatusNotifierItem", "NewToolTip", None, None,
                                Gio.DBusSignalFlags.NONE, sygnal)


Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                 na_magistrali, lambda *_: print("gotowy", flush=True), lambda *_: sys.exit(1))
GLib.MainLoop().run()
