#!/usr/bin/env python3
"""Measures world data in the real window with the generated large world
(52,021 villages, 12,000 players) from the stand-in game server on loopback.
Not a test: it prints figures.

    dbus-run-session -- python3 pomiar_danych_swiata.py <tykacz> <embedded page> <tykacz_swiat_testowy> [runs=3]

Per run, on a fresh profile: a schedule of that world is loaded; from the
start of the last of the three map file answers to the village's name in the
plan (in the document, and at the next frame). Then the host is restarted on
the same profile: the name after the navigation's start and after the page's
load, with no request. And the cache file's size."""
import json
import re
import os
import statistics
import subprocess
import sys
import gzip
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skrot_skryptu import skrot  # noqa: E402
from srodowisko import Host, Pulpit  # noqa: E402
from wspolne import SerwerDanych, czekaj_na, katalog_tymczasowy, usun  # noqa: E402
from test_dane_swiata import rozkazy, wczytaj, MODUL_GOTOWY  # noqa: E402

OBSERWATOR = """
window.__pomiar = {};
(() => {
  const szukane = %s;
  const obserwator = new MutationObserver(() => {
    const lista = document.getElementById('lista');
    if (!lista || !lista.textContent.includes(szukane)) return;
    window.__pomiar.dom = performance.now();
    obserwator.disconnect();
    requestAnimationFrame(() => { window.__pomiar.klatka = performance.now(); });
  });
  obserwator.observe(document, { childList: true, subtree: true, characterData: true });
})();
"""
WYNIK = """const n = performance.getEntriesByType('navigation')[0];
return window.__pomiar.klatka === undefined ? null :
  { poczatek: performance.timeOrigin, zaladowana: n.loadEventEnd, ...window.__pomiar };"""


def strona_z_obserwatorem(zrodlo, cel, szukane):
    """The embedded page with the observer at the start of its inline script
    (and the script's new hash beside it)."""
    with open(zrodlo, encoding="utf-8") as f:
        html = f.read()
    i = re.search(r"<script\b(?![^>]*\bsrc=)[^>]*>", html).end()
    html = html[:i] + OBSERWATOR % json.dumps(szukane) + html[i:]
    with open(cel, "w", encoding="utf-8") as f:
        f.write(html)
    with open(cel + ".sha256", "w", encoding="ascii") as f:
        f.write(skrot(html) + "\n")


def main():
    program, strona, generator = sys.argv[1:4]
    przebiegi = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    katalog = katalog_tymczasowy()
    zimne, cieple_od_startu, cieple_od_zaladowania, rozmiary = [], [], [], []
    try:
        with Pulpit() as pulpit, SerwerDanych(katalog) as serwer:
            folder = os.path.join(serwer.katalog, "swiaty", "pl231.wojowia.pl")
            subprocess.run([generator, folder], check=True)
            with gzip.open(os.path.join(folder, "village.txt.gz"), "rt", encoding="utf-8") as f:
                _, nazwa, x, y = f.readline().split(",")[:4]
            szukane = f"{urllib.parse.unquote_plus(nazwa)} ({x}|{y})"
            tekst = rozkazy("pl231").replace("501|600", f"{x}|{y}")
            kopia = os.path.join(katalog, "strona.html")
            strona_z_obserwatorem(strona, kopia, szukane)
            for n in range(przebiegi):
                profil = os.path.join(katalog, f"profil-{n}")
                env = {"TYKACZ_PROFIL": profil, **serwer.env()}
                plik_cache = os.path.join(profil, "podreczne", "dane-swiata.txt")
                with Host(pulpit, program, katalog, "return 1;", strona=kopia, env=env) as host:
                    host.wynik()
                    host.okno()
                    czekaj_na(lambda: host.zapytaj(MODUL_GOTOWY), "the page's module")
                    przed = len(serwer.zapytania())
                    wczytaj(host, tekst)
                    w = czekaj_na(lambda: host.zapytaj(WYNIK), "the name in the plan")
                    mapy = serwer.zapytania()[przed:]
                    assert len(mapy) == 3 and all(z["status"] == 200 for z in mapy), mapy
                    ostatnia = max(z["czas"] for z in mapy) * 1000
                    zimne.append((w["poczatek"] + w["dom"] - ostatnia, w["poczatek"] + w["klatka"] - ostatnia))
                    rozmiar = czekaj_na(lambda: os.path.exists(plik_cache) and os.path.getsize(plik_cache),
                                        "the cache file")
                    rozmiary.append(rozmiar)
                    host.zakoncz()
                with Host(pulpit, program, katalog, "return 1;", strona=kopia, env=env) as host:
                    host.wynik()
                    przed = len(serwer.zapytania())
                    w = czekaj_na(lambda: host.zapytaj(WYNIK), "the name after the restart")
                    assert len(serwer.zapytania()) == przed
                    cieple_od_startu.append((w["dom"], w["klatka"]))
                    cieple_od_zaladowania.append((w["dom"] - w["zaladowana"], w["klatka"] - w["zaladowana"]))
                    host.zakoncz()
                print(f"run {n + 1}: bodies -> name {zimne[-1][0]:.0f} ms (frame {zimne[-1][1]:.0f}); "
                      f"restart: name {cieple_od_startu[-1][0]:.0f} ms after navigation start, "
                      f"{cieple_od_zaladowania[-1][0]:.0f} ms after load (frame {cieple_od_zaladowania[-1][1]:.0f}); "
                      f"cache file {rozmiary[-1] / 1e6:.2f} MB", flush=True)
        med = lambda l, i: statistics.median(x[i] for x in l)
        print(json.dumps({"cialaDoNazw_ms": med(zimne, 0), "cialaDoKlatki_ms": med(zimne, 1),
                          "restartOdStartu_ms": med(cieple_od_startu, 0),
                          "restartOdZaladowania_ms": med(cieple_od_zaladowania, 0),
                          "restartOdZaladowaniaKlatka_ms": med(cieple_od_zaladowania, 1),
                          "plikCache_MB": rozmiary[-1] / 1e6}))
    finally:
        usun(katalog)


if __name__ == "__main__":
    main()
