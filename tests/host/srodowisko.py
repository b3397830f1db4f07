"""A desktop for the host's tests: Xvfb with openbox, a D-Bus session's
stand-ins, and the real host run with its test hooks (see
host/src/start/uruchomienie.h). Every wait polls for its condition with a generous
bound; nothing waits a fixed time. What works on any system is in
wspolne.py."""
import contextlib
import json
import os
import queue
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

from wspolne import LIMIT, czekaj_na, katalog_tymczasowy, usun

TYTUL = "Tykacz do rozpisek"
ID_APLIKACJI = "pl.wojowia.tykacz"
KATALOG = os.path.dirname(os.path.abspath(__file__))
PROBY = 3  # starts of a desktop program that exits before it is ready


def _tresc(plik):
    """What a program wrote to its stderr file, its last 2000 characters, or "(nothing)"."""
    plik.seek(0)
    tekst = plik.read().decode("utf-8", "replace").strip()[-2000:]
    return repr(tekst) if tekst else "(nothing)"


class Pulpit:
    """Xvfb on a free display with the openbox window manager and, unless
    `zasobnik` is false, an XEmbed tray (trayer) at the top right."""

    def __init__(self, szerokosc=1920, wysokosc=1080, zasobnik=True):
        odczyt, zapis = os.pipe()
        # Else the server resets when a poll's client leaves before openbox or trayer is connected.
        bledy_xvfb = tempfile.TemporaryFile()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(zapis), "-screen", "0", f"{szerokosc}x{wysokosc}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(zapis,), stdout=subprocess.DEVNULL, stderr=bledy_xvfb)
        os.close(zapis)
        with os.fdopen(odczyt) as f:
            numer = f.readline().strip()
        if not numer:
            self.xvfb.wait()
            raise RuntimeError(f"Xvfb did not start (exit {self.xvfb.returncode}): {_tresc(bledy_xvfb)}")
        self.display = f":{numer}"
        self.szerokosc, self.wysokosc = szerokosc, wysokosc
        self.wm = self.zasobnik = None
        try:
            self._przygotuj(zasobnik)
        except BaseException:
            self.zamknij()  # a desktop that did not come up leaves no server behind
            raise

    def _przygotuj(self, zasobnik):
        # A window mapped before openbox sets the work area (its start's end) may stay unmanaged, unshown.
        self.wm = self._uruchom_gotowy(
            ["openbox", "--sm-disable"], lambda _: self.uruchom("wmctrl", "-m").returncode == 0
            and "=" in self.uruchom("xprop", "-root", "_NET_WORKAREA").stdout, "the window manager")
        if zasobnik:
            # trayer takes the tray's selection before it maps its window.
            self.zasobnik = self._uruchom_gotowy(
                ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                 "--SetDockType", "true", "--transparent", "true", "--alpha", "0", "--tint", "0xe8e8e8"],
                lambda p: self.uruchom("xdotool", "search", "--onlyvisible", "--pid", str(p.pid)).stdout.split(),
                "the tray")

    def _uruchom_gotowy(self, polecenie, gotowy, opis):
        """Starts a program of the desktop and waits until gotowy(process) holds. One that exits first is
        started again, at most PROBY times in all; a failure carries what it wrote to stderr."""
        wyjscia = []
        for _ in range(PROBY):
            bledy = tempfile.TemporaryFile()
            proces = subprocess.Popen(polecenie, env=self.env(), stdout=subprocess.DEVNULL, stderr=bledy)
            try:
                stan = czekaj_na(lambda: "gotowy" if gotowy(proces) else proces.poll() is not None and "koniec", opis)
            except AssertionError as e:
                proces.kill()
                proces.wait()
                raise AssertionError(f"{e} ({polecenie[0]} still running; stderr: {_tresc(bledy)})") from None
            if stan == "gotowy":
                return proces
            wyjscia.append(f"exit {proces.returncode}, stderr: {_tresc(bledy)}")
        raise AssertionError(f"{opis}: {polecenie[0]} exited before it was ready, {PROBY} times: "
                             + "; ".join(wyjscia))

    def env(self, **dodatkowe):
        e = dict(os.environ)
        e["DISPLAY"] = self.display
        e.pop("WAYLAND_DISPLAY", None)
        e.update(dodatkowe)
        return e

    def uruchom(self, *polecenie):
        return subprocess.run(list(polecenie), env=self.env(), capture_output=True, text=True)

    def zamknij(self):
        for p in (self.zasobnik, self.wm, self.xvfb):
            if p is None:
                continue
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.zamknij()


class Host:
    """One run of the host on the desktop. `skrypt` is the JavaScript the host
    runs in the page after load; zapytaj() replaces it and asks again."""

    def __init__(self, pulpit, program, katalog, skrypt="return document.readyState;", strona=None, env=None,
                 cwd=None, argumenty=()):
        self.pulpit = pulpit
        self.plik_skryptu = os.path.join(katalog, f"skrypt-{id(self)}.js")
        with open(self.plik_skryptu, "w", encoding="utf-8") as f:
            f.write(skrypt)
        # The desktop entry and icon written at every start go to the test's folder.
        dodatkowe = {"TYKACZ_TEST_SKRYPT": self.plik_skryptu, "NO_AT_BRIDGE": "1",
                     "XDG_DATA_HOME": os.path.join(katalog, "xdg-dane")}
        if strona:
            dodatkowe["TYKACZ_TEST_STRONA"] = strona
        dodatkowe.update(env or {})
        self.proces = subprocess.Popen([program, *argumenty], env=pulpit.env(**dodatkowe), stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True, cwd=cwd)
        self.linie = queue.Queue()
        self.bledy = []
        threading.Thread(target=self._czytaj, args=(self.proces.stdout, self.linie.put), daemon=True).start()
        threading.Thread(target=self._czytaj, args=(self.proces.stderr, self.bledy.append), daemon=True).start()

    @staticmethod
    def _czytaj(strumien, dokad):
        for linia in strumien:
            dokad(linia.rstrip("\n"))

    def wynik(self, limit=LIMIT):
        """The next result line of the test script, parsed."""
        try:
            return json.loads(self.linie.get(timeout=limit))
        except queue.Empty:
            raise AssertionError(f"no answer from the page; stderr: {self.bledy[-5:]}") from None

    def zapytaj(self, skrypt, limit=LIMIT):
        self.po_zaladowaniu(skrypt)
        self.proces.send_signal(signal.SIGUSR2)
        return self.wynik(limit)

    def po_zaladowaniu(self, skrypt):
        """Replaces the script without running it: what the next load of the
        page runs (and the next zapytaj replaces)."""
        with open(self.plik_skryptu, "w", encoding="utf-8") as f:
            f.write(skrypt)

    def kliknij(self, okno, selektor):
        """A real click through the X server in the middle of the page's
        element, scrolled into view first: a user's gesture, which a click
        from a script is not."""
        x, y = self.zapytaj(f"""const el = document.querySelector({json.dumps(selektor)});
            el.scrollIntoView({{ block: 'center' }});
            const r = el.getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2];""")
        g = self.geometria(okno)
        r = self.pulpit.uruchom("xdotool", "mousemove", "--sync", str(round(g["x"] + x)), str(round(g["y"] + y)),
                                "click", "1")
        assert r.returncode == 0, r.stderr

    def okno(self):
        """The id of the host's window titled TYTUL."""
        def szukaj():
            r = self.pulpit.uruchom("xdotool", "search", "--all", "--pid", str(self.proces.pid), "--name", f"^{TYTUL}$")
            return r.stdout.split()[0] if r.returncode == 0 and r.stdout.split() else None
        return czekaj_na(szukaj, "the host's window")

    def geometria(self, okno):
        tekst = self.pulpit.uruchom("xwininfo", "-id", okno).stdout
        pole = lambda nazwa: re.search(rf"{nazwa}:\s+(\S+)", tekst).group(1)
        return {"x": int(pole("Absolute upper-left X")), "y": int(pole("Absolute upper-left Y")),
                "szerokosc": int(pole("Width")), "wysokosc": int(pole("Height")), "stan": pole("Map State")}

    def zakoncz(self, sygnal=signal.SIGTERM, limit=LIMIT):
        if self.proces.poll() is None:
            self.proces.send_signal(sygnal)
        try:
            kod = self.proces.wait(limit)
        except subprocess.TimeoutExpired:
            self.proces.kill()
            self.proces.wait()
            raise AssertionError("the host did not end on a signal") from None
        czekaj_na_zwolnienie(ID_APLIKACJI, self.proces.pid)
        return kod

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.proces.poll() is None:
            self.proces.kill()
            self.proces.wait()
        czekaj_na_zwolnienie(ID_APLIKACJI, self.proces.pid)


def stan_okna(host, okno):
    """"widoczne", "zminimalizowane" or "ukryte", as the window manager has it."""
    if host.geometria(okno)["stan"] == "IsViewable":
        return "widoczne"
    r = host.pulpit.uruchom("xprop", "-id", okno, "WM_STATE")
    return "zminimalizowane" if "Iconic" in r.stdout else "ukryte"


def ikona_xembed(pulpit, pid):
    """The host's XEmbed tray icon once a tray has embedded it."""
    def szukaj():
        r = pulpit.uruchom("xdotool", "search", "--all", "--pid", str(pid), "--name", "^Tykacz Wojowia$")
        for okno in r.stdout.split():
            drzewo = pulpit.uruchom("xwininfo", "-id", okno, "-tree").stdout
            if "Parent window id:" in drzewo and "(the root window)" not in drzewo.split("Parent window id:")[1] \
                    .splitlines()[0]:
                return okno
        return None
    return czekaj_na(szukaj, "the icon embedded in the tray")


def wczytaj_rozpiske(host, za_sekund):
    """Loads a one-order schedule into the real page: a send at an exact
    second `za_sekund` from now, whose alarm (a minute before) comes
    `za_sekund - 60` from now. Returns the send time's text and instant (ms)."""
    wysylka = int(time.time()) + za_sekund
    lokalnie = time.localtime(wysylka)
    data, godzina = time.strftime("%Y-%m-%d", lokalnie), time.strftime("%H:%M:%S", lokalnie)
    tekst = ("[table][*]1[|][url=https://pl231.wojowia.pl/game.php?village=1&screen=place&target=2]"
             f"Wyślij OFF[/url][|]13 443[|]0[|]-[|]{data} {godzina}-{godzina}[|][|]"
             "[coord]499|612[/coord][|][coord]511|598[/coord][/table]")
    czekaj_na(lambda: host.zapytaj("return !document.getElementById('wklejanie').hidden;"), "the page's module")
    assert host.zapytaj(f"""
        window.alarmy = [];
        document.addEventListener('rozpiska:alarm', (e) => window.alarmy.push({{ kiedy: Date.now(), ...e.detail }}));
        document.getElementById('wejscie').value = {json.dumps(tekst)};
        document.getElementById('wczytaj').click();
        return document.getElementById('licznik-plan').textContent;""") == "1"
    return godzina, wysylka * 1000


def wlasciciel(nazwa):
    """The process id of a name's owner on the session bus, or None (also
    without a bus)."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return None
    r = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                        "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                        nazwa], capture_output=True, text=True)
    liczby = re.findall(r"\d+", r.stdout) if r.returncode == 0 else []
    return int(liczby[-1]) if liczby else None


def czekaj_na_zwolnienie(nazwa, pid=None):
    """Waits until the bus has taken a name from its ended owner (`pid`, or
    any), so that the next program to start does not find it taken (the host
    is one per user)."""
    czekaj_na(lambda: wlasciciel(nazwa) is None or (pid is not None and wlasciciel(nazwa) != pid),
              f"{nazwa} free on the bus")


def python_z_gi():
    for interpreter in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([interpreter, "-c", "import gi"], capture_output=True).returncode == 0:
            return interpreter
    raise AssertionError("no python3 with gi (python3-gi) for the stand-ins on the bus")


class AtrapaPowiadomien:
    """The stand-in notification service (atrapa_powiadomien.py) for a with
    block, on the bus once entered; options go to it (--znaczniki)."""

    def __init__(self, katalog, *opcje):
        self.zapis = os.path.join(katalog, "powiadomienia.jsonl")
        self.opcje = opcje

    def __enter__(self):
        self.proces = subprocess.Popen([python_z_gi(), os.path.join(KATALOG, "atrapa_powiadomien.py"), self.zapis,
                                        *self.opcje], stdout=subprocess.PIPE, text=True)
        assert self.proces.stdout.readline().strip() == "gotowa"
        return self

    def __exit__(self, *_):
        self.proces.terminate()
        self.proces.wait(10)

    def zapisane(self):
        """Every notification the service got so far, oldest first."""
        if not os.path.exists(self.zapis):
            return []
        with open(self.zapis, encoding="utf-8") as f:
            return [json.loads(linia) for linia in f]

    def czekaj(self, opis="the notification", ile=1, limit=LIMIT):
        """Waits until at least `ile` notifications came; returns them all."""
        return czekaj_na(lambda: (lambda z: len(z) >= ile and z)(self.zapisane()), opis, limit=limit)


def wywolaj_dbus(nazwa, sciezka, interfejs, metoda, typ="()", argumenty=()):
    """Calls a method on the session bus: {"wynik": ...} or {"blad": text}."""
    r = subprocess.run([python_z_gi(), os.path.join(KATALOG, "klient_dbus.py"), nazwa, sciezka, interfejs, metoda,
                        typ, json.dumps(list(argumenty))], capture_output=True, text=True, timeout=LIMIT)
    assert r.returncode == 0, r.stderr
    return json.loads(r.stdout)


def wlasciwosc_dbus(nazwa, sciezka, interfejs, wlasciwosc):
    w = wywolaj_dbus(nazwa, sciezka, "org.freedesktop.DBus.Properties", "Get", "(ss)", (interfejs, wlasciwosc))
    assert "wynik" in w, w
    return w["wynik"][0]


class Obserwator:
    """The stand-in StatusNotifierWatcher (atrapa_obserwatora.py) on the
    session bus; linie() gives what it wrote so far."""

    def __init__(self):
        self.proces = subprocess.Popen([python_z_gi(), os.path.join(KATALOG, "atrapa_obserwatora.py")],
                                       stdout=subprocess.PIPE, text=True)
        assert self.proces.stdout.readline().strip() == "gotowy"
        self._linie = []
        threading.Thread(target=lambda: [self._linie.append(json.loads(l)) for l in self.proces.stdout],
                         daemon=True).start()

    def linie(self):
        return list(self._linie)

    def element(self):
        """The bus name of the first item that registered."""
        return czekaj_na(lambda: next((l["zarejestrowany"] for l in self.linie() if "zarejestrowany" in l), None),
                         "an item registered with the watcher")

    def zamknij(self):
        self.proces.terminate()
        self.proces.wait(LIMIT)
        czekaj_na_zwolnienie("org.kde.StatusNotifierWatcher")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.zamknij()


KONFIGURACJA_SZYNY = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={katalog}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class ProcesPomocniczy:
    """A helper process (`self.proces`) for a with block: ended on leaving it."""

    def zamknij(self):
        self.proces.terminate()
        self.proces.wait(LIMIT)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.zamknij()


class SzynaSystemowa(ProcesPomocniczy):
    """A private bus standing in for the system bus (a dbus-daemon with a
    session's rules in the test's folder); env() points
    DBUS_SYSTEM_BUS_ADDRESS at it."""

    def __init__(self, katalog):
        plik = os.path.join(katalog, "szyna-systemowa.conf")
        with open(plik, "w", encoding="utf-8") as f:
            f.write(KONFIGURACJA_SZYNY.format(katalog=katalog))
        self.proces = subprocess.Popen(["dbus-daemon", "--config-file", plik, "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, text=True)
        self.adres = self.proces.stdout.readline().strip()
        assert self.adres, "the private system bus did not start"

    def env(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.adres}


class AtrapaLogind(ProcesPomocniczy):
    """The stand-in logind (atrapa_logind.py) on a SzynaSystemowa: zdarzenia()
    gives its lines so far; zasnij() and obudz() emit PrepareForSleep."""

    def __init__(self, szyna):
        self.proces = subprocess.Popen([python_z_gi(), os.path.join(KATALOG, "atrapa_logind.py")],
                                       env={**os.environ, **szyna.env()}, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
        assert json.loads(self.proces.stdout.readline()) == {"gotowa": True}
        self._linie = []
        threading.Thread(target=lambda: [self._linie.append(json.loads(l)) for l in self.proces.stdout],
                         daemon=True).start()

    def zdarzenia(self):
        return list(self._linie)

    def trzymane(self):
        """The locks taken and not given back: number -> the Inhibit call."""
        z = self.zdarzenia()
        zwolnione = {l["zwolniona"] for l in z if "zwolniona" in l}
        return {l["blokada"]: l for l in z if "blokada" in l and l["blokada"] not in zwolnione}

    def _wyslij(self, linia):
        self.proces.stdin.write(linia + "\n")
        self.proces.stdin.flush()

    def zasnij(self):
        self._wyslij("zasypia")

    def obudz(self):
        self._wyslij("budzi")


def zapisz_sesje(pulpit, program, katalog, sesja, env):
    """Starts the host once to leave `sesja` (a dict) saved in the page's
    storage of the profile `env` names, for the next start to restore, as a
    player's earlier run would have."""
    skrypt = f"localStorage.setItem('rozpiska:sesja', {json.dumps(json.dumps(sesja))}); return 1;"
    with Host(pulpit, program, katalog, skrypt, env=env) as host:
        assert host.wynik() == 1
        assert host.zakoncz() == 0


def potomkowie(pid):
    """The process and all its descendants: pid -> command name."""
    rodzice = {}
    for wpis in os.listdir("/proc"):
        if not wpis.isdigit():
            continue
        try:
            with open(f"/proc/{wpis}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        nazwa = stat[stat.index("(") + 1:stat.rindex(")")]
        ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        rodzice[int(wpis)] = (ppid, nazwa)
    drzewo = {pid: rodzice.get(pid, (0, "?"))[1]}
    zmiana = True
    while zmiana:
        zmiana = False
        for p, (ppid, nazwa) in rodzice.items():
            if ppid in drzewo and p not in drzewo:
                drzewo[p] = nazwa
                zmiana = True
    return drzewo


def pamiec_kb(pid):
    """PSS and anonymous memory of the process in kB. PSS shares the pages of
    common libraries among the processes that map them, so it moves when other
    programs start or end; the anonymous memory is the process's own."""
    pss = anon = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for linia in f:
                if linia.startswith("Pss:"):
                    pss = int(linia.split()[1])
                elif linia.startswith("Anonymous:"):
                    anon = int(linia.split()[1])
    except OSError:
        pass
    return pss, anon


def uruchom_testy(funkcje, wybrane, wspolny_pulpit=True, srodowisko=None, przed=None):
    """Runs the test functions (names starting with test_) whose names are
    among `wybrane` (all when empty), each with a throwaway folder: on one
    shared desktop as function(pulpit, katalog), or, without `wspolny_pulpit`,
    as function(katalog) that makes desktops of its own. `srodowisko`, a
    context manager, stands in for the shared desktop when given; `przed`
    (name, its value) runs before each test. Prints one line per test and
    returns the exit status."""
    testy = [(n, f) for n, f in funkcje.items() if n.startswith("test_") and (not wybrane or n in wybrane)]
    udane = nieudane = 0
    wspolne = srodowisko() if srodowisko else Pulpit() if wspolny_pulpit else contextlib.nullcontext()
    with wspolne as pulpit:
        for nazwa, test in testy:
            katalog = katalog_tymczasowy()
            try:
                if przed:
                    przed(nazwa, pulpit)
                test(pulpit, katalog) if pulpit is not None else test(katalog)
                udane += 1
                print(f"ok   {nazwa}", flush=True)
            except Exception:
                nieudane += 1
                print(f"FAIL {nazwa}", flush=True)
                traceback.print_exc()
            finally:
                usun(katalog)
    print(f"{udane} passed, {nieudane} failed")
    return 1 if nieudane else 0
