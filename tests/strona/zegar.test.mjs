// The game server's clock in headless Chromium: the settings line and the top
// bar's warning from the host's measurement, the warning gone once the clocks
// agree, and a point order ringing at the game's second on the page's clock
// (Playwright's) with "Dzwoń według zegara gry" on.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { atrapy, katalogZrzutow, korzenRepo, przegladarkaDlaTestow, zamknijKarte, zRozpiskaNaZegarze } from './pomocnik.mjs';

przegladarkaDlaTestow();

const tabela = readFileSync(path.join(korzenRepo, 'przyklady', 'tabela.txt'), 'utf8');
// 3:03 before the sample's fake, sent at 22:41:03; its alarm a minute before.
const PRZED_FEJKIEM = 1797370680000;
const ALARM_FEJKA = PRZED_FEJKIEM + 123000;

// The stand-in host answers every measurement with `globalThis.zegarGry`.
function hostZZegarem(zegar) {
  return `(${atrapy})(); globalThis.zegarGry = ${JSON.stringify(zegar)};
    const wywolaj = mostTykacza.wywolaj.bind(mostTykacza);
    mostTykacza.wywolaj = (n, a) => n === 'zmierz_zegar_gry'
      ? (mostTykacza.wywolania.push([n, a]), Promise.resolve(globalThis.zegarGry)) : wywolaj(n, a);`;
}

const ocena = (przesuniecie) => ({ przesuniecie, niepewnosc: 300, probki: 5 });
const ostrzezenie = (karta) => karta.locator('#pasek-gorny .pasek-gorny__zegar');

test('ostrzeżenie w pasku zostaje, dopóki zegary się nie zgodzą, a linia w ustawieniach mówi o ile', async () => {
  const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: hostZZegarem(ocena(7400)) });
  await ostrzezenie(karta).waitFor();
  assert.equal(await ostrzezenie(karta).textContent(), '⚠ Zegar komputera późni się o 7,4 s');
  assert.deepEqual(await karta.evaluate(() => mostTykacza.wywolania.filter(([n]) => n === 'zmierz_zegar_gry')),
    [['zmierz_zegar_gry', { adres: 'https://pl231.wojowia.pl/' }]]);
  await karta.clock.runFor(60000);
  assert.equal(await ostrzezenie(karta).count(), 1, 'it does not go by itself');

  await karta.click('#przycisk-ustawienia');
  assert.match(await karta.textContent('#zegar-komputera'),
    /^Zegar komputera: późni się o 7,4 s względem serwera gry \(±0,3 s, sprawdzono \d\d:\d\d\)$/);
  mkdirSync(katalogZrzutow, { recursive: true });
  for (const motyw of ['ciemny', 'jasny']) {
    await karta.selectOption('#motyw', motyw);
    await karta.screenshot({ path: path.join(katalogZrzutow, `36-ustawienia-${motyw}.png`) });
    await karta.click('#wroc-do-planu');
    await karta.screenshot({ path: path.join(katalogZrzutow, `36-pasek-${motyw}.png`) });
    await karta.click('#przycisk-ustawienia');
  }
  await karta.selectOption('#motyw', 'ciemny');

  // The computer's clock is set right meanwhile: the jump brings a measurement.
  await karta.evaluate(() => { globalThis.zegarGry = { przesuniecie: -600, niepewnosc: 300, probki: 5 }; });
  await karta.clock.pauseAt(PRZED_FEJKIEM + 70000 + 30000);
  await karta.clock.runFor(2000);
  await ostrzezenie(karta).waitFor({ state: 'detached' });
  assert.match(await karta.textContent('#zegar-komputera'), /^Zegar komputera: spieszy się o 0,6 s/);
  assert.deepEqual(bledy, []);
  await zamknijKarte(karta);
});

test('przycisk ostrzeżenia włącza dzwonienie według zegara gry, a punkt dzwoni w sekundzie gry raz', async () => {
  const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: hostZZegarem(ocena(7400)) });
  await karta.click('#pasek-gorny .pasek-gorny__wedlug-gry');
  await ostrzezenie(karta).waitFor({ state: 'detached' });
  await karta.click('#przycisk-ustawienia');
  assert.equal(await karta.isChecked('#zegar-gry'), true);
  assert.equal(JSON.parse(await karta.evaluate(() => localStorage.getItem('rozpiska:sesja'))).zegarGry, true);
  await karta.click('#wroc-do-planu');

  // The game's 60 s before the fake come 7.4 s sooner on this computer's clock.
  await karta.clock.runFor(ALARM_FEJKA - 7400 - 1500 - PRZED_FEJKIEM);
  assert.equal(await karta.evaluate(() => tony.length), 0);
  // Small steps: the loop's second may fall anywhere in the computer's.
  let krokow = 0;
  while (krokow < 30 && (await karta.evaluate(() => tony.length)) === 0) { await karta.clock.runFor(100); krokow++; }
  assert.ok(krokow >= 15 && krokow <= 25, `rung at the game's second, not ${krokow * 100 - 1500} ms from it`);
  const tonow = await karta.evaluate(() => tony.length);
  await karta.clock.runFor(5000);
  assert.equal(await karta.evaluate(() => tony.length), tonow, 'once');
  assert.deepEqual(bledy, []);
  await zamknijKarte(karta);
});
