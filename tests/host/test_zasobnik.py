#!/usr/bin/env python3
"""The tray, the close rule without one, the notification identity and one
alarm clock per user, with the real host on a real desktop (Xvfb, openbox, a
D-Bus session; each test says whether an XEmbed tray runs).

    dbus-run-session -- python3 test_zasobnik.py <tykacz> <test page> [test names...]
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import (ID_APLIKACJI, KATALOG, AtrapaPowiadomien, Host, Obserwator, Pulpit, ikona_xembed,  # noqa: E402
                        stan_okna, uruchom_testy, wczytaj_rozpiske, wlasciwosc_dbus, wywolaj_dbus)
from wspolne import czekaj_na  # noqa: E402

PROGRAM, STRONA = sys.argv[1:3]
ELEMENT = ("/StatusNotifierItem", "org.kde.StatusNotifierItem")
MENU = ("/MenuBar", "com.canonical.dbusmenu")
PYTANIE = "Zamknąć tykacza?"


def na_wierzchu(host, okno):
    return "_NET_WM_STATE_ABOVE" in host.pulpit.uruchom("xprop", "-id", okno, "_NET_WM_STATE").stdout


def zamknij_okno(host, okno):
    assert host.pulpit.uruchom("wmctrl", "-i", "-c", okno).returncode == 0


def okna_pytan(host, okno):
    """The host's shown windows besides its main window `okno`, titled as the
    close question (its title is compound text to xdotool, so compared here)."""
    wynik = []
    for w in host.pulpit.uruchom("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                 str(host.proces.pid)).stdout.split():
        if w != okno and f'"{PYTANIE}"' in host.pulpit.uruchom("xprop", "-id", w, "_NET_WM_NAME").stdout:
            wynik.append(w)
    return wynik


def okno_pytania(host, okno):
    """The id of the host's close question once it is shown."""
    return czekaj_na(lambda: (okna_pytan(host, okno) or [None])[0], "the close question")


def test_element_zasobnika(katalog):
    """With a StatusNotifierWatcher on the bus the host registers its item:
    id, icon pixmaps, not a menu; the tooltip reads "Tykacz do rozpisek" until
    the page sets one and then follows it, signalled each time; Activate
    brings the hidden window back; the exported menu has exactly "Pokaż" and
    "Zakończ", and "Pokaż" restores a minimized window without putting it on
    top."""
    with Pulpit(zasobnik=False) as pulpit, Obserwator() as obserwator, \
            Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA,
                 env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        assert host.wynik() == 1
        element = obserwator.element()
        assert element.startswith("org.kde.StatusNotifierItem-"), element
        wlasciwosc = lambda nazwa: wlasciwosc_dbus(element, *ELEMENT, nazwa)  # noqa: E731
        for nazwa, oczekiwana in (("Id", "tykacz"), ("ItemIsMenu", False), ("Menu", "/MenuBar"),
                                  ("Status", "Active"), ("Title", "Tykacz Wojowia")):
            assert wlasciwosc(nazwa) == oczekiwana, (nazwa, wlasciwosc(nazwa))
        pixmapy = wlasciwosc("IconPixmap")
        assert pixmapy and all(len(dane) == 4 * w * h for w, h, dane in pixmapy), [(w, h) for w, h, _ in pixmapy]
        # ARGB in network order: transparent pixels around, the cream dial opaque.
        w, h, dane = max(pixmapy)
        piksele = [dane[i:i + 4] for i in range(0, len(dane), 4)]
        assert any(a == 0 for a, *_ in piksele)
        assert any(a == 255 and r >= 250 and 240 <= g <= 252 and 220 <= b <= 235 for a, r, g, b in piksele)
        assert wlasciwosc("ToolTip")[2] == "Tykacz do rozpisek"

        # Text from a schedule is plain text in the tooltip, never markup.
        for tekst in ("OFF o 12:00:00 — za 5:00", "OFF & szlachta <b>x</b> <img src=x onerror=alert(1)>", ""):
            sygnaly = len([l for l in obserwator.linie() if l.get("sygnal") == "NewToolTip"])
            assert host.zapytaj(f"return await window.mostTykacza.wywolaj('ustaw_tooltip', "
                                f"{{ tekst: {json.dumps(tekst)} }});") is None
            czekaj_na(lambda: len([l for l in obserwator.linie() if l.get("sygnal") == "NewToolTip"]) > sygnaly,
                      "NewToolTip")
            assert wlasciwosc("ToolTip")[2] == tekst

        okno = host.okno()
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown")
        zamknij_okno(host, okno)
        czekaj_na(lambda: stan_okna(host, okno) == "ukryte", "the window hidden while the item is registered")
        assert wywolaj_dbus(element, *ELEMENT, "Activate", "(ii)", (0, 0)) == {"wynik": None}
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window back on Activate")
        assert not na_wierzchu(host, okno)

        uklad = wywolaj_dbus(element, *MENU, "GetLayout", "(iias)", (0, -1, []))["wynik"][1]
        pozycje = [(dziecko[0], dziecko[1]) for dziecko in uklad[2]]
        assert [p["label"] for _, p in pozycje] == ["Pokaż", "Zakończ"], pozycje
        assert all(p.get("enabled", True) and p.get("visible", True) for _, p in pozycje), pozycje
        pokaz = pozycje[0][0]
        assert pulpit.uruchom("xdotool", "windowminimize", okno).returncode == 0
        czekaj_na(lambda: stan_okna(host, okno) == "zminimalizowane", "the window minimized")
        assert wywolaj_dbus(element, *MENU, "Event", "(isvu)", (pokaz, "clicked", ["s", ""], 0)) == {"wynik": None}
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window restored by Pokaż")
        assert not na_wierzchu(host, okno)
        assert "blad" in wywolaj_dbus(element, *MENU, "Event", "(isvu)", (99, "clicked", ["s", ""], 0))
        assert host.proces.poll() is None
        assert host.zakoncz() == 0


def test_zakoncz_przy_glosnym_alarmie(katalog):
    """The real page: after a schedule is loaded the item's tooltip is the
    page's text; when the order's loud alarm loops, the menu's "Zakończ" ends
    the process at once with status 0, the page not asked."""
    with Pulpit(zasobnik=False) as pulpit, Obserwator() as obserwator, \
            Host(pulpit, PROGRAM, katalog, "return 1;", env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) \
            as host:
        assert host.wynik() == 1
        element = obserwator.element()
        godzina, _ = wczytaj_rozpiske(host, 75)
        czekaj_na(lambda: wlasciwosc_dbus(element, *ELEMENT, "ToolTip")[2].startswith(f"OFF o {godzina} — "),
                  "the page's tooltip on the item")

        # The order's signal set to loud in its edit form.
        assert host.zapytaj("""
            document.querySelector('[data-akcja="edytuj"]').click();
            document.querySelector('input[name="tryb"][value="glosny"]').click();
            document.querySelector('form.formularz').requestSubmit();
            return !document.querySelector('form.formularz') && document.getElementById('plan').textContent;
            """).count("📢") == 1
        assert host.zapytaj("""
            window.tony = 0;
            const utworz = AudioContext.prototype.createOscillator;
            AudioContext.prototype.createOscillator = function () { window.tony += 1; return utworz.call(this); };
            return typeof AudioContext;""") == "function"
        okno = host.okno()
        zamknij_okno(host, okno)
        czekaj_na(lambda: stan_okna(host, okno) == "ukryte", "the window hidden")
        pierwsza = czekaj_na(lambda: (lambda w: w["alarmy"] and w["tony"] and w)(
            host.zapytaj("return { alarmy: window.alarmy, tony: window.tony };")), "the loud alarm", limit=120)
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne" and na_wierzchu(host, okno), "the window raised on top")
        czekaj_na(lambda: host.zapytaj("return window.tony;") > pierwsza["tony"], "the alarm's sound looping")

        menu = wywolaj_dbus(element, *MENU, "GetLayout", "(iias)", (0, -1, []))["wynik"][1][2]
        zakoncz = next(d[0] for d in menu if d[1]["label"] == "Zakończ")
        assert wywolaj_dbus(element, *MENU, "Event", "(isvu)", (zakoncz, "clicked", ["s", ""], 0)) == {"wynik": None}
        assert host.proces.wait(60) == 0


def test_ukryta_strona_tyka_mimo_dlawienia(katalog):
    """With the web view stretching a hidden page's timers (the test switch), a plain timer of the hidden
    page slows down, yet the page's tray text still changes every second, and the host's tick reaches the
    hidden page every second just after the wall clock's whole second."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil"), "TYKACZ_TEST_DLAWIENIE": "tak"}
    with Pulpit(zasobnik=False) as pulpit, Obserwator() as obserwator, \
            Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
        assert host.wynik() == 1
        element = obserwator.element()
        godzina, _ = wczytaj_rozpiske(host, 3600)
        czekaj_na(lambda: wlasciwosc_dbus(element, *ELEMENT, "ToolTip")[2].startswith(f"OFF o {godzina} — "),
                  "the page's tooltip on the item")
        assert host.zapytaj("""window.tykiStrony = []; window.tykiHosta = [];
            setInterval(() => tykiStrony.push(Date.now()), 1000);
            mostTykacza.nasluchuj('tik', () => tykiHosta.push(Date.now()));
            return 1;""")
        okno = host.okno()
        zamknij_okno(host, okno)
        czekaj_na(lambda: stan_okna(host, okno) == "ukryte", "the window hidden")
        # The engine stretches the timers a few seconds after the page is hidden.
        od = time.time() + 5

        def mediana_przerw(chwile):
            przerwy = sorted(b - a for a, b in zip(chwile, chwile[1:]))
            return przerwy[len(przerwy) // 2]
        podpowiedzi = czekaj_na(lambda: (lambda c: len(c) > 15 and c)(
            [l["czas"] for l in obserwator.linie() if l.get("sygnal") == "NewToolTip" and l["czas"] > od]),
            "15 seconds of the hidden page's tray text", limit=60)
        assert mediana_przerw(podpowiedzi) < 1.5, podpowiedzi
        strony = host.zapytaj(f"return window.tykiStrony.filter((t) => t > {od * 1000});")
        assert len(strony) >= 3 and mediana_przerw(strony) >= 1500, strony
        hosta = host.zapytaj(f"return window.tykiHosta.filter((t) => t > {od * 1000});")
        assert len(hosta) > 10 and mediana_przerw(hosta) < 1500, hosta
        assert sorted(t % 1000 for t in hosta)[len(hosta) // 2] < 100, hosta
        assert host.zakoncz() == 0


def test_ikona_xembed(katalog):
    """No watcher on the bus, an XEmbed tray running: the icon embeds, a
    closed window hides, a right click opens the menu and leaves the window
    hidden, a left click brings the window back."""
    with Pulpit(zasobnik=True) as pulpit, \
            Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA,
                 env={"TYKACZ_PROFIL": os.path.join(katalog, "profil")}) as host:
        assert host.wynik() == 1
        ikona = ikona_xembed(pulpit, host.proces.pid)
        okno = host.okno()
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown")
        zamknij_okno(host, okno)
        czekaj_na(lambda: stan_okna(host, okno) == "ukryte", "the window hidden")

        okna_przed = set(pulpit.uruchom("xdotool", "search", "--onlyvisible", "--pid", str(host.proces.pid)).stdout
                         .split())
        assert pulpit.uruchom("xdotool", "mousemove", "--window", ikona, "6", "6", "click", "3").returncode == 0
        czekaj_na(lambda: set(pulpit.uruchom("xdotool", "search", "--onlyvisible", "--pid", str(host.proces.pid))
                              .stdout.split()) - okna_przed, "the tray menu")
        assert stan_okna(host, okno) == "ukryte"
        assert pulpit.uruchom("xdotool", "key", "Escape").returncode == 0
        czekaj_na(lambda: set(pulpit.uruchom("xdotool", "search", "--onlyvisible", "--pid", str(host.proces.pid))
                              .stdout.split()) <= okna_przed, "the tray menu closed")

        assert pulpit.uruchom("xdotool", "mousemove", "--window", ikona, "6", "6", "click", "1").returncode == 0
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window back on a left click")
        assert not na_wierzchu(host, okno)
        assert host.zakoncz() == 0


def test_bez_zasobnika(katalog):
    """Neither a watcher nor an XEmbed tray: a close request asks. Its default
    keeps the program running minimized, and the order's alarm still rings on
    time; the other answer ends the program with status 0."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    with Pulpit(zasobnik=False) as pulpit:
        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            okno = host.okno()
            _, wysylka = wczytaj_rozpiske(host, 75)
            czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown")
            zamknij_okno(host, okno)
            pytanie = okno_pytania(host, okno)
            assert stan_okna(host, okno) == "widoczne"
            assert pulpit.uruchom("xdotool", "windowactivate", "--sync", pytanie, "key", "Return").returncode == 0
            czekaj_na(lambda: stan_okna(host, okno) == "zminimalizowane", "the window minimized")
            assert host.proces.poll() is None
            alarmy = czekaj_na(lambda: host.zapytaj("return window.alarmy;"), "the alarm", limit=120)
            assert stan_okna(host, okno) == "zminimalizowane"
            # On time: the page rings within its one-second loop of the alarm's instant.
            spoznienie = alarmy[0]["kiedy"] - (wysylka - 60_000)
            assert 0 <= spoznienie < 1500, spoznienie
            assert host.zakoncz() == 0

        with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA, env=env) as host:
            assert host.wynik() == 1
            okno = host.okno()
            czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown")
            zamknij_okno(host, okno)
            pytanie = okno_pytania(host, okno)
            # Escape dismisses the question: nothing changes.
            assert pulpit.uruchom("xdotool", "windowactivate", "--sync", pytanie, "key", "Escape").returncode == 0
            czekaj_na(lambda: not okna_pytan(host, okno), "the question gone")
            assert stan_okna(host, okno) == "widoczne" and host.proces.poll() is None
            zamknij_okno(host, okno)
            pytanie = okno_pytania(host, okno)
            assert pulpit.uruchom("xdotool", "windowactivate", "--sync", pytanie, "key", "Tab", "Return") \
                .returncode == 0
            assert host.proces.wait(60) == 0


def test_drugie_uruchomienie(katalog):
    """A second start while the first runs with its window hidden shows the
    first's window and exits 0; the first goes on alone."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    with Pulpit(zasobnik=True) as pulpit, Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA, env=env) as host:
        assert host.wynik() == 1
        ikona_xembed(pulpit, host.proces.pid)
        okno = host.okno()
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown")
        zamknij_okno(host, okno)
        czekaj_na(lambda: stan_okna(host, okno) == "ukryte", "the window hidden")
        with Host(pulpit, PROGRAM, katalog, "return 2;", strona=STRONA, env=env) as drugi:
            assert drugi.proces.wait(60) == 0
            assert drugi.linie.empty()  # it never opened a page
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the first's window shown")
        assert not na_wierzchu(host, okno)
        assert host.proces.poll() is None
        szukaj = pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", "^Tykacz do rozpisek$")
        assert szukaj.stdout.split() == [okno], szukaj.stdout
        assert host.zakoncz() == 0


def pliki(katalog):
    """Every file under the folder: relative path -> bytes."""
    wynik = {}
    for korzen, _, nazwy in os.walk(katalog):
        for nazwa in nazwy:
            sciezka = os.path.join(korzen, nazwa)
            with open(sciezka, "rb") as f:
                wynik[os.path.relpath(sciezka, katalog)] = f.read()
    return wynik


def test_tozsamosc(katalog):
    """Every start writes the desktop entry and the icon into XDG_DATA_HOME,
    the same bytes each time; notifications name that entry. A folder that
    cannot be written is one line on stderr and the start goes on."""
    dane = os.path.join(katalog, "dane")
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil"), "XDG_DATA_HOME": dane}
    with AtrapaPowiadomien(katalog) as atrapa:
        with Pulpit() as pulpit:
            with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA, env=env) as host:
                assert host.wynik() == 1
                pierwsze = pliki(dane)
                klasa = pulpit.uruchom("xprop", "-id", host.okno(), "WM_CLASS").stdout
                assert host.zapytaj("return await window.mostTykacza.wywolaj('powiadom', "
                                    "{ tytul: 'OFF o 12:00:00', tresc: 'Wioska' });") is None
                powiadomienie = atrapa.czekaj()
                assert host.zakoncz() == 0
            wpis = pierwsze[f"applications/{ID_APLIKACJI}.desktop"].decode("utf-8").splitlines()
            assert powiadomienie[0]["desktop-entry"] == ID_APLIKACJI, powiadomienie
            for linia in ("[Desktop Entry]", "Type=Application", "Name=Tykacz Wojowia",
                          f"Exec={os.path.realpath(PROGRAM)}", f"Icon={ID_APLIKACJI}",
                          f"StartupWMClass={ID_APLIKACJI}"):
                assert linia in wpis, (linia, wpis)
            assert f'"{ID_APLIKACJI}"' in klasa, klasa  # the entry's StartupWMClass is the window's class
            ikony = {k: v for k, v in pierwsze.items() if k.startswith("icons/hicolor/")}
            assert f"icons/hicolor/48x48/apps/{ID_APLIKACJI}.png" in ikony, sorted(pierwsze)
            assert all(v.startswith(b"\x89PNG\r\n\x1a\n") for v in ikony.values()), sorted(ikony)

            with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA, env=env) as host:
                assert host.wynik() == 1
                assert pliki(dane) == pierwsze
                assert host.zakoncz() == 0

            # XDG_DATA_HOME a plain file: nothing can be written under it.
            zly = os.path.join(katalog, "plik")
            open(zly, "w").close()
            with Host(pulpit, PROGRAM, katalog, "return 1;", strona=STRONA, env={**env, "XDG_DATA_HOME": zly}) as host:
                assert host.wynik() == 1
                bledy = [b for b in host.bledy if b.startswith("nie udalo sie zarejestrowac tozsamosci powiadomien: ")]
                assert len(bledy) == 1, host.bledy
                assert host.zakoncz() == 0



if __name__ == "__main__":
    sys.exit(uruchom_testy(dict(globals()), sys.argv[3:], wspolny_pulpit=False))
