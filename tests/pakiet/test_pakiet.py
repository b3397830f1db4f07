#!/usr/bin/env python3
"""The Debian package, as a player gets it: built by CPack from the binaries
already built, its control fields and files read with dpkg-deb, checked by
lintian, unpacked with dpkg-deb -x, and the unpacked programs run from a
folder of their own (the host as a real window on Xvfb with a D-Bus session
and a throwaway home, started directly and through its menu entry).

    dbus-run-session -- python3 test_pakiet.py <cpack> <CPackConfig.cmake> <version> <source> <build> [tests...]
"""
import gzip
import json
import os
import re
import shlex
import signal
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
from srodowisko import ID_APLIKACJI, TYTUL, Host, czekaj_na_zwolnienie, python_z_gi, uruchom_testy  # noqa: E402
from wspolne import czekaj_na, usun  # noqa: E402
from przyklady import przyklady_man, uruchom_przyklady  # noqa: E402

CPACK, KONFIGURACJA_CPACK, WERSJA, ZRODLA, BUDOWA = sys.argv[1:6]
NAZWA_PAKIETU = "tykacz-wojowia"
PAKIET = None  # the built .deb
KORZEN = None  # the package unpacked with dpkg-deb -x

PLIKI = {  # every file of the package, with its mode
    "usr/bin/tykacz": 0o755,
    "usr/bin/tykacz-cli": 0o755,
    f"usr/share/applications/{ID_APLIKACJI}.desktop": 0o644,
    f"usr/share/icons/hicolor/scalable/apps/{ID_APLIKACJI}.svg": 0o644,
    **{f"usr/share/icons/hicolor/{n}x{n}/apps/{ID_APLIKACJI}.png": 0o644 for n in (16, 24, 32, 48, 64, 128, 256)},
    "usr/share/man/man1/tykacz.1.gz": 0o644,
    "usr/share/man/man1/tykacz-cli.1.gz": 0o644,
    f"usr/share/doc/{NAZWA_PAKIETU}/copyright": 0o644,
    f"usr/share/doc/{NAZWA_PAKIETU}/changelog.gz": 0o644,
}


def uruchom(*polecenie, **kw):
    return subprocess.run(list(polecenie), capture_output=True, text=True, **kw)


def zbuduj_pakiet(katalog):
    r = uruchom(CPACK, "--config", KONFIGURACJA_CPACK, "-B", katalog)
    assert r.returncode == 0, r.stdout + r.stderr
    pakiety = [p for p in os.listdir(katalog) if p.endswith(".deb")]
    assert pakiety == [f"{NAZWA_PAKIETU}_{WERSJA}_amd64.deb"], pakiety
    return os.path.join(katalog, pakiety[0])


def test_pola_sterujace(pulpit, katalog):
    """The control fields: name, version, architecture, maintainer, section,
    priority, the libraries' packages read from the binaries, and the
    description in English and Polish."""
    pola = {}
    for nazwa in ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority", "Depends",
                  "Recommends", "Homepage", "Installed-Size", "Description"):
        pola[nazwa] = uruchom("dpkg-deb", "-f", PAKIET, nazwa).stdout.rstrip("\n")
    assert (pola["Package"], pola["Version"], pola["Architecture"]) == (NAZWA_PAKIETU, WERSJA, "amd64"), pola
    assert re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>", pola["Maintainer"]), pola
    assert (pola["Section"], pola["Priority"]) == ("utils", "optional"), pola
    assert pola["Homepage"].startswith("https://"), pola
    assert int(pola["Installed-Size"]) > 0, pola
    # dpkg-shlibdeps: each library the binaries link, by its package and a least version.
    zaleznosci = {z.split(" ")[0]: z for z in pola["Depends"].split(", ")}
    for biblioteka in ("libc6", "libstdc++6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "libcurl4", "libbrotli1",
                       "zlib1g", "libglib2.0-0"):
        assert biblioteka in zaleznosci, (biblioteka, pola["Depends"])
        assert "(>= " in zaleznosci[biblioteka], zaleznosci[biblioteka]
    assert "fonts-noto-color-emoji" in pola["Recommends"], pola
    opis = pola["Description"].split("\n")
    assert 0 < len(opis[0]) < 80 and not opis[0].endswith("."), opis[0]
    assert all(linia.startswith(" ") and len(linia) <= 80 for linia in opis[1:]), opis
    assert "Paste a schedule" in pola["Description"] and "Wklej rozpiskę" in pola["Description"], opis


def test_zawartosc(pulpit, katalog):
    """Exactly the program's files, owned by root, with the modes a system
    installs (nothing of the build: no tests, libraries or headers)."""
    lista = uruchom("dpkg-deb", "-c", PAKIET).stdout.splitlines()
    pliki, katalogi = {}, []
    for wiersz in lista:
        tryb, wlasciciel, _, _, _, sciezka = wiersz.split(None, 5)
        assert wlasciciel == "root/root", wiersz
        sciezka = sciezka.removeprefix("./")
        if tryb.startswith("d"):
            katalogi.append((sciezka, tryb))
        else:
            pliki[sciezka] = tryb
    oczekiwane = {s: ("-rwxr-xr-x" if t == 0o755 else "-rw-r--r--") for s, t in PLIKI.items()}
    assert pliki == oczekiwane, (sorted(set(pliki) ^ set(oczekiwane)), pliki)
    assert all(tryb == "drwxr-xr-x" for _, tryb in katalogi), katalogi
    # The changelog names this version, so the package says what it is.
    with gzip.open(os.path.join(KORZEN, f"usr/share/doc/{NAZWA_PAKIETU}/changelog.gz"), "rt", encoding="utf-8") as f:
        assert f.readline().startswith(f"{NAZWA_PAKIETU} ({WERSJA}) "), "the changelog's first entry"


def test_licencja(pulpit, katalog):
    """The copyright file says that the program's own files are under the
    MIT licence (Expat, as Debian names it) with the text of LICENSE, and
    gives the text of every licence it names."""
    with open(os.path.join(KORZEN, f"usr/share/doc/{NAZWA_PAKIETU}/copyright"), encoding="utf-8") as f:
        akapity = [a for a in f.read().split("\n\n") if a.strip()]
    pola = []
    for akapit in akapity:
        pole = {}
        for wiersz in akapit.splitlines():
            if wiersz.startswith(" "):
                pole[ostatnie] += "\n" + wiersz[1:]
            else:
                ostatnie, _, wartosc = wiersz.partition(":")
                pole[ostatnie] = wartosc.strip()
        pola.append(pole)
    wlasne = next(p for p in pola if p.get("Files") == "*")
    assert wlasne["License"] == "Expat" and "MIT" in wlasne["Comment"], wlasne
    assert "Tykacz Wojowia contributors" in wlasne["Copyright"], wlasne

    def slowa(tekst):
        return " ".join(tekst.replace("\n.", " ").split())

    teksty = {p["License"].split("\n", 1)[0]: p["License"].split("\n", 1)[1] for p in pola
              if "Files" not in p and "\n" in p.get("License", "")}
    with open(os.path.join(ZRODLA, "LICENSE"), encoding="utf-8") as f:
        licencja = f.read()
    assert slowa(teksty["Expat"]) in slowa(licencja), "LICENSE is the Expat text"
    assert "Copyright (c) 2026 Tykacz Wojowia contributors" in licencja
    for akapit in pola:
        if "Files" in akapit:
            for nazwa in akapit["License"].split("\n", 1)[0].split(" and "):
                assert nazwa in teksty, (nazwa, akapit["Files"])


def test_lintian(pulpit, katalog):
    """lintian finds no error and no warning (the kept ones are overridden
    in the package, each with its reason)."""
    r = uruchom("lintian", "--fail-on", "error,warning", "--display-info", PAKIET)
    print(r.stdout + r.stderr, end="", flush=True)
    assert r.returncode == 0, r.stdout + r.stderr


def test_wpis_menu_i_ikony(pulpit, katalog):
    """The menu entry is valid, starts the packaged program and names an icon
    that is there: a 256 px PNG and an SVG of the same clock."""
    wpis = os.path.join(KORZEN, f"usr/share/applications/{ID_APLIKACJI}.desktop")
    r = uruchom("desktop-file-validate", wpis)
    assert r.returncode == 0 and r.stdout == "", r.stdout + r.stderr
    linie = open(wpis, encoding="utf-8").read().splitlines()
    assert "Exec=tykacz" in linie and f"Icon={ID_APLIKACJI}" in linie, linie
    assert f"StartupWMClass={ID_APLIKACJI}" in linie, linie

    png = os.path.join(KORZEN, f"usr/share/icons/hicolor/256x256/apps/{ID_APLIKACJI}.png")
    svg = os.path.join(KORZEN, f"usr/share/icons/hicolor/scalable/apps/{ID_APLIKACJI}.svg")
    with open(png, "rb") as f:
        naglowek = f.read(24)
    assert naglowek[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", naglowek[16:24]) == (256, 256), naglowek
    # Both drawn at 256 px by the desktop's own loader (gdk-pixbuf, librsvg):
    # colour and coverage of every pixel, premultiplied, compared.
    porownanie = """
import sys
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
def piksele(p):
    p = p if p.get_has_alpha() else p.add_alpha(False, 0, 0, 0)
    d, w = p.get_pixels(), p.get_rowstride()
    return [[d[y * w + x * 4 + k] * d[y * w + x * 4 + 3] // 255 if k < 3 else d[y * w + x * 4 + 3]
             for k in range(4)] for y in range(256) for x in range(256)]
a = piksele(GdkPixbuf.Pixbuf.new_from_file(sys.argv[1]))
b = piksele(GdkPixbuf.Pixbuf.new_from_file_at_size(sys.argv[2], 256, 256))
rozne = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 48)
srednia = sum(abs(x - y) for p, q in zip(a, b) for x, y in zip(p, q)) / (256 * 256 * 4)
print(rozne, srednia)
"""
    r = uruchom(python_z_gi(), "-c", porownanie, png, svg)
    assert r.returncode == 0, r.stderr
    rozne, srednia = r.stdout.split()
    # Only anti-aliased edges may differ: two drawings of another clock, or
    # of this one moved by a pixel, differ over thousands of pixels.
    assert int(rozne) < 50 and float(srednia) < 1.0, r.stdout


def test_programy_nie_siegaja_do_drzewa_budowy(pulpit, katalog):
    """Stripped binaries that name no folder of the source or build tree."""
    for program in ("tykacz", "tykacz-cli"):
        with open(os.path.join(KORZEN, "usr/bin", program), "rb") as f:
            tresc = f.read()
        for sciezka in {os.path.realpath(ZRODLA), os.path.realpath(BUDOWA), ZRODLA, BUDOWA}:
            assert sciezka.encode() not in tresc, (program, sciezka)
        r = uruchom("readelf", "-S", "-W", os.path.join(KORZEN, "usr/bin", program))
        assert ".debug_info" not in r.stdout and ".symtab" not in r.stdout, program


def test_strony_man_i_przyklady(pulpit, katalog):
    """The man pages: tykacz-cli's has one example for every command the tool
    knows, and each example runs as written from the unpacked package."""
    komendy = re.findall(r"\| tykacz-cli (\w+)", uruchom(os.path.join(KORZEN, "usr/bin/tykacz-cli")).stderr)
    assert "parsuj" in komendy and "qr" in komendy, komendy
    with gzip.open(os.path.join(KORZEN, "usr/share/man/man1/tykacz-cli.1.gz"), "rt", encoding="utf-8") as f:
        przyklady = przyklady_man(f.read())
    assert sorted(p.split()[1] for p in przyklady) == sorted(komendy), przyklady

    env = dict(os.environ, TZ="Europe/Warsaw", PATH=os.path.join(KORZEN, "usr/bin") + ":" + os.environ["PATH"])
    uruchom_przyklady(przyklady, katalog, env)

    # Both pages render without a complaint of man.
    for strona in ("tykacz.1.gz", "tykacz-cli.1.gz"):
        r = uruchom("man", "--warnings", "-l", os.path.join(KORZEN, "usr/share/man/man1", strona),
                    env=dict(os.environ, MANWIDTH="80"))
        assert r.returncode == 0 and r.stderr == "", (strona, r.stderr)


def dom(katalog):
    """A throwaway home: the program's profile, cache and identity land in
    its default folders, and nowhere else."""
    d = os.path.join(katalog, "dom")
    return d, {"HOME": d, "XDG_DATA_HOME": os.path.join(d, ".local/share"),
               "XDG_CACHE_HOME": os.path.join(d, ".cache"), "XDG_CONFIG_HOME": os.path.join(d, ".config"),
               "TYKACZ_PROFIL": ""}


STRONA_GOTOWA = """
    for (let i = 0; i < 600 && typeof window.__tykaczTest?.tyknij !== 'function'; i++)
        await new Promise((r) => setTimeout(r, 100));
    return { wejscie: document.getElementById('wejscie') !== null,
             kontroler: typeof window.__tykaczTest?.tyknij,
             naruszenia: window.__tykaczNaruszenia.length };"""


def test_okno_z_rozpakowanego_pakietu(pulpit, katalog):
    """The unpacked host, started from an empty folder of its own, opens its
    window on the page it carries, with the profile in the user's data folder
    and the identity pointing at itself."""
    program = os.path.join(KORZEN, "usr/bin/tykacz")
    folder, env = dom(katalog)
    pusty = os.path.join(katalog, "pusty")
    os.makedirs(pusty)
    with Host(pulpit, program, katalog, STRONA_GOTOWA, env=env, cwd=pusty) as host:
        assert host.wynik() == {"wejscie": True, "kontroler": "function", "naruszenia": 0}
        host.okno()
        assert host.zakoncz() == 0
    assert not [b for b in host.bledy if b.startswith("nie udalo sie")], host.bledy
    assert os.path.isdir(os.path.join(folder, ".local/share", ID_APLIKACJI)), "the profile in the data folder"
    # The package never turns the start at login on by itself.
    assert not os.path.exists(os.path.join(folder, ".config/autostart")), "an autostart entry"
    with open(os.path.join(folder, ".local/share/applications", f"{ID_APLIKACJI}.desktop"), encoding="utf-8") as f:
        assert f"Exec={os.path.realpath(program)}" in f.read().splitlines()
    assert os.listdir(pusty) == []


def test_zainstalowany_nie_zaslania_wpisu_pakietu(pulpit, katalog):
    """Run from the prefix whose share folder holds the package's menu entry,
    the host writes no entry of its own into the user's folder (it would
    shadow the package's and outlive it), and removes the very copy it wrote
    there before it was installed; a copy the user changed stays."""
    program = os.path.join(KORZEN, "usr/bin/tykacz")
    folder, env = dom(katalog)
    kopia = os.path.join(folder, ".local/share/applications", f"{ID_APLIKACJI}.desktop")

    def uruchom_z(katalogi_systemowe):
        with Host(pulpit, program, katalog, STRONA_GOTOWA, env=dict(env, XDG_DATA_DIRS=katalogi_systemowe)) as host:
            host.wynik()
            assert host.zakoncz() == 0
    zainstalowany, bez_pakietu = os.path.join(KORZEN, "usr/share"), os.path.join(katalog, "brak")

    uruchom_z(zainstalowany)
    assert not os.path.exists(kopia), "no entry of its own"
    uruchom_z(bez_pakietu)
    assert os.path.exists(kopia), "run uninstalled, it names itself"
    uruchom_z(zainstalowany)
    assert not os.path.exists(kopia), "its own earlier copy goes"
    with open(kopia, "w", encoding="utf-8") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Moj tykacz\nExec=tykacz --moje\n")
    uruchom_z(zainstalowany)
    assert os.path.exists(kopia), "the user's own entry stays"


def test_start_z_menu(pulpit, katalog):
    """The packaged menu entry, launched as a desktop launches it, starts the
    packaged host: its window titled "Tykacz do rozpisek" appears."""
    program = os.path.realpath(os.path.join(KORZEN, "usr/bin/tykacz"))
    _, env = dom(katalog)
    env = pulpit.env(**env, PATH=os.path.dirname(program) + ":" + os.environ["PATH"], NO_AT_BRIDGE="1")
    wpis = os.path.join(KORZEN, f"usr/share/applications/{ID_APLIKACJI}.desktop")
    # The program inherits gio's standard streams: files, so that gio's end is not held up by them.
    with open(os.path.join(katalog, "gio.log"), "w+", encoding="utf-8") as dziennik:
        r = subprocess.run(["gio", "launch", wpis], env=env, stdout=dziennik, stderr=dziennik, cwd=katalog,
                           timeout=60)
        dziennik.seek(0)
        assert r.returncode == 0, dziennik.read()

    def okno():
        s = pulpit.uruchom("xdotool", "search", "--all", "--name", f"^{TYTUL}$")
        return s.stdout.split()[0] if s.returncode == 0 and s.stdout.split() else None
    pid = int(pulpit.uruchom("xdotool", "getwindowpid", czekaj_na(okno, "the window")).stdout)
    try:
        assert os.path.realpath(f"/proc/{pid}/exe") == program
    finally:
        os.kill(pid, signal.SIGTERM)

    def skonczony():
        try:
            with open(f"/proc/{pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "Z"
        except FileNotFoundError:
            return True
    czekaj_na(skonczony, "the host's end")
    czekaj_na_zwolnienie(ID_APLIKACJI, pid)


if __name__ == "__main__":
    robocze = tempfile.mkdtemp(prefix="tykacz-pakiet-")
    try:
        PAKIET = zbuduj_pakiet(os.path.join(robocze, "cpack"))
        print(f"{os.path.basename(PAKIET)}: {os.path.getsize(PAKIET)} B", flush=True)
        KORZEN = os.path.join(robocze, "korzen")
        r = uruchom("dpkg-deb", "-x", PAKIET, KORZEN)
        assert r.returncode == 0, r.stderr
        kod = uruchom_testy(dict(globals()), sys.argv[6:])
    finally:
        usun(robocze)
    sys.exit(kod)
