// The shared set-up of the browser tests: the built page served on loopback
// as the desktop host serves it (its own origin, the real content security
// policy), one headless Chromium for the whole file, and a fresh tab on it.
//
// TYKACZ_STRONA: the built index.html (its .sha256 lies beside it);
// TYKACZ_ZRZUTY: where the screenshots go; TYKACZ_CLI: the built tykacz-cli.

import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const tutaj = path.dirname(fileURLToPath(import.meta.url));
export const korzenRepo = path.resolve(tutaj, '..', '..');
export const sciezkaStrony = process.env.TYKACZ_STRONA || path.join(korzenRepo, 'build', 'wasm', 'strona', 'index.html');
export const katalogZrzutow = process.env.TYKACZ_ZRZUTY || path.join(korzenRepo, 'build', 'strona-zrzuty');

const strona = readFileSync(sciezkaStrony);
const skrot = readFileSync(sciezkaStrony + '.sha256', 'utf8').trim();
const POLITYKA = "default-src 'self'; style-src 'self' 'unsafe-inline'; " +
  `script-src 'self' 'unsafe-inline' 'sha256-${skrot}' 'wasm-unsafe-eval'`;

// Set once the browser is up (live bindings for the test file).
export let adres;
export let kontekst;

// Serves the built page on loopback and starts headless Chromium on a
// throwaway profile; `zatrzymaj` undoes both.
export async function uruchomPrzegladarke() {
  const serwerStrony = http.createServer((zadanie, odpowiedz) => {
    if (zadanie.url === '/' || zadanie.url === '/index.html') {
      odpowiedz.writeHead(200, {
        'Content-Type': 'text/html; charset=utf-8',
        'Content-Security-Policy': POLITYKA,
        'Cache-Control': 'no-store',
      });
      odpowiedz.end(strona);
    } else {
      odpowiedz.writeHead(404);
      odpowiedz.end();
    }
  });
  await new Promise((gotowe) => serwerStrony.listen(0, '127.0.0.1', gotowe));
  const katalogProfilu = mkdtempSync(path.join(os.tmpdir(), 'tykacz-chromium-'));
  const kontekstPrzegladarki = await chromium.launchPersistentContext(katalogProfilu, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: false,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 440, height: 860 },
  });
  return {
    adres: `http://127.0.0.1:${serwerStrony.address().port}/index.html`,
    kontekst: kontekstPrzegladarki,
    async zatrzymaj() {
      await kontekstPrzegladarki.close();
      await new Promise((gotowe) => serwerStrony.close(gotowe));
      rmSync(katalogProfilu, { recursive: true, force: true });
    },
  };
}

// Starts the server and the browser before the file's tests and stops them
// after; call once at the top of a test file.
export function przegladarkaDlaTestow() {
  let przegladarka;
  before(async () => {
    przegladarka = await uruchomPrzegladarke();
    adres = przegladarka.adres;
    kontekst = przegladarka.kontekst;
  });

  after(async () => {
    await przegladarka?.zatrzymaj();
  });
}

// Opens the page in a fresh tab and waits until the controller has shown
// the paste box. Collects console messages, page errors and requests.
export async function otworz({ szerokosc = 440, wysokosc = 860, url = adres, przedStartem } = {}) {
  const karta = await kontekst.newPage();
  if (przedStartem) await karta.addInitScript(przedStartem);
  const dziennik = { konsola: [], bledy: [], zadania: [] };
  karta.on('console', (w) => dziennik.konsola.push(`${w.type()}: ${w.text()}`));
  karta.on('pageerror', (b) => dziennik.bledy.push(String(b)));
  karta.on('request', (z) => dziennik.zadania.push(z.url()));
  await karta.setViewportSize({ width: szerokosc, height: wysokosc });
  await karta.goto(url);
  await karta.waitForSelector('#wklejanie:not([hidden])', { timeout: 10000 });
  return { karta, dziennik };
}


// The page starts on a running clock, however slowly the machine loads it,
// and is then held at `chwila`: only runFor moves it on.
export const ROZRUCH = 60000;

// Stand-ins installed before the page: a host bridge that records its
// commands (`mostTykacza.wywolania`; the ring list, the beat and the
// confirmations apart, in `dzwonki`) and an audio clock standing at 2 s
// whose oscillators record their start and whether they were stopped
// (`tony`); every keydown's fate after the page has seen it
// (`domyslne`: [key, defaultPrevented]).
export function atrapy() {
  globalThis.mostTykacza = {
    wywolania: [],
    dzwonki: [],
    wywolaj(nazwa, argumenty) {
      const dzwonek = ['ustaw_dzwonki', 'bicie_strony', 'potwierdz_dzwonki'].includes(nazwa);
      (dzwonek ? this.dzwonki : this.wywolania).push([nazwa, argumenty]);
      return Promise.resolve(null);
    },
    nasluchuj() {},
    otworz(adres) { this.wywolania.push(['otworz', adres]); return Promise.resolve(); },
  };
  globalThis.tony = [];
  globalThis.AudioContext = class {
    constructor() { this.currentTime = 2; this.state = 'running'; this.destination = {}; }
    createGain() {
      const param = { setValueAtTime() {}, linearRampToValueAtTime() {} };
      return { gain: param, connect() {} };
    }
    createOscillator() {
      const osc = { type: '', frequency: { value: 0 }, connect() {}, zatrzymany: false,
        start(t) { osc.start_ = t; tony.push(osc); },
        stop(t) { if (t === undefined) osc.zatrzymany = true; } };
      return osc;
    }
  };
  globalThis.domyslne = [];
  globalThis.addEventListener('keydown', (e) => domyslne.push([e.key, e.defaultPrevented]));
}

// A fresh tab held at `chwila` with `tekst` loaded; `przedStartem` runs
// before the page. The page's errors are collected in `bledy`.
export async function zRozpiskaNaZegarze(chwila, tekst, { przedStartem } = {}) {
  const karta = await kontekst.newPage();
  const bledy = [];
  karta.on('pageerror', (b) => bledy.push(String(b)));
  await karta.clock.install({ time: chwila - ROZRUCH });
  if (przedStartem) await karta.addInitScript(przedStartem);
  await karta.goto(adres);
  await karta.waitForSelector('#wklejanie:not([hidden])');
  await karta.clock.pauseAt(chwila);
  await karta.fill('#wejscie', tekst);
  await karta.click('#wczytaj');
  await karta.waitForSelector('#lista .wiersz');
  return { karta, bledy };
}

// Closes a tab and forgets what the page stored.
export async function zamknijKarte(karta) {
  await karta.evaluate(() => localStorage.clear()).catch(() => {});
  await karta.close();
}

// --- a simulated day -----------------------------------------------------------
// A generated schedule run second by second on Playwright's controlled clock,
// its rings compared with what the engine itself decides (tykacz-cli), shared
// by the shortened day among the tests and the full day of skrypty/doba.

export const sciezkaCli = process.env.TYKACZ_CLI || path.join(korzenRepo, 'build', 'natywny', 'tykacz-cli');

// mulberry32: a small seeded generator, so that one seed gives one schedule.
export function losowanie(ziarno) {
  let a = ziarno >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), a | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const dwie = (n) => String(n).padStart(2, '0');
// Local time as a table schedule writes it (TZ is pinned by the caller).
const dataTabeli = (t) => {
  const d = new Date(t);
  return `${d.getFullYear()}-${dwie(d.getMonth() + 1)}-${dwie(d.getDate())} ` +
    `${dwie(d.getHours())}:${dwie(d.getMinutes())}:${dwie(d.getSeconds())}`;
};

const SWIATY = ['pl231', 'pl232', 'pl240', 'de45'];
const TYPY = ['Wyślij OFF', 'Wyślij FEJK', 'Wsparcie', 'Wyślij OFF ze szlachcicem'];
// Window lengths in seconds: shorter than the lead time (no open state) up to
// three hours; 0 is a point.
const DLUGOSCI = [0, 0, 0, 0, 10, 45, 300, 1200, 3600, 10800];

// A table schedule of `ile` orders whose ends (the moment an alarm aims at)
// fall over `godzin` hours from `poczatek`: a few already past or open when it
// is loaded, some in salvos sharing one second, the rest spread evenly;
// windows and points, in several worlds. Whole seconds, as schedules write them.
export function rozpiskaDoby({ ile, poczatek, godzin, ziarno }) {
  const los = losowanie(ziarno);
  const sekunda = (od, dlugosc) => od + Math.floor(los() * dlugosc / 1000) * 1000;
  const zakres = godzin * 3600000;
  const salwy = Array.from({ length: 12 }, () => sekunda(poczatek, zakres));
  const wiersze = ['[table]',
    '[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]'];
  for (let i = 0; i < ile; ++i) {
    const r = los();
    const koniec = r < 0.03 ? sekunda(poczatek - 3600000, 3720000)
      : r < 0.1 ? salwy[Math.floor(los() * salwy.length)]
        : sekunda(poczatek, zakres);
    const od = koniec - DLUGOSCI[Math.floor(los() * DLUGOSCI.length)] * 1000;
    const swiat = SWIATY[i % SWIATY.length];
    const typ = TYPY[Math.floor(los() * TYPY.length)];
    const url = `https://${swiat}.wojowia.pl/game.php?village=${1000 + i % 50}&screen=place&target=${30000 + i}`;
    wiersze.push(`[*]${i + 1}[|][url=${url}]${typ}[/url][|]${typ === 'Wsparcie' ? '-' : 2000 + i}[|]` +
      `${typ.endsWith('szlachcicem') ? 1 : 0}[|]-[|]${dataTabeli(od)}-${dataTabeli(koniec).slice(11)}[|][|]` +
      `[coord]${400 + i % 50}|${450 + i % 37}[/coord][|][coord]${500 + i % 97}|${520 + i % 89}[/coord]`);
  }
  wiersze.push('[/table]');
  return wiersze.join('\n');
}

function cli(argumenty, wejscie) {
  return JSON.parse(execFileSync(sciezkaCli, argumenty, {
    input: wejscie, maxBuffer: 1 << 28, env: { ...process.env, TZ: 'Europe/Warsaw' },
  }));
}

// What the engine decides for the page's loop from `od` to `do_`: the
// schedule loaded at `od` as a paste loads it, then a tick every second and
// at every change of state between, each ring as [instant, nr, state, link].
export function dzwonkiSilnika(tekst, od, do_) {
  const { rozkazy } = cli(['wczytaj', '--teraz', String(od)], tekst);
  const { dzwonki } = cli(['przebieg', '--od', String(od), '--do', String(do_), '--zmiany', 'tak'],
    JSON.stringify(rozkazy));
  const linki = new Map(rozkazy.map((r) => [r.nr, r.url]));
  return { rozkazy, dzwonki: dzwonki.map((d) => [d.chwila, d.nr, d.stan, linki.get(d.nr)]) };
}

// Run before the page: a host bridge and an audio clock that only count (a
// day of recorded calls would itself fill the heap being measured), every
// ring as [instant, nr, state, link], and the module's memory as it is made.
function atrapyDoby() {
  globalThis.__doba = { dzwonki: [], wywolania: {}, pamiec: null };
  globalThis.mostTykacza = {
    wywolaj(nazwa) { __doba.wywolania[nazwa] = (__doba.wywolania[nazwa] || 0) + 1; return Promise.resolve(null); },
    nasluchuj() {},
    otworz() { return Promise.resolve(); },
  };
  globalThis.AudioContext = class {
    constructor() { this.currentTime = 2; this.state = 'running'; this.destination = {}; }
    createGain() { return { gain: { setValueAtTime() {}, linearRampToValueAtTime() {} }, connect() {} }; }
    // A tone ends (and the page lets go of it) once stopped, as a real one does.
    createOscillator() {
      const osc = { type: '', frequency: { value: 0 }, connect() {}, start() {},
        stop() { setTimeout(() => osc.onended?.(), 0); } };
      return osc;
    }
  };
  document.addEventListener('rozpiska:alarm', (e) =>
    __doba.dzwonki.push([Date.now(), e.detail.rozkaz.nr, e.detail.stan, e.detail.rozkaz.url]));
  const utworz = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...argumenty) => {
    const wynik = await utworz.apply(WebAssembly, argumenty);
    for (const e of Object.values(wynik.instance.exports))
      if (e instanceof WebAssembly.Memory) __doba.pamiec = e;
    return wynik;
  };
}

const GODZINA_MS = 3600000;

// A day of the page: `tekst` pasted at `poczatek` on a paused controlled
// clock, then `godzin` hours run a second at a time. The page is reloaded at
// `przeladowan` seeded moments of the first hour (each at a tick, as a restart
// lands between two); at the end of every hour the page's JS heap (after a
// garbage collection) and its module's memory are read, and the hour's last
// `probek` ticks are timed one by one as the renderer's main-thread CPU.
// Returns the rings seen, the reload instants, the readings and page errors.
export async function przebiegDoby({ kontekst, adres }, { tekst, poczatek, godzin, ziarno, przeladowan, probek = 30,
  naGodzine = () => {} }) {
  const karta = await kontekst.newPage();
  const bledy = [];
  karta.on('pageerror', (b) => bledy.push(String(b)));
  await karta.addInitScript(atrapyDoby);
  // Paused before the page starts: its one-second loop then ticks on whole
  // seconds from `poczatek`, as the engine's run does.
  await karta.clock.install({ time: poczatek - ROZRUCH });
  await karta.clock.pauseAt(poczatek);
  await karta.goto(adres);
  await karta.waitForSelector('#wklejanie:not([hidden])');
  await karta.evaluate((tekst) => {
    const pole = document.getElementById('wejscie');
    pole.value = tekst;
    pole.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }, tekst);
  await karta.click('#wczytaj');
  await karta.waitForSelector('#lista .wiersz');

  // Headless Chromium paints only the page in front; the day runs behind a
  // blank page (twice as fast; the page still counts as visible and runs its
  // full refresh) and comes to the front for the timed ticks.
  const przod = await kontekst.newPage();
  await przod.bringToFront();
  const cdp = await karta.context().newCDPSession(karta);
  await cdp.send('Performance.enable');
  const dzwonki = [];
  const wywolania = {};
  // Taken out of the page as they come: a reload forgets what it held.
  const zbierz = async () => {
    const z = await karta.evaluate(() => {
      const w = __doba.wywolania;
      __doba.wywolania = {};
      return { d: __doba.dzwonki.splice(0), w };
    });
    dzwonki.push(...z.d);
    for (const [nazwa, ile] of Object.entries(z.w)) wywolania[nazwa] = (wywolania[nazwa] || 0) + ile;
  };
  const teraz = () => karta.evaluate(() => Date.now());

  const los = losowanie(ziarno ^ 0x5eed);
  const przeladowania = [...new Set(Array.from({ length: przeladowan },
    () => poczatek + (1 + Math.floor(los() * (GODZINA_MS / 1000 - probek - 2))) * 1000))].sort((a, b) => a - b);
  const koniec = poczatek + godzin * GODZINA_MS;
  const pomiary = [];

  const biegnij = async (do_) => {
    for (let t = await teraz(); t < do_; t = await teraz()) {
      await karta.clock.runFor(Math.min(600000, do_ - t));
      await zbierz();
    }
  };
  const zmierz = async (godzina) => {
    const watek = [];
    await karta.bringToFront();
    for (let i = 0; i < probek; ++i) {
      const przed = await cdp.send('Performance.getMetrics');
      await karta.clock.runFor(1000);
      const po = await cdp.send('Performance.getMetrics');
      const czas = (m) => m.metrics.find((x) => x.name === 'ThreadTime').value * 1000;
      watek.push(czas(po) - czas(przed));
    }
    await przod.bringToFront();
    await zbierz();
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    const wasm = await karta.evaluate(() => __doba.pamiec?.buffer.byteLength ?? null);
    watek.sort((a, b) => a - b);
    pomiary.push({ godzina, sterta: usedSize, wasm, tykniecie: watek[watek.length >> 1], tyknieciaMax: watek.at(-1) });
  };

  try {
    for (const chwila of przeladowania) {
      await biegnij(chwila);
      await zbierz();
      await karta.reload();
      await karta.waitForSelector('#lista .wiersz');
      const po = await teraz();
      if (po !== chwila) throw new Error(`po przeładowaniu zegar stoi na ${po}, a nie na ${chwila}`);
    }
    for (let h = 1; h <= godzin; ++h) {
      await biegnij(poczatek + h * GODZINA_MS - probek * 1000);
      await zmierz(h);
      naGodzine(h, dzwonki.length, pomiary.at(-1));
    }
    await biegnij(koniec);
    return { dzwonki, przeladowania, pomiary, bledy, wywolania, koniec };
  } finally {
    await cdp.detach().catch(() => {});
    await przod.close();
    await zamknijKarte(karta);
  }
}

// The page's rings against the engine's, both as [instant, nr, state, link]:
// what is missing, what is extra, which order rang twice for one state, and
// the latest ring's lateness against the engine's instant. The tick does not
// store marks, so an alarm still due when the page is reloaded rings once
// more at that instant (as any alarm due at loading does): such repeats are
// counted apart, anything else twice is a fault.
export function porownajDzwonki(strona, silnik, przeladowania = []) {
  const klucz = ([, nr, stan, link]) => `${nr} ${stan} ${link}`;
  const oczekiwane = new Map(silnik.map((d) => [klucz(d), d[0]]));
  const przy = new Set(przeladowania);
  const widziane = new Map();
  const podwojne = [];
  const poPrzeladowaniu = [];
  const nadmiarowe = [];
  const przesuniete = [];
  let spoznienie = 0;
  for (const d of strona) {
    const k = klucz(d);
    if (widziane.has(k)) {
      const ponownie = d[2] === 'alarm' && przy.has(d[0]) && widziane.get(k) < d[0];
      (ponownie ? poPrzeladowaniu : podwojne).push(d);
      widziane.set(k, d[0]);
      continue;
    }
    widziane.set(k, d[0]);
    if (!oczekiwane.has(k)) nadmiarowe.push(d);
    else {
      spoznienie = Math.max(spoznienie, Math.abs(d[0] - oczekiwane.get(k)));
      if (oczekiwane.get(k) !== d[0]) przesuniete.push(d);
    }
  }
  const brakujace = silnik.filter((d) => !widziane.has(klucz(d)));
  return { brakujace, nadmiarowe, podwojne, poPrzeladowaniu, przesuniete, spoznienie };
}
