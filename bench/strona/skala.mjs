// What the built page costs at scale, in headless Chromium, beside a floor
// page measured in the same run: the one-second tick with a plan waiting
// (nothing changes on screen) and with 500 counters all counting, pasting
// and loading a large plan, restoring a saved session and the cold start.
//
// Ticks run on a controlled clock (the page's timers frozen, its clock moved
// a second per tick by the test hook) and are timed as the renderer's main
// thread CPU, with the layout they cause. The floor is the same document
// with the same stylesheet and rows, whose script only keeps its counter
// elements and writes a text when it changed. Loading is timed on the real
// clock, to the next drawn frame. Every figure is the median of `rounds`
// (7 or more); a busy machine moves the milliseconds, so read the ratios.
//
//   node bench/strona/skala.mjs [rounds] [tykniecia] [wczytanie] [start]
//   (skrypty/pomiar-skali; without parts named, all of them)

import { readFileSync } from 'node:fs';
import { sciezkaStrony, uruchomPrzegladarke } from '../../tests/strona/pomocnik.mjs';
import { rozpiska } from './rozpiski.mjs';

const rundy = Math.max(7, Number(process.argv[2] || 9));
const czesci = new Set(process.argv.slice(3));
const mierz = (czesc) => czesci.size === 0 || czesci.has(czesc);
const TYKNIEC = 15;  // ticks per tick row; the median drops the minute's full redraw

// --- schedules ----------------------------------------------------------------

// Waiting: from two hours on, an order every 2 minutes, odd ones a 20-minute window.
const czekajaca = (ile, teraz) => rozpiska(ile, (i) => {
  const od = teraz + 2 * 3600000 + i * 120000;
  return [od, i % 2 ? od + 1200000 : od];
});
// Counting: every window open since 10 minutes and closing in 3 to 5
// minutes, so that every row shows its counter and none rings for a while.
const liczaca = (ile, teraz) => rozpiska(ile, (i) =>
  [teraz - 600000, teraz + 180000 + Math.floor(i * 120000 / ile / 1000) * 1000]);

// --- the browser and the two pages ---------------------------------------------

const strona = readFileSync(sciezkaStrony);
// The ticks get a browser of their own: a controlled clock holds every page
// of its context.
const przegladarka = await uruchomPrzegladarke();
const { kontekst, adres } = przegladarka;
// The floor pages come from the same origin, answered by the browser
// context itself.
const podlogi = new Map();  // address -> markup of a floor page
const podajPodloge = (trasa) => trasa.fulfill({ contentType: 'text/html; charset=utf-8', body: podlogi.get(trasa.request().url()) });

const mediana = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// The text put into the paste box as a paste puts it: the value, then one
// input event. (Typing it in key by key would take minutes.)
const wklej = (karta, tekst) => karta.evaluate((tekst) => {
  const pole = document.getElementById('wejscie');
  pole.value = tekst;
  pole.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
}, tekst);

async function zamknij(karta) {
  await karta.evaluate(() => localStorage.clear()).catch(() => {});
  await karta.close();
}

// The main thread's CPU time of the renderer, in ms, as the DevTools
// protocol reports it.
async function czasWatku(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
  return { watek: m.ThreadTime * 1000, skrypt: m.ScriptDuration * 1000, uklad: (m.LayoutDuration + m.RecalcStyleDuration) * 1000 };
}

// `ile` ticks of a page, each timed alone: the tick and the layout it causes.
async function tykniecia(karta, ile) {
  // Headless Chromium draws frames only for the page in front: a page behind
  // would skip the paint that its ticks cause.
  await karta.bringToFront();
  const cdp = await karta.context().newCDPSession(karta);
  await cdp.send('Performance.enable');
  const watek = [];
  const skrypt = [];
  const uklad = [];
  for (let i = 0; i < ile; ++i) {
    const przed = await czasWatku(cdp);
    // In a task of its own, as a timer runs it (a message channel is not
    // held by the controlled clock).
    await karta.evaluate(() => new Promise((gotowe) => {
      const kanal = new MessageChannel();
      kanal.port1.onmessage = () => {
        globalThis.__tykaczTest.tyknij(1);
        void document.body.offsetHeight;
        gotowe();
      };
      kanal.port2.postMessage(0);
    }));
    const po = await czasWatku(cdp);
    watek.push(po.watek - przed.watek);
    skrypt.push(po.skrypt - przed.skrypt);
    uklad.push(po.uklad - przed.uklad);
  }
  await cdp.detach();
  return { watek: mediana(watek), skrypt: mediana(skrypt), uklad: mediana(uklad) };
}

// The page with `tekst` loaded on a frozen clock at `teraz`, its ticks run
// only by the test hook.
async function stronaNaZegarze({ kontekst, adres }, teraz, tekst) {
  const karta = await kontekst.newPage();
  await karta.clock.install({ time: teraz - 60000 });
  await karta.addInitScript(() => { globalThis.__tykaczTest = {}; });
  await karta.goto(adres);
  await karta.waitForSelector('#wklejanie:not([hidden])');
  await karta.clock.pauseAt(teraz);
  await wklej(karta, tekst);
  await karta.click('#wczytaj');
  await karta.waitForSelector('#lista .wiersz');
  return karta;
}

// The floor: the page's document as loaded, without its script, and a
// script that keeps the status elements of the rows, reads their deadlines
// once and on each tick writes a counter's text only when it changed.
const SKRYPT_PODLOGI = `
const zegar = { teraz: TERAZ };
const liczniki = [...document.querySelectorAll('#lista .wiersz__status')].map((el) => ({
  el, do: el.hasAttribute('data-do') ? Number(el.getAttribute('data-do')) : Infinity,
  tekst: el.textContent, miga: el.classList.contains('wiersz__licznik--miga'),
}));
const dwa = (n) => String(n).padStart(2, '0');
function licznik(ms) {
  const s = ms > 0 ? Math.ceil(ms / 1000) : 0;
  const h = Math.floor(s / 3600), m = Math.floor(s % 3600 / 60);
  return [(h > 0 ? h + ':' + dwa(m) : String(m)) + ':' + dwa(s % 60), ms <= 10000];
}
globalThis.__tykaczTest = { tyknij(ile) {
  for (let i = 0; i < ile; ++i) {
    zegar.teraz += 1000;
    for (const l of liczniki) {
      if (l.do === Infinity) continue;
      const [tekst, miga] = licznik(l.do - zegar.teraz);
      if (tekst !== l.tekst) { l.el.firstChild ? (l.el.firstChild.data = tekst) : (l.el.textContent = tekst); l.tekst = tekst; }
      if (miga !== l.miga) { l.el.classList.toggle('wiersz__licznik--miga', miga); l.miga = miga; }
    }
  }
} };`;

async function podloga({ kontekst, adres }, karta, nazwa) {
  const { html, teraz } = await karta.evaluate(() => {
    const kopia = document.documentElement.cloneNode(true);
    for (const s of kopia.querySelectorAll('script')) s.remove();
    return { html: kopia.outerHTML, teraz: Date.now() };
  });
  const skrypt = SKRYPT_PODLOGI.replace('TERAZ', String(teraz));
  const adresPodlogi = new URL(`/podloga-${nazwa}.html`, adres).href;
  podlogi.set(adresPodlogi, `<!DOCTYPE html>\n${html.replace('</body>', `<script>${skrypt}</script></body>`)}`);
  const podl = await kontekst.newPage();
  await podl.goto(adresPodlogi);
  await podl.waitForSelector('#lista .wiersz');
  return podl;
}

// --- the rows --------------------------------------------------------------------

const wiersze = [];
const wiersz = (nazwa, projekt, podloga) => {
  wiersze.push({ nazwa, projekt, podloga });
  process.stderr.write(`${nazwa}: ${projekt.toFixed(2)}${podloga === undefined ? '' : ` / ${podloga.toFixed(2)}`}\n`);
};

async function pomiarTykniec() {
  const dlaTykniec = await uruchomPrzegladarke();
  await dlaTykniec.kontekst.route('**/podloga-*.html', podajPodloge);
  const teraz = Math.floor(Date.now() / 1000) * 1000 + 120000;
  const wyniki = {};
  for (const [nazwa, tekst] of [
    ['czeka500', czekajaca(500, teraz)],
    ['czeka2000', czekajaca(2000, teraz)],
    ['liczy500', liczaca(500, teraz)],
  ]) {
    const karta = await stronaNaZegarze(dlaTykniec, teraz, tekst);
    const podl = await podloga(dlaTykniec, karta, nazwa);
    // Alternated, so that a busy moment of the machine falls on both alike.
    const p = [], f = [];
    for (let r = 0; r < rundy; ++r) {
      p.push(await tykniecia(karta, TYKNIEC));
      f.push(await tykniecia(podl, TYKNIEC));
    }
    wyniki[nazwa] = {
      projekt: mediana(p.map((x) => x.watek)), projektSkrypt: mediana(p.map((x) => x.skrypt)),
      projektUklad: mediana(p.map((x) => x.uklad)),
      podloga: mediana(f.map((x) => x.watek)), podlogaSkrypt: mediana(f.map((x) => x.skrypt)),
      podlogaUklad: mediana(f.map((x) => x.uklad)),
    };
    await zamknij(karta);
    await podl.close();
  }
  await dlaTykniec.zatrzymaj();
  const c5 = wyniki.czeka500, c20 = wyniki.czeka2000, l5 = wyniki.liczy500;
  wiersz('one tick, 500 orders waiting, nothing changes (thread CPU)', c5.projekt, c5.podloga);
  wiersz('  of which script', c5.projektSkrypt, c5.podlogaSkrypt);
  wiersz('one tick, 2,000 orders waiting (vs the 500-row floor)', c20.projekt, c5.podloga);
  wiersz('  of which script', c20.projektSkrypt, c5.podlogaSkrypt);
  wiersz('one tick, 500 counters all counting (with layout)', l5.projekt, l5.podloga);
  wiersz('  of which script', l5.projektSkrypt, l5.podlogaSkrypt);
  wiersz('  of which style and layout', l5.projektUklad, l5.podlogaUklad);
}

// A fresh page each round: the text pasted into the box, to the next drawn
// frame; then the click on "Wczytaj", to the next drawn frame.
async function pomiarWklejenia(ile) {
  const wklejenie = [], wczytanie = [];
  for (let r = 0; r < rundy; ++r) {
    const karta = await kontekst.newPage();
    await karta.goto(adres);
    await karta.waitForSelector('#wklejanie:not([hidden])');
    const [w, c] = await karta.evaluate((tekst) => {
      const klatka = (t0) => new Promise((gotowe) =>
        requestAnimationFrame(() => setTimeout(() => gotowe(performance.now() - t0), 0)));
      const pole = document.getElementById('wejscie');
      const t0 = performance.now();
      pole.value = tekst;
      pole.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
      return klatka(t0).then((w) => {
        const t1 = performance.now();
        document.getElementById('wczytaj').click();
        return klatka(t1).then((c) => [w, c]);
      });
    }, czekajaca(ile, Date.now()));
    wklejenie.push(w);
    wczytanie.push(c);
    if (!(await karta.locator('#lista .wiersz').count())) throw new Error('nie wczytano rozpiski');
    await zamknij(karta);
  }
  return { wklejenie: mediana(wklejenie), wczytanie: mediana(wczytanie) };
}

// Run in the page before its script: the first drawn frame after `warunek`
// holds, in ms since navigation, into globalThis.__klatka.
function czekajNaKlatke(selektor) {
  globalThis.__klatka = new Promise((gotowe) => {
    const sprawdz = () => {
      if (document.querySelector(selektor)) setTimeout(() => gotowe(performance.now()), 0);
      else requestAnimationFrame(sprawdz);
    };
    requestAnimationFrame(sprawdz);
  });
}

// A saved 500-order session restored: navigation to the list drawn.
async function pomiarWznowienia(ile) {
  const wczytujaca = await kontekst.newPage();
  await wczytujaca.goto(adres);
  await wczytujaca.waitForSelector('#wklejanie:not([hidden])');
  await wklej(wczytujaca, czekajaca(ile, Date.now()));
  await wczytujaca.click('#wczytaj');
  await wczytujaca.waitForSelector('#lista .wiersz');
  const zapis = await wczytujaca.evaluate(() => Object.fromEntries(Object.entries(localStorage)));
  await zamknij(wczytujaca);

  const czasy = [];
  for (let r = 0; r < rundy; ++r) {
    const karta = await kontekst.newPage();
    await karta.addInitScript((zapis) => {
      for (const [k, v] of Object.entries(zapis)) localStorage.setItem(k, v);
    }, zapis);
    await karta.addInitScript(czekajNaKlatke, '#lista .wiersz');
    await karta.goto(adres);
    czasy.push(await karta.evaluate(() => globalThis.__klatka));
    await zamknij(karta);
  }
  return mediana(czasy);
}

// A cold start with nothing saved: first paint, and the paste box drawn.
async function pomiarStartu() {
  const malowanie = [], wklejanie = [];
  for (let r = 0; r < rundy; ++r) {
    const karta = await kontekst.newPage();
    await karta.addInitScript(czekajNaKlatke, '#wklejanie:not([hidden])');
    await karta.goto(adres);
    wklejanie.push(await karta.evaluate(() => globalThis.__klatka));
    malowanie.push(await karta.evaluate(() => {
      const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-paint');
      return p ? p.startTime : NaN;
    }));
    await zamknij(karta);
  }
  return { malowanie: mediana(malowanie), wklejanie: mediana(wklejanie) };
}

try {
  if (mierz('tykniecia')) await pomiarTykniec();
  if (mierz('wczytanie')) {
    const w = await pomiarWklejenia(2000);
    wiersz('paste 2,000 orders into the box, to the next drawn frame', w.wklejenie);
    wiersz('load them ("Wczytaj"), to the next drawn frame', w.wczytanie);
    wiersz('restore a 500-order session, list drawn after navigation', await pomiarWznowienia(500));
  }
  if (mierz('start')) {
    const start = await pomiarStartu();
    wiersz('cold load, first paint', start.malowanie);
    wiersz('cold load, paste box drawn', start.wklejanie);
  }
} finally {
  await przegladarka.zatrzymaj();
}

const ms = (x) => (x === undefined ? '—' : `${x.toFixed(2)} ms`);
const obciazenie = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const wasm = /TYKACZ_WASM = "([^"]*)"/.exec(strona.toString('latin1'));
console.log(`page ${strona.length} bytes (WebAssembly ${wasm ? Math.floor(wasm[1].length * 3 / 4) : '?'} bytes as base64); ` +
  `median of ${rundy}; load average ${obciazenie}`);
console.log('| figure | project | floor | ratio |');
console.log('|---|---|---|---|');
for (const w of wiersze) {
  const stosunek = w.podloga === undefined || !(w.podloga > 0) ? '—' : `${(w.projekt / w.podloga).toFixed(2)}×`;
  console.log(`| ${w.nazwa} | ${ms(w.projekt)} | ${ms(w.podloga)} | ${stosunek} |`);
}
