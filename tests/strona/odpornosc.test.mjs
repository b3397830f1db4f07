// The page against a clock it cannot trust, in headless Chromium on the built
// page: a laptop that slept for two hours, a clock set back an hour, and a
// reload after both (pomocnik.mjs holds the set-up and the stand-ins).

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { atrapy, korzenRepo, przegladarkaDlaTestow, zamknijKarte, zRozpiskaNaZegarze } from './pomocnik.mjs';

przegladarkaDlaTestow();

const tabela = readFileSync(path.join(korzenRepo, 'przyklady', 'tabela.txt'), 'utf8');
// 15 December 2026, 22:38 in Warsaw: the table's OFF (21:17:55–00:17:55) and
// noble (22:05–23:30) windows are open, its fake (a point at 22:41:03) waits.
const PRZED_FEJKIEM = Date.parse('2026-12-15T21:38:00Z');
const GODZINA = 3600000;

// The host and audio stand-ins, and every alarm event the page sends.
const zAlarmami = `(${atrapy})();
  globalThis.alarmy = [];
  document.addEventListener('rozpiska:alarm', (e) => alarmy.push([e.detail.rozkaz.nr, e.detail.stan]));`;
const stan = (karta) => karta.evaluate(() => ({
  alarmy: alarmy.slice().sort(),
  powiadomienia: mostTykacza.wywolania.filter(([n]) => n === 'powiadom').length,
}));

describe('zegar, któremu nie można ufać', () => {
  test('po dwóch godzinach snu każdy minięty rozkaz odzywa się raz, a cofnięcie zegara niczego nie powtarza',
    async () => {
      const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: zAlarmami });
      try {
        await karta.clock.runFor(2000);
        assert.deepEqual(await stan(karta), { alarmy: [], powiadomienia: 0 });

        // The lid opens at 00:38: the fake's alarm and both windows' ends
        // passed unseen; each is reported late, once, nothing of what was skipped.
        await karta.clock.setSystemTime(PRZED_FEJKIEM + 2 * GODZINA);
        for (let i = 0; i < 5; i++) await karta.clock.runFor(1000);
        const poSnie = await stan(karta);
        assert.equal(poSnie.alarmy.length, 3, JSON.stringify(poSnie));
        assert.ok(poSnie.alarmy.every(([, s]) => s === 'spozniony'), JSON.stringify(poSnie));
        assert.equal(new Set(poSnie.alarmy.map(([nr]) => nr)).size, 3);
        assert.ok(poSnie.powiadomienia <= 3, JSON.stringify(poSnie));

        // Set back to 23:38: the OFF window is open again, the rest stays
        // past; nothing rings again.
        await karta.clock.setSystemTime(PRZED_FEJKIEM + GODZINA);
        for (let i = 0; i < 30; i++) await karta.clock.runFor(1000);
        assert.deepEqual(await stan(karta), poSnie);

        // Nor after a reload.
        await karta.reload();
        await karta.waitForSelector('#lista .wiersz');
        for (let i = 0; i < 5; i++) await karta.clock.runFor(1000);
        assert.deepEqual(await stan(karta), { alarmy: [], powiadomienia: 0 });
        assert.deepEqual(bledy, []);
      } finally {
        await zamknijKarte(karta);
      }
    });
});
