#!/usr/bin/env python3
"""The real host on a real desktop (Xvfb, openbox, a D-Bus session).

    dbus-run-session -- python3 test_host.py <tykacz> <test page> <embedded page's .sha256> [test names...]

The test page is served through the host's test hook; the last group checks
the page that the build embedded."""
import datetime
import http.server
import json
import os
import signal
import socket
import subprocess
import sys
import threading
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import AtrapaPowiadomien, Host, pamiec_kb, potomkowie, uruchom_testy, zapisz_sesje  # noqa: E402
from wspolne import OdbiorcaPush, czekaj_na, rozpiska, serwer_lokalny  # noqa: E402

PROGRAM, STRONA, SKROT_OSADZONEJ = sys.argv[1:4]
STAN_STRONY = """return { tytul: document.title, stan: document.getElementById('stan').textContent,
  most: typeof window.mostTykacza, widocznosc: document.visibilityState, tyki: window.tyki.length };"""
PRZERWY_OD = """const t = window.tyki.filter((x) => x > %d);
return { widocznosc: document.visibilityState, przerwy: t.slice(1).map((x, i) => x - t[i]) };"""


def polityka(skrot):
    return ("default-src 'self'; style-src 'self' 'unsafe-inline'; "
            f"script-src 'self' 'unsafe-inline' 'sha256-{skrot}' 'wasm-unsafe-eval'")


def test_okno_na_starcie_i_zamkniecie_chowa(pulpit, katalog):
    """The window opens titled, sized and centred, cannot shrink below its
    minimum; a close request hides it while the page goes on ticking at its
    pace, and a signal then ends the program cleanly."""
    with Host(pulpit, PROGRAM, katalog, STAN_STRONY, strona=STRONA,
              env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        stan = host.wynik()
        assert stan["tytul"] == "Strona testowa tykacza", stan
        assert stan["stan"] == "skrypt strony działa", stan  # the inline script ran under the policy
        assert stan["most"] == "object", stan
        okno = host.okno()
        g = czekaj_na(lambda: (lambda g: g if g["stan"] == "IsViewable" else None)(host.geometria(okno)),
                      "the window shown")
        assert (g["szerokosc"], g["wysokosc"]) == (440, 860), g
        # Centred: the frame adds a title bar above, so allow for it.
        assert abs(g["x"] + 220 - pulpit.szerokosc / 2) <= 8, g
        assert abs(g["y"] + 430 - pulpit.wysokosc / 2) <= 40, g

        pulpit.uruchom("xdotool", "windowsize", okno, "200", "200")
        czekaj_na(lambda: (host.geometria(okno)["szerokosc"], host.geometria(okno)["wysokosc"]) == (360, 480),
                  "the window clamped to its minimum size")

        r = pulpit.uruchom("wmctrl", "-i", "-c", okno)
        assert r.returncode == 0, r.stderr
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsUnMapped", "the window hidden")
        assert host.proces.poll() is None, "closing the window ended the program"
        # The hidden page keeps its one-second pace (WebKit would stretch it to
        # two seconds a few seconds after hiding): the median of 15 gaps.
        od = host.zapytaj("return Date.now();")
        przerwy = czekaj_na(lambda: (lambda s: s["widocznosc"] == "hidden" and len(s["przerwy"]) >= 15 and s)(
            host.zapytaj(PRZERWY_OD % od)), "the hidden page ticking on", co=1.0)["przerwy"]
        assert sorted(przerwy)[len(przerwy) // 2] < 1500, przerwy
        assert host.proces.poll() is None
        assert host.zakoncz(signal.SIGTERM) == 0


def test_pamiec_strony_przetrwa_restart(pulpit, katalog):
    """localStorage lives in the user's data folder named after the app id and
    survives a restart; SIGINT ends the program with status 0."""
    env = {"HOME": katalog, "XDG_DATA_HOME": os.path.join(katalog, "dane"),
           "XDG_CACHE_HOME": os.path.join(katalog, "podreczne")}
    wartosc = uuid.uuid4().hex
    with Host(pulpit, PROGRAM, katalog, f"localStorage.setItem('rozpiska:test', '{wartosc}'); "
              "return localStorage.getItem('rozpiska:test');", strona=STRONA, env=env) as host:
        assert host.wynik() == wartosc
        assert host.zakoncz(signal.SIGINT) == 0
    assert os.path.isdir(os.path.join(katalog, "dane", "pl.wojowia.tykacz"))
    with Host(pulpit, PROGRAM, katalog, "return localStorage.getItem('rozpiska:test');",
              strona=STRONA, env=env) as host:
        assert host.wynik() == wartosc
        assert host.zakoncz() == 0


class Licznik(http.server.BaseHTTPRequestHandler):
    zadania = []

    def do_GET(self):
        Licznik.zadania.append(self.path)
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(b"ok")

    def log_message(self, *_):
        pass


def przegladarka_domyslna(katalog):
    """A default browser for http(s) that only writes down what it was given;
    returns the environment that makes it the default and its notes file."""
    notatki = os.path.join(katalog, "otwarte.txt")
    program = os.path.join(katalog, "przegladarka")
    with open(program, "w", encoding="utf-8") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{notatki}"\n')
    os.chmod(program, 0o755)
    aplikacje = os.path.join(katalog, "dane", "applications")
    os.makedirs(aplikacje)
    with open(os.path.join(aplikacje, "przegladarka-testowa.desktop"), "w", encoding="utf-8") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Przegladarka testowa\n"
                f"Exec={program} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
    konfiguracja = os.path.join(katalog, "konfiguracja")
    os.makedirs(konfiguracja)
    with open(os.path.join(konfiguracja, "mimeapps.list"), "w", encoding="utf-8") as f:
        f.write("[Default Applications]\nx-scheme-handler/http=przegladarka-testowa.desktop\n"
                "x-scheme-handler/https=przegladarka-testowa.desktop\n")
    return {"XDG_DATA_HOME": os.path.join(katalog, "dane"), "XDG_CONFIG_HOME": konfiguracja}, notatki


def test_polityka_i_most(pulpit, katalog):
    """The policy comes with the page: the page's own fetch of another origin
    and its eval are refused (the other server never hears of it), while its
    own origin is reachable and answers with the policy. The bridge rejects an
    unknown command with the host's error text, and opens http(s) links, and
    nothing else, in the default browser."""
    env, otwarte = przegladarka_domyslna(katalog)
    env["TYKACZ_PROFIL"] = os.path.join(katalog, "profil")
    serwer = serwer_lokalny(Licznik)
    obcy = f"http://127.0.0.1:{serwer.server_address[1]}/obcy"
    with open(STRONA + ".sha256", encoding="ascii") as f:
        skrot = f.read().strip()
    try:
        with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA, env=env) as host:
            assert host.wynik() == 1
            w = host.zapytaj(f"""
              const obcy = await window.sprobujPobrac({obcy!r});
              const wlasna = await fetch('/index.html');
              let polecenie;
              try {{ await window.mostTykacza.wywolaj('nie_ma_takiego', {{}}); polecenie = 'przyjete'; }}
              catch (e) {{ polecenie = String(e.message); }}
              return {{ obcy, eval: window.sprobujEval(), wlasnaStatus: wlasna.status,
                        polityka: wlasna.headers.get('content-security-policy'),
                        naruszenia: window.__tykaczNaruszenia.map((n) => n.dyrektywa), polecenie }};""")
            assert w["obcy"] == "odmowa", w
            assert Licznik.zadania == [], Licznik.zadania
            assert "connect-src" in w["naruszenia"], w
            assert w["eval"] == "odmowa", w
            assert w["wlasnaStatus"] == 200, w
            assert w["polityka"] == polityka(skrot), w
            assert "nieznane polecenie: nie_ma_takiego" in w["polecenie"], w

            adres = "https://wojowia.pl/regulamin?strona=2#g%C3%B3ra"
            w = host.zapytaj(f"""
              const wynik = async (adres) => {{
                try {{ return {{ ok: await window.mostTykacza.otworz(adres) }}; }}
                catch (e) {{ return {{ blad: String(e.message) }}; }} }};
              return [await wynik({adres!r}), await wynik('file:///etc/passwd'),
                      await wynik('javascript:alert(1)')];""")
            assert w[0] == {"ok": None}, w
            assert all("nieobslugiwany adres" in x.get("blad", "") for x in w[1:]), w
            czekaj_na(lambda: os.path.exists(otwarte) and open(otwarte, encoding="utf-8").read() == adres + "\n",
                      "the default browser given the address")
            assert host.zakoncz() == 0
    finally:
        serwer.shutdown()


def test_osadzona_strona(pulpit, katalog):
    """The embedded page (whatever the build packed) is served decompressed
    with the policy carrying its script's hash, and runs without breaking it."""
    with open(SKROT_OSADZONEJ, encoding="ascii") as f:
        skrot = f.read().strip()
    with Host(pulpit, PROGRAM, katalog, """
          const odp = await fetch('/index.html');
          const tekst = await odp.text();
          return { stan: document.readyState, dlugosc: tekst.length, poczatek: tekst.slice(0, 200).toLowerCase(),
                   polityka: odp.headers.get('content-security-policy'),
                   skrypt: window.__tykaczNaruszenia.filter((n) => n.dyrektywa.startsWith('script-src')) };""",
              env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        w = host.wynik()
        assert w["stan"] == "complete", w
        assert "<html" in w["poczatek"] or "<!doctype" in w["poczatek"], w
        assert w["polityka"] == polityka(skrot), w
        assert w["skrypt"] == [], w
        host.okno()
        assert host.zakoncz() == 0


def test_blad_uruchomienia(pulpit, katalog):
    """A failure while building the application ends the program with one
    line on stderr and a non-zero status."""
    for env, opis in ((pulpit.env(DISPLAY=""), "brak polaczenia z ekranem"),
                      (pulpit.env(TYKACZ_TEST_STRONA=os.path.join(katalog, "nie-ma.html")), "nie mozna odczytac")):
        env["TYKACZ_PROFIL"] = os.path.join(katalog, "profil")
        r = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
        assert r.returncode != 0, r
        linie = r.stderr.strip().splitlines()
        assert linie and linie[-1].startswith("nie udalo sie uruchomic tykacza: ") and opis in linie[-1], r.stderr


def na_wierzchu(host, okno):
    r = host.pulpit.uruchom("xprop", "-id", okno, "_NET_WM_STATE")
    return "_NET_WM_STATE_ABOVE" in r.stdout


def wywolaj(host, nazwa, argumenty):
    """Calls a host command from the page; its answer or its error text."""
    return host.zapytaj(f"""
      try {{ return {{ ok: await window.mostTykacza.wywolaj({json.dumps(nazwa)}, {json.dumps(argumenty)}) }}; }}
      catch (e) {{ return {{ blad: String(e.message) }}; }}""")


def jeden_rozkaz(za_sekund, *kolejne):
    """A table schedule of one point order `za_sekund` from now (and one more
    for each of `kolejne`, numbered on): the first one's send time as
    HH:MM:SS, and the text."""
    teraz = time.time()
    wiersze, godziny = [], []
    for nr, za in enumerate((za_sekund, *kolejne), start=1):
        wysylka = time.localtime(teraz + za)
        data, godzina = time.strftime("%Y-%m-%d", wysylka), time.strftime("%H:%M:%S", wysylka)
        godziny.append(godzina)
        wiersze.append(f"[*]{nr}[|][url=https://pl231.wojowia.pl/game.php?village=1&screen=place&target={nr + 1}]"
                       f"Wyślij OFF[/url][|]13 443[|]0[|]-[|]{data} {godzina}-{godzina}[|][|]"
                       f"[coord]499|612[/coord][|][coord]511|{597 + nr}[/coord]")
    return godziny[0], "[table]" + "".join(wiersze) + "[/table]"


def test_okno_na_wierzch_i_z_wierzchu(pulpit, katalog):
    """pokaz_na_wierzchu shows a hidden window and keeps it above the others;
    zdejmij_z_wierzchu releases it and leaves it shown; a wrong argument
    fails the call with nothing done."""
    with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA,
              env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        assert host.wynik() == 1
        okno = host.okno()
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window shown")
        assert pulpit.uruchom("wmctrl", "-i", "-c", okno).returncode == 0
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsUnMapped", "the window hidden")
        assert "blad" in wywolaj(host, "pokaz_na_wierzchu", "zle")
        assert "blad" in wywolaj(host, "ustaw_tooltip", {})
        assert wywolaj(host, "ustaw_tooltip", {"tekst": ""}) == {"ok": None}
        assert host.geometria(okno)["stan"] == "IsUnMapped"

        assert wywolaj(host, "pokaz_na_wierzchu", {}) == {"ok": None}
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable" and na_wierzchu(host, okno),
                  "the window shown on top")
        assert wywolaj(host, "zdejmij_z_wierzchu", {}) == {"ok": None}
        czekaj_na(lambda: not na_wierzchu(host, okno), "the window no longer on top")
        assert host.geometria(okno)["stan"] == "IsViewable"

        # Minimized, it is restored as well.
        assert pulpit.uruchom("xdotool", "windowminimize", okno).returncode == 0
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsUnMapped", "the window minimized")
        assert wywolaj(host, "pokaz_na_wierzchu", {}) == {"ok": None}
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable" and na_wierzchu(host, okno),
                  "the minimized window restored on top")
        assert host.zakoncz() == 0


class SerwerPush(http.server.BaseHTTPRequestHandler):
    """Answers every POST with the status in its path (/200, /500); writes
    down the path, the Content-Type and the body."""
    zadania = []

    def do_POST(self):
        tresc = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        SerwerPush.zadania.append((self.path, self.headers.get("Content-Type"), tresc))
        self.send_response(int(self.path.strip("/")))
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"{}")

    def log_message(self, *_):
        pass


def host_z_bledami_push(pulpit, katalog):
    """The host on the test page, collecting every push-blad event in window.bledyPush."""
    return Host(pulpit, PROGRAM, katalog, """
        window.bledyPush = [];
        window.mostTykacza.nasluchuj('push-blad', (t) => window.bledyPush.push(t));
        return 1;""", strona=STRONA, env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")})


def test_push(pulpit, katalog):
    """A push reaches a loopback server as a JSON POST with the body exactly;
    a server answering 403 or 500 and a closed port each come back to the page as
    "push-blad" with the failure's text, also written to stderr."""
    serwer = serwer_lokalny(SerwerPush)
    adres = f"http://127.0.0.1:{serwer.server_address[1]}"
    zamkniety = socket.socket()
    zamkniety.bind(("127.0.0.1", 0))
    port_zamkniety = zamkniety.getsockname()[1]
    zamkniety.close()
    ladunek = {"topic": "tykacz-abc", "title": "Atak — Żółw", "message": "12:00:00\nWioska", "priority": 5,
               "actions": [{"action": "view", "label": "Rozkaz", "url": "https://wojowia.pl/"}]}
    try:
        with host_z_bledami_push(pulpit, katalog) as host:
            assert host.wynik() == 1
            assert "blad" in wywolaj(host, "wyslij_push", {"url": adres + "/200"})
            assert "blad" in wywolaj(host, "wyslij_push", {"url": 1, "ladunek": ladunek})
            assert wywolaj(host, "wyslij_push", {"url": adres + "/200", "ladunek": ladunek}) == {"ok": None}
            czekaj_na(lambda: SerwerPush.zadania, "the push at the server")
            sciezka, typ, tresc = SerwerPush.zadania[0]
            assert (sciezka, typ) == ("/200", "application/json"), SerwerPush.zadania
            assert json.loads(tresc.decode("utf-8")) == ladunek, tresc

            for status in ("403", "500"):
                assert wywolaj(host, "wyslij_push", {"url": f"{adres}/{status}", "ladunek": ladunek}) == {"ok": None}
            assert wywolaj(host, "wyslij_push", {"url": f"http://127.0.0.1:{port_zamkniety}/", "ladunek": 1}) == \
                {"ok": None}
            bledy = czekaj_na(lambda: (lambda b: len(b) >= 3 and b)(host.zapytaj("return window.bledyPush;")),
                              "three push-blad events in the page")
            assert len(bledy) == 3 and all(b.startswith("nie udalo sie wyslac push: ") for b in bledy), bledy
            assert any("403" in b for b in bledy) and any("500" in b for b in bledy), bledy
            assert sorted(z[0] for z in SerwerPush.zadania) == ["/200", "/403", "/500"], SerwerPush.zadania
            czekaj_na(lambda: sorted(b for b in host.bledy if b.startswith("nie udalo sie wyslac push: ")) ==
                      sorted(bledy), "the failures on stderr")
            assert host.zakoncz() == 0
    finally:
        serwer.shutdown()


def test_push_do_serwera_ktory_milczy(pulpit, katalog):
    """Twenty pushes in one go to a server that accepts and never answers:
    the window answers the page meanwhile, and each push comes back as its own
    "push-blad" once the time limit passes: none is lost silently."""
    milczacy = socket.socket()
    milczacy.bind(("127.0.0.1", 0))
    milczacy.listen(64)
    przyjete = []

    def przyjmuj():
        while True:
            try:
                przyjete.append(milczacy.accept()[0])
            except OSError:
                return
    threading.Thread(target=przyjmuj, daemon=True).start()
    adres = f"http://127.0.0.1:{milczacy.getsockname()[1]}/"
    try:
        with host_z_bledami_push(pulpit, katalog) as host:
            assert host.wynik() == 1
            odpowiedzi = host.zapytaj(f"""
                const wyniki = await Promise.all(Array.from({{ length: 20 }}, (_, i) =>
                  window.mostTykacza.wywolaj('wyslij_push', {{ url: {json.dumps(adres)} + i, ladunek: {{ i }} }})));
                return wyniki.length;""")
            assert odpowiedzi == 20
            czekaj_na(lambda: len(przyjete) == 20, "twenty connections at the silent server")
            assert host.zapytaj("return 1;") == 1  # the window answers the page while they wait
            bledy = czekaj_na(lambda: (lambda b: len(b) >= 20 and b)(host.zapytaj("return window.bledyPush;")),
                              "twenty push-blad events", limit=120)
            assert len(bledy) == 20 and all(b.startswith("nie udalo sie wyslac push: ") for b in bledy), bledy
            assert host.zakoncz() == 0
    finally:
        milczacy.close()
        for polaczenie in przyjete:
            polaczenie.close()


def test_powiadomienie(pulpit, katalog):
    """Without a notification service the failure is one line on stderr; with
    one, the notification arrives with the title and body exactly, and its
    click brings the hidden window back without putting it on top."""
    tytul, tresc = "Atak — Żółw (1|2)", "12:00:00 szlachcic\nWioska 500|500 <b>nie pogrubione</b>"
    with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA,
              env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        assert host.wynik() == 1
        okno = host.okno()
        assert wywolaj(host, "powiadom", {"tytul": tytul}).get("blad")
        assert wywolaj(host, "powiadom", {"tytul": tytul, "tresc": tresc}) == {"ok": None}
        czekaj_na(lambda: any(b.startswith("nie udalo sie pokazac powiadomienia: ") for b in host.bledy),
                  "the failure without a notification service")

        with AtrapaPowiadomien(katalog) as atrapa:
            czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window shown")
            assert pulpit.uruchom("wmctrl", "-i", "-c", okno).returncode == 0
            czekaj_na(lambda: host.geometria(okno)["stan"] == "IsUnMapped", "the window hidden")
            assert wywolaj(host, "powiadom", {"tytul": tytul, "tresc": tresc}) == {"ok": None}
            zapisane = atrapa.czekaj()
            assert len(zapisane) == 1, zapisane
            p = zapisane[0]
            assert (p["tytul"], p["tresc"]) == (tytul, tresc), p
            assert "default" in p["akcje"][::2], p
            assert host.geometria(okno)["stan"] == "IsUnMapped"
            r = subprocess.run(["gdbus", "emit", "--session", "--object-path", "/org/freedesktop/Notifications",
                                "--signal", "org.freedesktop.Notifications.ActionInvoked", f"uint32 {p['id']}", "'default'"],
                               capture_output=True, text=True)
            assert r.returncode == 0, r.stderr
            czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window back after the click")
            assert not na_wierzchu(host, okno)
            assert host.zakoncz() == 0


def test_powiadomienie_dla_uslugi_czytajacej_znaczniki(pulpit, katalog):
    """A service that reads markup in the body gets the body escaped, so an
    order's text shows exactly as typed ("OFF & szlachta", a tag as text); the
    summary, never markup, goes as it is."""
    tytul, tresc = "OFF & szlachta <i>", "12:00:00 OFF & szlachta\n<b>nie pogrubione</b> <img src=x onerror=alert(1)>"
    with AtrapaPowiadomien(katalog, "--znaczniki") as atrapa, \
            Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA,
                 env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        assert host.wynik() == 1
        assert wywolaj(host, "powiadom", {"tytul": tytul, "tresc": tresc}) == {"ok": None}
        zapisane = atrapa.czekaj()
        assert (zapisane[0]["tytul"], zapisane[0]["tresc"]) == (
            tytul, "12:00:00 OFF &amp; szlachta\n&lt;b&gt;nie pogrubione&lt;/b&gt; "
                   "&lt;img src=x onerror=alert(1)&gt;"), zapisane
        assert host.zakoncz() == 0


def test_pobudka_z_prawdziwa_strona(pulpit, katalog):
    """The whole way with the page the build embedded: push switched on in the
    session, a schedule pasted and loaded, the window closed; when the order's
    alarm time comes the hidden page rings: the alarm event, a desktop
    notification with the order's title, a push at the server."""
    serwer = serwer_lokalny(OdbiorcaPush)
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    try:
        with AtrapaPowiadomien(katalog) as atrapa:
            sesja = {"tekst": "", "push": {"wlaczony": True, "kanal": "tykacz-test",
                                           "serwer": f"http://127.0.0.1:{serwer.server_address[1]}"}}
            zapisz_sesje(pulpit, PROGRAM, katalog, sesja, env)

            # One point order whose one-minute alarm comes a few seconds after loading.
            godzina, rozpiska = jeden_rozkaz(75)
            with Host(pulpit, PROGRAM, katalog, "return !!document.getElementById('wejscie');", env=env) as host:
                assert host.wynik() is True
                okno = host.okno()
                # The module is ready once it has drawn the paste box.
                czekaj_na(lambda: host.zapytaj("return !document.getElementById('wklejanie').hidden;"), "the page's module")
                assert host.zapytaj(f"""
                    window.alarmy = [];
                    document.addEventListener('rozpiska:alarm', (e) => window.alarmy.push(e.detail));
                    document.getElementById('wejscie').value = {json.dumps(rozpiska)};
                    document.getElementById('wczytaj').click();
                    return document.getElementById('licznik-plan').textContent;""") == "1"
                assert pulpit.uruchom("wmctrl", "-i", "-c", okno).returncode == 0
                czekaj_na(lambda: host.geometria(okno)["stan"] == "IsUnMapped", "the window hidden")

                powiadomienia = atrapa.czekaj("the alarm's desktop notification", limit=120)
                assert powiadomienia[0]["tytul"] == f"OFF o {godzina}", powiadomienia
                czekaj_na(lambda: OdbiorcaPush.zadania, "the alarm's push")
                sciezka, typ, ladunek = OdbiorcaPush.zadania[0]
                assert typ == "application/json" and ladunek.get("topic") == "tykacz-test", OdbiorcaPush.zadania
                alarmy = czekaj_na(lambda: host.zapytaj("return window.alarmy.map((a) => a && a.stan);"),
                                   "the alarm event in the hidden page")
                assert alarmy[0] == "alarm", alarmy
                assert host.geometria(okno)["stan"] == "IsUnMapped"  # a normal alarm leaves the window where it was
                assert host.zakoncz() == 0
    finally:
        serwer.shutdown()


def wczytaj_z_glosnym_pierwszym(host, rozpiska, przed=""):
    """Once the page's module is up, runs `przed` in the page, loads the
    schedule and makes order 1 loud through the selection bar; the plan's
    count."""
    czekaj_na(lambda: host.zapytaj("return !document.getElementById('wklejanie').hidden;"), "the page's module")
    return host.zapytaj(przed + f"""
        document.getElementById('wejscie').value = {json.dumps(rozpiska)};
        document.getElementById('wczytaj').click();
        document.getElementById('przycisk-zaznacz').click();
        document.querySelector('#lista .wiersz[data-nr="1"]').click();
        document.querySelector('#tryb [data-tryb="glosny"]').click();
        document.getElementById('przycisk-zaznacz').click();
        return document.getElementById('licznik-plan').textContent;""")


def test_glosny_alarm_na_wierzchu_zrobione_zwalnia(pulpit, katalog):
    """A loud order's alarm, reached on the page's clock moved through the
    test hook, raises the window above the others; "✓ zrobione" in the
    order's details silences it and releases the window."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    godzina, rozpiska = jeden_rozkaz(600)
    with Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        assert wczytaj_z_glosnym_pierwszym(host, rozpiska) == "1"
        assert not na_wierzchu(host, okno)
        # Nine minutes on: a minute before sending, the alarm's time.
        host.zapytaj("window.__tykaczTest.przesun(9 * 60 * 1000 - 3000); window.__tykaczTest.tyknij(5); return 1;")
        czekaj_na(lambda: na_wierzchu(host, okno), "the loud alarm's window on top")
        assert host.zapytaj("""
            document.querySelector('#lista .szczegoly [data-akcja="zrobione"]').click();
            return document.getElementById('licznik-zrealizowane').textContent;""") == "1"
        czekaj_na(lambda: not na_wierzchu(host, okno), "the window released")
        assert host.geometria(okno)["stan"] == "IsViewable"
        assert host.zakoncz() == 0


def test_trzy_powiadomienia_glosnego_rozkazu_i_zrobione_z_powiadomienia(pulpit, katalog):
    """A loud window order on the page's clock: its window opening, its alarm
    and its lateness reach the notification service as three titles read
    apart; only the alarm is critical, and it offers the order's buttons.
    Its "✓ zrobione", pressed in the service after the late notice, marks the
    order done and releases the window."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    teraz = time.time()
    od, do = time.localtime(teraz + 120), time.localtime(teraz + 600)
    rozpiska = ("[table][*]1[|][url=https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2]"
                f"Wyślij OFF[/url][|]13 443[|]0[|]-[|]{time.strftime('%Y-%m-%d %H:%M:%S', od)}-"
                f"{time.strftime('%H:%M:%S', do)}[|][|][coord]499|612[/coord][|][coord]511|598[/coord][/table]")
    godzina_od, godzina_do = time.strftime("%H:%M:%S", od), time.strftime("%H:%M:%S", do)
    with AtrapaPowiadomien(katalog) as atrapa, \
            Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        assert wczytaj_z_glosnym_pierwszym(host, rozpiska) == "1"
        # The window opens, the alarm a minute before its end, then the end passes.
        host.zapytaj("window.__tykaczTest.przesun(120 * 1000 - 3000); window.__tykaczTest.tyknij(5); return 1;")
        czekaj_na(lambda: len(atrapa.zapisane()) == 1, "the window's opening")
        host.zapytaj("window.__tykaczTest.przesun(420 * 1000 - 5000); window.__tykaczTest.tyknij(5); return 1;")
        czekaj_na(lambda: len(atrapa.zapisane()) == 2, "the alarm")
        czekaj_na(lambda: na_wierzchu(host, okno), "the loud alarm's window on top")
        host.zapytaj("window.__tykaczTest.przesun(60 * 1000 - 5000); window.__tykaczTest.tyknij(5); return 1;")
        mozna, alarm, spozniony = czekaj_na(lambda: (lambda z: len(z) == 3 and z)(atrapa.zapisane()), "the late notice")
        assert [mozna["tytul"], alarm["tytul"], spozniony["tytul"]] == [
            f"Okno otwarte: OFF o {godzina_od}", f"OFF o {godzina_do}", f"Po czasie: OFF o {godzina_do}"]
        assert [p["urgency"] for p in (mozna, alarm, spozniony)] == [None, 2, None]
        przyciski = dict(zip(alarm["akcje"][::2], alarm["akcje"][1::2]))
        assert przyciski.pop("default") == "Pokaż"
        assert sorted(przyciski.values()) == ["▶ Rozkaz", "✓ zrobione"], alarm["akcje"]
        zrobione = next(k for k, v in przyciski.items() if v == "✓ zrobione")
        assert na_wierzchu(host, okno), "the late notice leaves the window on top"
        r = subprocess.run(["gdbus", "emit", "--session", "--object-path", "/org/freedesktop/Notifications",
                            "--signal", "org.freedesktop.Notifications.ActionInvoked", f"uint32 {alarm['id']}",
                            json.dumps(zrobione)], capture_output=True, text=True)
        assert r.returncode == 0, r.stderr
        czekaj_na(lambda: host.zapytaj("return document.getElementById('licznik-zrealizowane').textContent;") == "1",
                  "the order done from the notification")
        czekaj_na(lambda: not na_wierzchu(host, okno), "the window released")
        assert host.zakoncz() == 0


def test_glosna_petla_trwa_przez_dzwonek_innego_rozkazu(pulpit, katalog):
    """A loud order rings; half a minute later a normal order's alarm comes
    while it still rings: the loop goes on (its next series come), the
    silence button stays, and the space bar, pressed on the keyboard with the
    focus left on the settings button, silences it and releases the window
    without opening the settings."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    _, rozpiska = jeden_rozkaz(600, 630)
    with Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        assert wczytaj_z_glosnym_pierwszym(host, rozpiska, """
            window.alarmy = [];
            document.addEventListener('rozpiska:alarm', (e) => window.alarmy.push([e.detail.rozkaz.nr, e.detail.stan]));
            window.tony = 0;
            const utworz = AudioContext.prototype.createOscillator;
            AudioContext.prototype.createOscillator = function () { window.tony += 1; return utworz.call(this); };""") == "2"
        # A minute before order 1, then half a minute on: order 2's alarm.
        host.zapytaj("window.__tykaczTest.przesun(9 * 60 * 1000 - 3000); window.__tykaczTest.tyknij(5); return 1;")
        czekaj_na(lambda: na_wierzchu(host, okno), "the loud alarm's window on top")
        host.zapytaj("window.__tykaczTest.przesun(28 * 1000); window.__tykaczTest.tyknij(2); return 1;")
        stan = """return { alarmy: window.alarmy, tony: window.tony,
            wycisz: !!document.querySelector('#pasek-gorny:not([hidden]) .pasek-gorny__wycisz'),
            ustawienia: !document.getElementById('ustawienia').hidden };"""
        po_drugim = czekaj_na(lambda: (lambda w: len(w["alarmy"]) == 2 and w)(host.zapytaj(stan)), "order 2's ring")
        assert po_drugim["alarmy"] == [[1, "alarm"], [2, "alarm"]], po_drugim
        # The loop's repeat timer is still there: three more ticks, three more series.
        host.zapytaj("window.__tykaczTest.tyknij(3); return 1;")
        dalej = host.zapytaj(stan)
        assert dalej["tony"] >= po_drugim["tony"] + 12 and dalej["wycisz"], (po_drugim, dalej)

        assert host.zapytaj("document.getElementById('przycisk-ustawienia').focus(); "
                            "return document.activeElement.id;") == "przycisk-ustawienia"
        assert pulpit.uruchom("xdotool", "windowactivate", "--sync", okno).returncode == 0
        assert pulpit.uruchom("xdotool", "key", "--clearmodifiers", "space").returncode == 0
        czekaj_na(lambda: not na_wierzchu(host, okno), "the window released by the space bar")
        cisza = host.zapytaj(stan)
        assert not cisza["wycisz"] and not cisza["ustawienia"], cisza
        host.zapytaj("window.__tykaczTest.tyknij(3); return 1;")
        assert host.zapytaj("return window.tony;") == cisza["tony"], "the loop went on after silencing"
        assert host.zakoncz() == 0


def test_proces_strony_pada_a_plan_wraca_i_dzwoni(pulpit, katalog):
    """The web process killed twice in a row under a restored plan: each time
    the host loads the page again (the second time after a pause, as a crash
    loop must not spin), the plan comes back from storage, and the order's
    alarm, reached on the page's clock, still gives exactly one notification."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    godzina, tekst = jeden_rozkaz(600)
    zapisz_sesje(pulpit, PROGRAM, katalog, {"tekst": tekst}, env)
    # Run after every load: waits for the restored plan and says when it was on screen.
    plan_na_ekranie = """
        while (document.getElementById('licznik-plan').textContent !== '1')
          await new Promise((r) => setTimeout(r, 20));
        return performance.timeOrigin + performance.now();"""
    with AtrapaPowiadomien(katalog) as atrapa, Host(pulpit, PROGRAM, katalog, plan_na_ekranie, env=env) as host:
        host.wynik()
        for _ in range(2):
            web = [pid for pid, nazwa in potomkowie(host.proces.pid).items() if "WebProces" in nazwa]
            assert len(web) == 1, web
            zabity = time.time()
            os.kill(web[0], signal.SIGKILL)
            wrocil = host.wynik(limit=180)
            print(f"  the plan was back {wrocil - zabity * 1000:.0f} ms after the kill", flush=True)
        assert sum("laduje ja od nowa" in b for b in host.bledy) == 2, host.bledy
        host.zapytaj("window.__tykaczTest.przesun(9 * 60 * 1000 - 3000); window.__tykaczTest.tyknij(5); return 1;")
        zapisane = atrapa.czekaj("the alarm's notification")
        host.zapytaj("window.__tykaczTest.tyknij(5); return 1;")
        assert [p["tytul"] for p in zapisane] == [f"OFF o {godzina}"], zapisane
        assert [p["tytul"] for p in atrapa.zapisane()] == [f"OFF o {godzina}"]
        assert host.zakoncz() == 0


def punkty(alarmy):
    """A table schedule of point orders whose alarms (a minute before
    sending) come at the given whole seconds of the wall clock."""
    return rozpiska(len(alarmy), okna=lambda i: (datetime.datetime.fromtimestamp(alarmy[i] + 60),) * 2)


def proces_strony(host):
    web = [pid for pid, nazwa in potomkowie(host.proces.pid).items() if "WebProces" in nazwa]
    assert len(web) == 1, web
    return web[0]


def postep_z_dzwonkami(host):
    """The ringing marks in the page's stored progress, as sorted lists."""
    return host.zapytaj("""
        const slady = [];
        for (let i = 0; i < localStorage.length; i++) {
          let w; try { w = JSON.parse(localStorage.getItem(localStorage.key(i))); } catch (e) { continue; }
          if (!w || typeof w !== 'object' || Array.isArray(w)) continue;
          for (const r of Object.values(w)) if (r && Array.isArray(r.zadzwonione)) slady.push(r.zadzwonione.slice().sort());
        }
        return slady;""")


def test_zamarla_strona_a_host_dzwoni_raz(pulpit, katalog):
    """The web process stopped (SIGSTOP) across three alarms, the second of
    them loud: the host notifies and pushes each within 3 s of its instant,
    raises the window for the loud one and says once each that the page did
    not answer.
    Once the process runs again nothing is notified a second time, the stored
    progress marks all three, and the next alarm is the page's own."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    t0 = int(time.time()) + 25
    alarmy = [t0, t0 + 2, t0 + 4, t0 + 14]
    serwer = serwer_lokalny(OdbiorcaPush)
    pushe = len(OdbiorcaPush.zadania)
    zapisz_sesje(pulpit, PROGRAM, katalog, {
        "tekst": punkty(alarmy),
        "push": {"wlaczony": True, "kanal": "tykacz-zamarla", "serwer": f"http://127.0.0.1:{serwer.server_address[1]}"},
    }, env)
    with AtrapaPowiadomien(katalog) as atrapa, \
            Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        czekaj_na(lambda: host.zapytaj("return document.getElementById('licznik-plan').textContent;") == "4",
                  "the restored plan")
        assert host.zapytaj("""
            document.getElementById('przycisk-zaznacz').click();
            document.querySelector('#lista .wiersz[data-nr="2"]').click();
            document.querySelector('#tryb [data-tryb="glosny"]').click();
            document.getElementById('przycisk-zaznacz').click();
            return 1;""") == 1
        assert not na_wierzchu(host, okno)
        czekaj_na(lambda: time.time() >= t0 - 2, "two seconds before the first alarm", limit=60)
        web = proces_strony(host)
        os.kill(web, signal.SIGSTOP)
        try:
            zapisane = atrapa.czekaj("the host's three notifications", ile=3, limit=30)
            assert na_wierzchu(host, okno), "the loud alarm's window on top"
        finally:
            os.kill(web, signal.SIGCONT)
        spoznienia = [p["czas"] - a for p, a in zip(zapisane, alarmy)]
        print(f"  the host's notifications came {', '.join(f'{s:.2f}' for s in spoznienia)} s after their instants",
              flush=True)
        assert all(1.5 <= s <= 3.0 for s in spoznienia), (spoznienia, zapisane)
        assert sum(b.startswith("nie udalo sie doczekac strony") for b in host.bledy) == 3, host.bledy
        czekaj_na(lambda: len(OdbiorcaPush.zadania) - pushe >= 3, "the host's three pushes")

        czekaj_na(lambda: postep_z_dzwonkami(host).count(["alarm"]) == 3, "the host's rings in the stored progress")
        wszystkie = atrapa.czekaj("the page's own notification", ile=4, limit=30)
        assert wszystkie[3]["czas"] - alarmy[3] < 1.5, wszystkie
        assert len({p["tytul"] for p in wszystkie}) == 4, wszystkie
        # A second of the page after its own ring: still four, and no more from the host.
        host.zapytaj("return 1;")
        assert len(atrapa.zapisane()) == 4, atrapa.zapisane()
        assert sum(b.startswith("nie udalo sie doczekac strony") for b in host.bledy) == 3, host.bledy
        tytuly = [l["title"] for _, _, l in czekaj_na(lambda: (lambda z: len(z) >= 4 and z)(OdbiorcaPush.zadania[pushe:]),
                                                      "the page's own push")]
        assert sorted(tytuly) == sorted(p["tytul"] for p in wszystkie), (tytuly, wszystkie)  # each on a thread of its own
        assert host.zakoncz() == 0
    serwer.shutdown()


def test_zawieszona_strona_przeladowana_z_planem(pulpit, katalog):
    """A page whose process lives but stopped (SIGSTOP) is ended after 10 s
    of silence and loaded again with its plan, once per silence."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    zapisz_sesje(pulpit, PROGRAM, katalog, {"tekst": punkty([int(time.time()) + 3600])}, env)
    plan_na_ekranie = """
        while (document.getElementById('licznik-plan').textContent !== '1')
          await new Promise((r) => setTimeout(r, 20));
        return 'plan';"""
    with Host(pulpit, PROGRAM, katalog, plan_na_ekranie, env=env) as host:
        assert host.wynik() == "plan"
        web = proces_strony(host)
        zatrzymany = time.monotonic()
        os.kill(web, signal.SIGSTOP)
        assert host.wynik(limit=60) == "plan"
        print(f"  the plan was back {time.monotonic() - zatrzymany:.1f} s after the stop", flush=True)
        assert proces_strony(host) != web
        assert sum("strona przestala odpowiadac" in b for b in host.bledy) == 1, host.bledy
        assert host.zakoncz() == 0


def test_zegar_skacze_w_prawdziwym_oknie(pulpit, katalog):
    """A laptop asleep for two hours, then its clock set back one, in the real
    window: the three orders whose send time passed unseen are each reported
    once, late, with no more than one notification each; going back rings
    nothing again. (A reload would start the page's clock from the real one:
    the page's own suite covers the reload on a wrong clock.)"""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    teraz = time.time()
    wiersze = []
    for nr, minuty in enumerate((15, 30, 45), 1):
        wysylka = time.localtime(teraz + minuty * 60)
        kiedy = time.strftime("%Y-%m-%d %H:%M:%S", wysylka)
        wiersze.append(f"[*]{nr}[|][url=https://pl231.wojowia.pl/game.php?village={nr}&screen=place&target=9]"
                       f"Wyślij OFF[/url][|]13 443[|]0[|]-[|]{kiedy}-{kiedy[11:]}[|][|]"
                       f"[coord]499|61{nr}[/coord][|][coord]511|598[/coord]")
    serwer = serwer_lokalny(OdbiorcaPush)
    pushe = len(OdbiorcaPush.zadania)
    zapisz_sesje(pulpit, PROGRAM, katalog, {
        "tekst": "[table]" + "".join(wiersze) + "[/table]",
        "push": {"wlaczony": True, "kanal": "tykacz-zegar", "serwer": f"http://127.0.0.1:{serwer.server_address[1]}"},
    }, env)
    # Run after every load: the restored plan on screen, and every alarm event kept.
    po_zaladowaniu = """
        while (document.getElementById('licznik-plan').textContent !== '3')
          await new Promise((r) => setTimeout(r, 20));
        window.alarmy = [];
        document.addEventListener('rozpiska:alarm', (e) => window.alarmy.push([e.detail.rozkaz.nr, e.detail.stan]));
        return 1;"""
    godzina = 3600 * 1000

    def po_tyknieciach(przesuniecie, ile):
        """Moves the page's clock, runs `ile` seconds of its loop, and returns its
        alarm events with the notifications that reached the service meanwhile
        (a marker sent last arrives after them all: a page's notification
        leaves once the host has answered its confirmation, so the marker
        waits for one more answer)."""
        przed = len(atrapa.zapisane())
        alarmy = host.zapytaj(f"window.__tykaczTest.przesun({przesuniecie}); window.__tykaczTest.tyknij({ile});"
                              "return window.alarmy.slice().sort();")
        assert wywolaj(host, "zdejmij_z_wierzchu", {}) == {"ok": None}
        assert wywolaj(host, "powiadom", {"tytul": "znacznik", "tresc": ""}) == {"ok": None}
        zapisane = czekaj_na(lambda: (lambda z: z and z[-1]["tytul"] == "znacznik" and z)(atrapa.zapisane()),
                             "the marker notification")
        return alarmy, [p["tytul"] for p in zapisane[przed:-1]]

    try:
        with AtrapaPowiadomien(katalog) as atrapa, Host(pulpit, PROGRAM, katalog, po_zaladowaniu, env=env) as host:
            assert host.wynik() == 1
            assert po_tyknieciach(0, 2) == ([], [])

            alarmy, tytuly = po_tyknieciach(2 * godzina, 5)
            assert sorted(nr for nr, _ in alarmy) == [1, 2, 3], alarmy
            assert all(stan == "spozniony" for _, stan in alarmy), alarmy
            assert len(tytuly) <= 3 and len(set(tytuly)) == len(tytuly), tytuly

            assert po_tyknieciach(-godzina, 30) == (alarmy, [])
            assert host.zakoncz() == 0
        # No storm of pushes either: at most one per order, all for this plan's channel.
        wyslane = OdbiorcaPush.zadania[pushe:]
        assert len(wyslane) <= 3 and all(l.get("topic") == "tykacz-zegar" for _, _, l in wyslane), wyslane
    finally:
        serwer.shutdown()


def test_pamiec_strony_przy_licznikach(pulpit, katalog):
    """A plan of 500 orders that all show a live counter, in a shown window:
    minutes of the one-second loop, run at once through the page's test hook
    on a clock moved a second per refresh, leave the web process's own memory
    where it was (a document-wide query per counter and second made it grow
    by megabytes every second)."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    # Open windows and an alarm lead of days put every order in its alarm
    # time, so each row counts down; they all ring once at the start.
    sesja = {"tekst": rozpiska(500, otwarte=True), "wyprzedzenieMs": 2 * 24 * 3600 * 1000}
    zapisz_sesje(pulpit, PROGRAM, katalog, sesja, env)

    with Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window shown")
        liczniki = czekaj_na(lambda: (lambda w: w[0] == 500 and all(w[1]) and w)(host.zapytaj("""
            const l = [...document.querySelectorAll('[data-do]')];
            return [l.length, l.map((el) => el.textContent !== '')];""")), "the counters running")
        assert liczniki[0] == 500
        web = [pid for pid, nazwa in potomkowie(host.proces.pid).items() if "WebProces" in nazwa]
        assert len(web) == 1, web
        tyknij = "window.__tykaczTest.tyknij(20); return document.querySelector('[data-do]').textContent;"
        # A busy machine can stall the web process for long; the bound is generous.
        przed = host.zapytaj(tyknij, limit=300)
        anon_przed = pamiec_kb(web[0])[1]
        for _ in range(6):  # 120 refreshes: two minutes of the loop
            po = host.zapytaj(tyknij, limit=300)
        anon_po = pamiec_kb(web[0])[1]
        assert po != przed, (przed, po)  # the counters moved with the clock
        przyrost = (anon_po - anon_przed) / 1024
        assert przyrost < 48, f"the web process grew by {przyrost:.0f} MB over 120 refreshes"
        assert host.zakoncz() == 0


def test_cicha_minuta_nie_siega_do_dokumentu(pulpit, katalog):
    """A plan of 500 orders for tomorrow restored in a shown window: two
    minutes of the one-second loop, full refreshes included, run at once
    through the page's test hook, neither look anything up in the document
    nor change it. WebKit's web process kept growing with every crossing of a
    full refresh that found nothing to change (a lookup by id and a read of
    the value it already had, for every text and attribute)."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    sesja = {"tekst": rozpiska(500)}
    zapisz_sesje(pulpit, PROGRAM, katalog, sesja, env)

    with Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window shown")
        czekaj_na(lambda: host.zapytaj("return document.querySelectorAll('#lista [data-nr]').length;") >= 500,
                  "the plan on screen")
        # The document's lookups and attribute calls, counted by name and
        # first argument while the loop runs, and every change the observer
        # saw.
        wynik = host.zapytaj("""
            const wywolania = {};
            const podmienione = [];
            for (const [obiekt, nazwa] of [
                [Document.prototype, 'getElementById'], [Document.prototype, 'querySelector'],
                [Document.prototype, 'querySelectorAll'], [Element.prototype, 'querySelector'],
                [Element.prototype, 'querySelectorAll'], [Element.prototype, 'getAttribute'],
                [Element.prototype, 'setAttribute'], [Element.prototype, 'removeAttribute']]) {
              const f = obiekt[nazwa];
              podmienione.push([obiekt, nazwa, f]);
              obiekt[nazwa] = function (...a) {
                const klucz = `${nazwa} ${a[0]}`;
                wywolania[klucz] = (wywolania[klucz] ?? 0) + 1;
                return f.apply(this, a);
              };
            }
            const obserwator = new MutationObserver(() => {});
            obserwator.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
            try {
              window.__tykaczTest.tyknij(2 * 60 + 5);
            } finally {
              for (const [obiekt, nazwa, f] of podmienione) obiekt[nazwa] = f;
            }
            const zmiany = obserwator.takeRecords().map((r) => {
              const el = r.target.nodeType === 1 ? r.target : r.target.parentElement;
              return `${r.type} ${r.attributeName ?? ''} ${el?.tagName}#${el?.id}`;
            });
            obserwator.disconnect();
            return { wywolania, zmiany };""", limit=300)
        assert wynik == {"wywolania": {}, "zmiany": []}, wynik
        assert host.zakoncz() == 0


def test_panel_i_formularz_w_oknie(pulpit, katalog):
    """The real window: the next order is unfolded with its panel under its
    row; "Edytuj" puts the form in its place without rewriting the rows, and
    a saved form moves the order's send window. TYKACZ_ZRZUTY: a folder for
    screenshots of the panel and the form in both themes."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    with Host(pulpit, PROGRAM, katalog, "return typeof window.__tykaczTest;", env=env) as host:
        assert host.wynik() == "object"
        okno = host.okno()
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window shown")
        czekaj_na(lambda: host.zapytaj("return !document.getElementById('wklejanie').hidden;"), "the page ready")
        host.zapytaj(f"""
            window.confirm = () => true;
            document.getElementById('wejscie').value = {json.dumps(rozpiska(4))};
            document.getElementById('wczytaj').click();
            return 1;""")
        panel = czekaj_na(lambda: host.zapytaj("""
            const p = document.querySelector('#lista .wiersz-szczegoly:not([hidden]) .szczegoly');
            return p && [p.dataset.nr, document.getElementById('wiersz-' + p.dataset.nr).getAttribute('aria-expanded'),
                         p.querySelector('.akcja--rozkaz').textContent];"""), "the next order's panel")
        assert panel == ["1", "true", "▶ Rozkaz"], panel
        zrzuty = os.environ.get("TYKACZ_ZRZUTY")

        def zrzut(nazwa):
            if not zrzuty:
                return
            os.makedirs(zrzuty, exist_ok=True)
            for motyw in ("ciemny", "jasny"):
                host.zapytaj(f"document.documentElement.setAttribute('data-motyw', '{motyw}'); return 1;")
                time.sleep(0.5)  # the next frame painted; only the picture waits, no check does
                subprocess.run(["import", "-display", pulpit.display, "-window", okno,
                                os.path.join(zrzuty, f"okno-{nazwa}-{motyw}.png")], check=True)

        zrzut("panel")
        wiersze = host.zapytaj("""
            const w = document.getElementById('wiersz-2');
            w.dataset.znacznik = 'ten sam';
            document.querySelector('#lista .szczegoly [data-akcja="edytuj"]').click();
            return !!document.querySelector('#lista form.formularz[data-nr="1"]') && w.isConnected
                && document.getElementById('wiersz-2').dataset.znacznik;""")
        assert wiersze == "ten sam", "the form replaced the details without rewriting the rows"
        zrzut("formularz")
        czas = host.zapytaj("""
            const f = document.querySelector('#lista form.formularz');
            const pole = f.querySelector('[name="wyjscieOd"]');
            pole.value = pole.value.replace(/06:00:00/, '06:10:00');
            f.requestSubmit();
            return [!!document.querySelector('#lista form.formularz'),
                    document.querySelector('#wiersz-1 .wiersz__czas').textContent];""")
        assert czas == [False, "06:10:00 - 06:30:00"], czas
        assert host.zakoncz() == 0



if __name__ == "__main__":
    sys.exit(uruchom_testy(dict(globals()), sys.argv[4:]))
