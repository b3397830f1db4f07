// The page's loop on the real clock in headless Chromium: over 20 s every
// counter turns within 30 ms after the whole second it shows. The page
// itself records when its counters change (a mutation observer reading the
// clock in the task that wrote them), so the machine's load between the
// page and the test plays no part.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { otworz, przegladarkaDlaTestow, rozpiskaDoby, zamknijKarte } from './pomocnik.mjs';

przegladarkaDlaTestow();

const SEKUND = 20;
const TOLERANCJA_MS = 30;

test('przez 20 s każdy licznik zmienia się w ciągu 30 ms po pełnej sekundzie', { timeout: 120000 }, async () => {
  // Orders spread over the next hour, so the list shows counters the whole time.
  const poczatek = Math.ceil(Date.now() / 1000) * 1000 + 120000;
  const tekst = rozpiskaDoby({ ile: 40, poczatek, godzin: 1, ziarno: 7 });
  const { karta, dziennik } = await otworz();
  await karta.fill('#wejscie', tekst);
  await karta.click('#wczytaj');
  await karta.waitForSelector('#lista [data-do]');

  await karta.evaluate(() => {
    globalThis.zmianyLicznikow = [];
    new MutationObserver(() => zmianyLicznikow.push(Date.now()))
      .observe(document.getElementById('lista'), { subtree: true, childList: true, characterData: true });
  });
  // Waits for the page's own record, not for time to pass.
  await karta.waitForFunction((n) => new Set(zmianyLicznikow.map((t) => Math.floor(t / 1000))).size > n,
    SEKUND, { timeout: (SEKUND + 10) * 1000, polling: 500 });
  const zmiany = await karta.evaluate(() => zmianyLicznikow);

  const poSekundzie = zmiany.map((t) => t % 1000);
  const spoznione = zmiany.filter((t) => t % 1000 >= TOLERANCJA_MS).map((t) => new Date(t).toISOString());
  assert.deepEqual(spoznione, [], `ms po sekundzie: ${poSekundzie.join(' ')}`);
  // Every second of the run turned a counter.
  const sekundy = [...new Set(zmiany.map((t) => Math.floor(t / 1000)))];
  assert.equal(sekundy.at(-1) - sekundy[0] + 1, sekundy.length, `pominięte sekundy: ${sekundy.join(' ')}`);
  assert.deepEqual(dziennik.bledy, []);
  await zamknijKarte(karta);
});
