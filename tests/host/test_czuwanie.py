#!/usr/bin/env python3
"""Keeping the computer awake for the sends and the start at login, with the
real host on a real desktop (Xvfb, openbox, a D-Bus session) and a stand-in
logind on a private system bus (atrapa_logind.py); the warning push goes to
a receiver on loopback. Each test makes its own desktop.

    dbus-run-session -- python3 test_czuwanie.py <tykacz> [test names...]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import (AtrapaLogind, Host, Pulpit, SzynaSystemowa, ikona_xembed, stan_okna,  # noqa: E402
                        uruchom_testy, wczytaj_rozpiske, zapisz_sesje)
from wspolne import OdbiorcaPush, czekaj_na, serwer_lokalny  # noqa: E402

PROGRAM = sys.argv[1]
ODZNACZ = "const el = document.getElementById({id}); el.checked = {stan}; " \
          "el.dispatchEvent(new Event('change', {{ bubbles: true }})); return el.checked;"


def przelacz(host, id_, stan):
    # The host's settings show once the page's module runs inside the host.
    czekaj_na(lambda: host.zapytaj("return !document.getElementById('ustawienia-hosta').hidden;"), "the page's module")
    assert host.zapytaj(ODZNACZ.format(id=json.dumps(id_), stan=json.dumps(stan))) == stan


def test_blokada_ostrzezenie_i_sen(katalog):
    """A plan with a coming alarm takes logind's idle block and sleep delay
    under the program's name and the send's time; PrepareForSleep(true) sends
    the warning push and gives the delay back; after the wake the top bar says
    how long the computer slept. The last send passed, then the plan removed:
    every lock given back."""
    serwer = serwer_lokalny(OdbiorcaPush)
    OdbiorcaPush.zadania.clear()
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil"), "TYKACZ_TEST_POTWIERDZ": "tak"}
    push = {"wlaczony": True, "kanal": "wojowia-test", "serwer": f"http://127.0.0.1:{serwer.server_port}"}
    try:
        with Pulpit() as pulpit, SzynaSystemowa(katalog) as szyna, AtrapaLogind(szyna) as logind:
            env.update(szyna.env())
            zapisz_sesje(pulpit, PROGRAM, katalog, {"tekst": "", "push": push}, env)
            with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
                assert host.wynik() == 1
                godzina, _ = wczytaj_rozpiske(host, 600)
                trzymane = czekaj_na(lambda: (lambda t: len(t) == 2 and t)(logind.trzymane()), "both locks")
                rodzaje = sorted((b["co"], b["tryb"], b["kto"], b["powod"]) for b in trzymane.values())
                assert rodzaje == [("idle", "block", "Tykacz Wojowia", f"Wysyłka o {godzina}"),
                                   ("sleep", "delay", "Tykacz Wojowia", f"Wysyłka o {godzina}")], rodzaje
                czekaj_na(lambda: host.zapytaj("return document.getElementById('czuwanie').textContent;")
                          .startswith("Komputer nie zaśnie do "), "the settings line")

                logind.zasnij()
                sciezka, typ, ladunek = czekaj_na(lambda: OdbiorcaPush.zadania[-1:], "the warning push")[0]
                assert (sciezka, typ) == ("/", "application/json")
                assert ladunek["topic"] == "wojowia-test" and ladunek["priority"] == 5
                assert ladunek["message"].startswith(f"Komputer zasypia, a wysyłka o {godzina} (#1 "), ladunek
                czekaj_na(lambda: [b["co"] for b in logind.trzymane().values()] == ["idle"], "the delay given back")

                logind.obudz()
                czekaj_na(lambda: "Komputer spał" in host.zapytaj(
                    "return document.getElementById('pasek-gorny').textContent;"), "the note after waking")
                czekaj_na(lambda: sorted(b["co"] for b in logind.trzymane().values()) == ["idle", "sleep"],
                          "the delay taken again")

                # The setting off gives the idle block back; the warning's delay stays.
                przelacz(host, "nie-usypiaj", False)
                czekaj_na(lambda: [b["co"] for b in logind.trzymane().values()] == ["sleep"], "the block given back")
                przelacz(host, "nie-usypiaj", True)
                czekaj_na(lambda: len(logind.trzymane()) == 2, "the block taken again")

                # Eleven minutes of the page's loop at once: the send has passed.
                host.zapytaj("window.__tykaczTest.tyknij(660); return 1;")
                czekaj_na(lambda: not logind.trzymane(), "every lock given back after the last send")

                # The page's clock stays eleven minutes ahead.
                host.zapytaj("document.getElementById('przycisk-dodaj').click(); return 1;")
                wczytaj_rozpiske(host, 1500)
                czekaj_na(lambda: len(logind.trzymane()) == 2, "the locks for the new plan")
                host.zapytaj("""document.getElementById('przycisk-zaznacz').click();
                    document.getElementById('zazn-wszystkie').click();
                    document.getElementById('usun').click();
                    return document.querySelectorAll('#lista .wiersz').length;""")
                czekaj_na(lambda: not logind.trzymane(), "every lock given back with the plan removed")
                assert host.zakoncz() == 0
    finally:
        serwer.shutdown()


def test_bez_logind(katalog):
    """No logind on the system bus: one host line, the settings say the system
    refused, and the window works on."""
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    with Pulpit() as pulpit, SzynaSystemowa(katalog) as szyna:
        env.update(szyna.env())
        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            wczytaj_rozpiske(host, 600)
            # Before the schedule is read and the host answers, the line says nothing is coming.
            czekaj_na(lambda: host.zapytaj("return document.getElementById('czuwanie').textContent;")
                      .startswith("System nie pozwolił wstrzymać usypiania: "), "the settings line")
            assert any(l.startswith("nie udalo sie wstrzymac usypiania: ") for l in host.bledy), host.bledy
            assert host.zakoncz() == 0


def test_autostart_i_start_w_zasobniku(katalog):
    """The setting writes the XDG autostart entry (the program with the tray
    switch) and removes it; a start with the switch stays in the tray with its
    window hidden, and a second start shows that window; without a tray the
    switch's start shows the window."""
    konfig = os.path.join(katalog, "konfig")
    wpis = os.path.join(konfig, "autostart", "pl.wojowia.tykacz.desktop")
    env = {"TYKACZ_PROFIL": os.path.join(katalog, "profil"), "XDG_CONFIG_HOME": konfig}
    with Pulpit(zasobnik=True) as pulpit:
        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            assert not os.path.exists(wpis)
            przelacz(host, "po-zalogowaniu", True)
            czekaj_na(lambda: os.path.exists(wpis), "the autostart entry")
            with open(wpis, encoding="utf-8") as f:
                tresc = f.read()
            program = os.path.realpath(PROGRAM)
            assert f"\nExec={program} --w-zasobniku\n" in tresc, tresc
            assert "\nName=Tykacz Wojowia\n" in tresc and "\nType=Application\n" in tresc
            przelacz(host, "po-zalogowaniu", False)
            czekaj_na(lambda: not os.path.exists(wpis), "the autostart entry removed")
            przelacz(host, "po-zalogowaniu", True)
            czekaj_na(lambda: os.path.exists(wpis), "the autostart entry again")
            assert host.zakoncz() == 0

        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env, argumenty=["--w-zasobniku"]) as host:
            assert host.wynik() == 1  # the page runs
            ikona_xembed(pulpit, host.proces.pid)
            # Only the icon (22 px, under the same title) is shown, not the window.
            widoczne = pulpit.uruchom("xdotool", "search", "--onlyvisible", "--pid", str(host.proces.pid),
                                      "--name", "^Tykacz do rozpisek$").stdout.split()
            assert all(host.geometria(w)["szerokosc"] < 100 for w in widoczne), widoczne
            with Host(pulpit, PROGRAM, katalog, "return 2;", env=env, argumenty=["--w-zasobniku"]) as drugi:
                assert drugi.proces.wait(60) == 0
            okno = host.okno()
            czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown by the second start")
            assert host.zakoncz() == 0

    with Pulpit(zasobnik=False) as pulpit, \
            Host(pulpit, PROGRAM, katalog, "return 1;", env=env, argumenty=["--w-zasobniku"]) as host:
        assert host.wynik() == 1
        okno = host.okno()
        czekaj_na(lambda: stan_okna(host, okno) == "widoczne", "the window shown without a tray")
        assert host.zakoncz() == 0


if __name__ == "__main__":
    sys.exit(uruchom_testy(dict(globals()), sys.argv[2:], wspolny_pulpit=False))
