#!/usr/bin/env python3
"""Soak of the real host with a loaded plan: prints, minute by minute, the PSS
of each process of the host's tree and the CPU the whole tree used, with the
window shown and hidden. Not a test: it takes real minutes on purpose.

    dbus-run-session -- python3 pomiar_pamieci.py <tykacz> [options]

  --fazy pokazane:5,ukryte:55   the window's phases in minutes, in order
                                 (default: pokazane:60)
  --rozkazow 500                 orders in the generated table schedule, all
                                 of them for the next day (none due)
  --strona PLIK                  serve this page (with PLIK.sha256 beside it)
                                 instead of the embedded one, through the
                                 host's test page switch
  --liczniki                     every order's window open and an alarm lead
                                 of two days saved in the session: every row
                                 shows a live counter (they all ring once at
                                 the start)
  --wklej                        load the plan by pasting it through the
                                 host's test script switch; by default the plan
                                 is saved in the session by a first run and the
                                 measured run restores it with no test switch

Every line: minute, phase, PSS in MB per process (host, web, network, other)
and of the tree, the web process's anonymous memory in MB, and the tree's CPU
over that minute in % of one core. The summary gives, per phase, the web
process's growth from minute 5 (or the phase's start) to the phase's end and
the phase's mean CPU."""
import argparse
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from srodowisko import TYTUL, Host, Pulpit, pamiec_kb, potomkowie  # noqa: E402
from wspolne import czekaj_na, katalog_tymczasowy, rozpiska, usun  # noqa: E402

TAKT = os.sysconf("SC_CLK_TCK")


def cpu_taktow(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            pola = f.read().rsplit(")", 1)[1].split()
        return int(pola[11]) + int(pola[12])  # utime, stime
    except (OSError, IndexError):
        return 0


def rola(pid, nazwa, glowny):
    if pid == glowny:
        return "host"
    if "WebProces" in nazwa:
        return "web"
    if "NetworkPr" in nazwa:
        return "siec"
    return "inne"


class Probka:
    def __init__(self, glowny):
        self.chwila = time.monotonic()
        self.pss = {"host": 0, "web": 0, "siec": 0, "inne": 0}
        self.anon_web = 0
        self.cpu = {}
        for pid, nazwa in potomkowie(glowny).items():
            pss, anon = pamiec_kb(pid)
            self.pss[rola(pid, nazwa, glowny)] += pss
            if rola(pid, nazwa, glowny) == "web":
                self.anon_web += anon
            self.cpu[pid] = cpu_taktow(pid)

    def cpu_od(self, poprzednia):
        """The tree's CPU since `poprzednia`, in % of one core (processes that
        started in between count from their start)."""
        takty = sum(t - poprzednia.cpu.get(pid, 0) for pid, t in self.cpu.items())
        return 100.0 * takty / TAKT / max(self.chwila - poprzednia.chwila, 1e-6)


def mb(kb):
    return kb / 1024.0


def okno_hosta(pulpit, pid):
    def szukaj():
        r = pulpit.uruchom("xdotool", "search", "--all", "--pid", str(pid), "--name", f"^{TYTUL}$")
        return r.stdout.split()[0] if r.returncode == 0 and r.stdout.split() else None
    return czekaj_na(szukaj, "the host's window")


def stan_okna(pulpit, okno):
    for linia in pulpit.uruchom("xwininfo", "-id", okno).stdout.splitlines():
        if "Map State:" in linia:
            return linia.split(":", 1)[1].strip()
    return ""


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("program")
    p.add_argument("--fazy", default="pokazane:60")
    p.add_argument("--rozkazow", type=int, default=500)
    p.add_argument("--wklej", action="store_true")
    p.add_argument("--strona")
    p.add_argument("--liczniki", action="store_true")
    a = p.parse_args()
    fazy = []
    for czesc in a.fazy.split(","):
        nazwa, minuty = czesc.split(":")
        if nazwa not in ("pokazane", "ukryte"):
            raise SystemExit(f"unknown phase: {nazwa}")
        fazy.append((nazwa, int(minuty)))

    # A stop by signal still ends the host and the desktop.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    tekst = rozpiska(a.rozkazow, otwarte=a.liczniki)
    katalog = katalog_tymczasowy()
    # A throwaway profile through the data folders, so the run without test
    # switches is a user's run.
    env = {"HOME": katalog, "XDG_DATA_HOME": os.path.join(katalog, "dane"),
           "XDG_CACHE_HOME": os.path.join(katalog, "podreczne"), "NO_AT_BRIDGE": "1"}
    if a.strona:
        env["TYKACZ_TEST_STRONA"] = os.path.abspath(a.strona)
    host = proces = None
    try:
        with Pulpit() as pulpit:
            if a.wklej:
                host = Host(pulpit, a.program, katalog, "return !!document.getElementById('wejscie');", env=env)
                assert host.wynik() is True
                proces = host.proces
                czekaj_na(lambda: host.zapytaj("return !document.getElementById('wklejanie').hidden;"),
                          "the page's module")
                ile = host.zapytaj(f"""
                    document.getElementById('wejscie').value = {json.dumps(tekst)};
                    document.getElementById('wczytaj').click();
                    return document.getElementById('licznik-plan').textContent;""")
            else:
                sesja = {"tekst": tekst}
                if a.liczniki:
                    sesja["wyprzedzenieMs"] = 2 * 24 * 3600 * 1000
                sesja = json.dumps(sesja)
                with Host(pulpit, a.program, katalog,
                          f"localStorage.setItem('rozpiska:sesja', {json.dumps(sesja)}); return 1;", env=env) as h:
                    assert h.wynik() == 1
                    assert h.zakoncz() == 0
                proces = subprocess.Popen([a.program], env=pulpit.env(**env), stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
                ile = "?"
            okno = okno_hosta(pulpit, proces.pid)
            print(f"# {a.rozkazow} orders generated, {ile} on the plan; phases {a.fazy}; host pid {proces.pid}",
                  flush=True)
            print(f"{'min':>4} {'faza':9} {'host':>7} {'web':>7} {'siec':>7} {'inne':>6} {'razem':>7} {'web-anon':>8}  cpu%",
                  flush=True)

            poprzednia = Probka(proces.pid)
            minuta = 0
            podsumowanie = []
            for nazwa, minuty in fazy:
                if nazwa == "ukryte" and stan_okna(pulpit, okno) != "IsUnMapped":
                    pulpit.uruchom("wmctrl", "-i", "-c", okno)
                    czekaj_na(lambda: stan_okna(pulpit, okno) == "IsUnMapped", "the window hidden")
                elif nazwa == "pokazane" and stan_okna(pulpit, okno) != "IsViewable":
                    # As a user brings it back: another start of the program
                    # hands over to the running one and ends.
                    subprocess.run([a.program], env=pulpit.env(**env), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, timeout=120)
                    czekaj_na(lambda: stan_okna(pulpit, okno) == "IsViewable", "the window shown")
                webs, cpus = [], []
                for _ in range(minuty):
                    nastepna = poprzednia.chwila + 60
                    time.sleep(max(0.0, nastepna - time.monotonic()))
                    if proces.poll() is not None:
                        raise SystemExit(f"the host ended with status {proces.returncode}")
                    probka = Probka(proces.pid)
                    minuta += 1
                    cpu = probka.cpu_od(poprzednia)
                    s = probka.pss
                    print(f"{minuta:4d} {nazwa:9} {mb(s['host']):7.1f} {mb(s['web']):7.1f} {mb(s['siec']):7.1f} "
                          f"{mb(s['inne']):6.1f} {mb(sum(s.values())):7.1f} {mb(probka.anon_web):8.1f}  {cpu:5.2f}", flush=True)
                    webs.append((minuta, mb(s["web"]), mb(probka.anon_web)))
                    cpus.append(cpu)
                    poprzednia = probka
                if webs:
                    od = next((w for w in webs if w[0] >= 5), webs[0])
                    do = webs[-1]
                    podsumowanie.append(f"# {nazwa}: minutes {webs[0][0]}-{do[0]}, web PSS {od[1]:.1f} MB at "
                                        f"minute {od[0]} -> {do[1]:.1f} MB ({do[1] - od[1]:+.1f} MB), web anonymous "
                                        f"{od[2]:.1f} -> {do[2]:.1f} MB ({do[2] - od[2]:+.1f} MB), "
                                        f"mean CPU {sum(cpus) / len(cpus):.2f} %")
            for linia in podsumowanie:
                print(linia, flush=True)
            proces.terminate()
            proces.wait(60)
    finally:
        if proces is not None and proces.poll() is None:
            proces.kill()
            proces.wait()
        usun(katalog)


if __name__ == "__main__":
    main()
