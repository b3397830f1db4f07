#!/usr/bin/env python3
"""Black-box tests of tykacz-cli: what a player or a script sees."""
import json
import os
import subprocess
import sys
import unittest
from pathlib import Path

# The program, or an emulator and the program (wine and the .exe).
CLI = sys.argv[1:] or ["build/natywny/tykacz-cli"]
del sys.argv[1:]
PRZYKLADY = Path(__file__).resolve().parents[2] / "przyklady"
ENV = dict(os.environ, TZ="Europe/Warsaw")


def uruchom(*argumenty, wejscie=b""):
    if isinstance(wejscie, str):
        wejscie = wejscie.encode()
    return subprocess.run([*CLI, *argumenty], input=wejscie, capture_output=True, env=ENV, timeout=60)


def json_z(wynik):
    assert wynik.returncode == 0, wynik.stderr.decode()
    return json.loads(wynik.stdout)


class Parsuj(unittest.TestCase):
    def test_przykladowa_tabela(self):
        dane = json_z(uruchom("parsuj", "--rok", "2026", wejscie=(PRZYKLADY / "tabela.txt").read_bytes()))
        self.assertEqual(dane["format"], "tabela")
        self.assertEqual([r["nr"] for r in dane["rozkazy"]], [1, 2, 3, 4])
        pierwszy = dane["rozkazy"][0]
        # Members in record order; an absent member stays absent.
        self.assertEqual(list(pierwszy)[:7], ["nr", "typ", "url", "oknoOd", "oknoDo", "czasStrzalu", "reczny"])
        self.assertNotIn("czasZRozpiski", pierwszy)
        self.assertNotIn("status", pierwszy)
        self.assertEqual(pierwszy["oknoOd"], 1797365875000)  # 2026-12-15 21:17:55 CET
        self.assertEqual(pierwszy["oknoDo"], 1797376675000)  # the next day 00:17:55
        self.assertEqual(pierwszy["off"], 13443)
        self.assertIsInstance(pierwszy["off"], int)
        fejk = dane["rozkazy"][2]
        self.assertEqual((fejk["typ"], fejk["rodzaj"], fejk["wejscieOd"]), ("fejk", "punkt", None))

    def test_pozostale_formaty(self):
        # sample, format, the schedule's numbers in send order, the first order's type and send time
        przypadki = [
            ("standard.txt", "standard", [1, 3, 2, 4], "OFF", 1797365875000),   # 2026-12-15 21:17:55
            ("prosty.txt", "prosty", [2, 1, 4, 3], "fejk", 1797393900000),      # 2026-12-16 05:05:00
            ("planer.txt", "planer", [2, 1, 3], "Szlachcic", 1789497556000),    # 2026-09-15 20:39:16
            ("snipe.txt", "snipe", [1, 2, 3, 4, 5], "taran", 1790551010000),    # 2026-09-28 01:16:50
        ]
        for plik, format_, numery, typ, czas in przypadki:
            with self.subTest(plik):
                dane = json_z(uruchom("parsuj", "--rok", "2026", wejscie=(PRZYKLADY / plik).read_bytes()))
                self.assertEqual(dane["format"], format_)
                self.assertEqual([r["nr"] for r in dane["rozkazy"]], numery)
                pierwszy = dane["rozkazy"][0]
                self.assertEqual((pierwszy["typ"], pierwszy["czasStrzalu"]), (typ, czas))

    def test_snipe_z_czasem_kalkulatora(self):
        dane = json_z(uruchom("parsuj", wejscie=(PRZYKLADY / "snipe.txt").read_bytes()))
        topornik = dane["rozkazy"][2]
        self.assertEqual(topornik["typ"], "topornik")
        self.assertEqual(topornik["oknoOd"], 1790561936000)          # 04:18:56 by the game's rounding
        self.assertEqual(topornik["czasZRozpiski"], 1790561935000)   # the calculator's 04:18:55
        self.assertNotIn("czasZRozpiski", dane["rozkazy"][0])
        self.assertTrue(dane["rozkazy"][0]["url"].endswith("&ram=20&catapult=50"))

    def test_nieznany_tekst_i_liczba_nie_bedaca_liczba(self):
        self.assertEqual(json_z(uruchom("parsuj", wejscie="dzień dobry")), {"format": None, "rozkazy": []})
        wiersz = ("[table][*]x[|][url=https://a]OFF[/url][|]1[|]0[|]-[|]2026-01-01 10:00:00 11:00:00"
                  "[|][|]1|1[|]2|2[/table]")
        dane = json_z(uruchom("parsuj", "--rok", "2026", wejscie=wiersz))
        self.assertIsNone(dane["rozkazy"][0]["nr"])  # not-a-number is written as null


class Stan(unittest.TestCase):
    ROZKAZY = [
        {"nr": 1, "typ": "OFF", "url": "a", "oknoOd": 1000000, "oknoDo": 5000000, "czasStrzalu": 1000000,
         "reczny": False, "rodzaj": "okno"},
        {"nr": 2, "typ": "fejk", "url": "b", "oknoOd": 2000000, "oknoDo": 2000000, "czasStrzalu": 2000000,
         "reczny": False, "rodzaj": "punkt"},
        {"nr": 3, "typ": "fejk", "url": "c", "oknoOd": 0, "oknoDo": 0, "czasStrzalu": 0, "status": "wyslany"},
    ]

    def test_stany_nastepny_i_aktualny(self):
        dane = json_z(uruchom("stan", "--teraz", "1950000", wejscie=json.dumps(self.ROZKAZY)))
        self.assertEqual(dane["stany"], [{"nr": 1, "stan": "mozna"}, {"nr": 2, "stan": "alarm"},
                                         {"nr": 3, "stan": "zrobiony"}])
        self.assertEqual(dane["nastepny"], {"nr": 2, "czas": 2000000, "jaki": "punkt"})
        self.assertEqual(dane["aktualny"], 2)

    def test_wyprzedzenie_i_koniec_planu(self):
        dane = json_z(uruchom("stan", "--teraz", "1500000", "--wyprzedzenie", "600000",
                              wejscie=json.dumps(self.ROZKAZY)))
        self.assertEqual(dane["stany"][1]["stan"], "alarm")
        dane = json_z(uruchom("stan", "--teraz", "9000000", wejscie=json.dumps(self.ROZKAZY)))
        self.assertEqual((dane["nastepny"], dane["aktualny"]), (None, None))


class Dzwon(unittest.TestCase):
    OKNO = {"nr": 1, "typ": "OFF", "url": "a", "oknoOd": 1000000, "oknoDo": 5000000, "czasStrzalu": 1000000,
            "reczny": False, "rodzaj": "okno", "zadzwonione": ["mozna"]}

    def test_pary_i_slady(self):
        punkt = {"nr": 2, "typ": "fejk", "url": "b", "oknoOd": 2000000, "oknoDo": 2000000,
                 "czasStrzalu": 2000000, "reczny": False, "rodzaj": "punkt", "zadzwonione": "zepsute"}
        dane = json_z(uruchom("dzwon", "--teraz", "4990000", wejscie=json.dumps([self.OKNO, punkt])))
        self.assertEqual(dane["pary"], [{"nr": 1, "stan": "alarm"}, {"nr": 2, "stan": "spozniony"}])
        self.assertEqual([r["zadzwonione"] for r in dane["rozkazy"]], [["mozna", "alarm"], ["spozniony"]])
        # Recorded marks silence the next tick.
        znowu = json_z(uruchom("dzwon", "--teraz", "4995000", wejscie=json.dumps(dane["rozkazy"])))
        self.assertEqual(znowu["pary"], [])


class Przebieg(unittest.TestCase):
    OKNO = dict(Dzwon.OKNO, zadzwonione=[])  # 1000 s to 5000 s, lead 60 s
    PUNKT = {"nr": 2, "typ": "fejk", "url": "b", "oknoOd": 2000000, "oknoDo": 2000000,
             "czasStrzalu": 2000000, "reczny": False, "rodzaj": "punkt"}

    def test_kazdy_stan_raz_w_chwili_pierwszego_tykniecia(self):
        przypadki = [
            # step, waking at changes, expected rings (instant, nr, state)
            (1000, "nie", [(1000000, 1, "mozna"), (1940000, 2, "alarm"), (2001000, 2, "spozniony"),
                           (4940000, 1, "alarm"), (5001000, 1, "spozniony")]),
            # Ticks far apart, as after sleep: only the state found is signalled.
            (3000000, "nie", [(3000000, 1, "mozna"), (3000000, 2, "spozniony"), (6000000, 1, "spozniony")]),
            # The page's loop wakes at each change too: a late state rings at its first ms.
            (1000, "tak", [(1000000, 1, "mozna"), (1940000, 2, "alarm"), (2000001, 2, "spozniony"),
                           (4940000, 1, "alarm"), (5000001, 1, "spozniony")]),
            (3000000, "tak", [(1000000, 1, "mozna"), (1940000, 2, "alarm"), (2000001, 2, "spozniony"),
                              (4940000, 1, "alarm"), (5000001, 1, "spozniony")]),
        ]
        for krok, zmiany, oczekiwane in przypadki:
            with self.subTest(krok=krok, zmiany=zmiany):
                dane = json_z(uruchom("przebieg", "--od", "0", "--do", "9000000", "--krok", str(krok),
                                      "--zmiany", zmiany, wejscie=json.dumps([self.OKNO, self.PUNKT])))
                self.assertEqual([(d["chwila"], d["nr"], d["stan"]) for d in dane["dzwonki"]], oczekiwane)
                self.assertEqual([r["zadzwonione"] for r in dane["rozkazy"]],
                                 [[s for _, nr, s in oczekiwane if nr == n] for n in (1, 2)])

    def test_slady_z_wejscia_i_wyprzedzenie(self):
        # Marks already held are not rung again; a longer lead moves the alarm.
        okno = dict(self.OKNO, zadzwonione=["mozna"])
        dane = json_z(uruchom("przebieg", "--od", "1000000", "--do", "5000000", "--krok", "1000",
                              "--wyprzedzenie", "600000", wejscie=json.dumps([okno])))
        self.assertEqual(dane["dzwonki"], [{"chwila": 4400000, "nr": 1, "stan": "alarm"}])


class Przelot(unittest.TestCase):
    def test_sklad_i_przelot(self):
        url = "https://PL231.wojowia.pl/game.php?village=1&screen=place&target=2&att_axe=3641&att_ram=330"
        dane = json_z(uruchom("przelot", "--z", "500|500", "--do", "503|504", "--url", url))
        self.assertEqual(dane, {"sklad": {"axe": 3641, "ram": 330}, "najwolniejsza": "ram", "dystans": 5,
                                "przelotMs": 9000000, "swiat": "pl231"})
        self.assertEqual(list(dane["sklad"]), ["axe", "ram"])

    def test_brak_danych_to_null(self):
        dane = json_z(uruchom("przelot", "--z", "tu", "--do", "503|504", "--url", "wojowia.pl/?axe=0"))
        self.assertEqual(dane, {"sklad": {}, "najwolniejsza": None, "dystans": None, "przelotMs": None,
                                "swiat": None})


class ZleWejscie(unittest.TestCase):
    PRZYPADKI = [
        (("parsuj",), b"\xff\xfe zle"),
        (("stan", "--teraz", "0"), b"{nie json"),
        (("stan", "--teraz", "0"), b'{"nr": 1}'),
        (("stan", "--teraz", "0"), b"[1, 2]"),
        (("stan",), b"[]"),
        (("stan", "--teraz"), b"[]"),
        (("stan", "--teraz", "jutro"), b"[]"),
        (("parsuj", "--rok", "2026.5"), b""),
        (("parsuj", "--cos", "1"), b""),
        (("dzwon", "--teraz", "0"), b"nie"),
        (("przebieg", "--od", "0"), b"[]"),
        (("przebieg", "--od", "0", "--do", "10", "--krok", "0"), b"[]"),
        (("przebieg", "--od", "0", "--do", "10", "--zmiany", "1"), b"[]"),
        (("przebieg", "--od", "0", "--do", "99999999999", "--krok", "1"), b"[]"),
        (("przelot", "--z", "1|1", "--do", "2|2"), b""),
        (("nieznana",), b""),
        ((), b""),
    ]

    def test_jedna_linia_bledu_i_kod_2(self):
        for argumenty, wejscie in self.PRZYPADKI:
            with self.subTest(argumenty=argumenty, wejscie=wejscie):
                wynik = uruchom(*argumenty, wejscie=wejscie)
                self.assertEqual(wynik.returncode, 2)
                self.assertEqual(wynik.stdout, b"")
                self.assertEqual(len(wynik.stderr.decode().strip().splitlines()), 1)

    def test_duzy_i_zepsuty_tekst_nie_wywraca_narzedzia(self):
        tekst = ("[table]" + "[*]1[|][url=x" * 50000 + "[/table]" + "|" * 100000).encode()
        self.assertEqual(uruchom("parsuj", wejscie=tekst).returncode, 0)


import random  # noqa: E402  (only the world data tests need these)
import tempfile  # noqa: E402

SWIAT = Path(__file__).resolve().parent / "dane" / "swiat"


def swiat(*argumenty, wioski=SWIAT / "village.txt"):
    return uruchom("swiat", "--wioski", str(wioski), "--gracze", str(SWIAT / "player.txt"),
                   "--plemiona", str(SWIAT / "ally.txt"), *argumenty)


class Swiat(unittest.TestCase):
    def test_podpisy_w_kolejnosci_opcji(self):
        argumenty = []
        for tekst in ["cel (502|608)", "501|501", "500|500", "007|010", "1|1", "bez współrzędnych"]:
            argumenty += ["--podpis", tekst]
        dane = json_z(swiat(*argumenty))
        self.assertEqual(dane["podpisy"], [
            "A012 (502|608) WojMir \u00b7 4877",
            "Gród Łucji (501|501) Łucja [KŁ] \u00b7 100",
            "Wioska barbarzyńska (500|500) Barbarzyńska \u00b7 50",
            # A broken name stays encoded; points that are no number are left out.
            "Zepsuta %ZZ %C5%81 (7|10) Łucja [KŁ]",
            "1|1",  # a row with six fields is not a village
            "bez współrzędnych",
        ])
        self.assertEqual(dane["gracze"], [])

    def test_gracze_w_kazdej_wielkosci_liter(self):
        dane = json_z(swiat("--gracz", "wojmir", "--gracz", "ŁUCJA", "--gracz", " WojMir", "--gracz", "Bez rangi"))
        self.assertEqual(dane, {"podpisy": [], "gracze": [
            {"id": 7, "nazwa": "WojMir", "plemie": None},
            {"id": 8, "nazwa": "Łucja", "plemie": 3},
            None,  # names are not trimmed
            None,  # a player row with four fields is dropped
        ]})

    def test_smieci_nie_psuja_pliku(self):
        losowe = random.Random(8)
        znaki = "abc,|%+\r\n\t 0123456789ąęłŁ€"
        smieci = "".join(losowe.choice(znaki) for _ in range(10 * 1024 * 1024))
        with tempfile.TemporaryDirectory() as katalog:
            wioski = Path(katalog) / "village.txt"
            wioski.write_text(smieci + "\n1,A012,502,608,7,4877,1\n" + smieci, encoding="utf-8")
            dane = json_z(swiat("--podpis", "502|608", wioski=wioski))
        self.assertEqual(dane["podpisy"], ["A012 (502|608) WojMir \u00b7 4877"])

    def test_zle_wejscie(self):
        pliki = ["--gracze", str(SWIAT / "player.txt"), "--plemiona", str(SWIAT / "ally.txt")]
        with tempfile.TemporaryDirectory() as katalog:
            zly = Path(katalog) / "village.txt"
            zly.write_bytes(b"1,\xff\xfe,1,1,0,0,0\n")
            przypadki = [
                ("swiat", "--wioski", str(SWIAT / "village.txt")),
                ("swiat", "--wioski", str(SWIAT / "brak.txt"), *pliki),
                ("swiat", "--wioski", str(zly), *pliki),
                ("swiat", "--wioski", "a", "--wioski", "b"),
                ("swiat", "--podpis"),
            ]
            for argumenty in przypadki:
                with self.subTest(argumenty=argumenty):
                    wynik = uruchom(*argumenty)
                    self.assertEqual(wynik.returncode, 2)
                    self.assertEqual(wynik.stdout, b"")
                    self.assertEqual(len(wynik.stderr.decode().strip().splitlines()), 1)


class AlarmIPush(unittest.TestCase):
    # 2026-12-15 21:17:55 CET to 21:22:55.
    ROZKAZ = {"nr": 12, "typ": "OFF", "url": "https://pl231.wojowia.pl/game.php?village=1", "oknoOd": 1797365875000,
              "oknoDo": 1797366175000, "czasStrzalu": 1797365875000, "reczny": False, "rodzaj": "okno",
              "cel": "512|488", "trybAlarmu": "glosny"}

    def test_plan_wedlug_stanu(self):
        plan = json_z(uruchom("alarm", "--stan", "alarm", wejscie=json.dumps(self.ROZKAZ)))
        self.assertEqual(plan, {"tryb": "glosny", "tytul": "OFF o 21:22:55", "tresc": "#12 OFF \u2192 512|488",
                                "dzwiek": True, "naWierzch": True, "zapetl": True,
                                "linki": [{"nr": 12, "url": self.ROZKAZ["url"]}]})
        mozna = json_z(uruchom("alarm", "--stan", "mozna", wejscie=json.dumps(self.ROZKAZ)))
        self.assertEqual((mozna["tytul"], mozna["dzwiek"], mozna["zapetl"], mozna["naWierzch"]),
                         ("Okno otwarte: OFF o 21:17:55", True, False, False))
        spozniony = json_z(uruchom("alarm", "--stan", "spozniony", wejscie=json.dumps(self.ROZKAZ)))
        self.assertEqual(spozniony["tytul"], "Po czasie: OFF o 21:22:55")

    def test_wejscie_jak_w_szczegolach(self):
        # Sent at 21:22:25, suggested in the window, an hour on the way: the
        # arrival fields follow the send time, the text shows the window moved.
        rozkaz = dict(self.ROZKAZ, czasStrzalu=1797366145000, przelotMs=3600000,
                      wejscieOd=1797369745000, wejscieDo=1797370045000)
        plan = json_z(uruchom("alarm", "--stan", "alarm", wejscie=json.dumps(rozkaz)))
        self.assertEqual(plan["tresc"], "#12 OFF \u2192 512|488 \u00b7 wejście 22:17:55 - 22:22:55")

    def test_zadanie_z_planu(self):
        plan = uruchom("alarm", "--stan", "spozniony", wejscie=json.dumps(self.ROZKAZ)).stdout
        ustawienia = json.dumps({"wlaczony": True, "kanal": " wojowia-abc ", "serwer": "https://push.example.org//"})
        wynik = uruchom("push", "--ustawienia", ustawienia, wejscie=plan)
        self.assertEqual(wynik.stdout.decode(),
                         '{"url":"https://push.example.org/","ladunek":{"topic":"wojowia-abc",'
                         '"title":"Po czasie: OFF o 21:22:55","message":"#12 OFF \u2192 512|488","priority":5,'
                         '"click":"https://pl231.wojowia.pl/game.php?village=1"}}\n')
        for ustawienia in ['{"wlaczony": "true", "kanal": "k"}', '{"wlaczony": true, "kanal": "  "}', "null", "[]"]:
            with self.subTest(ustawienia=ustawienia):
                self.assertIsNone(json_z(uruchom("push", "--ustawienia", ustawienia, wejscie=plan)))

    def test_zle_wejscie(self):
        przypadki = [
            (("alarm",), '{"nr": 1}'),
            (("alarm", "--stan", "dzwoni"), '{"nr": 1}'),
            (("alarm", "--stan", "alarm"), "[]"),
            (("alarm", "--stan", "alarm"), "{zle"),
            (("push",), "{}"),
            (("push", "--ustawienia", "{zle"), "{}"),
            (("push", "--ustawienia", "{}"), "[]"),
            (("qr",), ""),
            (("qr", "a", "b"), ""),
        ]
        # An argument that is no UTF-8: under wine the byte becomes a character
        # before a Windows program sees its UTF-16 command line.
        if len(CLI) == 1:
            przypadki.append((("qr", b"\xff"), ""))
        for argumenty, wejscie in przypadki:
            with self.subTest(argumenty=argumenty):
                wynik = uruchom(*argumenty, wejscie=wejscie)
                self.assertEqual(wynik.returncode, 2)
                self.assertEqual(wynik.stdout, b"")
                self.assertEqual(len(wynik.stderr.decode().strip().splitlines()), 1)


class Qr(unittest.TestCase):
    def test_wiersze_symbolu(self):
        wiersze = json_z(uruchom("qr", "ntfy://ntfy.sh/wojowia-abcdefghij"))
        self.assertEqual(len(wiersze), 29)
        self.assertTrue(all(len(w) == 29 and set(w) <= {"0", "1"} for w in wiersze))
        self.assertEqual(wiersze[0][:8], "11111110")  # a finder pattern and its separator
        self.assertEqual(len(json_z(uruchom("qr", "ł" * 27))), 33)
        self.assertIsNone(json_z(uruchom("qr", "x" * 107)))


class Wczytaj(unittest.TestCase):
    """A schedule loaded as the page loads it: fresh, or with saved progress as at a restart."""

    def test_planer_wklejony_w_sylwestra_jest_na_nowy_rok(self):
        planer = ("[table][**]Jednostka[||]Z[||]Do[||]Czas wyjścia[||]Rozkaz[/**]"
                  "[*]Taran[|]499|612[|]511|598[|]1.1 0:05:00[|][url=https://pl231.wojowia.pl/game.php?att_ram=5]W[/url]"
                  "[/table]")
        sylwester = "1798754400000"  # 2026-12-31 23:00 in Warsaw
        dane = json_z(uruchom("wczytaj", "--teraz", sylwester, wejscie=planer))
        self.assertEqual(dane["rozkazy"][0]["czasStrzalu"], 1798758300000)  # 2027-01-01 00:05
        self.assertEqual(dane["rozkazy"][0].get("zadzwonione", []), [])  # ahead, not marked as missed
        # A year given on the command line is taken as it is.
        dane = json_z(uruchom("wczytaj", "--teraz", sylwester, "--rok", "2026", wejscie=planer))
        self.assertEqual(dane["rozkazy"][0]["czasStrzalu"], 1767222300000)  # 2026-01-01 00:05

    TABELA = (PRZYKLADY / "tabela.txt").read_bytes()
    PRZED = "1796000000000"  # 2026-11-29, before every order
    PO = "1800000000000"  # 2027-01-15, after every order

    @staticmethod
    def klucz(rozkazy):
        # The progress key computed here independently: a 32-bit hash of the
        # UTF-16 code units, in base 36, and the number of orders.
        tekst = ";".join(f"{r['nr']}|{r['url']}|{r['oknoOd']}" for r in rozkazy)
        h = 0
        jednostki = tekst.encode("utf-16-le")
        for i in range(0, len(jednostki), 2):
            h = (h * 31 + int.from_bytes(jednostki[i:i + 2], "little")) & 0xFFFFFFFF
        cyfry = ""
        while True:
            cyfry = "0123456789abcdefghijklmnopqrstuvwxyz"[h % 36] + cyfry
            h //= 36
            if h == 0:
                break
        return f"r{cyfry}-{len(rozkazy)}"

    def wczytaj(self, *argumenty, wejscie=None):
        return json_z(uruchom("wczytaj", "--rok", "2026", *argumenty, wejscie=self.TABELA if wejscie is None else wejscie))

    def test_swiezo_wczytana_rozpiska(self):
        dane = self.wczytaj("--teraz", self.PRZED)
        sparsowane = json_z(uruchom("parsuj", "--rok", "2026", wejscie=self.TABELA))["rozkazy"]
        self.assertEqual(dane["format"], "tabela")
        self.assertEqual(dane["klucz"], self.klucz(sparsowane))
        rozkazy = dane["rozkazy"]
        self.assertEqual([r["nr"] for r in rozkazy], [1, 2, 3, 4])
        self.assertEqual(sorted(r["czasStrzalu"] for r in rozkazy), [r["czasStrzalu"] for r in rozkazy])
        for r in rozkazy:
            self.assertEqual((r["status"], r["trybAlarmu"], r["zadzwonione"]), ("oczekuje", "normalny", []))
        pierwszy = next(r for r in rozkazy if r["zrodloId"] == sparsowane[0]["zrodloId"])
        # Sent at a suggested point inside the window; the arrival moves as far.
        self.assertLess(sparsowane[0]["oknoOd"], pierwszy["czasStrzalu"])
        self.assertLessEqual(pierwszy["czasStrzalu"], sparsowane[0]["oknoDo"])
        self.assertEqual(pierwszy["przelotMs"], sparsowane[0]["wejscieOd"] - sparsowane[0]["oknoOd"])
        self.assertEqual(pierwszy["wejscieOd"], pierwszy["czasStrzalu"] + pierwszy["przelotMs"])

    def test_po_czasie_wszystko_juz_zasygnalizowane(self):
        dane = self.wczytaj("--teraz", self.PO, "--wyprzedzenie", "120000")
        self.assertEqual([r["zadzwonione"] for r in dane["rozkazy"]], [["spozniony"]] * 4)

    def test_przylot_wyliczony_z_wojska_w_linku(self):
        wiersz = ("[table][*]1[|][url=https://pl1.wojowia.pl/game.php?screen=place&att_ram=5]OFF[/url][|]1[|]0[|]-"
                  "[|]2026-01-01 10:00:00 10:00:00[|][|]500|500[|]503|504[/table]")
        r = self.wczytaj("--teraz", "0", wejscie=wiersz)["rozkazy"][0]
        self.assertEqual((r["przelotMs"], r["wejscieWyliczone"]), (150 * 60000, True))
        self.assertEqual(r["wejscieOd"], r["czasStrzalu"] + 150 * 60000)

    def test_postep_z_pliku(self):
        sparsowane = json_z(uruchom("parsuj", "--rok", "2026", wejscie=self.TABELA))["rozkazy"]
        postep = {
            sparsowane[0]["zrodloId"]: {"status": "wyslany", "trybAlarmu": "glosny", "reczny": True,
                                        "czasStrzalu": "2026-12-15T20:30:00.000Z", "zadzwonione": ["alarm"],
                                        "typ": "burzak"},
            "3": {"status": "przegapiony", "priorytet": True},  # keyed by number, as older versions did
            sparsowane[1]["zrodloId"]: {"oknoOd": "zepsute", "czasStrzalu": 5, "trybAlarmu": None},
        }
        with tempfile.TemporaryDirectory() as katalog:
            plik = Path(katalog) / "postep.json"
            plik.write_text(json.dumps(postep), encoding="utf-8")
            dane = self.wczytaj("--teraz", self.PRZED, "--postep", str(plik))
            wg_id = {r["zrodloId"]: r for r in dane["rozkazy"]}
            pierwszy = wg_id[sparsowane[0]["zrodloId"]]
            self.assertEqual((pierwszy["status"], pierwszy["trybAlarmu"], pierwszy["rodzaj"], pierwszy["reczny"]),
                             ("zrobiony", "glosny", "punkt", True))
            self.assertEqual(pierwszy["czasStrzalu"], 1797366600000)
            self.assertEqual((pierwszy["typ"], pierwszy["typOryginalny"]), ("burzak", sparsowane[0]["typ"]))
            self.assertEqual(pierwszy["zadzwonione"], ["alarm"])
            self.assertEqual(dane["rozkazy"][0]["zrodloId"], sparsowane[0]["zrodloId"])  # renumbered by send time
            trzeci = wg_id[sparsowane[2]["zrodloId"]]
            self.assertEqual((trzeci["status"], trzeci["priorytet"]), ("spozniony", True))
            drugi = wg_id[sparsowane[1]["zrodloId"]]
            self.assertEqual((drugi["status"], drugi["trybAlarmu"], drugi["oknoOd"]),
                             ("oczekuje", "normalny", sparsowane[1]["oknoOd"]))

            # Damaged or foreign progress is no progress.
            swieze = self.wczytaj("--teraz", self.PRZED)
            for tresc in ["{zepsute", "[]", "null", ""]:
                plik.write_text(tresc, encoding="utf-8")
                with self.subTest(tresc=tresc):
                    self.assertEqual(self.wczytaj("--teraz", self.PRZED, "--postep", str(plik)), swieze)

    def test_nie_rozpiska_i_zle_argumenty(self):
        self.assertEqual(self.wczytaj("--teraz", "0", wejscie="dzień dobry"),
                         {"format": None, "klucz": None, "rozkazy": []})
        for argumenty in [(), ("--teraz", "0", "--postep", "/nie/ma/takiego/pliku"), ("--teraz", "0", "--rok", "x")]:
            with self.subTest(argumenty=argumenty):
                wynik = uruchom("wczytaj", *argumenty, wejscie=self.TABELA)
                self.assertEqual(wynik.returncode, 2)
                self.assertEqual(len(wynik.stderr.decode().strip().splitlines()), 1)


if __name__ == "__main__":
    unittest.main(verbosity=1)
