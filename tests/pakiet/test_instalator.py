#!/usr/bin/env python3
"""The Windows installer, as a player runs it, under wine in a fresh prefix
on a desktop of its own, with a throwaway home (wine links the prefix's
desktop folder into it): a silent install with the desktop shortcut; the
files, both shortcuts and the uninstall entry; tykacz-cli's man page
examples run by the installed program; an upgrade while the program runs
(closed through its window, started again, the player's data kept); a silent
uninstall that takes the program, its shortcuts, its uninstall entry, its
notification identity and toast activator, and keeps the player's data; the uninstaller's window,
which removes the data when asked.

    python3 test_instalator.py <setup.exe> <tykacz.exe> <tykacz-cli.exe> <EmbeddedBrowserWebView.dll> <picture.bmp>

The fourth is the stand-in WebView2 runtime of the host's tests: the installed
tykacz.exe starts on it; the last the wizard's picture as built. Then, in a
prefix without a runtime, the wizard as a player goes through it: the
program's picture on its welcome page, and on the last page the missing
runtime said and its download page opened (the browser launcher records it:
nothing reaches the network).
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host", "windows"))
from przyklady import ZRODLA, przyklady_man, uruchom_przyklady  # noqa: E402
from wine import LIMIT, Pulpit, Tykacz, Wine, czekaj_na, sciezka_wine  # noqa: E402

INSTALATOR, TYKACZ, TYKACZ_CLI, ATRAPA_WEBVIEW2, OBRAZ = sys.argv[1:6]
PRODUKT = "Tykacz Wojowia"
ID_APLIKACJI = "pl.wojowia.tykacz"
KLUCZ_ODINSTALOWANIA = rf"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\{ID_APLIKACJI}"
KLUCZ_TOZSAMOSCI = rf"HKCU\Software\Classes\AppUserModelId\{ID_APLIKACJI}"
KLUCZ_AKTYWATORA = r"HKCU\Software\Classes\CLSID\{E03081EE-0396-42DC-8F1A-B02CD0C49618}"
PLIKI = {"tykacz.exe", "tykacz-cli.exe", "CZYTAJMNIE.txt", "LICENSE.txt", "licencje.txt", "odinstaluj.exe"}
# The player's data: the web view's profile, where the page keeps its schedules.
DANE_GRACZA = os.path.join("EBWebView", "Default", "Local Storage", "leveldb", "000003.log")
UWAGI = set()  # what the test could not check, said once


class Prefiks:
    """The prefix's folders and registry as the installer sees them."""

    def __init__(self, wine):
        self.wine = wine
        self.lokalne = self.folder("LOCALAPPDATA")
        self.program = os.path.join(self.lokalne, "Programs", PRODUKT)
        self.dane = os.path.join(self.lokalne, PRODUKT)
        self.skroty = (os.path.join(self.folder("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs"),
                       os.path.join(self.folder("USERPROFILE"), "Desktop"))

    def uruchom(self, *polecenie):
        """A program of the prefix, its output not kept: a program it starts would hold a pipe open."""
        return subprocess.run(["wine", *polecenie], env=self.wine.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=LIMIT).returncode

    def sciezka_unix(self, sciezka):
        assert sciezka[:3].upper() == "C:\\", sciezka
        return os.path.join(self.wine.prefiks, "drive_c", *sciezka[3:].split("\\"))

    def sciezka_windows(self, sciezka):
        return "C:\\" + os.path.relpath(sciezka, os.path.join(self.wine.prefiks, "drive_c")).replace("/", "\\")

    def folder(self, zmienna):
        r = subprocess.run(["wine", "cmd", "/c", f"echo %{zmienna}%"], env=self.wine.env(), capture_output=True,
                           text=True, timeout=LIMIT)
        return self.sciezka_unix(r.stdout.strip())

    def rejestr(self, klucz):
        """The values of a registry key ({name: (type, data)}), or None when
        there is no such key."""
        r = self.wine.reg("query", klucz)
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
                    if f"WINEPREFIX={self.wine.prefiks}".encode() not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    program = f.read().split(b"\0")[0].decode(errors="replace")
            except OSError:
                continue
            if program.lower().endswith("\\" + nazwa):
                pidy.append(int(pid))
        return pidy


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


def klawisze(pulpit, *nazwy):
    """Keys typed into the focused window, one at a time, as a player would
    (a page of the wizard shows no sign of being ready: a second each)."""
    for nazwa in nazwy:
        time.sleep(1)
        assert pulpit.uruchom("xdotool", "key", nazwa).returncode == 0


def plik(sciezka):
    with open(sciezka, "rb") as f:
        return f.read()


def zainstaluj(p, *przelaczniki):
    assert p.uruchom(INSTALATOR, "/S", *przelaczniki) == 0


def sprawdz_instalacje(p):
    assert set(os.listdir(p.program)) == PLIKI, os.listdir(p.program)
    for nazwa, zrodlo in (("tykacz.exe", TYKACZ), ("tykacz-cli.exe", TYKACZ_CLI),
                          ("LICENSE.txt", os.path.join(ZRODLA, "LICENSE")),
                          ("licencje.txt", os.path.join(ZRODLA, "pakiet/windows/licencje.txt")),
                          ("CZYTAJMNIE.txt", os.path.join(ZRODLA, "pakiet/windows/czytajmnie.txt"))):
        assert plik(os.path.join(p.program, nazwa)) == plik(zrodlo), nazwa

    program = p.sciezka_windows(os.path.join(p.program, "tykacz.exe"))
    for folder in p.skroty:
        cel, identyfikator = cel_skrotu(os.path.join(folder, f"{PRODUKT}.lnk"))
        assert cel.lower() == program.lower(), (folder, cel)
        # Wine 8 keeps no property store in a link: where one is written, it carries the id.
        assert identyfikator in (None, ID_APLIKACJI), (folder, identyfikator)
        if identyfikator is None and folder not in UWAGI:
            UWAGI.add(folder)
            print(f"note: wine kept no AppUserModelID in {folder}/{PRODUKT}.lnk", flush=True)

    wpis = p.rejestr(KLUCZ_ODINSTALOWANIA)
    assert wpis is not None, "no uninstall entry"
    deinstalator = p.sciezka_windows(os.path.join(p.program, "odinstaluj.exe"))
    oczekiwane = {
        "DisplayName": ("REG_SZ", PRODUKT),
        "DisplayVersion": ("REG_SZ", "0.1.0"),
        "Publisher": ("REG_SZ", PRODUKT),
        "DisplayIcon": ("REG_SZ", program + ",0"),
        "InstallLocation": ("REG_SZ", p.sciezka_windows(p.program)),
        "UninstallString": ("REG_SZ", f'"{deinstalator}"'),
        "QuietUninstallString": ("REG_SZ", f'"{deinstalator}" /S'),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
    }
    assert {k: v for k, v in wpis.items() if k in oczekiwane} == oczekiwane, wpis
    kb = sum(os.path.getsize(os.path.join(p.program, n)) for n in PLIKI) / 1024
    assert wpis["EstimatedSize"][0] == "REG_DWORD" and abs(int(wpis["EstimatedSize"][1], 16) - kb) <= len(PLIKI), \
        (wpis["EstimatedSize"], kb)


def sprawdz_przyklady(p, katalog):
    """The installed tykacz-cli.exe runs the examples of its man page, as
    `tykacz-cli` on the PATH."""
    bin_ = os.path.join(katalog, "bin")
    os.makedirs(bin_)
    with open(os.path.join(bin_, "tykacz-cli"), "w") as f:
        f.write(f"#!/bin/sh\nexec wine '{p.sciezka_windows(os.path.join(p.program, 'tykacz-cli.exe'))}' \"$@\"\n")
    os.chmod(os.path.join(bin_, "tykacz-cli"), 0o755)
    with open(os.path.join(ZRODLA, "pakiet/tykacz-cli.1"), encoding="utf-8") as f:
        przyklady = przyklady_man(f.read())
    assert len(przyklady) >= 10, przyklady
    folder = os.path.join(katalog, "przyklady")
    os.makedirs(folder)
    uruchom_przyklady(przyklady, folder, p.wine.env(TZ="Europe/Warsaw", PATH=bin_ + ":" + os.environ["PATH"]))


KLUCZ_URUCHAMIANIA = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


def uruchamianie(p):
    """The start at login's Run value, or None."""
    return (p.rejestr(KLUCZ_URUCHAMIANIA) or {}).get(PRODUKT)


def test_instalacja_aktualizacja_i_odinstalowanie(pulpit, katalog):
    wine = Wine(pulpit, katalog)
    try:
        wine.zasadz_runtime(ATRAPA_WEBVIEW2)
        p = Prefiks(wine)
        zainstaluj(p, "/PULPIT")
        sprawdz_instalacje(p)
        sprawdz_przyklady(p, katalog)
        assert uruchamianie(p) is None  # the start at login only when chosen

        # The player's data, and the program running on it.
        dane = os.path.join(p.dane, DANE_GRACZA)
        os.makedirs(os.path.dirname(dane))
        with open(dane, "wb") as f:
            f.write(b"rozpiska gracza")
        pierwszy = Tykacz(wine, p.sciezka_windows(os.path.join(p.program, "tykacz.exe")), katalog)
        czekaj_na(lambda: p.rejestr(KLUCZ_TOZSAMOSCI), "the program's notification identity")
        czekaj_na(lambda: p.rejestr(KLUCZ_AKTYWATORA + r"\LocalServer32"), "the toast activator's class")
        [pid] = czekaj_na(lambda: p.procesy("tykacz.exe"), "the running program")

        # An upgrade over it, choosing the start at login: the program is
        # closed, its files replaced, and it runs again.
        zainstaluj(p, "/AUTOSTART")
        assert pierwszy.kod() == 0, pierwszy.stderr
        sprawdz_instalacje(p)
        ponowny = czekaj_na(lambda: [n for n in p.procesy("tykacz.exe") if n != pid], "the program started again")
        assert plik(dane) == b"rozpiska gracza"
        program = p.sciezka_windows(os.path.join(p.program, "tykacz.exe"))
        assert uruchamianie(p) == ("REG_SZ", f'"{program}" --w-zasobniku'), uruchamianie(p)

        # The silent uninstall closes it too, and takes all but the player's data. It
        # runs from a copy of itself in the temporary folder: the waits are for its work.
        assert p.uruchom(p.sciezka_windows(os.path.join(p.program, "odinstaluj.exe")), "/S") == 0
        czekaj_na(lambda: not os.path.exists(p.program), "the program's folder removed")
        czekaj_na(lambda: not any(os.path.exists(f"/proc/{n}") for n in ponowny), "the program's end")
        czekaj_na(lambda: p.rejestr(KLUCZ_ODINSTALOWANIA) is None, "the uninstall entry removed")
        czekaj_na(lambda: p.rejestr(KLUCZ_TOZSAMOSCI) is None, "the notification identity removed")
        czekaj_na(lambda: p.rejestr(KLUCZ_AKTYWATORA) is None, "the toast activator's class removed")
        assert uruchamianie(p) is None
        for folder in p.skroty:
            assert not os.path.exists(os.path.join(folder, f"{PRODUKT}.lnk")), folder
        assert plik(dane) == b"rozpiska gracza"

        # Installed again and uninstalled through its window, with "Usuń też zapisane rozpiski" ticked.
        zainstaluj(p)
        subprocess.Popen(["wine", p.sciezka_windows(os.path.join(p.program, "odinstaluj.exe"))], env=wine.env(),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        czekaj_na(lambda: pulpit.uruchom("xdotool", "search", "--name", f"^Deinstalator {PRODUKT}").stdout,
                  "the uninstaller's window")
        # Past the confirmation, the data's box ticked, "Odinstaluj".
        klawisze(pulpit, "Return", "Down", "space", "Return")
        czekaj_na(lambda: not os.path.exists(p.dane), "the player's data removed")
        czekaj_na(lambda: not os.path.exists(p.program), "the program's folder removed")
    finally:
        wine.koniec()


def piksel_bmp(sciezka, x, y):
    """The colour (r, g, b) at (x, y) from the top of a 24-bit bitmap."""
    d = plik(sciezka)
    szerokosc, wysokosc = struct.unpack_from("<ii", d, 18)
    wiersz = (szerokosc * 3 + 3) // 4 * 4
    b, g, r = d[54 + (wysokosc - 1 - y) * wiersz + x * 3:][:3]
    return r, g, b


def piksel_okna(pulpit, okno, x, y):
    """The colour (r, g, b) at (x, y) of a window as shown (ImageMagick's text: its scale in the header)."""
    naglowek, piksel = pulpit.uruchom("import", "-window", okno, "-crop", f"1x1+{x}+{y}", "txt:-").stdout.splitlines()[:2]
    skala = int(naglowek.split(",")[2])
    return tuple(round(int(v) * 255 / skala) for v in piksel.split("(")[1].split(")")[0].split(",")[:3])


def test_kreator_bez_runtime(pulpit, katalog):
    wine = Wine(pulpit, katalog)
    try:
        p = Prefiks(wine)
        subprocess.Popen(["wine", INSTALATOR], env=wine.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        okno = czekaj_na(lambda: pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", PRODUKT).stdout.split(),
                         "the wizard")[0]
        # The welcome page's picture is the program's own, as drawn at build time.
        punkty = [(82, 126), (82, 40), (20, 300)]
        czekaj_na(lambda: all(piksel_okna(pulpit, okno, x, y) == piksel_bmp(OBRAZ, x, y) for x, y in punkty),
                  "the program's picture on the welcome page")
        # Welcome, the licence accepted, the components as they are: installed.
        for klawisz in ["Return", "Return", "Return"]:
            klawisze(pulpit, klawisz)
        czekaj_na(lambda: os.path.exists(os.path.join(p.program, "tykacz.exe")), "the program installed")
        # The last page asks first: no runtime; its default answer opens the download page.
        def pytanie():
            return [o for o in pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", PRODUKT).stdout.split()
                    if o != okno]
        pytanie_ = czekaj_na(pytanie, "the question about the missing runtime")[0]
        pulpit.uruchom("xdotool", "windowactivate", "--sync", pytanie_, "key", "Return")
        czekaj_na(lambda: wine.otwarte_adresy(), "the download page opened")
        assert wine.otwarte_adresy() == ["https://developer.microsoft.com/microsoft-edge/webview2/"], wine.otwarte_adresy()
    finally:
        wine.koniec()


if __name__ == "__main__":
    rozmiar = os.path.getsize(INSTALATOR)
    print(f"{os.path.basename(INSTALATOR)}: {rozmiar} B ({rozmiar / 1048576:.1f} MB)", flush=True)
    katalog = tempfile.mkdtemp(prefix="tykacz-instalator-")
    # A home of the test's own: wine links the prefix's desktop and menus into it.
    os.environ["HOME"] = os.path.join(katalog, "dom")
    os.makedirs(os.environ["HOME"])
    for zmienna in [z for z in os.environ if z.startswith(("XDG_", "TYKACZ_"))]:
        del os.environ[zmienna]
    # The stand-in runtime's record, for the program the installer starts too.
    os.environ["TYKACZ_ATRAPA"] = sciezka_wine(os.path.join(katalog, "atrapa"))
    try:
        with Pulpit(zasobnik=False) as pulpit:
            test_instalacja_aktualizacja_i_odinstalowanie(pulpit, katalog)
        print("ok   test_instalacja_aktualizacja_i_odinstalowanie", flush=True)
        with Pulpit(zasobnik=False) as pulpit:
            test_kreator_bez_runtime(pulpit, os.path.join(katalog, "kreator"))
        print("ok   test_kreator_bez_runtime", flush=True)
    finally:
        shutil.rmtree(katalog, ignore_errors=True)
