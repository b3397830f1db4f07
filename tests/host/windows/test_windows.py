#!/usr/bin/env python3
"""tykacz.exe under wine on a desktop of its own (Xvfb, openbox, an XEmbed
tray), in one fresh prefix: first without a WebView2 runtime, then with the
stand-in runtime planted where EdgeUpdate registers the real one.

    python3 test_windows.py <tykacz.exe> <stand-in EmbeddedBrowserWebView.dll> <stand-in toast classes .dll>
                            <index.html> <tykacz_host_testy.exe> [test names...]
"""
import contextlib
import glob
import http.server
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine import POCHODZENIE, TYTUL, Pulpit, Tykacz, Wine, czekaj_na, sciezka_wine  # noqa: E402
from srodowisko import uruchom_testy  # noqa: E402
from serwer_danych import certyfikat  # noqa: E402
from wspolne import SerwerDanych  # noqa: E402

PROGRAM, ATRAPA, ATRAPA_TOASTOW, STRONA, TESTY_HOSTA = sys.argv[1:6]
WYBRANE = sys.argv[6:]
ID_APLIKACJI = "pl.wojowia.tykacz"


def test_bez_runtime(wine, katalog):
    """No runtime: the start-up line, a message box saying where the runtime comes from, a non-zero exit."""
    t = Tykacz(wine, PROGRAM, katalog)
    okno = czekaj_na(lambda: wine.pulpit.uruchom("xdotool", "search", "--name", "brak WebView2").stdout.split(),
                     "the message box")[0]
    czekaj_na(lambda: any(l.startswith("nie udalo sie uruchomic tykacza: ") for l in t.stderr), "the failure line")
    wine.pulpit.uruchom("xdotool", "windowactivate", "--sync", okno, "key", "Return")
    assert t.kod() == 1


def test_strona_z_polityka(wine, katalog):
    """The page from memory with its policy and hash; nothing else is served; a plain page's settings."""
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        strona = t.czekaj_na_wpis(lambda w: w.get("zadanie") == POCHODZENIE + "/index.html", "the page's request")
        with open(STRONA + ".sha256") as f:
            skrot = f.read().strip()
        assert strona["status"] == 200, strona
        assert strona["dlugosc"] == os.path.getsize(STRONA), strona
        naglowki = dict(l.split(": ", 1) for l in strona["naglowki"].split("\r\n"))
        assert naglowki == {
            "Content-Type": "text/html; charset=utf-8",
            "Content-Security-Policy": "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self' "
                                       f"'unsafe-inline' 'sha256-{skrot}' 'wasm-unsafe-eval'",
            "Cache-Control": "no-store", "X-Content-Type-Options": "nosniff"}, naglowki
        ustawienia = {w["ustawienie"]: w["wartosc"] for w in t.zapis() if "ustawienie" in w}
        assert ustawienia == {"AreDevToolsEnabled": False, "IsStatusBarEnabled": False,
                              "AreDefaultContextMenusEnabled": False, "AreHostObjectsAllowed": False,
                              "IsZoomControlEnabled": False, "IsWebMessageEnabled": True, "IsScriptEnabled": True,
                              "AreDefaultScriptDialogsEnabled": False}
        skrypty = [w["skryptStartowy"] for w in t.zapis() if "skryptStartowy" in w]
        assert "mostTykacza" in skrypty[0] and "window.chrome.webview" in skrypty[0], skrypty
        # The runtime registers the scripts later than the call: the page is loaded only once all are in.
        nawigacja = next(w for w in t.zapis() if "navigate" in w)
        assert nawigacja == {"navigate": POCHODZENIE + "/index.html", "niegotoweSkrypty": 0}, nawigacja
        profil = t.czekaj_na_wpis(lambda w: "profil" in w, "the environment")["profil"]
        assert "\\AppData\\Local\\Tykacz Wojowia\\" in profil, profil

        for adres, status in [(POCHODZENIE + "/inne.js", 404), (POCHODZENIE + "/index.html?x=1#y", 200),
                              (POCHODZENIE + "/../index.htm", 404)]:
            t.wejscie({"zadanie": adres})
            w = t.czekaj_na_wpis(lambda w: w.get("zadanie") == adres, adres)
            assert w["status"] == status, w
        # The page's process fails: the page is loaded again, and the line says so.
        t.wejscie({"awaria": True})
        t.czekaj_na_wpis(lambda w: "przeladowanie" in w, "the page loaded again")
        assert any(l.startswith("nie udalo sie utrzymac strony: ") for l in t.stderr), t.stderr
        # Another origin is not the host's to serve: the page's policy keeps it out.
        t.wejscie({"zadanie": "https://wojowia.pl/map/village.txt"})
        assert not t.czekaj_na_wpis(lambda w: w.get("zadanie") == "https://wojowia.pl/map/village.txt",
                                    "the other origin")["przechwycone"]
    finally:
        t.zakoncz()


def test_skrypt_odrzucony(wine, katalog):
    """A start-up script the runtime fails to register: start-up fails with its line, the page never loaded."""
    t = Tykacz(wine, PROGRAM, katalog, env={"TYKACZ_ATRAPA_SKRYPT_BLAD": "1"})
    assert t.kod() == 1
    czekaj_na(lambda: any(l.startswith("nie udalo sie uruchomic tykacza: nie mozna dodac skryptu strony: ")
                          for l in t.stderr), "the failure line")
    assert not any("navigate" in w for w in t.zapis()), t.zapis()


KLIENT = r"Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
STAN = r"Software\Microsoft\EdgeUpdate\ClientState\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
APLIKACJA = r"C:\Program Files (x86)\Microsoft\EdgeWebView\Application"


def test_uklady_runtime(wine, katalog):
    """The runtime a start would load (`--sprawdz-runtime`, as the installer asks) for the registry
    layouts EdgeUpdate and the runtime's installer leave; the choosing in full is the unit test's."""
    przypadki = [
        ("EBWebView per machine, 32-bit view", [("HKLM", STAN, "EBWebView", APLIKACJA + r"\121.0.2277.128")],
         [APLIKACJA + r"\121.0.2277.128"], APLIKACJA + r"\121.0.2277.128"),
        ("location missing", [("HKCU", KLIENT, "pv", "120.0.2210.91")], [r"C:\atrapa\120.0.2210.91"], None),
        ("the default folder only", [], [APLIKACJA + r"\119.0.2151.97"], APLIKACJA + r"\119.0.2151.97"),
        ("an older one refused, per user", [("HKCU", KLIENT, "pv", "91.0.864.59"), ("HKCU", KLIENT, "location", r"C:\stare"),
                                           ("HKCU", STAN, "EBWebView", r"C:\nowe\122.0.2365.92")],
         [r"C:\stare\91.0.864.59", r"C:\nowe\122.0.2365.92"], r"C:\nowe\122.0.2365.92"),
        ("a newer one without its DLL skipped", [("HKCU", STAN, "EBWebView", r"C:\pusty\130.0.1.1"),
                                                ("HKCU", KLIENT, "pv", "120.0.2210.91"), ("HKCU", KLIENT, "location", r"C:\atrapa")],
         [r"C:\atrapa\120.0.2210.91"], r"C:\atrapa\120.0.2210.91"),
    ]

    def wyczysc():
        for korzen, widok in [("HKLM", ["/reg:32"]), ("HKLM", ["/reg:64"]), ("HKCU", [])]:
            for klucz in (KLIENT, STAN):
                wine.reg("delete", korzen + "\\" + klucz, "/f", *widok)
        for folder in ["atrapa", "stare", "nowe", "pusty", os.path.join("Program Files (x86)", "Microsoft")]:
            shutil.rmtree(os.path.join(wine.prefiks, "drive_c", folder), ignore_errors=True)
        os.makedirs(os.path.join(wine.prefiks, "drive_c", "pusty", "130.0.1.1"))

    try:
        for opis, wartosci, foldery, oczekiwany in przypadki:
            wyczysc()
            for korzen, klucz, nazwa, wartosc in wartosci:
                # Per machine in the 32-bit view, where EdgeUpdate writes.
                wine.reg("add", korzen + "\\" + klucz, "/v", nazwa, "/d", wartosc, "/f", *(["/reg:32"] if korzen == "HKLM" else []))
            for folder in foldery:
                wine.zasadz_dll(ATRAPA, folder)
            r = subprocess.run(["wine", PROGRAM, "--sprawdz-runtime"], env=wine.env(), capture_output=True, text=True,
                               timeout=120)
            dll = oczekiwany + r"\EBWebView\x64\EmbeddedBrowserWebView.dll" if oczekiwany else "brak"
            assert f"srodowisko WebView2: {dll}" in r.stderr.splitlines(), (opis, r.stderr)
            assert r.returncode == (0 if oczekiwany else 2), (opis, r.returncode)
    finally:
        wyczysc()
        wine.zasadz_runtime(ATRAPA)


def test_polecenia(wine, katalog):
    """Every command with good and bad arguments: the answer, or the rejection with nothing done."""
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        t.okno()
        przypadki = [
            ("ustaw_tooltip", {"tekst": "Następny: 12:00:05 — Wieś"}, True),
            ("ustaw_tooltip", {"tekst": "ż" * 300}, True),  # past the tray's limit: shortened, never failed
            ("ustaw_tooltip", {"tekst": ""}, True),
            ("ustaw_tooltip", {}, False),
            ("ustaw_tooltip", {"tekst": 5}, False),
            ("powiadom", {"tytul": "a"}, False),
            ("powiadom", {"tytul": 1, "tresc": "b"}, False),
            ("wyslij_push", {"url": "http://127.0.0.1:9/"}, False),
            ("wyslij_push", {"url": 5, "ladunek": {}}, False),
            ("zdejmij_z_wierzchu", [1], False),
            ("nie_ma_takiego", {}, False),
            ("pokaz_na_wierzchu", None, True),
            ("zdejmij_z_wierzchu", None, True),
        ]
        for polecenie, argumenty, dobre in przypadki:
            odpowiedz = t.wywolaj(polecenie, argumenty)
            if dobre:
                assert odpowiedz.get("wynik", "brak") is None and "blad" not in odpowiedz, (polecenie, odpowiedz)
            else:
                assert isinstance(odpowiedz.get("blad"), str) and odpowiedz["blad"], (polecenie, argumenty, odpowiedz)
        # Not one of the bridge's messages: no answer, a line on stderr, the host goes on.
        t.wyslij("to nie JSON")
        assert t.wywolaj("zdejmij_z_wierzchu")["wynik"] is None
    finally:
        t.zakoncz()


def test_okno(wine, katalog):
    """440 × 860 centred; closing hides; on top on and off. (The minimum size holds where Windows sizes
    the frame; wine leaves sizing to the X window manager and passes it no minimum.)"""
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        czekaj_na(t.widoczne, "the window shown")
        g = t.geometria()
        assert (g["szerokosc"], g["wysokosc"]) == (440, 860), g
        assert abs(g["x"] + 220 - wine.pulpit.szerokosc // 2) <= 2, g
        assert abs(g["y"] + 430 - wine.pulpit.wysokosc // 2) <= 40, g  # the title bar above

        # A moved window tells the web view, which places its popups by it.
        def powiadomienia():
            return sum("polozenieRodzica" in w for w in t.zapis())
        przed = powiadomienia()
        wine.pulpit.uruchom("xdotool", "windowmove", t.okno(), "40", "50")
        czekaj_na(lambda: powiadomienia() > przed, "the web view told of the move")

        assert wine.pulpit.uruchom("wmctrl", "-c", TYTUL).returncode == 0
        czekaj_na(lambda: not t.widoczne(), "the window hidden")
        assert t.proces.poll() is None

        assert t.wywolaj("pokaz_na_wierzchu")["wynik"] is None
        czekaj_na(lambda: t.widoczne() and t.na_wierzchu(), "the window shown on top")
        assert t.wywolaj("zdejmij_z_wierzchu")["wynik"] is None
        czekaj_na(lambda: not t.na_wierzchu(), "the window no longer on top")
        assert t.widoczne()
    finally:
        t.zakoncz()


def test_ukryta_strona_w_pelnym_tempie(wine, katalog):
    """The environment gets the arguments that keep a hidden page's timers at pace, after the user's own;
    the controller stays visible and keeps its size while the window is minimised and hidden, and the
    host's tick reaches the hidden page."""
    t = Tykacz(wine, PROGRAM, katalog, env={"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS": "--lang=pl"})
    try:
        nasze = ("--disable-background-timer-throttling --disable-renderer-backgrounding "
                 "--disable-backgrounding-occluded-windows")
        w = t.czekaj_na_wpis(lambda w: "argumentyPrzegladarki" in w, "the environment's options")
        assert w == {"argumentyPrzegladarki": "--lang=pl " + nasze, "wersjaZgodna": "86.0.616.0",
                     "zmiennaArgumentow": "--lang=pl " + nasze}, w
        czekaj_na(t.widoczne, "the window shown")
        pelne = t.czekaj_na_wpis(lambda w: "granice" in w and min(w["granice"]) > 0, "the page's bounds")["granice"]

        # Minimised, then brought back on top: the bounds set on the way back come after the minimising.
        przed = len(t.zapis())
        assert wine.pulpit.uruchom("xdotool", "windowminimize", t.okno()).returncode == 0
        czekaj_na(lambda: not t.widoczne(), "the window minimised")
        assert t.wywolaj("pokaz_na_wierzchu")["wynik"] is None
        czekaj_na(t.widoczne, "the window back")
        assert wine.pulpit.uruchom("wmctrl", "-c", TYTUL).returncode == 0
        czekaj_na(lambda: not t.widoczne(), "the window hidden")
        # The host's own tick goes on reaching the hidden page.
        tiki = lambda: [m for m in t.do_strony() if m.get("zdarzenie") == "tik"]  # noqa: E731
        ile = len(tiki())
        czekaj_na(lambda: len(tiki()) >= ile + 2, "the host's ticks to the hidden page")
        assert t.wywolaj("pokaz_na_wierzchu")["wynik"] is None
        czekaj_na(lambda: t.widoczne() and len([w for w in t.zapis()[przed:] if w.get("granice") == pelne]) >= 1,
                  "the bounds after the window came back")

        zapis = t.zapis()
        assert [w["widocznyKontroler"] for w in zapis if "widocznyKontroler" in w] == [True], zapis
        assert all(min(w["granice"]) > 0 for w in zapis if "granice" in w), [w for w in zapis if "granice" in w]
    finally:
        t.zakoncz()


def test_zasobnik(wine, katalog):
    """The icon docked in the X tray; left click shows the hidden window (not on top); right click opens
    the menu; "Zakończ" exits 0. (The clicks are played to wine's icon window: X clicks do not always
    reach wine's XEmbed icon.)"""
    t = Tykacz(wine, PROGRAM, katalog)
    czekaj_na(t.widoczne, "the window shown")
    t.ikona()
    wine.pulpit.uruchom("wmctrl", "-c", TYTUL)
    czekaj_na(lambda: not t.widoczne(), "the window hidden")
    t.kliknij_ikone("lewy", t.widoczne, "the window shown by the icon")
    assert not t.na_wierzchu()

    wine.pulpit.uruchom("wmctrl", "-c", TYTUL)
    czekaj_na(lambda: not t.widoczne(), "the window hidden")
    mx, my, ms, mw = t.kliknij_ikone("prawy", t.menu_otwarte, "the tray menu")
    assert not t.widoczne()
    t.kliknij(mx + ms // 2, my + mw // 4)  # "Pokaż"
    czekaj_na(t.widoczne, "the window shown by the menu")

    mx, my, ms, mw = t.kliknij_ikone("prawy", t.menu_otwarte, "the tray menu")
    t.kliknij(mx + ms // 2, my + 3 * mw // 4)  # "Zakończ"
    assert t.kod() == 0


KLASA_AKTYWATORA = "{E03081EE-0396-42DC-8F1A-B02CD0C49618}"


def wartosci_klucza(wine, klucz):
    r = wine.reg("query", klucz)
    return {w[0]: w[2] for w in (l.split(None, 2) for l in r.stdout.splitlines() if l.startswith("    ")) if len(w) == 3}


def linia_aktywatora(wine):
    """The activator's LocalServer32 line split as Windows starts it: [program, switch]."""
    linia = wartosci_klucza(wine, rf"HKCU\Software\Classes\CLSID\{KLASA_AKTYWATORA}\LocalServer32")["(Default)"]
    program, reszta = linia[1:].split('" ', 1)
    return [program, *reszta.split()]


def sprawdz_png(sciezka):
    """A whole PNG as a reader takes it: every chunk's CRC, the image data inflated to 256 RGBA rows."""
    import struct
    import zlib
    with open(sciezka, "rb") as f:
        d = f.read()
    assert d[:8] == b"\x89PNG\r\n\x1a\n", sciezka
    kawalki, i = {}, 8
    while i < len(d):
        (n,), typ = struct.unpack_from(">I", d, i), d[i + 4:i + 8]
        tresc = d[i + 8:i + 8 + n]
        assert struct.unpack_from(">I", d, i + 8 + n)[0] == zlib.crc32(typ + tresc), typ
        kawalki[typ] = tresc
        i += 12 + n
    assert struct.unpack(">IIBB", kawalki[b"IHDR"][:10]) == (256, 256, 8, 6), kawalki[b"IHDR"]
    surowe = zlib.decompress(kawalki[b"IDAT"])
    assert len(surowe) == 256 * (1 + 256 * 4) and b"IEND" in kawalki
    assert surowe[128 * 1025 + 1 + 128 * 4 + 3] == 255  # the clock's middle is opaque


def test_tozsamosc_i_jedna_instancja(wine, katalog):
    """The toast identity in HKCU at every start (name, the icon drawn into the profile as a PNG, the activator as a
    per-user local server); a second start brings the first window back and exits 0."""
    klucz = rf"HKCU\SOFTWARE\Classes\AppUserModelId\{ID_APLIKACJI}"
    wine.reg("delete", klucz, "/f")
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        czekaj_na(t.widoczne, "the window shown")
        wartosci = wartosci_klucza(wine, klucz)
        assert set(wartosci) == {"DisplayName", "IconUri", "CustomActivator"}, wartosci
        assert wartosci["DisplayName"] == "Tykacz Wojowia" and wartosci["CustomActivator"] == KLASA_AKTYWATORA, wartosci
        assert wartosci["IconUri"].endswith("\\AppData\\Local\\Tykacz Wojowia\\tykacz.png"), wartosci
        sprawdz_png(os.path.join(wine.prefiks, "drive_c", *wartosci["IconUri"][3:].split("\\")))
        assert linia_aktywatora(wine) == [sciezka_wine(PROGRAM), "--z-powiadomienia"]

        wine.pulpit.uruchom("wmctrl", "-c", TYTUL)
        czekaj_na(lambda: not t.widoczne(), "the window hidden")
        drugi = Tykacz(wine, PROGRAM, os.path.join(katalog, "drugi"))
        assert drugi.kod() == 0
        czekaj_na(t.widoczne, "the first window shown again")
        assert t.proces.poll() is None
    finally:
        t.zakoncz()


def test_czuwanie_i_uruchamianie(wine, katalog):
    """Keeping awake answers what holds (the execution state itself, the wake
    timer and the suspend message need a real Windows); the start at login is
    the Run value "Tykacz Wojowia": the quoted program with the tray switch,
    looked at, written and removed."""
    klucz = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        t.okno()
        teraz = int(time.time() * 1000)
        odpowiedz = t.wywolaj("czuwaj", {"nieUsypiaj": True, "alarm": teraz + 600_000, "koniec": teraz + 660_000,
                                          "powod": "Wysyłka o 03:12:40", "ostrzezenie": None})
        assert odpowiedz.get("wynik") == {"trzyma": True, "blad": None}, odpowiedz
        assert isinstance(t.wywolaj("czuwaj", {"alarm": 5}).get("blad"), str)

        def wartosc():
            r = wine.reg("query", klucz, "/v", "Tykacz Wojowia")
            linie = [l.strip().split("    ") for l in r.stdout.splitlines() if l.startswith("    ")]
            return linie[0][1:] if r.returncode == 0 and linie else None
        assert t.wywolaj("uruchamiaj_po_zalogowaniu", {})["wynik"] == {"wlaczony": False, "blad": None}
        assert t.wywolaj("uruchamiaj_po_zalogowaniu", {"wlaczony": True})["wynik"] == {"wlaczony": True, "blad": None}
        typ, dane = wartosc()
        assert typ == "REG_SZ" and dane.startswith('"') and dane.lower().endswith('tykacz.exe" --w-zasobniku'), dane
        assert t.wywolaj("uruchamiaj_po_zalogowaniu", {})["wynik"]["wlaczony"] is True
        assert t.wywolaj("uruchamiaj_po_zalogowaniu", {"wlaczony": False})["wynik"] == {"wlaczony": False, "blad": None}
        assert wartosc() is None
    finally:
        t.zakoncz()

    # Started as the Run value starts it: in the tray, the window hidden until the icon brings it.
    t = Tykacz(wine, PROGRAM, os.path.join(katalog, "w-zasobniku"), argumenty=["--w-zasobniku"])
    try:
        t.ikona()
        assert t.wywolaj("zdejmij_z_wierzchu")["wynik"] is None  # the page's bridge runs
        widoczne = wine.pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", f"^{TYTUL}$").stdout.split()
        assert not widoczne, widoczne
        t.kliknij_ikone("lewy", t.widoczne, "the window shown by the icon")
    finally:
        t.zakoncz()


class Odbiorca(http.server.BaseHTTPRequestHandler):
    """A push server on loopback: the path's first part is the status it answers with."""
    odebrane = []

    def do_POST(self):
        tresc = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        Odbiorca.odebrane.append((self.path, self.headers.get("Content-Type"), tresc))
        status = int(self.path.strip("/").split("/")[0])
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *_):
        pass


def test_push(wine, katalog):
    """Accepted, 403, refused, no scheme, an untrusted certificate, a server that never answers (cut at 10 s):
    one "push-blad" per failure, its line on stderr and in the log file."""
    serwer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Odbiorca)
    threading.Thread(target=serwer.serve_forever, daemon=True).start()
    port = serwer.server_address[1]
    cichy = socket.socket()
    cichy.bind(("127.0.0.1", 0))
    cichy.listen(8)  # accepts connections and never answers
    zamkniety = socket.socket()
    zamkniety.bind(("127.0.0.1", 0))
    port_zamkniety = zamkniety.getsockname()[1]
    zamkniety.close()
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        t.okno()
        ladunek = {"topic": "t", "title": "Atak — Wieś", "message": "ż\nź", "priority": 5}

        def bledy():
            return [m["dane"] for m in t.do_strony() if m.get("zdarzenie") == "push-blad"]

        assert t.wywolaj("wyslij_push", {"url": f"http://127.0.0.1:{port}/200/", "ladunek": ladunek})["wynik"] is None
        czekaj_na(lambda: Odbiorca.odebrane, "the accepted push")
        sciezka, typ, tresc = Odbiorca.odebrane[0]
        assert typ == "application/json" and __import__("json").loads(tresc) == ladunek, (typ, tresc)

        for adres in [f"http://127.0.0.1:{port}/403/", f"http://127.0.0.1:{port_zamkniety}/", "127.0.0.1:1/brak"]:
            przed = len(bledy())
            assert t.wywolaj("wyslij_push", {"url": adres, "ladunek": ladunek})["wynik"] is None
            czekaj_na(lambda: len(bledy()) > przed, f"push-blad for {adres}")
            assert bledy()[-1].startswith("nie udalo sie wyslac push: "), bledy()
        assert "403" in bledy()[0], bledy()
        assert len(bledy()) == 3, bledy()  # none for the accepted one

        # A certificate nobody vouches for is a failure.
        klucz, cert = certyfikat(katalog, ["localhost"])
        kontekst = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        kontekst.load_cert_chain(cert, klucz)
        szyfrowany = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Odbiorca)
        szyfrowany.socket = kontekst.wrap_socket(szyfrowany.socket, server_side=True)
        threading.Thread(target=szyfrowany.serve_forever, daemon=True).start()
        przyjete = len(Odbiorca.odebrane)
        assert t.wywolaj("wyslij_push", {"url": f"https://localhost:{szyfrowany.server_address[1]}/200/",
                                         "ladunek": ladunek})["wynik"] is None
        czekaj_na(lambda: len(bledy()) == 4, "push-blad for the untrusted certificate")
        assert len(Odbiorca.odebrane) == przyjete
        szyfrowany.shutdown()

        poczatek = time.monotonic()
        assert t.wywolaj("wyslij_push", {"url": f"http://127.0.0.1:{cichy.getsockname()[1]}/",
                                         "ladunek": ladunek})["wynik"] is None
        czekaj_na(lambda: len(bledy()) == 5, "push-blad for the silent server", limit=40)
        uplynelo = time.monotonic() - poczatek
        assert 9 <= uplynelo <= 30, uplynelo
        assert sum(l.startswith("nie udalo sie wyslac push: ") for l in t.stderr) == 5, t.stderr
        # The same lines in the log file of the profile folder, for a program without a console.
        dziennik = czekaj_na(lambda: glob.glob(os.path.join(wine.prefiks, "drive_c", "users", "*", "AppData", "Local",
                                                            "Tykacz Wojowia", "**", "tykacz.log"), recursive=True),
                             "the log file")[0]
        with open(dziennik, encoding="utf-8") as f:
            assert sum(l.startswith("nie udalo sie wyslac push: ") for l in f) == 5
    finally:
        t.zakoncz()
        serwer.shutdown()
        cichy.close()


def test_pobieranie_i_plik_cache(wine, katalog):
    """The host's fetch and cache file tests built for Windows, over WinHTTP to the stand-in game server
    (reached as a proxy through CONNECT, its certificate trusted by the test switch alone)."""
    with SerwerDanych(katalog) as serwer:
        opis = {"port": serwer.port, "ca": sciezka_wine(serwer.ca), "log": sciezka_wine(serwer.dziennik),
                "katalog": sciezka_wine(serwer.katalog)}
        r = subprocess.run(["wine", TESTY_HOSTA, "--gtest_brief=1"], env=wine.env(TYKACZ_SERWER_DANYCH=json.dumps(opis)),
                           capture_output=True, text=True, timeout=600)
        assert r.returncode == 0, r.stdout[-6000:] + r.stderr[-2000:]


def test_pobierz_dane(wine, katalog):
    """The page's world data request through the program: in the scope it is fetched and laid down under
    the page's origin; out of it nothing is sent."""
    with SerwerDanych(katalog) as serwer:
        env = {"TYKACZ_TEST_SERWER": f"127.0.0.1:{serwer.port}", "TYKACZ_TEST_CA": sciezka_wine(serwer.ca)}
        t = Tykacz(wine, PROGRAM, katalog, env=env)
        try:
            t.okno()
            odpowiedz = t.wywolaj("pobierz_dane", {"adres": "https://pl231.wojowia.pl/map/ally.txt.gz", "naglowki": {}})
            wynik = odpowiedz.get("wynik") or {}
            assert wynik.get("status") == 200 and wynik.get("adres", "").startswith(POCHODZENIE + "/"), odpowiedz
            t.wejscie({"zadanie": wynik["adres"], "naglowki": {"Referer": POCHODZENIE + "/index.html"}})
            cialo = t.czekaj_na_wpis(lambda w: w.get("zadanie") == wynik["adres"], "the body")
            assert cialo["status"] == 200 and cialo["poczatek"].startswith("1,Bractwo+%C5%BBbika,"), cialo
            przed = len(serwer.zapytania())
            for adres in ["https://evil.example/map/ally.txt.gz", "http://pl231.wojowia.pl/map/ally.txt.gz"]:
                assert "adres poza zakresem" in t.wywolaj("pobierz_dane", {"adres": adres, "naglowki": {}}).get("blad", "")
            assert len(serwer.zapytania()) == przed
        finally:
            t.zakoncz()


def test_dialogi_i_uprawnienia(wine, katalog):
    """The page's confirmation as the window's message box (OK and Escape), an alert, a permission denied;
    a file the page offers saved where the save dialog says (a file there replaced), or not at all."""
    zapis = os.path.join(katalog, "zapis")
    os.makedirs(zapis)
    with open(os.path.join(zapis, "rozpiska.txt"), "w") as f:
        f.write("stara")
    t = Tykacz(wine, PROGRAM, katalog, env={"TYKACZ_TEST_ZAPIS": sciezka_wine(zapis)})
    try:
        t.okno()
        pytanie = "Usunąć 3 rozkazy?\n\nTego nie da się cofnąć."
        for klawisz, przyjety in [("Return", True), ("Escape", False)]:
            t.wejscie({"dialog": "confirm", "tekst": pytanie})
            t.nacisnij_w_oknie("^Tykacz Wojowia$", klawisz)
            assert t.czekaj_na_wpis(lambda w: w.get("dialog") == pytanie and w.get("przyjety") == przyjety,
                                    f"the confirmation answered with {klawisz}")
        t.wejscie({"dialog": "alert", "tekst": "Uwaga"})
        t.nacisnij_w_oknie("^Tykacz Wojowia$", "Return")
        t.czekaj_na_wpis(lambda w: w.get("dialog") == "Uwaga", "the alert closed")
        for rodzaj in [1, 4, 5]:  # microphone, notifications, clipboard read
            t.wejscie({"uprawnienie": rodzaj})
            assert t.czekaj_na_wpis(lambda w: w.get("uprawnienie") == rodzaj, "the permission")["stan"] == 2
        t.wejscie({"pobieranie": "C:\\users\\gracz\\Downloads\\rozpiska.txt"})
        w = t.czekaj_na_wpis(lambda w: "pobrane" in w, "the download's destination")
        assert w == {"pobrane": sciezka_wine(os.path.join(zapis, "rozpiska.txt")), "anulowane": False,
                     "obsluzone": True}, w
        assert not os.path.exists(os.path.join(zapis, "rozpiska.txt"))  # replaced: the runtime writes it anew
    finally:
        t.zakoncz()

    # Without the test switch: wine's own save dialog of the window.
    t = Tykacz(wine, PROGRAM, os.path.join(katalog, "dialog"))
    try:
        t.okno()
        for klawisz, anulowane in [("Escape", True), ("Return", False)]:
            t.wejscie({"pobieranie": "C:\\users\\gracz\\Downloads\\rozpiska (2).txt"})
            t.nacisnij_w_oknie("^(Save As|Zapisz jako)$", klawisz)
            w = t.czekaj_na_wpis(lambda w: "pobrane" in w and w["anulowane"] == anulowane, f"the save dialog's {klawisz}")
            assert w["obsluzone"], w
            if not anulowane:
                assert w["pobrane"].endswith("\\rozpiska (2).txt") and ":\\" in w["pobrane"], w
    finally:
        t.zakoncz()


def test_odnosniki(wine, katalog):
    """Web addresses go to the default browser (ShellExecute); nothing else is opened or shown in the window."""
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        t.okno()
        for adres in ["https://wojowia.pl/game.php?screen=place", "file:///C:/windows/win.ini"]:
            t.wejscie({"nawiguj": adres})
            assert t.czekaj_na_wpis(lambda w: w.get("nawigacja") == adres, adres)["anulowana"]
            t.wejscie({"noweOkno": adres})
            assert t.czekaj_na_wpis(lambda w: w.get("noweOkno") == adres, adres)["obsluzone"]
        n = 900
        t.wyslij({"id": n, "otworz": "http://wojowia.pl/a"})
        odpowiedz = czekaj_na(lambda: next((m for m in t.do_strony() if m.get("id") == n), None), "the opening")
        assert "blad" not in odpowiedz, odpowiedz
        t.wyslij({"id": n + 1, "otworz": "mailto:gracz@example.com"})
        odpowiedz = czekaj_na(lambda: next((m for m in t.do_strony() if m.get("id") == n + 1), None), "the refusal")
        assert "blad" in odpowiedz, odpowiedz
        czekaj_na(lambda: len(wine.otwarte_adresy()) >= 3, "the browser started three times")
        assert sorted(wine.otwarte_adresy()) == sorted(["https://wojowia.pl/game.php?screen=place"] * 2 +
                                                       ["http://wojowia.pl/a"]), wine.otwarte_adresy()
    finally:
        t.zakoncz()


def test_dymek(wine, katalog):
    """Without a toast manager (wine has none): the tray's balloon. (Wine's tray does not report a click on
    it, so that the click brings the window back is for a real Windows to show.)"""
    t = Tykacz(wine, PROGRAM, katalog)
    try:
        t.ikona()
        assert t.wywolaj("powiadom", {"tytul": "Atak za 1 min", "tresc": "Wieś — cel"})["wynik"] is None
        t.dymek()
        assert not any("powiadomienia" in l for l in t.stderr), t.stderr
    finally:
        t.zakoncz()


def test_toasty(wine, katalog):
    """Through the toast classes registered in the prefix: the escaped XML under the program's identity;
    activation brings the window back (not on top), dismissal changes nothing; two at once are two. An
    urgent one with the page's buttons is a reminder; its button's activation goes to the page as
    "przycisk-powiadomienia" and leaves the window hidden."""
    wine.zasadz_toasty(ATRAPA_TOASTOW)
    t = Tykacz(wine, PROGRAM, katalog, env={"TYKACZ_ATRAPA_POWIADOMIEN": t_katalog(katalog)})
    try:
        czekaj_na(t.widoczne, "the window shown")
        wine.pulpit.uruchom("wmctrl", "-c", TYTUL)
        czekaj_na(lambda: not t.widoczne(), "the window hidden")
        for tytul, tresc in [("Atak <5> za 1 min — Wieś", "Żółć & \"gęś\"\nlinia 2"), ("Drugi", "ten sam\nmoment")]:
            assert t.wywolaj("powiadom", {"tytul": tytul, "tresc": tresc})["wynik"] is None
        toasty = czekaj_na(lambda: len(toasty_z(katalog)) == 2 and toasty_z(katalog), "two toasts")
        assert {w["aumid"] for w in toasty} == {ID_APLIKACJI}
        assert any(w["xml"] == '<toast launch="pokaz"><visual><binding template="ToastGeneric"><text>Atak &lt;5&gt; '
                   'za 1 min — Wieś</text><text>Żółć &amp; &quot;gęś&quot;\nlinia 2</text></binding></visual></toast>'
                   for w in toasty), toasty
        odrzucany = next(w["toast"] for w in toasty if "Drugi" in w["xml"])
        wejscie_toastow(katalog, {"odrzuc": odrzucany})
        wejscie_toastow(katalog, {"aktywuj": 1 - odrzucany})
        czekaj_na(t.widoczne, "the window shown by the toast")
        assert not t.na_wierzchu()

        wine.pulpit.uruchom("wmctrl", "-c", TYTUL)
        czekaj_na(lambda: not t.widoczne(), "the window hidden again")
        przycisk = {"id": "zrobione:https://pl231.wojowia.pl/game.php?village=1|5", "etykieta": "✓ zrobione"}
        assert t.wywolaj("powiadom", {"tytul": "OFF o 10:00:00", "tresc": "#1", "pilne": True,
                                      "przyciski": [przycisk]})["wynik"] is None
        pilny = czekaj_na(lambda: len(toasty_z(katalog)) == 3 and toasty_z(katalog)[2], "the urgent toast")
        assert pilny["xml"].startswith('<toast launch="pokaz" scenario="reminder">'), pilny
        assert ('<action content="✓ zrobione" arguments="przycisk:' + przycisk["id"] + '" activationType="foreground"/>'
                in pilny["xml"]), pilny
        wejscie_toastow(katalog, {"aktywuj": pilny["toast"], "argumenty": "przycisk:" + przycisk["id"]})
        zdarzenia = czekaj_na(lambda: [m["dane"] for m in t.do_strony() if m.get("zdarzenie") == "przycisk-powiadomienia"],
                              "the button's event in the page")
        assert zdarzenia == [przycisk["id"]], zdarzenia
        assert not t.widoczne(), "the page's button leaves the window alone"
        # A click Windows hands to the registered activator (as after the toast's own handlers are gone):
        # the window comes back the same way.
        wejscie_toastow(katalog, {"aktywator": "rozkaz=7", "aumid": ID_APLIKACJI})
        w = czekaj_na(lambda: next((w for w in toasty_z(katalog) if "aktywator" in w), None), "the activator called")
        assert w == {"aktywator": KLASA_AKTYWATORA, "argumenty": "rozkaz=7", "wynik": 0}, w
        czekaj_na(t.widoczne, "the window shown by the activator")
        assert not any("powiadomienia" in l for l in t.stderr), t.stderr
    finally:
        t.zakoncz()
        wine.usun_toasty()


def test_aktywator_uruchamia_program(wine, katalog):
    """The activator's registered line (as Windows starts it for a click on a toast of a closed program,
    with COM's "-Embedding"): the program starts with its window; while it runs, the same line hands over."""
    pierwszy = Tykacz(wine, PROGRAM, os.path.join(katalog, "rejestracja"))  # registered at every start
    czekaj_na(pierwszy.widoczne, "the window shown")
    pierwszy.zakoncz()
    program, *przelaczniki = linia_aktywatora(wine)
    assert program == sciezka_wine(PROGRAM)
    t = Tykacz(wine, program, katalog, argumenty=[*przelaczniki, "-Embedding"])
    try:
        czekaj_na(t.widoczne, "the window of the program started by the activator")
        wine.pulpit.uruchom("wmctrl", "-c", TYTUL)
        czekaj_na(lambda: not t.widoczne(), "the window hidden")
        drugi = Tykacz(wine, program, os.path.join(katalog, "drugi"), argumenty=[*przelaczniki, "-Embedding"])
        assert drugi.kod() == 0
        czekaj_na(t.widoczne, "the first window shown again")
    finally:
        t.zakoncz()


def test_zamarla_strona(wine, katalog):
    """The page hands over two rings, the second loud, and beats; then the
    stand-in holds it back. The host toasts each about 1.5 s after its
    instant, once, raises the window for the loud one and says so on stderr;
    let go, the page's confirmations find both rung and its beat hears of them
    once. A page that stays silent then is loaded again."""
    wine.zasadz_toasty(ATRAPA_TOASTOW)
    t = Tykacz(wine, PROGRAM, katalog, env={"TYKACZ_ATRAPA_POWIADOMIEN": t_katalog(katalog)})
    try:
        czekaj_na(t.widoczne, "the window shown")
        assert not t.na_wierzchu()
        teraz = time.time()
        dzwonki = [{"chwila": int((teraz + 3) * 1000), "zrodloId": "a", "stan": "alarm", "tytul": "OFF o 12:00:00",
                    "tresc": "#1", "naWierzch": False, "push": None},
                   {"chwila": int((teraz + 5) * 1000), "zrodloId": "b", "stan": "alarm", "tytul": "FEJK o 12:00:02",
                    "tresc": "#2", "naWierzch": True, "push": None}]
        assert t.wywolaj("ustaw_dzwonki", {"dzwonki": dzwonki})["wynik"] is None
        assert t.wywolaj("bicie_strony")["wynik"] == []
        t.wejscie({"zamroz": True})
        t.czekaj_na_wpis(lambda w: w.get("zamrozona"), "the page held back")
        for ile, chwila in ((1, teraz + 3), (2, teraz + 5)):
            czekaj_na(lambda: len(toasty_z(katalog)) >= ile, f"the host's toast {ile}", limit=30)
            spoznienie = time.time() - chwila
            print(f"  toast {ile} seen {spoznienie:.2f} s after its instant", flush=True)
            assert 1.4 <= spoznienie <= 3.0, spoznienie
        czekaj_na(t.na_wierzchu, "the loud ring's window on top")
        assert ["OFF o 12:00:00" in w["xml"] for w in toasty_z(katalog)] == [True, False], toasty_z(katalog)
        assert sum(l.startswith("nie udalo sie doczekac strony") for l in t.stderr) == 2, t.stderr

        t.wejscie({"odmroz": True})
        klucze = [{"zrodloId": "a", "stan": "alarm"}, {"zrodloId": "b", "stan": "alarm"}]
        assert t.wywolaj("potwierdz_dzwonki", {"dzwonki": klucze})["wynik"] == [True, True]
        assert sorted(t.wywolaj("bicie_strony")["wynik"], key=lambda k: k["zrodloId"]) == klucze
        assert t.wywolaj("bicie_strony")["wynik"] == []
        assert len(toasty_z(katalog)) == 2

        t.czekaj_na_wpis(lambda w: w.get("przeladowanie"), "the silent page loaded again", limit=30)
        assert any("strona przestala odpowiadac" in l for l in t.stderr), t.stderr
    finally:
        t.zakoncz()
        wine.usun_toasty()


def t_katalog(katalog):
    from wine import sciezka_wine
    os.makedirs(os.path.join(katalog, "toasty", "wejscie"), exist_ok=True)
    return sciezka_wine(os.path.join(katalog, "toasty"))


def toasty_z(katalog):
    import json
    plik = os.path.join(katalog, "toasty", "zapis.jsonl")
    if not os.path.exists(plik):
        return []
    with open(plik, encoding="utf-8") as f:
        return [json.loads(w) for w in f if w.endswith("\n")]


def wejscie_toastow(katalog, zdarzenie):
    import json
    plik = os.path.join(katalog, "toasty", "wejscie", f"{time.monotonic_ns()}")
    with open(plik + ".tmp", "w") as f:
        json.dump(zdarzenie, f)
    os.rename(plik + ".tmp", plik + ".json")


@contextlib.contextmanager
def wine_na_pulpicie():
    """One fresh prefix for the run, on a desktop of its own; every program of it ended after each test."""
    with tempfile.TemporaryDirectory(prefix="tykacz-wine-") as katalog, Pulpit() as pulpit:
        wine = Wine(pulpit, katalog)
        try:
            yield wine
        finally:
            wine.koniec()


def przed_testem(nazwa, wine):
    wine.koniec()
    # Every test but the first finds the stand-in runtime where EdgeUpdate registers one.
    if nazwa != "test_bez_runtime" and not wine.runtime:
        wine.zasadz_runtime(ATRAPA)


def main():
    return uruchom_testy(dict(globals()), WYBRANE, srodowisko=wine_na_pulpicie, przed=przed_testem)


if __name__ == "__main__":
    sys.exit(main())
