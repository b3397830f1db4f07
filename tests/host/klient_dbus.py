#!/usr/bin/env python3
"""Calls one method on the session bus and prints its answer as JSON:

    klient_dbus.py <name> <object path> <interface> <method> <GVariant type> <JSON of the arguments>

An argument of type "v" is given as [its type, its value]. The answer is
{"wynik": the reply's values, or null for none}, byte arrays as lists of
numbers; a D-Bus error is {"blad": text}."""
import json
import sys

from gi.repository import Gio, GLib


def koniec_typu(s, i):
    """Where the single complete type starting at s[i] ends."""
    while s[i] in "am":
        i += 1
    if s[i] not in "({":
        return i + 1
    glebokosc = 0
    while True:
        glebokosc += s[i] in "({"
        glebokosc -= s[i] in ")}"
        i += 1
        if glebokosc == 0:
            return i


def argumenty_dla(typ, wartosci):
    typy, i = [], 1
    while i < len(typ) - 1:
        j = koniec_typu(typ, i)
        typy.append(typ[i:j])
        i = j
    return tuple(GLib.Variant(*w) if t == "v" else w for t, w in zip(typy, wartosci))


nazwa, sciezka, interfejs, metoda, typ, argumenty = sys.argv[1:7]
polaczenie = Gio.bus_get_sync(Gio.BusType.SESSION, None)
try:
    wynik = polaczenie.call_sync(nazwa, sciezka, interfejs, metoda,
                                 GLib.Variant(typ, argumenty_dla(typ, json.loads(argumenty))) if typ != "()" else None,
                                 None, Gio.DBusCallFlags.NONE, 20000, None)
    print(json.dumps({"wynik": wynik.unpack() if wynik is not None and wynik.n_children() else None},
                     ensure_ascii=False, default=list))
except GLib.Error as e:
    print(json.dumps({"blad": e.message}, ensure_ascii=False))
