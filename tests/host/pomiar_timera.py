#!/usr/bin/env python3
"""Measures how the page's one-second setInterval ticks while the window is
closed (hidden). Not a test: it takes minutes of real time on purpose.

    dbus-run-session -- python3 pomiar_timera.py <tykacz> <test page> [seconds=200]
"""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import Host, Pulpit  # noqa: E402
from wspolne import czekaj_na, katalog_tymczasowy, usun  # noqa: E402

STATYSTYKA = """
const od = %d;
const t = window.tyki.filter((x) => x >= od);
const przerwy = t.slice(1).map((x, i) => x - t[i]);
const posortowane = [...przerwy].sort((a, b) => a - b);
const q = (p) => posortowane.length ? posortowane[Math.min(posortowane.length - 1, Math.floor(p * posortowane.length))] : null;
return { widocznosc: document.visibilityState, tykow: t.length, sekund: (Date.now() - od) / 1000,
         mediana: q(0.5), p95: q(0.95), max: posortowane.length ? posortowane[posortowane.length - 1] : null,
         pierwsze: t.slice(1, 16).map((x, i) => x - t[i]) };
"""


def main():
    program, strona = sys.argv[1], sys.argv[2]
    sekundy = float(sys.argv[3]) if len(sys.argv) > 3 else 200
    katalog = katalog_tymczasowy()
    try:
        with Pulpit() as pulpit, Host(pulpit, program, katalog, strona=strona,
                                      env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
            host.wynik()
            okno = host.okno()
            ukryte_od = int(time.time() * 1000)
            pulpit.uruchom("wmctrl", "-i", "-c", okno)
            czekaj_na(lambda: host.geometria(okno)["stan"] == "IsUnMapped", "the window hidden")
            time.sleep(sekundy)
            wynik = host.zapytaj(STATYSTYKA % ukryte_od)
            print(json.dumps(wynik, ensure_ascii=False))
            host.zakoncz()
    finally:
        usun(katalog)


if __name__ == "__main__":
    main()
