// The shared set-up of the browser tests: the built page served on loopback
// as the desktop host serves it (its own origin, the real content security
// policy), one headless Chromium for the whole file, and a fresh tab on it.
//
// TYKACZ_STRONA: the built index.html (its .sha256 lies beside it);
// TYKACZ_ZRZUTY: where the screenshots go.

import { after, before } from 'node:test';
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
// commands (`mostTykacza.wywolania`) and an audio clock standing at 2 s
// whose oscillators record their start and whether they were stopped
// (`tony`); every keydown's fate after the page has seen it
// (`domyslne`: [key, defaultPrevented]).
export function atrapy() {
  globalThis.mostTykacza = {
    wywolania: [],
    wywolaj(nazwa, argumenty) { this.wywolania.push([nazwa, argumenty]); return Promise.resolve(null); },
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
