// A full simulated day of the built page in headless Chromium: 2,000
// generated orders (windows and points, four worlds, salvos, some past or
// open at loading) run for 24 hours a second at a time on Playwright's
// controlled clock, with reloads at seeded moments of the first hour. Prints
// the ring count against the engine's own decisions (tykacz-cli), the latest
// ring against the engine's instant, the page's JS heap and module memory
// after the first hour and the last, and the one-second refresh's
// main-thread CPU at both. Exits with 1 when a ring is missing, extra,
// doubled or late, or memory grew by 10 MB or more. An alarm still due at a
// reload rings once more then, as at any loading: counted apart.
//
//   node bench/strona/doba.mjs [orders] [hours] [seed] [reloads]   (skrypty/doba)

import { dzwonkiSilnika, porownajDzwonki, przebiegDoby, rozpiskaDoby, uruchomPrzegladarke }
  from '../../tests/strona/pomocnik.mjs';

const ile = Number(process.argv[2] || 2000);
const godzin = Number(process.argv[3] || 24);
const ziarno = Number(process.argv[4] || 24);
const przeladowan = Number(process.argv[5] || 6);
// 16 December 2026, midnight in Warsaw.
const POCZATEK = Date.parse('2026-12-15T23:00:00Z');
const MB = 1 << 20;
const mb = (b) => `${(b / MB).toFixed(1)} MB`;

const tekst = rozpiskaDoby({ ile, poczatek: POCZATEK, godzin, ziarno });
const t0 = Date.now();
const silnik = dzwonkiSilnika(tekst, POCZATEK, POCZATEK + godzin * 3600000);
console.log(`${ile} orders, ${godzin} h from ${new Date(POCZATEK).toISOString()}, seed ${ziarno}; ` +
  `the engine: ${silnik.dzwonki.length} rings (${((Date.now() - t0) / 1000).toFixed(1)} s)`);

const przegladarka = await uruchomPrzegladarke();
let wynik;
const t1 = Date.now();
try {
  wynik = await przebiegDoby(przegladarka, {
    tekst, poczatek: POCZATEK, godzin, ziarno, przeladowan,
    naGodzine: (h, dzwonkow, p) => process.stderr.write(
      `hour ${String(h).padStart(2)}: ${dzwonkow} rings, JS heap ${mb(p.sterta)}, wasm ${mb(p.wasm)}, ` +
      `tick ${p.tykniecie.toFixed(2)} ms (${((Date.now() - t1) / 1000).toFixed(0)} s)\n`),
  });
} finally {
  await przegladarka.zatrzymaj();
}

const r = porownajDzwonki(wynik.dzwonki, silnik.dzwonki, wynik.przeladowania);
const stany = {};
for (const [, , s] of wynik.dzwonki) stany[s] = (stany[s] || 0) + 1;
const ostatni = wynik.dzwonki.reduce((a, d) => (d[0] > a[0] ? d : a), [0]);
console.log(`simulated in ${((Date.now() - t1) / 1000).toFixed(0)} s; reloads at ` +
  wynik.przeladowania.map((t) => new Date(t).toISOString().slice(11, 19)).join(', ') + ' UTC');
console.log(`rings: ${wynik.dzwonki.length} (engine ${silnik.dzwonki.length}; ` +
  Object.entries(stany).map(([s, n]) => `${s} ${n}`).join(', ') + `), ` +
  `missing ${r.brakujace.length}, extra ${r.nadmiarowe.length}, twice ${r.podwojne.length}, ` +
  `alarms due at a reload rung again ${r.poPrzeladowaniu.length}, ` +
  `off their second ${r.przesuniete.length}`);
console.log(`latest ring: order ${ostatni[1]} ${ostatni[2]} at ${new Date(ostatni[0]).toISOString()}; ` +
  `largest lateness against the engine's instant: ${r.spoznienie} ms`);
console.log(`notifications asked of the host: ${wynik.wywolania.powiadom || 0}; page errors: ${wynik.bledy.length}`);
for (const p of [wynik.pomiary[0], wynik.pomiary.at(-1)])
  console.log(`hour ${String(p.godzina).padStart(2)}: JS heap ${mb(p.sterta)}, wasm memory ${mb(p.wasm)}, ` +
    `one tick ${p.tykniecie.toFixed(2)} ms CPU (median; max ${p.tyknieciaMax.toFixed(2)} ms)`);
const [pierwsza, ostatnia] = [wynik.pomiary[0], wynik.pomiary.at(-1)];
const przyrost = { sterta: ostatnia.sterta - pierwsza.sterta, wasm: ostatnia.wasm - pierwsza.wasm };
console.log(`growth from hour ${pierwsza.godzina} to hour ${ostatnia.godzina}: heap ${mb(przyrost.sterta)}, ` +
  `wasm ${mb(przyrost.wasm)}`);

const zle = r.brakujace.length + r.nadmiarowe.length + r.podwojne.length + r.przesuniete.length + wynik.bledy.length;
if (zle || przyrost.sterta >= 10 * MB || przyrost.wasm >= 10 * MB) {
  for (const [nazwa, lista] of Object.entries(r))
    if (Array.isArray(lista) && lista.length) console.log(`${nazwa}: ${JSON.stringify(lista.slice(0, 10))}`);
  process.exitCode = 1;
}
