#!/usr/bin/env python3
"""Joins the page into one self-contained document.

The markup template gets the stylesheet inline in place of its style marker
and, in place of its script marker, one module script: the WebAssembly as
base64 followed by the module's JavaScript. Next to the page goes
index.html.sha256, the base64 SHA-256 of the script's exact text, for the
host's content security policy.
"""
import argparse
import base64
import hashlib
import pathlib
import sys

ZNACZNIK_STYLU = "<!-- tykacz:styl -->"
ZNACZNIK_SKRYPTU = "<!-- tykacz:skrypt -->"


def zloz(szablon: str, styl: str, js: str, wasm: bytes, wersja: str, domena: str) -> tuple[str, str]:
    for znacznik in (ZNACZNIK_STYLU, ZNACZNIK_SKRYPTU):
        if szablon.count(znacznik) != 1:
            raise ValueError(f"szablon musi mieć dokładnie jeden znacznik {znacznik}")
    if "</style" in styl.lower():
        raise ValueError("arkusz stylu nie może zamykać elementu style")
    skrypt = f'const TYKACZ_WASM = "{base64.b64encode(wasm).decode("ascii")}";\n{js}'
    if "</script" in skrypt.lower() or "<!--" in skrypt:
        raise ValueError("skrypt zawiera tekst, który zamknąłby element script")
    strona = (szablon.replace("@WERSJA@", wersja).replace("@DOMENA_GRY@", domena)
              .replace(ZNACZNIK_STYLU, f"<style>\n{styl}</style>")
              .replace(ZNACZNIK_SKRYPTU, f'<script type="module">{skrypt}</script>'))
    skrot = base64.b64encode(hashlib.sha256(skrypt.encode("utf-8")).digest()).decode("ascii")
    return strona, skrot


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__)
    for nazwa in ("szablon", "styl", "js", "wasm", "wersja", "domena", "wyjscie"):
        p.add_argument(f"--{nazwa}", required=True)
    a = p.parse_args()
    strona, skrot = zloz(
        pathlib.Path(a.szablon).read_text(encoding="utf-8"),
        pathlib.Path(a.styl).read_text(encoding="utf-8"),
        pathlib.Path(a.js).read_text(encoding="utf-8"),
        pathlib.Path(a.wasm).read_bytes(),
        a.wersja, a.domena)
    wyjscie = pathlib.Path(a.wyjscie)
    wyjscie.write_text(strona, encoding="utf-8", newline="\n")
    pathlib.Path(str(wyjscie) + ".sha256").write_text(skrot + "\n", encoding="ascii", newline="\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
