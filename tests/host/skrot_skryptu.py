#!/usr/bin/env python3
"""Copies a page and writes beside it <page>.sha256: the base64 SHA-256 of its
single inline script, the form the host's build expects.

    skrot_skryptu.py <page.html> <copy.html>
"""
import base64
import hashlib
import re
import shutil
import sys


def skrot(html: str) -> str:
    skrypty = [m.group(2) for m in re.finditer(r"<script\b([^>]*)>(.*?)</script\s*>", html, re.S | re.I)
               if not re.search(r"\bsrc\s*=", m.group(1), re.I)]
    if len(skrypty) != 1:
        raise SystemExit(f"skrot_skryptu: expected one inline script, found {len(skrypty)}")
    return base64.b64encode(hashlib.sha256(skrypty[0].encode("utf-8")).digest()).decode("ascii")


def zapisz_strone(html: str, cel: str, na_poczatek: str = "") -> None:
    """Writes a page with `na_poczatek` put at the start of its inline script,
    and the script's hash beside it."""
    i = re.search(r"<script\b(?![^>]*\bsrc=)[^>]*>", html).end()
    html = html[:i] + na_poczatek + html[i:]
    with open(cel, "w", encoding="utf-8") as f:
        f.write(html)
    with open(cel + ".sha256", "w", encoding="ascii") as f:
        f.write(skrot(html) + "\n")


def main() -> None:
    zrodlo, cel = sys.argv[1], sys.argv[2]
    with open(zrodlo, encoding="utf-8") as f:
        wynik = skrot(f.read())
    if zrodlo != cel:
        shutil.copyfile(zrodlo, cel)
    with open(cel + ".sha256", "w", encoding="ascii") as f:
        f.write(wynik + "\n")


if __name__ == "__main__":
    main()
