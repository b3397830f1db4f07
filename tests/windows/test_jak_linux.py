#!/usr/bin/env python3
"""tykacz-cli.exe prints byte for byte what the Linux tykacz-cli prints, for
every example of the man page, run as written in a folder with the files the
examples name.

Usage: test_jak_linux.py SOURCE_ROOT LINUX_CLI WINDOWS_COMMAND...
(the Windows command being wine and the .exe)."""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ZRODLA = Path(sys.argv[1])
LINUX = sys.argv[2]
WINDOWS = sys.argv[3:]
del sys.argv[1:]


def przyklady():
    """The commands of the man page's .EX blocks, continuation lines joined,
    roff escapes undone."""
    tekst = (ZRODLA / "pakiet/tykacz-cli.1").read_text(encoding="utf-8")
    polecenia = []
    for blok in re.findall(r"^\.EX\n(.*?)^\.EE$", tekst, re.M | re.S):
        blok = blok.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")
        polecenia.append(re.sub(r"\\\n\s*", "", blok).strip())
    return polecenia


def program(katalog, polecenie):
    """A folder whose tykacz-cli runs the given command: the examples call the
    tool by its name."""
    os.makedirs(katalog)
    sciezka = os.path.join(katalog, "tykacz-cli")
    with open(sciezka, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nexec " + " ".join(shlex.quote(c) for c in polecenie) + ' "$@"\n')
    os.chmod(sciezka, 0o755)
    return katalog


class JakLinux(unittest.TestCase):
    def test_przyklady_strony_man(self):
        polecenia = przyklady()
        self.assertEqual(len(polecenia), 10, polecenia)
        with tempfile.TemporaryDirectory() as katalog:
            # The files the examples name, as a player would have them.
            rozpiska = (ZRODLA / "przyklady/tabela.txt").read_bytes()
            Path(katalog, "rozpiska.txt").write_bytes(rozpiska)
            rozkazy = json.loads(subprocess.run([LINUX, "parsuj", "--rok", "2026"], input=rozpiska,
                                                capture_output=True, check=True).stdout)["rozkazy"]
            Path(katalog, "rozkazy.json").write_text(json.dumps(rozkazy), encoding="utf-8")
            Path(katalog, "rozkaz.json").write_text(json.dumps(rozkazy[0]), encoding="utf-8")
            plan = subprocess.run([LINUX, "alarm", "--stan", "alarm"], input=json.dumps(rozkazy[0]).encode(),
                                  capture_output=True, check=True).stdout
            Path(katalog, "plan.json").write_bytes(plan)
            for nazwa in ("village.txt", "player.txt", "ally.txt"):
                Path(katalog, nazwa).write_bytes((ZRODLA / "tests/cli/dane/swiat" / nazwa).read_bytes())
            linux = program(os.path.join(katalog, "linux"), [LINUX])
            windows = program(os.path.join(katalog, "windows"), WINDOWS)

            for polecenie in polecenia:
                with self.subTest(polecenie):
                    wyniki = [subprocess.run(["sh", "-c", polecenie], cwd=katalog, capture_output=True, timeout=120,
                                             env=dict(os.environ, PATH=f"{p}:{os.environ['PATH']}"))
                              for p in (linux, windows)]
                    self.assertEqual(wyniki[0].returncode, 0, wyniki[0].stderr)
                    self.assertIsNotNone(json.loads(wyniki[0].stdout))
                    self.assertEqual((wyniki[1].returncode, wyniki[1].stderr), (0, b""))
                    self.assertEqual(wyniki[1].stdout, wyniki[0].stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
