"""What the package tests share: the examples of tykacz-cli's man page, run
as written in a folder holding the files they name, by whichever
`tykacz-cli` the environment's PATH finds (the unpacked Debian package's, or
the Windows one under wine)."""
import json
import os
import re
import subprocess

ZRODLA = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def przyklady_man(tekst):
    """The commands of the .EX blocks of a man page's source, continuation
    lines joined, roff escapes undone."""
    polecenia = []
    for blok in re.findall(r"^\.EX\n(.*?)^\.EE$", tekst, re.M | re.S):
        blok = blok.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")
        polecenia.append(re.sub(r"\\\n\s*", "", blok).strip())
    return polecenia


def uruchom_przyklady(przyklady, katalog, env):
    """Lays out the files the examples name in `katalog` (a schedule, the
    orders read from it, one order, its alarm plan, a world's map files)
    and runs every example there: each must end with status 0 and print
    JSON."""
    def cli(*argumenty, wejscie):
        return subprocess.run(["tykacz-cli", *argumenty], input=wejscie, env=env, cwd=katalog,
                              capture_output=True, check=True).stdout

    with open(os.path.join(ZRODLA, "przyklady/tabela.txt"), "rb") as f:
        rozpiska = f.read()
    with open(os.path.join(katalog, "rozpiska.txt"), "wb") as f:
        f.write(rozpiska)
    rozkazy = json.loads(cli("parsuj", "--rok", "2026", wejscie=rozpiska))["rozkazy"]
    assert rozkazy
    with open(os.path.join(katalog, "rozkazy.json"), "w", encoding="utf-8") as f:
        json.dump(rozkazy, f)
    with open(os.path.join(katalog, "rozkaz.json"), "w", encoding="utf-8") as f:
        json.dump(rozkazy[0], f)
    plan = cli("alarm", "--stan", "alarm", wejscie=json.dumps(rozkazy[0]).encode())
    with open(os.path.join(katalog, "plan.json"), "wb") as f:
        f.write(plan)
    for nazwa in ("village.txt", "player.txt", "ally.txt"):
        with open(os.path.join(ZRODLA, "tests/cli/dane/swiat", nazwa), "rb") as z, \
                open(os.path.join(katalog, nazwa), "wb") as f:
            f.write(z.read())
    for przyklad in przyklady:
        r = subprocess.run(["sh", "-c", przyklad], cwd=katalog, env=env, capture_output=True, text=True)
        assert r.returncode == 0, (przyklad, r.stderr)
        assert json.loads(r.stdout) is not None, (przyklad, r.stdout)
