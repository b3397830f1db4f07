#!/usr/bin/env python3
"""A stand-in logind on the bus DBUS_SYSTEM_BUS_ADDRESS names, for the host's
tests: owns org.freedesktop.login1, answers Manager.Inhibit with one end of a
pipe and keeps the other, and writes one JSON line on stdout per event: every
Inhibit call ({"blokada": n, "co", "kto", "powod", "tryb"}) and every lock
whose last copy the caller closed ({"zwolniona": n}). A line "zasypia" or
"budzi" on stdin emits PrepareForSleep(true) or (false). Prints "gotowa" once
the name is its."""
import json
import os
import sys
import threading

from gi.repository import Gio, GLib

INTERFEJS = """<node><interface name="org.freedesktop.login1.Manager">
<method name="Inhibit"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="h" direction="out"/></method>
<signal name="PrepareForSleep"><arg type="b"/></signal>
</interface></node>"""
SCIEZKA = "/org/freedesktop/login1"
licznik = [0]
polaczenie_ = [None]


def wypisz(**pola):
    print(json.dumps(pola, ensure_ascii=False), flush=True)


def wywolanie(_polaczenie, _nadawca, _sciezka, _interfejs, metoda, parametry, wywolanie_):
    if metoda != "Inhibit":
        wywolanie_.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", metoda)
        return
    co, kto, powod, tryb = parametry.unpack()
    licznik[0] += 1
    numer = licznik[0]
    odczyt, zapis = os.pipe()
    wypisz(blokada=numer, co=co, kto=kto, powod=powod, tryb=tryb)

    # The read end sees the pipe's end once every copy of the write end is closed.
    def koniec(_fd, _warunek):
        wypisz(zwolniona=numer)
        os.close(odczyt)
        return False
    GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, odczyt, GLib.IOCondition.HUP | GLib.IOCondition.IN, koniec)
    lista = Gio.UnixFDList.new_from_array([zapis])  # the list owns our copy now
    wywolanie_.return_value_with_unix_fd_list(GLib.Variant("(h)", (0,)), lista)


def na_magistrali(polaczenie, _nazwa):
    polaczenie_[0] = polaczenie
    wezel = Gio.DBusNodeInfo.new_for_xml(INTERFEJS)
    polaczenie.register_object(SCIEZKA, wezel.interfaces[0], wywolanie, None, None)


def emituj(zasypia):
    polaczenie_[0].emit_signal(None, SCIEZKA, "org.freedesktop.login1.Manager", "PrepareForSleep",
                               GLib.Variant("(b)", (zasypia,)))
    return False


def czytaj_polecenia():
    for linia in sys.stdin:
        if linia.strip() in ("zasypia", "budzi"):
            GLib.idle_add(emituj, linia.strip() == "zasypia")


Gio.bus_own_name(Gio.BusType.SYSTEM, "org.freedesktop.login1", Gio.BusNameOwnerFlags.NONE,
                 na_magistrali, lambda *_: wypisz(gotowa=True), lambda *_: sys.exit(1))
threading.Thread(target=czytaj_polecenia, daemon=True).start()
GLib.MainLoop().run()
