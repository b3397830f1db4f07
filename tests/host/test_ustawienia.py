#!/usr/bin/env python3
"""The settings view of the embedded page in the real window (Xvfb, openbox,
a D-Bus session): the test push to a loopback server, the schedule file
saved to disk and loaded back, the pairing code read from the window's
picture, the clipboard, and the page's questions and file dialogs as modal
dialogs of the window.

    dbus-run-session -- python3 test_ustawienia.py <tykacz> [test names...]

TYKACZ_ZRZUTY: a folder for screenshots of the settings in both themes."""
import glob
import json
import os
import re
import subprocess
import sys
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import Host, python_z_gi, uruchom_testy  # noqa: E402
from wspolne import OdbiorcaPush, czekaj_na, rozpiska, serwer_lokalny  # noqa: E402

PROGRAM = sys.argv[1]
OKNO_DIALOGU = "Tykacz Wojowia"
KOMUNIKAT = "const k = document.getElementById('komunikat'); return k.hidden ? '' : k.textContent;"


def start(pulpit, katalog, sesja=None, env=None):
    """The host on a fresh profile with `sesja` stored before the page's module
    reads it; returns the host and its window, with the page ready."""
    e = {"TYKACZ_PROFIL": os.path.join(katalog, "profil")}
    e.update(env or {})
    skrypt = "return 'gotowe';"
    if sesja is not None:
        skrypt = f"""if (!localStorage.getItem('rozpiska:sesja')) {{
            localStorage.setItem('rozpiska:sesja', {json.dumps(json.dumps(sesja))});
            location.reload();
            return 'zapisana';
        }}
        return 'gotowe';"""
    host = Host(pulpit, PROGRAM, katalog, skrypt, env=e)
    try:
        if sesja is not None:
            assert host.wynik() == "zapisana"
        assert host.wynik() == "gotowe"
        host.po_zaladowaniu("return 'przeladowana';")
        okno = host.okno()
        czekaj_na(lambda: host.geometria(okno)["stan"] == "IsViewable", "the window shown")
        czekaj_na(lambda: host.zapytaj("return !document.getElementById('wklejanie').hidden || "
                                       "!document.getElementById('plan').hidden;"), "the page's module")
    except BaseException:
        host.__exit__(None, None, None)
        raise
    return host, okno


def wczytaj_rozpiske(host, tekst):
    return host.zapytaj(f"""
        if (!document.getElementById('ustawienia').hidden) document.getElementById('wroc-do-planu').click();
        if (document.getElementById('wklejanie').hidden) document.getElementById('przycisk-dodaj').click();
        document.getElementById('wejscie').value = {json.dumps(tekst)};
        document.getElementById('wczytaj').click();
        return document.getElementById('licznik-plan').textContent;""")


def kliknij_pozniej(host, id_):
    """Clicks the element once the script has answered, for a click that
    asks a question (which holds the page until it is answered) or reloads
    the page. After a reload the same script answers 'przeladowana'."""
    znacznik = uuid.uuid4().hex
    assert host.zapytaj(f"""if (sessionStorage.getItem('wyzwolone') === '{znacznik}') return 'przeladowana';
        sessionStorage.setItem('wyzwolone', '{znacznik}');
        setTimeout(() => document.getElementById('{id_}').click(), 0);
        return 'klik';""") == "klik"


def zaczeta_od_zera(host):
    """Waits for the reloaded page's module: an empty plan, no session."""
    w = czekaj_na(lambda: (lambda w: not w[0] and w)(host.zapytaj(
        "return [document.getElementById('wklejanie').hidden, localStorage.getItem('rozpiska:sesja'), "
        "localStorage.length];")), "the page started over")
    assert w == [False, None, 0], w


def pokaz_ustawienia(host):
    host.zapytaj("if (document.getElementById('ustawienia').hidden) "
                 "document.getElementById('przycisk-ustawienia').click(); return 1;")


def komunikat(host, tekst):
    return czekaj_na(lambda: host.zapytaj(KOMUNIKAT) == tekst or None, f"the message {tekst!r}")


def dialog(pulpit, tytul, glowne):
    """The shown window titled so that is transient for the main window
    (a tray icon may bear the same name), and whether it is modal."""
    def szukaj():
        r = pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(tytul)}$")
        for okno in r.stdout.split():
            wlasciwosci = pulpit.uruchom("xprop", "-id", okno, "WM_TRANSIENT_FOR", "_NET_WM_STATE").stdout
            rodzic = re.search(r"WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)", wlasciwosci)
            if rodzic and int(rodzic.group(1), 16) == glowne:
                return okno, "_NET_WM_STATE_MODAL" in wlasciwosci
        return None
    return czekaj_na(szukaj, f"the dialog {tytul!r} of the window")


def klawisze(pulpit, okno, *klawisze_):
    """Keys typed into the window, focused first (through the X server); a
    window gone meanwhile takes none."""
    pulpit.uruchom("xdotool", "windowactivate", "--sync", okno, "key", "--delay", "50", *klawisze_)


def zamkniety(pulpit, okno):
    return pulpit.uruchom("xdotool", "search", "--onlyvisible", "--name", ".").stdout.split().count(okno) == 0


def test_push_probny(pulpit, katalog):
    """"wyślij testowe" in the real window: the push reaches the loopback ntfy
    server and the page says that it went."""
    serwer = serwer_lokalny(OdbiorcaPush)
    sesja = {"tekst": "", "push": {"wlaczony": True, "kanal": "wojowia-probny123",
                                   "serwer": f"http://127.0.0.1:{serwer.server_address[1]}//"}}
    try:
        host, okno = start(pulpit, katalog, sesja)
        with host:
            pokaz_ustawienia(host)
            host.kliknij(okno, "#push-test")
            komunikat(host, "Wysłano powiadomienie próbne — sprawdź telefon.")
            czekaj_na(lambda: OdbiorcaPush.zadania, "the test push at the server")
            assert [(sciezka, ladunek) for sciezka, _, ladunek in OdbiorcaPush.zadania] == [("/", {"topic": "wojowia-probny123", "title": "Wojowia Alarm — test",
                                                   "message": "Jeśli to widzisz, push działa.", "priority": 3})], \
                OdbiorcaPush.zadania
            assert host.zakoncz() == 0
    finally:
        serwer.shutdown()


def test_plik_na_dysk_i_z_powrotem(pulpit, katalog):
    """The schedule file saved from the real window is a file on disk (the
    dialog answered by the test switch with its suggested name); after
    starting over, loading it brings back the plan with a window changed in
    the edit form, and the lead time."""
    folder = os.path.join(katalog, "zapisy")
    os.makedirs(folder)
    do_wczytania = os.path.join(katalog, "do-wczytania.json")
    tekst = rozpiska(4)
    host, okno = start(pulpit, katalog, env={"TYKACZ_TEST_ZAPIS": folder, "TYKACZ_TEST_OTWORZ": do_wczytania,
                                              "TYKACZ_TEST_POTWIERDZ": "tak"})
    with host:
        assert wczytaj_rozpiske(host, tekst) == "4"
        czekaj_na(lambda: host.zapytaj("return !!document.querySelector('#lista .szczegoly[data-nr=\"1\"]');"),
                  "the first order unfolded")
        czas = host.zapytaj("""
            document.querySelector('#lista .szczegoly [data-akcja="edytuj"]').click();
            const f = document.querySelector('#lista form.formularz');
            const pole = f.querySelector('[name="wyjscieOd"]');
            pole.value = pole.value.replace(/06:00:00/, '06:10:00');
            f.requestSubmit();
            return document.querySelector('#wiersz-1 .wiersz__czas').textContent;""")
        assert czas == "06:10:00 - 06:30:00", czas
        pokaz_ustawienia(host)
        host.zapytaj("""const p = document.getElementById('wyprzedzenie');
            p.value = '3'; p.dispatchEvent(new Event('change', { bubbles: true })); return 1;""")
        host.kliknij(okno, "#zapisz-plik")
        pliki = czekaj_na(lambda: glob.glob(os.path.join(folder, "rozpiska-*.json")), "the saved file on disk")
        assert len(pliki) == 1 and re.fullmatch(r"rozpiska-\d{8}-\d{4}\.json", os.path.basename(pliki[0])), pliki
        zapis = czekaj_na(lambda: (lambda t: t.endswith("}") and t)(open(pliki[0], encoding="utf-8").read()),
                          "the file written whole")
        assert zapis.startswith('{\n  "wersja": 1,\n'), zapis[:40]
        plik = json.loads(zapis)
        assert (plik["tekst"], plik["wyprzedzenieMs"], len(plik["stan"])) == (tekst, 180000, 4), plik
        os.replace(pliki[0], do_wczytania)

        # Starting over (the question answered yes) empties the page.
        kliknij_pozniej(host, "restartuj")
        assert host.wynik() == "przeladowana"
        zaczeta_od_zera(host)

        pokaz_ustawienia(host)
        host.kliknij(okno, "#wczytaj-plik")
        czekaj_na(lambda: host.zapytaj("return document.getElementById('licznik-plan').textContent;") == "4",
                  "the plan loaded from the file")
        w = host.zapytaj("""return [document.querySelector('#wiersz-1 .wiersz__czas').textContent,
            document.getElementById('wyprzedzenie').value, document.getElementById('plik').value,
            document.getElementById('ustawienia').hidden];""")
        assert w == ["06:10:00 - 06:30:00", "03:00", "", True], w
        assert host.zakoncz() == 0


def schowek(pulpit):
    """The text on the desktop's clipboard."""
    r = subprocess.run([python_z_gi(), "-c", "import gi; gi.require_version('Gtk', '3.0'); "
                        "from gi.repository import Gtk, Gdk; "
                        "print(Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text() or '', end='')"],
                       env=pulpit.env(), capture_output=True, text=True, timeout=60)
    return r.stdout


def test_kod_parowania_i_schowek(pulpit, katalog):
    """The pairing code in the real window, captured from the screen, reads
    back as the channel's subscription address in both themes; "kopiuj"
    puts the channel's name on the desktop's clipboard."""
    kanal = "wojowia-qr0123456"
    host, okno = start(pulpit, katalog, {"tekst": "", "push": {"wlaczony": True, "kanal": kanal}})
    with host:
        pokaz_ustawienia(host)
        host.kliknij(okno, "#push-kopiuj")
        komunikat(host, "Skopiowano nazwę kanału.")
        assert schowek(pulpit) == kanal

        host.kliknij(okno, "#push-podlacz")
        assert host.zapytaj("return [document.getElementById('push-parowanie').hidden, "
                            "document.getElementById('push-podlacz').getAttribute('aria-expanded')];") == \
            [False, "true"]
        zrzuty = os.environ.get("TYKACZ_ZRZUTY")
        for motyw in ("ciemny", "jasny"):
            host.zapytaj(f"""const m = document.getElementById('motyw');
                m.value = '{motyw}'; m.dispatchEvent(new Event('change', {{ bubbles: true }}));
                document.getElementById('push-qr').scrollIntoView({{ block: 'center' }});
                return 1;""")
            # The picture of the next frame: retried until the decoder reads it, no fixed wait.
            obraz = os.path.join(katalog, f"okno-{motyw}.png")

            def odczyt():
                pulpit.uruchom("import", "-window", okno, obraz)
                r = subprocess.run(["zbarimg", "--raw", "-q", obraz], capture_output=True, text=True)
                return r.stdout.strip() if r.returncode == 0 else None
            assert czekaj_na(odczyt, f"the code read from the window ({motyw})") == f"ntfy://ntfy.sh/{kanal}"
            if zrzuty:
                os.makedirs(zrzuty, exist_ok=True)
                host.zapytaj("window.scrollTo(0, 0); return 1;")
                pulpit.uruchom("import", "-window", okno, os.path.join(zrzuty, f"okno-ustawienia-{motyw}.png"))
                host.zapytaj("window.scrollTo(0, document.body.scrollHeight); return 1;")
                pulpit.uruchom("import", "-window", okno, os.path.join(zrzuty, f"okno-ustawienia-dol-{motyw}.png"))
        assert host.zakoncz() == 0


def test_dialogi_okna(pulpit, katalog):
    """Without test switches the page's file dialogs and its question are
    modal dialogs of the window: the save dialog starts in the documents
    folder with the suggested name and Enter saves there; "Zacznij od zera"
    asks, Escape keeps everything and Enter starts over; the open dialog
    takes a typed path and the plan comes back."""
    dom = os.path.join(katalog, "dom")
    dokumenty = os.path.join(dom, "Dokumenty")
    konfiguracja = os.path.join(dom, ".config")
    os.makedirs(dokumenty)
    os.makedirs(konfiguracja)
    with open(os.path.join(konfiguracja, "user-dirs.dirs"), "w", encoding="utf-8") as f:
        f.write('XDG_DOCUMENTS_DIR="$HOME/Dokumenty"\nXDG_DOWNLOAD_DIR="$HOME/Pobrane"\n')
    host, okno = start(pulpit, katalog, env={"HOME": dom, "XDG_CONFIG_HOME": konfiguracja})
    glowne = int(okno)
    with host:
        assert wczytaj_rozpiske(host, rozpiska(4)) == "4"
        pokaz_ustawienia(host)

        host.kliknij(okno, "#zapisz-plik")
        zapis, modalny = dialog(pulpit, "Zapisz plik", glowne)
        assert modalny
        klawisze(pulpit, zapis, "Return")
        pliki = czekaj_na(lambda: glob.glob(os.path.join(dokumenty, "rozpiska-*.json")), "the file in Dokumenty")
        czekaj_na(lambda: json.loads(open(pliki[0], encoding="utf-8").read() or "null"), "the file written whole")

        # The question: its own modal dialog; Escape says no, Enter yes.
        kliknij_pozniej(host, "restartuj")
        pytanie, modalny = dialog(pulpit, OKNO_DIALOGU, glowne)
        assert modalny
        klawisze(pulpit, pytanie, "Escape")
        czekaj_na(lambda: zamkniety(pulpit, pytanie), "the question closed")
        assert host.zapytaj("return [document.getElementById('licznik-plan').textContent, "
                            "!!localStorage.getItem('rozpiska:sesja')];") == ["4", True]
        kliknij_pozniej(host, "restartuj")
        pytanie, _ = dialog(pulpit, OKNO_DIALOGU, glowne)
        klawisze(pulpit, pytanie, "Return")
        assert host.wynik() == "przeladowana"
        zaczeta_od_zera(host)

        # The open dialog takes the saved file by its typed path.
        pokaz_ustawienia(host)
        host.kliknij(okno, "#wczytaj-plik")
        otwarcie, modalny = dialog(pulpit, "Otwórz plik", glowne)
        assert modalny
        klawisze(pulpit, otwarcie, "ctrl+l")
        pulpit.uruchom("xdotool", "type", "--delay", "20", pliki[0])
        # Enter until the dialog takes the path: the first may only accept the
        # location's completion.
        czekaj_na(lambda: zamkniety(pulpit, otwarcie) or klawisze(pulpit, otwarcie, "Return"),
                  "the open dialog closed", co=0.5)
        czekaj_na(lambda: host.zapytaj("return document.getElementById('licznik-plan').textContent;") == "4",
                  "the plan loaded from the chosen file")
        assert host.zakoncz() == 0


if __name__ == "__main__":
    sys.exit(uruchom_testy(dict(globals()), sys.argv[2:]))
