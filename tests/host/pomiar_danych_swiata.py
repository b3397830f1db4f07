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
import os
import statistics
import subprocess
import sys
import gzip
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skrot_skryptu import zapisz_strone  # noqa: E402
from srodowisko import Host, Pulpit  # noqa: E402
from wspolne import SerwerDanych, czekaj_na, katalog_tymczasowy, usun  # noqa: E402
from test_dane_swiata import rozkazy, wczytaj, pliki_map, MODUL_GOTOWY  # noqa: E402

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
        zapisz_strone(f.read(), cel, OBSERWATOR % json.dumps(szukane))


def przebiegi(pulpit, serwer, program, strona, generator, katalog, ile):
    """`ile` runs, each on a fresh profile: the bodies to the name and the
    restart; yields one dict a run (ms, and the cache file's size in bytes)."""
    folder = os.path.join(serwer.katalog, "swiaty", "pl231.wojowia.pl")
    subprocess.run([generator, folder], check=True)
    with gzip.open(os.path.join(folder, "village.txt.gz"), "rt", encoding="utf-8") as f:
        _, nazwa, x, y = f.readline().split(",")[:4]
    szukane = f"{urllib.parse.unquote_plus(nazwa)} ({x}|{y})"
    tekst = rozkazy("pl231").replace("501|600", f"{x}|{y}")
    kopia = os.path.join(katalog, "strona-swiata.html")
    strona_z_obserwatorem(strona, kopia, szukane)
    for n in range(ile):
        profil = os.path.join(katalog, f"profil-swiata-{n}")
        env = {"TYKACZ_PROFIL": profil, **serwer.env()}
        plik_cache = os.path.join(profil, "podreczne", "dane-swiata.txt")
        with Host(pulpit, program, katalog, "return 1;", strona=kopia, env=env) as host:
            host.wynik()
            host.okno()
            czekaj_na(lambda: host.zapytaj(MODUL_GOTOWY), "the page's module")
            przed = len(pliki_map(serwer))
            wczytaj(host, tekst)
            w = czekaj_na(lambda: host.zapytaj(WYNIK), "the name in the plan")
            mapy = pliki_map(serwer)[przed:]
            assert len(mapy) == 3 and all(z["status"] == 200 for z in mapy), mapy
            ostatnia = max(z["czas"] for z in mapy) * 1000
            wynik = {"cialaDoNazw": w["poczatek"] + w["dom"] - ostatnia,
                     "cialaDoKlatki": w["poczatek"] + w["klatka"] - ostatnia}
            wynik["plikCache"] = czekaj_na(lambda: os.path.exists(plik_cache) and os.path.getsize(plik_cache),
                                           "the cache file")
            host.zakoncz()
        with Host(pulpit, program, katalog, "return 1;", strona=kopia, env=env) as host:
            host.wynik()
            przed = len(pliki_map(serwer))
            w = czekaj_na(lambda: host.zapytaj(WYNIK), "the name after the restart")
            assert len(pliki_map(serwer)) == przed
            wynik.update(restartOdStartu=w["dom"], restartOdStartuKlatka=w["klatka"],
                         restartOdZaladowania=w["dom"] - w["zaladowana"],
                         restartOdZaladowaniaKlatka=w["klatka"] - w["zaladowana"])
            host.zakoncz()
        yield wynik


def main():
    program, strona, generator = sys.argv[1:4]
    ile = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    katalog = katalog_tymczasowy()
    wyniki = []
    try:
        with Pulpit() as pulpit, SerwerDanych(katalog) as serwer:
            for n, w in enumerate(przebiegi(pulpit, serwer, program, strona, generator, katalog, ile)):
                wyniki.append(w)
                print(f"run {n + 1}: bodies -> name {w['cialaDoNazw']:.0f} ms (frame {w['cialaDoKlatki']:.0f}); "
                      f"restart: name {w['restartOdStartu']:.0f} ms after navigation start, "
                      f"{w['restartOdZaladowania']:.0f} ms after load (frame {w['restartOdZaladowaniaKlatka']:.0f}); "
                      f"cache file {w['plikCache'] / 1e6:.2f} MB", flush=True)
        med = lambda klucz: statistics.median(w[klucz] for w in wyniki)
        print(json.dumps({"cialaDoNazw_ms": med("cialaDoNazw"), "cialaDoKlatki_ms": med("cialaDoKlatki"),
                          "restartOdStartu_ms": med("restartOdStartu"),
                          "restartOdZaladowania_ms": med("restartOdZaladowania"),
                          "restartOdZaladowaniaKlatka_ms": med("restartOdZaladowaniaKlatka"),
                          "plikCache_MB": wyniki[-1]["plikCache"] / 1e6}))
    finally:
        usun(katalog)


if __name__ == "__main__":
    main()
