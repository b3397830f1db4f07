#!/usr/bin/env python3
"""The Windows installer, as a player runs it, under wine in a fresh prefix
(with a throwaway home, since wine links the desktop folder into it): a
silent install with the desktop shortcut; the files, both shortcuts and the
uninstall entry; tykacz-cli's man page examples run by the installed
program; an upgrade while the program runs (closed through its window,
started again, the player's data kept); a silent uninstall that takes the
program, its shortcuts, its uninstall entry and its notification identity
and keeps the player's data; the uninstaller's window, which removes the
data when asked.

    xvfb-run -a python3 test_instalator.py <setup.exe> <tykacz.exe> <tykacz-cli.exe> <EmbeddedBrowserWebView.dll>

The last is the stand-in WebView2 runtime the host's tests build: the
installed tykacz.exe starts on it.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from przyklady import ZRODLA, przyklady_man, uruchom_przyklady

INSTALATOR, TYKACZ, TYKACZ_CLI, ATRAPA_WEBVIEW2 = sys.argv[1:5]
PRODUKT = "Tykacz Wojowia"
ID_APLIKACJI = "pl.wojowia.tykacz"
KLUCZ_ODINSTALOWANIA = rf"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\{ID_APLIKACJI}"
KLUCZ_TOZSAMOSCI = rf"HKCU\Software\Classes\AppUserModelId\{ID_APLIKACJI}"
PLIKI = {"tykacz.exe", "tykacz-cli.exe", "CZYTAJMNIE.txt", "LICENSE.txt", "licencje.txt", "odinstaluj.exe"}
# The player's data: the web view's profile, where the page keeps its schedules.
DANE_GRACZA = os.path.join("EBWebView", "Default", "Local Storage", "leveldb", "000003.log")
LIMIT = 120
UWAGI = set()  # what the test could not check, said once


def czekaj_na(warunek, opis, limit=LIMIT):
    koniec = time.monotonic() + limit
    while time.monotonic() < koniec:
        wynik = warunek()
        if wynik:
            return wynik
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {opis}")


class Wine:
    """A fresh prefix with a home of its own; programs run in it by Windows
    path, their files read through the prefix's drive C."""

    def __init__(self, katalog):
        self.prefiks = os.path.join(katalog, "prefiks")
        dom = os.path.join(katalog, "dom")
        os.makedirs(dom)
        # winemenubuilder off: the shortcuts stay Windows shortcuts, with no menu entries on the real desktop.
        self.env = dict(os.environ, WINEPREFIX=self.prefiks, HOME=dom, WINEDEBUG="-all", TZ="Europe/Warsaw",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d")
        for zmienna in [z for z in self.env if z.startswith("TYKACZ_") or z == "WINESERVER"]:
            del self.env[zmienna]
        r = subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True, text=True, timeout=300)
        assert r.returncode == 0, r.stderr
        self.lokalne = self.folder("LOCALAPPDATA")
        self.program = os.path.join(self.lokalne, "Programs", PRODUKT)
        self.dane = os.path.join(self.lokalne, PRODUKT)

    def uruchom(self, *polecenie, **kw):
        kw.setdefault("capture_output", True)
        return subprocess.run(["wine", *polecenie], env=self.env, text=True, timeout=LIMIT, **kw)

    def sciezka_unix(self, sciezka_windows):
        assert sciezka_windows[:3].upper() == "C:\\", sciezka_windows
        return os.path.join(self.prefiks, "drive_c", *sciezka_windows[3:].split("\\"))

    def sciezka_windows(self, sciezka_unix):
        return "C:\\" + os.path.relpath(sciezka_unix, os.path.join(self.prefiks, "drive_c")).replace("/", "\\")

    def folder(self, zmienna):
        r = self.uruchom("cmd", "/c", f"echo %{zmienna}%")
        return self.sciezka_unix(r.stdout.strip())

    def rejestr(self, klucz):
        """The values of a registry key ({name: (type, data)}), or None when
        there is no such key."""
        r = self.uruchom("reg", "query", klucz)
        if r.returncode != 0:
            return None
        wartosci = {}
        for linia in r.stdout.splitlines():
            czesci = linia.strip().split("    ")
            if len(czesci) == 3 and czesci[1].startswith("REG_"):
                wartosci[czesci[0]] = (czesci[1], czesci[2])
        return wartosci

    def procesy(self, nazwa):
        """The pids of this prefix's Windows processes running `nazwa`."""
        pidy = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if f"WINEPREFIX={self.prefiks}".encode() not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    program = f.read().split(b"\0")[0].decode(errors="replace")
            except OSError:
                continue
            if program.lower().endswith("\\" + nazwa):
                pidy.append(int(pid))
        return pidy

    def koniec(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True, timeout=LIMIT)


def cel_skrotu(sciezka):
    """The local path a shell link points to and the AppUserModelID of its
    property store (None when the link has none)."""
    with open(sciezka, "rb") as f:
        d = f.read()
    assert d[:4] == b"\x4c\x00\x00\x00", sciezka
    flagi = struct.unpack_from("<I", d, 0x14)[0]
    pos = 0x4C
    if flagi & 0x01:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from("<H", d, pos)[0]
    cel = None
    if flagi & 0x02:  # HasLinkInfo
        rozmiar, naglowek, _, _, lokalna = struct.unpack_from("<5I", d, pos)
        if naglowek >= 0x24:
            lokalna_w = struct.unpack_from("<I", d, pos + 0x1C)[0]
            koniec = d.index(b"\0\0", pos + lokalna_w)
            koniec += (koniec - pos - lokalna_w) % 2
            cel = d[pos + lokalna_w:koniec].decode("utf-16-le")
        else:
            cel = d[pos + lokalna:d.index(b"\0", pos + lokalna)].decode("mbcs" if os.name == "nt" else "latin-1")
        pos += rozmiar
    for bit in (0x04, 0x08, 0x10, 0x20, 0x40):  # the name, relative path, working folder, arguments, icon
        if flagi & bit:
            pos += 2 + struct.unpack_from("<H", d, pos)[0] * (2 if flagi & 0x80 else 1)
    identyfikator = None
    while pos + 8 <= len(d):
        rozmiar, podpis = struct.unpack_from("<II", d, pos)
        if rozmiar < 8:
            break
        if podpis == 0xA0000009:  # PropertyStoreDataBlock
            blok = d[pos:pos + rozmiar]
            identyfikator = ID_APLIKACJI if ID_APLIKACJI.encode("utf-16-le") in blok else ""
        pos += rozmiar
    return cel, identyfikator


def klawisze(*nazwy):
    """Keys typed into the focused window, as a player would, one at a time."""
    for nazwa in nazwy:
        time.sleep(1)
        subprocess.run(["xdotool", "key", nazwa], check=True)


def plik(sciezka):
    with open(sciezka, "rb") as f:
        return f.read()


def zainstaluj(wine, *przelaczniki):
    # The restarted program inherits the installer's output: not a pipe the test would wait on.
    r = wine.uruchom(INSTALATOR, "/S", *przelaczniki, capture_output=False, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
    assert r.returncode == 0, r.returncode


def sprawdz_instalacje(wine):
    assert set(os.listdir(wine.program)) == PLIKI, os.listdir(wine.program)
    for nazwa, zrodlo in (("tykacz.exe", TYKACZ), ("tykacz-cli.exe", TYKACZ_CLI),
                          ("LICENSE.txt", os.path.join(ZRODLA, "LICENSE")),
                          ("licencje.txt", os.path.join(ZRODLA, "pakiet/windows/licencje.txt")),
                          ("CZYTAJMNIE.txt", os.path.join(ZRODLA, "pakiet/windows/czytajmnie.txt"))):
        assert plik(os.path.join(wine.program, nazwa)) == plik(zrodlo), nazwa

    program = wine.sciezka_windows(os.path.join(wine.program, "tykacz.exe"))
    for folder in (os.path.join(wine.folder("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs"),
                   wine.folder("USERPROFILE") + "/Desktop"):
        cel, identyfikator = cel_skrotu(os.path.join(folder, f"{PRODUKT}.lnk"))
        assert cel.lower() == program.lower(), (folder, cel)
        # Wine 8 keeps no property store in a link: where one is written, it carries the id.
        assert identyfikator in (None, ID_APLIKACJI), (folder, identyfikator)
        if identyfikator is None and folder not in UWAGI:
            UWAGI.add(folder)
            print(f"note: wine kept no AppUserModelID in {folder}/{PRODUKT}.lnk", flush=True)

    wpis = wine.rejestr(KLUCZ_ODINSTALOWANIA)
    assert wpis is not None, "no uninstall entry"
    deinstalator = wine.sciezka_windows(os.path.join(wine.program, "odinstaluj.exe"))
    oczekiwane = {
        "DisplayName": ("REG_SZ", PRODUKT),
        "DisplayVersion": ("REG_SZ", "0.1.0"),
        "Publisher": ("REG_SZ", PRODUKT),
        "DisplayIcon": ("REG_SZ", program + ",0"),
        "InstallLocation": ("REG_SZ", wine.sciezka_windows(wine.program)),
        "UninstallString": ("REG_SZ", f'"{deinstalator}"'),
        "QuietUninstallString": ("REG_SZ", f'"{deinstalator}" /S'),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
    }
    assert {k: v for k, v in wpis.items() if k in oczekiwane} == oczekiwane, wpis
    kb = sum(os.path.getsize(os.path.join(wine.program, p)) for p in PLIKI) / 1024
    assert wpis["EstimatedSize"][0] == "REG_DWORD" and abs(int(wpis["EstimatedSize"][1], 16) - kb) <= len(PLIKI), \
        (wpis["EstimatedSize"], kb)


def test_instalacja_aktualizacja_i_odinstalowanie(katalog):
    wine = Wine(katalog)
    # The stand-in runtime where EdgeUpdate registers WebView2 for the user.
    wersja = "120.0.0.0"
    runtime = os.path.join(wine.prefiks, "drive_c", "webview2")
    os.makedirs(os.path.join(runtime, wersja, "EBWebView", "x64"))
    shutil.copy(ATRAPA_WEBVIEW2, os.path.join(runtime, wersja, "EBWebView", "x64", "EmbeddedBrowserWebView.dll"))
    klucz = r"HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
    for nazwa, wartosc in (("pv", wersja), ("location", "C:\\webview2")):
        assert wine.uruchom("reg", "add", klucz, "/v", nazwa, "/d", wartosc, "/f").returncode == 0
    atrapa = os.path.join(katalog, "atrapa")
    os.makedirs(os.path.join(atrapa, "wejscie"))
    wine.env["TYKACZ_ATRAPA"] = "Z:" + atrapa.replace("/", "\\")

    try:
        zainstaluj(wine, "/PULPIT")
        sprawdz_instalacje(wine)

        # The installed tykacz-cli.exe runs the examples of its man page.
        bin_ = os.path.join(katalog, "bin")
        os.makedirs(bin_)
        with open(os.path.join(bin_, "tykacz-cli"), "w") as f:
            cli = wine.sciezka_windows(os.path.join(wine.program, "tykacz-cli.exe"))
            f.write(f"#!/bin/sh\nexec wine '{cli}' \"$@\"\n")
        os.chmod(os.path.join(bin_, "tykacz-cli"), 0o755)
        with open(os.path.join(ZRODLA, "pakiet/tykacz-cli.1"), encoding="utf-8") as f:
            przyklady = przyklady_man(f.read())
        assert len(przyklady) >= 10, przyklady
        przyklady_dir = os.path.join(katalog, "przyklady")
        os.makedirs(przyklady_dir)
        uruchom_przyklady(przyklady, przyklady_dir, dict(wine.env, PATH=bin_ + ":" + os.environ["PATH"]))

        # The player's data, and the program running on it.
        dane = os.path.join(wine.dane, DANE_GRACZA)
        os.makedirs(os.path.dirname(dane))
        with open(dane, "wb") as f:
            f.write(b"rozpiska gracza")
        pierwszy = subprocess.Popen(["wine", wine.sciezka_windows(os.path.join(wine.program, "tykacz.exe"))], env=wine.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        czekaj_na(lambda: wine.rejestr(KLUCZ_TOZSAMOSCI), "the program's notification identity")
        [pid] = czekaj_na(lambda: wine.procesy("tykacz.exe"), "the running program")

        # An upgrade over it: the program is closed, its files replaced, and it runs again.
        zainstaluj(wine)
        assert pierwszy.wait(timeout=LIMIT) == 0
        sprawdz_instalacje(wine)
        ponowny = czekaj_na(lambda: [p for p in wine.procesy("tykacz.exe") if p != pid], "the program started again")
        assert plik(dane) == b"rozpiska gracza"

        # The silent uninstall closes it too, and takes all but the player's data.
        r = wine.uruchom(wine.sciezka_windows(os.path.join(wine.program, "odinstaluj.exe")), "/S",
                         capture_output=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert r.returncode == 0, r.returncode
        # It runs from a copy of itself in the temporary folder: done once the folder is gone.
        czekaj_na(lambda: not os.path.exists(wine.program), "the program's folder removed")
        czekaj_na(lambda: not any(os.path.exists(f"/proc/{p}") for p in ponowny), "the program's end")
        assert wine.procesy("tykacz.exe") == []
        for folder in (os.path.join(wine.folder("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs"),
                       wine.folder("USERPROFILE") + "/Desktop"):
            assert not os.path.exists(os.path.join(folder, f"{PRODUKT}.lnk")), folder
        czekaj_na(lambda: wine.rejestr(KLUCZ_ODINSTALOWANIA) is None, "the uninstall entry removed")
        czekaj_na(lambda: wine.rejestr(KLUCZ_TOZSAMOSCI) is None, "the notification identity removed")
        assert plik(dane) == b"rozpiska gracza"

        # Installed again and uninstalled through its window, with "Usuń też zapisane rozpiski" ticked.
        zainstaluj(wine)
        subprocess.Popen(["wine", wine.sciezka_windows(os.path.join(wine.program, "odinstaluj.exe"))], env=wine.env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        czekaj_na(lambda: subprocess.run(["xdotool", "search", "--name", f"^Deinstalator {PRODUKT}"],
                                         capture_output=True).returncode == 0, "the uninstaller's window")
        klawisze("Return", "Down", "space", "Return")  # past the confirmation, the data's box ticked, "Odinstaluj"
        czekaj_na(lambda: not os.path.exists(wine.dane), "the player's data removed")
        czekaj_na(lambda: not os.path.exists(wine.program), "the program's folder removed")
        klawisze("Return")  # "Zamknij"
    finally:
        wine.koniec()


if __name__ == "__main__":
    katalog = tempfile.mkdtemp(prefix="tykacz-instalator-")
    rozmiar = os.path.getsize(INSTALATOR)
    print(f"{os.path.basename(INSTALATOR)}: {rozmiar} B ({rozmiar / 1048576:.1f} MB)", flush=True)
    try:
        test_instalacja_aktualizacja_i_odinstalowanie(katalog)
        print("ok   test_instalacja_aktualizacja_i_odinstalowanie", flush=True)
    finally:
        shutil.rmtree(katalog, ignore_errors=True)
