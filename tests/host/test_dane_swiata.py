#!/usr/bin/env python3
"""World data in the real host on a real desktop (Xvfb, openbox, a D-Bus
session), from the stand-in game server on loopback over HTTPS.

    dbus-run-session -- python3 test_dane_swiata.py <tykacz> [test names...]

The page is the one the build embedded."""
import datetime
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import Host, uruchom_testy  # noqa: E402
from wspolne import SerwerDanych, czekaj_na  # noqa: E402

PROGRAM = sys.argv[1] if __name__ == "__main__" else None
GODZINA = 3600 * 1000
MODUL_GOTOWY = "return !document.getElementById('wklejanie').hidden;"
# The small world of serwer_danych.py: 501|600 is "Gród 001" of Łucja Śmiała
# of the tribe ZŚ, 137 points; 502|601 "Gród 010" of Samotnik.
NAZWA = "Gród 001 (501|600) Łucja Śmiała [ZŚ]"


def rozkazy(*swiaty):
    """A table schedule of tomorrow's orders, one per world code, each sent
    from 501|600 to 502|601, the first world's order first."""
    jutro = datetime.date.today() + datetime.timedelta(days=1)
    wiersze = []
    for i, swiat in enumerate(swiaty):
        godzina = f"{jutro:%Y-%m-%d} {8 + i:02d}:00:00"
        wiersze.append(f"[*]{i + 1}[|][url=https://{swiat}.wojowia.pl/game.php?village=1&screen=place&target=2]"
                       f"Wyślij OFF[/url][|]13 443[|]0[|]-[|]{godzina}-{godzina}[|][|]"
                       "[coord]501|600[/coord][|][coord]502|601[/coord]")
    return "[table]" + "".join(wiersze) + "[/table]"


def wczytaj(host, tekst):
    """Pastes and loads the schedule, replacing the plan without asking; the
    number of orders in the plan."""
    return host.zapytaj(f"""
        window.confirm = () => true;
        document.getElementById('wejscie').value = {json.dumps(tekst)};
        document.getElementById('wczytaj').click();
        return document.getElementById('licznik-plan').textContent;""")


def lista(host):
    return host.zapytaj("return document.getElementById('lista').innerText;")


def pliki_map(serwer):
    return [z for z in serwer.zapytania() if z["sciezka"].startswith("/map/")]


def czekaj_na_zapytania(serwer, ile, opis):
    return czekaj_na(lambda: (lambda z: z if len(z) >= ile else None)(pliki_map(serwer)), opis)


def test_nazwy_z_pobrania_z_pliku_cache_i_po_okresie_304(pulpit, katalog):
    """A schedule's villages get names and owners from the world's map files;
    the cache goes to the host's file, not to the page's storage; after a
    restart the names come back with no request; once the period has passed
    the requests carry the validators and are confirmed with 304. A 500 and a
    redirect out of the game leave the plan working, with the names it had
    and bare coordinates elsewhere, and the redirect is never followed."""
    with SerwerDanych(katalog) as serwer:
        profil = os.path.join(katalog, "profil")
        plik_cache = os.path.join(profil, "podreczne", "dane-swiata.txt")
        env = {"TYKACZ_PROFIL": profil, **serwer.env()}
        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            czekaj_na(lambda: host.zapytaj(MODUL_GOTOWY), "the page's module")
            assert wczytaj(host, rozkazy("pl231")) == "1"
            czekaj_na(lambda: NAZWA in lista(host), "the village's name in the plan")
            pierwsze = czekaj_na_zapytania(serwer, 3, "the three map files")
            assert sorted(z["sciezka"] for z in pierwsze) == ["/map/ally.txt.gz", "/map/player.txt.gz",
                                                              "/map/village.txt.gz"], pierwsze
            for z in pierwsze:
                assert z["host"] == "pl231.wojowia.pl" and z["status"] == 200, z
                assert "if-none-match" not in z["naglowki"] and "cookie" not in z["naglowki"], z
            # Written once the turn's changes are in, atomically: the whole form or nothing.
            klucze = czekaj_na(lambda: os.path.exists(plik_cache) and sorted(klucze_cache(plik_cache) or []),
                               "the cache file")
            assert klucze == ["pl231:gracze", "pl231:wioski", "pl231:wojowia"], klucze
            assert host.zapytaj("return localStorage.getItem('dane-swiata:cache');") is None
            assert host.zakoncz() == 0

        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            # The restored schedule, named from the cache file with no request.
            czekaj_na(lambda: NAZWA in lista(host), "the name after a restart")
            assert len(pliki_map(serwer)) == 3, pliki_map(serwer)

            host.zapytaj(f"window.__tykaczTest.przesun({GODZINA}); return 1;")
            assert wczytaj(host, rozkazy("pl231")) == "1"
            potwierdzenia = czekaj_na_zapytania(serwer, 6, "the conditional requests")[3:]
            for z in potwierdzenia:
                assert z["status"] == 304, z
                assert z["naglowki"].get("if-none-match", "").startswith('"'), z
                assert z["naglowki"].get("if-modified-since") == "Mon, 14 Dec 2026 05:00:00 GMT", z
            czekaj_na(lambda: NAZWA in lista(host), "the name after the confirmation")

            serwer.ustaw_tryby({"pl231.wojowia.pl": "500", "pl232.wojowia.pl": "500",
                                "pl233.wojowia.pl": "przekieruj"})
            host.zapytaj(f"window.__tykaczTest.przesun({GODZINA}); return 1;")
            juz = 6
            for swiat, status, oczekiwany in (("pl232", 500, "502|601"), ("pl233", 302, "502|601"),
                                              ("pl231", 500, "Gród 010 (502|601) Samotnik")):
                assert wczytaj(host, rozkazy(swiat)) == "1"
                juz += 3
                for z in czekaj_na_zapytania(serwer, juz, f"the failing requests of {swiat}")[juz - 3:]:
                    assert (z["host"], z["status"]) == (f"{swiat}.wojowia.pl", status), z
                # The plan works on: a world without data shows coordinates,
                # one with data keeps its names.
                cel = host.zapytaj("return document.querySelector('.szczegoly__cel').textContent;")
                assert cel.startswith(oczekiwany), (swiat, cel)
            czekaj_na(lambda: any("przekierowanie poza zakres pobierania" in l for l in host.bledy),
                      "the refused redirect on stderr")
            assert not [z for z in serwer.zapytania() if "evil.example" in z["host"]]
            assert NAZWA in lista(host)
            assert host.zakoncz() == 0


NAGLOWEK_CACHE = "tykacz-dane-swiata 1\n"


def klucze_cache(sciezka):
    """The keys of the cache file's compact form in its order; None for
    another form or one cut short."""
    with open(sciezka, "rb") as f:
        t = f.read()
    if not t.startswith(NAGLOWEK_CACHE.encode()):
        return None
    p, klucze = len(NAGLOWEK_CACHE), []
    while p < len(t):
        k = t.find(b"\n", p)
        if k < 0:
            return None
        pola = t[p:k].split(b"\t")
        klucze.append(pola[0].decode())
        p = k + 1 + int(pola[5])
    return klucze if p == len(t) else None


ADRESY_JEDNORAZOWE = """
const pobierz = async (adres, opcje) => {
  try { const o = await fetch(adres, opcje); return [o.status, await o.text()]; }
  catch (e) { return ['blad', String(e)]; }
};
// The cache crosses packed with gzip, with its length.
const rozpakuj = async (adres) => {
  const o = await fetch(adres);
  const bajty = new Uint8Array(await o.arrayBuffer());
  const dlugosc = Number(o.headers.get('content-length')) === bajty.length;
  const spakowane = bajty[0] === 0x1f && bajty[1] === 0x8b;
  const tekst = await new Response(new Blob([bajty]).stream().pipeThrough(new DecompressionStream('gzip'))).text();
  return [o.status, tekst, spakowane, dlugosc];
};
const { adres } = await mostTykacza.wywolaj('dane_swiata_odczyt');
const pierwszy = await rozpakuj(adres);
const drugi = await pobierz(adres);
const zgadniety = await pobierz(adres.slice(0, -4) + '0000');
const zapis = await mostTykacza.wywolaj('dane_swiata_zapis');
const zlaMetoda = await pobierz(zapis.adres);
const wyslany = await pobierz(zapis.adres, { method: 'POST', body: new TextEncoder().encode('[]') });
const znowu = await pobierz(zapis.adres, { method: 'POST', body: new TextEncoder().encode('[1]') });
return { adres, pierwszy, drugi: drugi[0], zgadniety: zgadniety[0],
         zlaMetoda: zlaMetoda[0], wyslany: wyslany[0], znowu: znowu[0] };
"""


def test_adresy_jednorazowe_w_oknie(pulpit, katalog):
    """The page's own fetch through the real scheme: a one-time address gives
    its bytes once and then is gone, an address never given is not found,
    an upload address takes one POST and nothing else."""
    with SerwerDanych(katalog) as serwer:
        profil = os.path.join(katalog, "profil")
        plik_cache = os.path.join(profil, "podreczne", "dane-swiata.txt")
        os.makedirs(os.path.dirname(plik_cache))
        tekst = NAGLOWEK_CACHE + "pl231:wioski\t-\t-\t-\t0\t0\n"
        with open(plik_cache, "w", encoding="utf-8") as f:
            f.write(tekst)
        env = {"TYKACZ_PROFIL": profil, **serwer.env()}
        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            czekaj_na(lambda: host.zapytaj(MODUL_GOTOWY), "the page's module")
            w = host.zapytaj(ADRESY_JEDNORAZOWE)
            assert w["adres"].startswith("tykacz://app/jednorazowe/"), w
            assert w["pierwszy"] == [200, tekst, True, True], w
            assert (w["drugi"], w["zgadniety"]) == (404, 404), w
            assert (w["zlaMetoda"], w["wyslany"], w["znowu"]) == (405, 200, 404), w
            czekaj_na(lambda: open(plik_cache, encoding="utf-8").read() == "[]", "the posted bytes in the file")
            assert host.zakoncz() == 0


def test_zepsuty_plik_cache_to_pusty_cache(pulpit, katalog):
    """A damaged cache file neither stops the start nor the names: the data
    is fetched anew, unconditionally, and the file replaced whole."""
    with SerwerDanych(katalog) as serwer:
        profil = os.path.join(katalog, "profil")
        plik_cache = os.path.join(profil, "podreczne", "dane-swiata.txt")
        os.makedirs(os.path.dirname(plik_cache))
        with open(plik_cache, "wb") as f:
            # Cut short inside an entry's records.
            f.write(NAGLOWEK_CACHE.encode() + b"pl231:wioski\t-\t-\t-\t5\t900\n1,Gr")
        env = {"TYKACZ_PROFIL": profil, **serwer.env()}
        with Host(pulpit, PROGRAM, katalog, "return 1;", env=env) as host:
            assert host.wynik() == 1
            czekaj_na(lambda: host.zapytaj(MODUL_GOTOWY), "the page's module")
            assert wczytaj(host, rozkazy("pl231")) == "1"
            czekaj_na(lambda: NAZWA in lista(host), "the village's name in the plan")
            for z in czekaj_na_zapytania(serwer, 3, "the three map files"):
                assert z["status"] == 200 and "if-none-match" not in z["naglowki"], z
            czekaj_na(lambda: sorted(klucze_cache(plik_cache) or []) == ["pl231:gracze", "pl231:wioski", "pl231:wojowia"],
                      "the cache file replaced")
            assert host.zakoncz() == 0


if __name__ == "__main__":
    sys.exit(uruchom_testy(dict(globals()), sys.argv[2:]))
