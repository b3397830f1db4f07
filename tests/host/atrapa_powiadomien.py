#!/usr/bin/env python3
"""A stand-in notification service on the session bus for the host's tests:
owns org.freedesktop.Notifications, writes every Notify call as one JSON line
to the file given as its argument (with its "desktop-entry" and "urgency" hints and the wall clock time
it came), and prints "gotowa" once the name is its.
With --znaczniki it says it reads markup in the body ("body-markup"), as many
desktops' services do."""
import json
import sys
import time

from gi.repository import Gio, GLib

INTERFEJS = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
<method name="CloseNotification"><arg type="u" direction="in"/></method>
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
</interface></node>"""

zapis = sys.argv[1]
MOZLIWOSCI = ["body", "actions"] + (["body-markup"] if "--znaczniki" in sys.argv[2:] else [])
licznik = [0]


def wywolanie(_polaczenie, _nadawca, _sciezka, _interfejs, metoda, parametry, wywolanie_):
    if metoda == "Notify":
        nadawca, _, _, tytul, tresc, akcje, wskazowki, _ = parametry.unpack()
        licznik[0] += 1
        with open(zapis, "a", encoding="utf-8") as f:
            f.write(json.dumps({"id": licznik[0], "nadawca": nadawca, "tytul": tytul, "tresc": tresc,
                                "akcje": akcje, "desktop-entry": wskazowki.get("desktop-entry"),
                                "urgency": wskazowki.get("urgency"), "czas": time.time()},
                               ensure_ascii=False) + "\n")
        wywolanie_.return_value(GLib.Variant("(u)", (licznik[0],)))
    elif metoda == "GetCapabilities":
        wywolanie_.return_value(GLib.Variant("(as)", (MOZLIWOSCI,)))
    elif metoda == "GetServerInformation":
        wywolanie_.return_value(GLib.Variant("(ssss)", ("atrapa", "testy", "1", "1.2")))
    else:
        wywolanie_.return_value(None)


def nabyta(_polaczenie, _nazwa):
    print("gotowa", flush=True)


def na_magistrali(polaczenie, _nazwa):
    wezel = Gio.DBusNodeInfo.new_for_xml(INTERFEJS)
    polaczenie.register_object("/org/freedesktop/Notifications", wezel.interfaces[0], wywolanie, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                 na_magistrali, nabyta, lambda *_: sys.exit(1))
GLib.MainLoop().run()
