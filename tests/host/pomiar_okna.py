#!/usr/bin/env python3
"""The real window's speed figures, each beside a floor measured in the same
run. Not a test: it prints one table and checks nothing.

    dbus-run-session -- python3 pomiar_okna.py <tykacz> <page> <tykacz_swiat_testowy> <tykacz_bench> [rounds=7]

The floor is a page served to the same host through its test page switch: the
project's document as drawn (captured from the project's window in this run,
without its script) and a hand-written script that does the same document
work: on "Zastąp wszystkie" it splits the pasted text into lines and writes the
rows' ready markup into the list; at load it reads the rows from local storage
and writes them; on each tick it writes a counter's text only when it changed.
What neither page shows (the project's hidden rows) is not in the floor. For
world data the floor is the native parse and index of the same bodies
(tykacz_bench). Every host start has a throwaway profile; frames are timed in
the page to the callback after the next animation frame; the start is timed
from the host's process start. Figures are medians of `rounds`; the project and
the floor alternate round by round, so that a busy moment falls on both."""
import datetime
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pomiar_danych_swiata  # noqa: E402
from pomiar_pamieci import Probka  # noqa: E402
from skrot_skryptu import zapisz_strone  # noqa: E402
from srodowisko import Host, Pulpit  # noqa: E402
from test_dane_swiata import MODUL_GOTOWY  # noqa: E402
from wspolne import SerwerDanych, czekaj_na, katalog_tymczasowy, rozpiska, usun  # noqa: E402

TYKNIEC = 15  # ticks a round, each timed alone
CPU_S = 20  # seconds of the one-second loop whose CPU is measured
KLUCZ_PODLOGI = "podloga:wiersze"

# At the start of both pages' script: the first drawn frame with a row in the
# list, in ms since navigation; where WebAssembly is, when its instantiation
# was asked for and when it was done.
PRELUDIUM = """
if (globalThis.WebAssembly) {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...a) => {
    window.__pomiar.wasmOd = performance.now();
    return instantiate(...a).then((w) => { window.__pomiar.wasmDo = performance.now(); return w; });
  };
}
window.__pomiar = { skrypt: performance.now(), lista: new Promise((gotowe) => {
  const sprawdz = () => {
    if (document.querySelector('#lista .wiersz')) setTimeout(() => gotowe(performance.now()), 0);
    else requestAnimationFrame(sprawdz);
  };
  requestAnimationFrame(sprawdz);
}) };
"""
KLATKA = "const klatka = () => new Promise((g) => requestAnimationFrame(() => setTimeout(g, 0)));\n"

WKLEJ = KLATKA + """
await klatka();
window.confirm = () => true;
const t0 = performance.now();
document.getElementById('wejscie').value = %s;
document.getElementById('wczytaj').click();
const t1 = performance.now();
do await klatka(); while (!document.querySelector('#lista .wiersz'));
return { ms: performance.now() - t0, skrypt: t1 - t0, wierszy: document.querySelectorAll('#lista .wiersz').length };
"""
START = """const lista = await window.__pomiar.lista;
const { skrypt, wasmOd, wasmDo } = window.__pomiar;
return { lista, skryptStrony: skrypt, wasmOd, wasmDo, poczatek: performance.timeOrigin + lista };"""
TYKNIECIA = KLATKA + """
const skrypt = [], klatki = [];
for (let i = 0; i < %d; ++i) {
  await klatka();
  const t0 = performance.now();
  globalThis.__tykaczTest.tyknij(1);
  const t1 = performance.now();
  await klatka();
  skrypt.push(t1 - t0);
  klatki.push(performance.now() - t0);
}
// The clock counts whole milliseconds: the mean of a round's script times is
// what stays fair below one; the frames are far longer.
const mediana = (xs) => xs.sort((a, b) => a - b)[xs.length >> 1];
return { skrypt: skrypt.reduce((a, b) => a + b) / skrypt.length, klatka: mediana(klatki) };
""" % TYKNIEC
# What the list shows, row by row (the hidden ones left out).
WIERSZE = """return [...document.getElementById('lista').children].filter((el) => !el.hidden)
  .map((el) => el.outerHTML);"""
# The document as drawn before a paste, without its script and rows.
DOKUMENT = """const kopia = document.documentElement.cloneNode(true);
for (const s of kopia.querySelectorAll('script')) s.remove();
kopia.querySelector('#lista').replaceChildren();
return '<!DOCTYPE html>\\n' + kopia.outerHTML;"""

SKRYPT_PODLOGI = """
const WKLEJANE = %s;
const lista = document.getElementById('lista');
let liczniki = [];
let przesuniecie = 0;
const dwa = (n) => String(n).padStart(2, '0');
function licznik(ms) {
  const s = ms > 0 ? Math.ceil(ms / 1000) : 0;
  const h = Math.floor(s / 3600), m = Math.floor(s %% 3600 / 60);
  return [(h > 0 ? h + ':' + dwa(m) : String(m)) + ':' + dwa(s %% 60), ms <= 10000];
}
function pokaz(wiersze) {
  document.getElementById('wklejanie').hidden = true;
  document.getElementById('plan').hidden = false;
  lista.innerHTML = wiersze.join('');
  document.getElementById('licznik-plan').textContent = String(lista.querySelectorAll('.wiersz').length);
  liczniki = [...lista.querySelectorAll('.wiersz__status[data-do]')].map((el) => ({
    el, do: Number(el.getAttribute('data-do')), tekst: el.textContent,
    miga: el.classList.contains('wiersz__licznik--miga'),
  }));
}
function tyknij() {
  const teraz = Date.now() + przesuniecie;
  for (const l of liczniki) {
    const [tekst, miga] = licznik(l.do - teraz);
    if (tekst !== l.tekst) {
      const t = l.el.firstChild;
      if (t && t.nodeType === 3) t.data = tekst; else l.el.textContent = tekst;
      l.tekst = tekst;
    }
    if (miga !== l.miga) { l.el.classList.toggle('wiersz__licznik--miga', miga); l.miga = miga; }
  }
}
const petla = () => { tyknij(); setTimeout(petla, 1000 - Date.now() %% 1000); };
document.getElementById('wczytaj').addEventListener('click', () => {
  const wierszy = document.getElementById('wejscie').value.split('\\n').filter((l) => l.startsWith('[*]')).length;
  pokaz(wierszy ? WKLEJANE : []);
});
const zapis = localStorage.getItem('%s');
if (zapis) pokaz(JSON.parse(zapis));
petla();
if (globalThis.__tykaczTest) {
  globalThis.__tykaczTest.tyknij = (n) => {
    for (let i = 0; i < n; ++i) { przesuniecie += 1000; tyknij(); }
  };
}
"""


def mediana(xs):
    return statistics.median(xs)


class Pomiar:
    def __init__(self, pulpit, program, katalog):
        self.pulpit, self.program, self.katalog = pulpit, program, katalog

    def host(self, strona, profil, skrypt="return 1;"):
        """The host on `strona` with the profile `profil` (a folder name),
        after its page's load."""
        env = {"TYKACZ_PROFIL": os.path.join(self.katalog, profil)}
        h = Host(self.pulpit, self.program, self.katalog, skrypt, strona=strona, env=env)
        h.wynik()
        return h

    def zapisz(self, strona, profil, klucz, wartosc):
        """A first start that leaves `wartosc` in the profile's local storage."""
        with self.host(strona, profil, f"localStorage.setItem({json.dumps(klucz)}, {json.dumps(wartosc)}); return 1;") as h:
            h.zakoncz()

    def wklej(self, strona, profil, tekst, zbierz=False):
        """A fresh window: the paste to the drawn frame and its script (ms);
        with `zbierz` also the document before it and the rows after it."""
        with self.host(strona, profil) as h:
            h.okno()
            czekaj_na(lambda: h.zapytaj(MODUL_GOTOWY), "the page's module")
            dokument = h.zapytaj(DOKUMENT) if zbierz else None
            w = h.zapytaj(WKLEJ % json.dumps(tekst))
            wiersze = h.zapytaj(WIERSZE) if zbierz else None
            h.zakoncz()
        return w, dokument, wiersze

    def wznow(self, strona, profil, zbierz=False):
        """A start on a saved plan: from the process's start and from the
        navigation's start to the list drawn, a round of ticks, and the rows
        when `zbierz`."""
        t0 = time.time() * 1000
        with self.host(strona, profil) as h:
            w = h.zapytaj(START)
            tyk = h.zapytaj(TYKNIECIA)
            wiersze = h.zapytaj(WIERSZE) if zbierz else None
            h.zakoncz()
        return {**w, "start": w["poczatek"] - t0, **tyk}, wiersze

    def liczace(self, strona, profil, rundy, zbierz=False):
        """One start on a plan of counters: `rundy` rounds of ticks, then the
        CPU of the host's tree over CPU_S seconds of the one-second loop."""
        with self.host(strona, profil) as h:
            h.zapytaj(START)
            tyk = [h.zapytaj(TYKNIECIA) for _ in range(rundy)]
            wiersze = h.zapytaj(WIERSZE) if zbierz else None
            przed = Probka(h.proces.pid)
            time.sleep(CPU_S)
            cpu = Probka(h.proces.pid).cpu_od(przed)  # the host's tree, without the X server
            h.zakoncz()
        return tyk, cpu, wiersze


def podloga(dokument, cel, wklejane):
    """The floor page: the captured document with the hand-written script,
    `wklejane` the rows a paste shows."""
    html = dokument.replace("</body>", "<script></script></body>")
    zapisz_strone(html, cel, PRELUDIUM + SKRYPT_PODLOGI % (json.dumps(wklejane), KLUCZ_PODLOGI))


def liczaca(ile):
    """Every window open since 10 minutes and closing in 4.5 to 5 minutes: each
    row shows its counter, and none ends within a run's ticks."""
    teraz = datetime.datetime.now().replace(microsecond=0)
    return rozpiska(ile, okna=lambda i: (teraz - datetime.timedelta(minutes=10),
                                         teraz + datetime.timedelta(seconds=270 + i * 30 // ile)))


def natywny_indeks(bench, rundy):
    """The native parse and index of the generated world's three bodies, ms
    (median of `rundy` repetitions)."""
    r = subprocess.run([bench, "--benchmark_filter=^ParsujIZbudujIndeks$", f"--benchmark_repetitions={rundy}",
                        "--benchmark_format=json"], capture_output=True, text=True, check=True)
    czasy = [b["real_time"] for b in json.loads(r.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    return mediana(czasy)


def obciazenie():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    program, strona, generator, bench = sys.argv[1:5]
    rundy = int(sys.argv[5]) if len(sys.argv) > 5 else 7
    katalog = katalog_tymczasowy()
    poczatek = time.monotonic()
    obciazenie_przed = obciazenie()
    postep = lambda tekst: print(f"[{time.monotonic() - poczatek:5.0f} s] {tekst}", file=sys.stderr, flush=True)
    try:
        # No tray: nothing measured needs one, and its panel would only add drawing.
        with Pulpit(zasobnik=False) as pulpit:
            p = Pomiar(pulpit, program, katalog)
            projekt = os.path.join(katalog, "projekt.html")
            with open(strona, encoding="utf-8") as f:
                zapisz_strone(f.read(), projekt, PRELUDIUM)

            # Paste of 2,000: the project's first round gives the floor its document and rows.
            tekst = rozpiska(2000)
            wk_p, wk_f = [], []
            w, dokument, wklejane = p.wklej(projekt, "wklej-p-0", tekst, zbierz=True)
            wk_p.append(w)
            podloga_wklejania = os.path.join(katalog, "podloga-wklejania.html")
            podloga(dokument, podloga_wklejania, wklejane)
            podloga_planu = os.path.join(katalog, "podloga-planu.html")
            podloga(dokument, podloga_planu, [])
            for r in range(rundy):
                if r:
                    wk_p.append(p.wklej(projekt, f"wklej-p-{r}", tekst)[0])
                wk_f.append(p.wklej(podloga_wklejania, f"wklej-f-{r}", tekst)[0])
            postep(f"paste: {mediana(x['ms'] for x in wk_p):.0f} / {mediana(x['ms'] for x in wk_f):.0f} ms")

            # A saved plan of 500 waiting: restore, start, ticks.
            p.zapisz(projekt, "plan-p", "rozpiska:sesja", json.dumps({"tekst": rozpiska(500)}))
            wz_p, wz_f = [], []
            w, wiersze = p.wznow(projekt, "plan-p", zbierz=True)
            wz_p.append(w)
            p.zapisz(podloga_planu, "plan-f", KLUCZ_PODLOGI, json.dumps(wiersze))
            for r in range(rundy):
                if r:
                    wz_p.append(p.wznow(projekt, "plan-p")[0])
                wz_f.append(p.wznow(podloga_planu, "plan-f")[0])
            postep(f"restore: {mediana(x['lista'] for x in wz_p):.0f} / {mediana(x['lista'] for x in wz_f):.0f} ms")

            # 500 counting.
            p.zapisz(projekt, "liczy-p", "rozpiska:sesja", json.dumps({"tekst": liczaca(500)}))
            tyk_p, cpu_p, wiersze = p.liczace(projekt, "liczy-p", rundy, zbierz=True)
            p.zapisz(podloga_planu, "liczy-f", KLUCZ_PODLOGI, json.dumps(wiersze))
            tyk_f, cpu_f, _ = p.liczace(podloga_planu, "liczy-f", rundy)
            postep(f"counting: cpu {cpu_p:.2f} / {cpu_f:.2f} %")

            # World data, with the stand-in game server on loopback.
            with SerwerDanych(katalog) as serwer:
                swiat = list(pomiar_danych_swiata.przebiegi(pulpit, serwer, program, strona, generator, katalog,
                                                            rundy))
            natywny = natywny_indeks(bench, rundy)
            postep("world data done")

        m = lambda lista, klucz: mediana(x[klucz] for x in lista)
        wiersze_tabeli = [
            ("paste 2,000 orders to the drawn frame", m(wk_p, "ms"), m(wk_f, "ms"), "ms", 1.5),
            ("restore 500 to the drawn frame (from navigation)", m(wz_p, "lista"), m(wz_f, "lista"), "ms", 1.5),
            ("program start to the first painted plan (500)", m(wz_p, "start"), m(wz_f, "start"), "ms", None),
            ("one tick, 500 waiting: script", m(wz_p, "skrypt"), m(wz_f, "skrypt"), "ms", 1.5),
            ("one tick, 500 waiting: to the next frame", m(wz_p, "klatka"), m(wz_f, "klatka"), "ms", 1.5),
            ("one tick, 500 counting: script", m(tyk_p, "skrypt"), m(tyk_f, "skrypt"), "ms", 1.5),
            ("one tick, 500 counting: to the next frame", m(tyk_p, "klatka"), m(tyk_f, "klatka"), "ms", 1.5),
            (f"500 counters shown, {CPU_S} s, % of a core", cpu_p, cpu_f, "%", ("≤", 2.0)),
            ("three world bodies to names (floor: native parse+index)", m(swiat, "cialaDoNazw"), natywny, "ms", 3.0),
            ("warm restart: names after the page's load", m(swiat, "restartOdZaladowania"), None, "ms", ("≤", 300.0)),
        ]
        print(f"median of {rundy}; load average {obciazenie_przed} at the start, {obciazenie()} at the end; "
              f"{time.monotonic() - poczatek:.0f} s")
        print("| figure | page | floor | ratio | goal | met? |")
        print("|---|---|---|---|---|---|")
        for nazwa, strona_w, podloga_w, jedn, cel in wiersze_tabeli:
            stosunek = strona_w / podloga_w if podloga_w else None
            if cel is None:
                opis, spelniony = "—", "—"
            elif isinstance(cel, tuple):
                opis, spelniony = f"≤ {cel[1]:g} {jedn}", "yes" if strona_w <= cel[1] else "no"
            else:
                opis, spelniony = f"≤ {cel:g}×", "yes" if stosunek is not None and stosunek <= cel else "no"
            print(f"| {nazwa} | {strona_w:.2f} {jedn} | "
                  f"{'—' if podloga_w is None else f'{podloga_w:.2f} {jedn}'} | "
                  f"{'—' if stosunek is None else f'{stosunek:.2f}×'} | {opis} | {spelniony} |")
        # Where the page's time goes, beside the floor's, for what misses its goal.
        print(f"\npaste, page: {m(wk_p, 'skrypt'):.0f} ms in the click's script, the rest to the frame; "
              f"floor: {m(wk_f, 'skrypt'):.0f} ms")
        print(f"restore, page (ms after navigation): script starts {m(wz_p, 'skryptStrony'):.0f}, WebAssembly "
              f"asked {m(wz_p, 'wasmOd'):.0f}, instantiated {m(wz_p, 'wasmDo'):.0f}, list drawn {m(wz_p, 'lista'):.0f}; "
              f"floor: script starts {m(wz_f, 'skryptStrony'):.0f}, list drawn {m(wz_f, 'lista'):.0f}")
        print(f"world data: bodies to the frame {m(swiat, 'cialaDoKlatki'):.0f} ms; restart: names "
              f"{m(swiat, 'restartOdStartu'):.0f} ms after navigation; cache file {swiat[-1]['plikCache'] / 1e6:.2f} MB")
    finally:
        usun(katalog)


if __name__ == "__main__":
    main()
