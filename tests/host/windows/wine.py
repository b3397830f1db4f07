"""The Windows host under wine for tests: a fresh wine prefix on a desktop of
its own (Xvfb, openbox, an XEmbed tray), the stand-in WebView2 runtime
planted where EdgeUpdate registers the real one, and tykacz.exe driven
through it (tests/host/windows/atrapa_webview2.cpp)."""
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from srodowisko import LIMIT, TYTUL, Pulpit, czekaj_na  # noqa: E402,F401

KLUCZ_RUNTIME = r"HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
POCHODZENIE = "https://app.tykacz.invalid"
KLASY_TOASTOW = ["Windows.UI.Notifications.ToastNotificationManager", "Windows.UI.Notifications.ToastNotification",
                 "Windows.Data.Xml.Dom.XmlDocument"]


def sciezka_wine(sciezka):
    """A unix path as wine's Z: drive names it."""
    return "Z:" + os.path.abspath(sciezka).replace("/", "\\")


class Wine:
    """A wine prefix made for this run in `katalog`, used on `pulpit`."""

    def __init__(self, pulpit, katalog):
        self.pulpit = pulpit
        self.runtime = False  # the stand-in runtime planted
        self.prefiks = os.path.join(katalog, "prefiks")
        self.przegladarka = os.path.join(katalog, "przegladarka.txt")
        os.makedirs(self.prefiks)
        subprocess.run(["wineboot", "-i"], env=self.env(), capture_output=True, check=True, timeout=300)
        self.koniec()
        # Addresses opened with ShellExecute reach wine's browser launcher: a script records them.
        skrypt = os.path.join(katalog, "przegladarka.sh")
        with open(skrypt, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.przegladarka}"\n')
        os.chmod(skrypt, 0o755)
        self.reg("add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/d", skrypt, "/f")

    def env(self, **dodatkowe):
        return self.pulpit.env(WINEPREFIX=self.prefiks, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                               **dodatkowe)

    def reg(self, *argumenty):
        return subprocess.run(["wine", "reg", *argumenty], env=self.env(), capture_output=True, text=True,
                              timeout=120)

    def zasadz_runtime(self, dll, wersja="1.2.3.4"):
        """The stand-in runtime where EdgeUpdate keeps a per-user install."""
        folder = os.path.join(self.prefiks, "drive_c", "atrapa", wersja, "EBWebView", "x64")
        os.makedirs(folder, exist_ok=True)
        shutil.copy(dll, os.path.join(folder, "EmbeddedBrowserWebView.dll"))
        self.reg("add", KLUCZ_RUNTIME, "/v", "pv", "/d", wersja, "/f")
        self.reg("add", KLUCZ_RUNTIME, "/v", "location", "/d", "C:\\atrapa", "/f")
        self.runtime = True

    def zasadz_toasty(self, dll):
        """The stand-in toast classes, registered as Windows registers its own."""
        shutil.copy(dll, os.path.join(self.prefiks, "drive_c", "atrapa_powiadomien.dll"))
        for klasa in KLASY_TOASTOW:
            klucz = rf"HKLM\Software\Microsoft\WindowsRuntime\ActivatableClassId\{klasa}"
            self.reg("add", klucz, "/v", "DllPath", "/d", r"C:\atrapa_powiadomien.dll", "/f")
            self.reg("add", klucz, "/v", "ActivationType", "/t", "REG_DWORD", "/d", "0", "/f")
            self.reg("add", klucz, "/v", "Threading", "/t", "REG_DWORD", "/d", "0", "/f")

    def usun_toasty(self):
        for klasa in KLASY_TOASTOW:
            self.reg("delete", rf"HKLM\Software\Microsoft\WindowsRuntime\ActivatableClassId\{klasa}", "/f")

    def otwarte_adresy(self):
        if not os.path.exists(self.przegladarka):
            return []
        with open(self.przegladarka) as f:
            return f.read().splitlines()

    def koniec(self):
        """Ends every program of the prefix (wine's explorer with its tray too)."""
        subprocess.run(["wineserver", "-k"], env=self.env(), capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.env(), capture_output=True)


class Tykacz:
    """tykacz.exe running in the prefix, its page being the stand-in's."""

    def __init__(self, wine, program, katalog, env=None, argumenty=()):
        self.wine = wine
        self.program = program
        self.atrapa = os.path.join(katalog, "atrapa")
        os.makedirs(os.path.join(self.atrapa, "wejscie"), exist_ok=True)
        self.numery = itertools.count()
        self.id = itertools.count(1)
        self.proces = subprocess.Popen(["wine", program, *argumenty], env=wine.env(TYKACZ_ATRAPA=sciezka_wine(self.atrapa),
                                                                        **(env or {})),
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.stderr = []
        threading.Thread(target=lambda: self.stderr.extend(self.proces.stderr), daemon=True).start()

    def zapis(self):
        """What the stand-in recorded, one dict per event."""
        plik = os.path.join(self.atrapa, "zapis.jsonl")
        if not os.path.exists(plik):
            return []
        with open(plik, encoding="utf-8") as f:
            return [json.loads(w) for w in f if w.endswith("\n")]

    def czekaj_na_wpis(self, warunek, opis, limit=LIMIT):
        return czekaj_na(lambda: next((w for w in self.zapis() if warunek(w)), None), opis, limit)

    def wejscie(self, zdarzenie):
        """Plays one page event through the stand-in."""
        plik = os.path.join(self.atrapa, "wejscie", f"{next(self.numery):06d}")
        with open(plik + ".tmp", "w", encoding="utf-8") as f:
            json.dump(zdarzenie, f)
        os.rename(plik + ".tmp", plik + ".json")

    def do_strony(self):
        """The messages the host handed to the page, parsed."""
        return [json.loads(w["doStrony"]) for w in self.zapis() if "doStrony" in w]

    def wyslij(self, wiadomosc):
        """Posts a bridge message as the page would; returns its id, if any."""
        self.wejscie({"wiadomosc": wiadomosc if isinstance(wiadomosc, str) else json.dumps(wiadomosc)})

    def wywolaj(self, polecenie, argumenty=None, limit=LIMIT):
        """A command through the bridge; the host's answer ({"wynik"} or {"blad"})."""
        n = next(self.id)
        tresc = {"id": n, "polecenie": polecenie}
        if argumenty is not None:
            tresc["argumenty"] = argumenty
        self.wyslij(tresc)
        return czekaj_na(lambda: next((m for m in self.do_strony() if m.get("id") == n), None),
                         f"the answer to {polecenie}", limit)

    def okno(self):
        def szukaj():
            r = self.wine.pulpit.uruchom("xdotool", "search", "--all", "--name", f"^{TYTUL}$")
            return r.stdout.split()[0] if r.stdout.split() else None
        return czekaj_na(szukaj, "the main window")

    def geometria(self):
        tekst = self.wine.pulpit.uruchom("xwininfo", "-id", self.okno()).stdout
        pole = lambda nazwa: re.search(rf"{nazwa}:\s+(\S+)", tekst).group(1)
        return {"x": int(pole("Absolute upper-left X")), "y": int(pole("Absolute upper-left Y")),
                "szerokosc": int(pole("Width")), "wysokosc": int(pole("Height")), "stan": pole("Map State")}

    def widoczne(self):
        return self.geometria()["stan"] == "IsViewable"

    def na_wierzchu(self):
        return "_NET_WM_STATE_ABOVE" in self.wine.pulpit.uruchom("xprop", "-id", self.okno(), "_NET_WM_STATE").stdout

    def ikona(self):
        """The middle of wine's icon window that the XEmbed tray embedded."""
        def szukaj():
            panel = self.wine.pulpit.uruchom("xdotool", "search", "--classname", "^panel$").stdout.split()
            if not panel:
                return None
            drzewo = self.wine.pulpit.uruchom("xwininfo", "-tree", "-id", panel[0]).stdout
            for m in re.finditer(r'\("explorer\.exe" "explorer\.exe"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', drzewo):
                s, w, x, y = map(int, m.groups())
                return x + s // 2, y + w // 2
            return None
        return czekaj_na(szukaj, "the tray icon")

    def menu_otwarte(self):
        """The program's popup menu if one is shown: (x, y, width, height), else None."""
        drzewo = self.wine.pulpit.uruchom("xwininfo", "-root", "-tree").stdout
        for m in re.finditer(r'^\s+(0x[0-9a-f]+) \(has no name\): \("tykacz\.exe" "tykacz\.exe"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)',
                             drzewo, re.M):
            okno, s, w, x, y = m.group(1), *map(int, m.groups()[1:])
            if s > 20 and w > 20 and "IsViewable" in self.wine.pulpit.uruchom("xwininfo", "-id", okno).stdout:
                return x, y, s, w
        return None

    def dymek(self):
        """The middle of the tray's balloon once it shows."""
        def szukaj():
            drzewo = self.wine.pulpit.uruchom("xwininfo", "-root", "-tree").stdout
            # A top-level window of wine's tray, not the icon (which lies inside the tray's panel).
            for m in re.finditer(r'^ {5}(0x[0-9a-f]+) [^\n]*\("explorer\.exe" "explorer\.exe"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)',
                                 drzewo, re.M):
                okno, s, w, x, y = m.group(1), *map(int, m.groups()[1:])
                if s >= 30 and w >= 30 and "IsViewable" in self.wine.pulpit.uruchom("xwininfo", "-id", okno).stdout:
                    return x + s // 2, y + w // 2
            return None
        return czekaj_na(szukaj, "the balloon")

    def kliknij(self, x, y, przycisk=1):
        self.wine.pulpit.uruchom("xdotool", "mousemove", str(x), str(y), "sleep", "0.3", "click", str(przycisk))

    def kliknij_ikone(self, przycisk, warunek, opis):
        """Plays a click of the "lewy" or "prawy" button on wine's tray icon window (klik_ikony.exe beside
        the program) until `warunek` holds, and returns it."""
        narzedzie = os.path.join(os.path.dirname(self.program), "klik_ikony.exe")
        koniec = time.monotonic() + LIMIT
        while True:
            subprocess.run(["wine", narzedzie, przycisk], env=self.wine.env(), capture_output=True, timeout=LIMIT)
            try:
                return czekaj_na(warunek, opis, limit=5)
            except AssertionError:
                if time.monotonic() > koniec:
                    raise

    def nacisnij_w_oknie(self, tytul, klawisz):
        """Presses a key in the program's window of that title (a regular expression) once it shows."""
        def szukaj():
            return self.wine.pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", tytul).stdout.split()
        okno = czekaj_na(szukaj, f"the window {tytul}")[0]
        self.wine.pulpit.uruchom("xdotool", "windowactivate", "--sync", okno, "key", "--clearmodifiers", klawisz)
        czekaj_na(lambda: okno not in szukaj(), f"the window {tytul} closed")

    def kod(self, limit=LIMIT):
        return self.proces.wait(timeout=limit)

    def zakoncz(self):
        if self.proces.poll() is None:
            self.wine.koniec()
            self.proces.wait(timeout=LIMIT)
