#!/usr/bin/env python3
"""QR symbols of tykacz-cli read back by a real decoder (zbarimg)."""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "build/natywny/tykacz-cli"

# (text, modules per side, the mask the choice picks); the texts were found so
# that every mask appears.
PRZYPADKI = [
    ("", 29, 0),
    ("z" * 53, 29, 0),
    ("ntfy://ntfy.sh/wojowia-aaaa1cb3cb", 29, 1),
    ("ntfy://ntfy.sh/wojowia-aaaaaaaaaa", 29, 2),
    ("ntfy://ntfy.sh/wojowia-aaaaae41a5", 29, 3),
    ("ntfy://ntfy.sh/wojowia-aaaa34eae4", 29, 4),
    ("ntfy://ntfy.sh/wojowia-aaa4c31445", 29, 5),
    ("ntfy://ntfy.sh/wojowia-n5fllnv54j", 29, 6),
    ("ntfy://ntfy.sh/wojowia-aaaa25353a", 29, 7),
    ("zażółć gęślą jaźń ŁÓDŹ", 29, None),
    ("ł" * 26 + "x", 29, None),  # 53 bytes
    ("ł" * 27, 33, None),  # 54 bytes: the next size up
    ("ntfy://push.bardzo-dluga-nazwa-serwera.example.org/sciezka/wojowia-abcdefghij", 33, None),
    ("b" * 106, 37, None),
]


def symbol(tekst):
    wynik = subprocess.run([CLI, "qr", tekst], capture_output=True, timeout=60)
    assert wynik.returncode == 0, wynik.stderr.decode()
    return json.loads(wynik.stdout)


def maska(wiersze):
    """The mask number from the first copy of the format bits."""
    bity = 0
    for r, c in [(8, 0), (8, 1), (8, 2), (8, 3), (8, 4), (8, 5), (8, 7), (8, 8),
                 (7, 8), (5, 8), (4, 8), (3, 8), (2, 8), (1, 8), (0, 8)]:
        bity = bity << 1 | int(wiersze[r][c])
    return (bity ^ 0b101010000010010) >> 10 & 0b111


def odczytaj(wiersze, katalog, skala=4, cisza=4):
    """Draws the symbol with a quiet zone of four modules as a PBM image and decodes it."""
    n = len(wiersze)
    bok = (n + 2 * cisza) * skala
    linie = []
    for r in range(-cisza, n + cisza):
        linia = "".join(("1" if 0 <= r < n and 0 <= c < n and wiersze[r][c] == "1" else "0") * skala
                        for c in range(-cisza, n + cisza))
        linie.extend([linia] * skala)
    obraz = Path(katalog) / "qr.pbm"
    obraz.write_text(f"P1\n{bok} {bok}\n" + "\n".join(linie) + "\n")
    wynik = subprocess.run(["zbarimg", "--raw", "--quiet", "-Sbinary", "-Sqrcode.enable", str(obraz)],
                           capture_output=True, timeout=60)
    assert wynik.returncode == 0, f"zbarimg nie odczytal symbolu ({wynik.returncode}): {wynik.stderr.decode()}"
    return wynik.stdout


class OdczytZbar(unittest.TestCase):
    def test_dekoder_czyta_dokladnie_ten_tekst(self):
        with tempfile.TemporaryDirectory() as katalog:
            for tekst, rozmiar, oczekiwana_maska in PRZYPADKI:
                with self.subTest(tekst=tekst):
                    wiersze = symbol(tekst)
                    self.assertEqual((len(wiersze), {len(w) for w in wiersze}), (rozmiar, {rozmiar}))
                    if oczekiwana_maska is not None:
                        self.assertEqual(maska(wiersze), oczekiwana_maska)
                    self.assertEqual(odczytaj(wiersze, katalog), tekst.encode())

    def test_pusty_obraz_nie_jest_odczytem(self):
        # The check above means something only if a blank image fails.
        with tempfile.TemporaryDirectory() as katalog:
            with self.assertRaises(AssertionError):
                odczytaj(["0" * 29] * 29, katalog)

    def test_za_dlugi_tekst_nie_daje_symbolu(self):
        self.assertIsNone(symbol("c" * 107))


if __name__ == "__main__":
    unittest.main()
