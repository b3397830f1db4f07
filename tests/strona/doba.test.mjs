// A shortened day of the page in headless Chromium: 500 generated orders
// (windows and points in four worlds, salvos sharing a second, some past or
// open at loading) run for two hours a second at a time on Playwright's
// controlled clock, with reloads at seeded moments. Every ring must be the
// engine's own decision (tykacz-cli) at the same second, once per order and
// state (an alarm still due at a reload rings once more then, as at any
// loading), and memory must not creep from the first hour to the last.
// skrypty/doba runs the full day of 2,000 orders.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { adres, dzwonkiSilnika, kontekst, porownajDzwonki, przebiegDoby, przegladarkaDlaTestow, rozpiskaDoby }
  from './pomocnik.mjs';

przegladarkaDlaTestow();

// 16 December 2026, midnight in Warsaw: the run crosses no change of time.
const POCZATEK = Date.parse('2026-12-15T23:00:00Z');
const MB = 1 << 20;

describe('doba na przyspieszonym zegarze', () => {
  test('500 rozkazów przez dwie godziny: każdy dzwoni raz na stan, w sekundzie silnika, mimo przeładowań',
    async () => {
      const godzin = 2;
      const tekst = rozpiskaDoby({ ile: 500, poczatek: POCZATEK, godzin, ziarno: 23 });
      const silnik = dzwonkiSilnika(tekst, POCZATEK, POCZATEK + godzin * 3600000);
      assert.equal(silnik.rozkazy.length, 500);
      // The schedule must exercise what it is meant to: all three ringing
      // states, several rings in one second, and orders silenced at loading.
      const stany = new Set(silnik.dzwonki.map(([, , s]) => s));
      assert.deepEqual([...stany].sort(), ['alarm', 'mozna', 'spozniony']);
      const naSekunde = new Map();
      for (const [t] of silnik.dzwonki) naSekunde.set(t, (naSekunde.get(t) || 0) + 1);
      assert.ok(Math.max(...naSekunde.values()) >= 5);
      assert.ok(silnik.rozkazy.some((r) => (r.zadzwonione || []).includes('spozniony')));

      const wynik = await przebiegDoby({ kontekst, adres },
        { tekst, poczatek: POCZATEK, godzin, ziarno: 23, przeladowan: 4, probek: 5 });
      assert.deepEqual(wynik.bledy, []);
      assert.equal(wynik.przeladowania.length, 4);

      const roznice = porownajDzwonki(wynik.dzwonki, silnik.dzwonki, wynik.przeladowania);
      const pokaz = (lista) => JSON.stringify(lista.slice(0, 5));
      assert.equal(roznice.podwojne.length, 0, `dwa razy: ${pokaz(roznice.podwojne)}`);
      assert.equal(roznice.brakujace.length, 0, `nie zadzwoniły: ${pokaz(roznice.brakujace)}`);
      assert.equal(roznice.nadmiarowe.length, 0, `ponad silnik: ${pokaz(roznice.nadmiarowe)}`);
      assert.equal(roznice.przesuniete.length, 0, `nie w swojej sekundzie: ${pokaz(roznice.przesuniete)}`);
      assert.ok(wynik.dzwonki.length > 500, String(wynik.dzwonki.length));
      // Each ring told the host once.
      assert.equal(wynik.wywolania.powiadom, wynik.dzwonki.length);

      const [pierwsza, ostatnia] = wynik.pomiary;
      assert.ok(ostatnia.sterta - pierwsza.sterta < 10 * MB, JSON.stringify(wynik.pomiary));
      assert.ok(ostatnia.wasm - pierwsza.wasm < 10 * MB, JSON.stringify(wynik.pomiary));
    });
});
