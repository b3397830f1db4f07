"""Helpers of the host's tests that work on any system: waiting for a
condition, a generated schedule, throwaway folders, the stand-in game server
and a stand-in push receiver, all on loopback. The desktop's own (X11, D-Bus,
the host's window) are in srodowisko.py."""
import datetime
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

LIMIT = 60.0  # seconds: bound of every wait


def czekaj_na(warunek, opis, limit=LIMIT, co=0.1):
    """Polls `warunek` until it returns something truthy; returns it."""
    koniec = time.monotonic() + limit
    while True:
        wynik = warunek()
        if wynik:
            return wynik
        if time.monotonic() > koniec:
            raise AssertionError(f"timed out waiting for: {opis}")
        time.sleep(co)


def rozpiska(ile, otwarte=False, okna=None):
    """A table schedule of `ile` orders. By default they are tomorrow's, one a
    minute from 06:00, windows of 30 minutes. `otwarte`: every window opened
    an hour ago and closes 14 to 23 hours from now. `okna(i)` gives the i-th
    window (start, end) instead."""
    jutro = datetime.date.today() + datetime.timedelta(days=1)
    teraz = datetime.datetime.now().replace(microsecond=0)
    wiersze = ["[table]",
               "[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]"]
    for i in range(ile):
        if okna:
            od, do = okna(i)
        elif otwarte:
            od = teraz - datetime.timedelta(hours=1)
            do = od + datetime.timedelta(hours=23, minutes=-i)
        else:
            od = datetime.datetime.combine(jutro, datetime.time(6, 0)) + datetime.timedelta(minutes=i)
            do = od + datetime.timedelta(minutes=30)
        # The window's end is a time of day; one before the start is the next day's.
        okno = f"{od:%Y-%m-%d %H:%M:%S}-{do:%H:%M:%S}"
        wejscie = od + datetime.timedelta(hours=3)
        okno_wejscia = f"{wejscie:%Y-%m-%d %H:%M:%S}-{do + datetime.timedelta(hours=3):%H:%M:%S}"
        rodzaj = ("Wyślij OFF[100k na ZAGRODA]", "Wyślij FEJK[100 off]", "Wsparcie", "Wyślij OFF ze szlachcicem")[i % 4]
        wiersze.append(
            f"[*]{i + 1}[|][url=https://pl231.wojowia.pl/game.php?village={10000 + i}&screen=place&target={20000 + 3 * i}]"
            f"{rodzaj}[/url][|]13 443[|]{i % 2}[|]-[|]{okno}[|]{okno_wejscia}[|]"
            f"[coord]{400 + i % 200}|{500 + i % 150}[/coord][|][coord]{450 + i % 90}|{520 + i % 70}[/coord]")
    wiersze.append("[/table]")
    return "\n".join(wiersze) + "\n"


def katalog_tymczasowy():
    return tempfile.mkdtemp(prefix="tykacz-host-")


def usun(katalog):
    shutil.rmtree(katalog, ignore_errors=True)


class SerwerDanych:
    """The stand-in game server (serwer_danych.py) on loopback over HTTPS for
    the given domains, with the host's switches that make the world data
    fetch go to it and trust its certificate."""

    def __init__(self, katalog, domeny=("wojowia.pl", "tykacz-wojowia.pl")):
        self.katalog = os.path.join(katalog, "serwer")
        os.makedirs(self.katalog)
        skrypt = os.path.join(os.path.dirname(os.path.abspath(__file__)), "serwer_danych.py")
        self.proces = subprocess.Popen(["python3", skrypt, self.katalog, *domeny], stdout=subprocess.PIPE, text=True)
        opis = json.loads(self.proces.stdout.readline())
        self.port, self.ca, self.dziennik = opis["port"], opis["ca"], opis["log"]

    def env(self):
        return {"TYKACZ_TEST_CA": self.ca, "TYKACZ_TEST_SERWER": f"127.0.0.1:{self.port}"}

    def zapytania(self):
        """Every request so far: {host, sciezka, naglowki, status}."""
        with open(self.dziennik, encoding="utf-8") as f:
            return [json.loads(linia) for linia in f if linia.strip()]

    def ustaw_tryby(self, tryby):
        """{host: "500" | "przekieruj"}: how a world's map files are answered."""
        self._zapisz("tryby.json", tryby)

    def ustaw_zegary(self, zegary):
        """{host: seconds}: how far ahead (behind when negative) a world's `Date` runs."""
        self._zapisz("zegary.json", zegary)

    def _zapisz(self, nazwa, wartosc):
        sciezka = os.path.join(self.katalog, nazwa)
        with open(sciezka + ".tmp", "w", encoding="utf-8") as f:
            json.dump(wartosc, f)
        os.replace(sciezka + ".tmp", sciezka)

    def swiat(self, host, pliki):
        """Serves these map files ({"village.txt.gz": bytes, ...}) for `host`."""
        folder = os.path.join(self.katalog, "swiaty", host)
        os.makedirs(folder, exist_ok=True)
        for nazwa, tresc in pliki.items():
            with open(os.path.join(folder, nazwa), "wb") as f:
                f.write(tresc)

    def zamknij(self):
        self.proces.terminate()
        self.proces.wait(10)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.zamknij()


def serwer_lokalny(obsluga):
    """An HTTP server on a free loopback port, serving from a thread of its
    own; `shutdown()` it when done."""
    serwer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), obsluga)
    threading.Thread(target=serwer.serve_forever, daemon=True).start()
    return serwer


class OdbiorcaPush(http.server.BaseHTTPRequestHandler):
    """A stand-in push server: answers 200 and writes down every POST as
    (path, Content-Type, JSON body)."""
    zadania = []

    def do_POST(self):
        tresc = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        OdbiorcaPush.zadania.append((self.path, self.headers.get("Content-Type"), json.loads(tresc.decode("utf-8"))))
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"{}")

    def log_message(self, *_):
        pass
