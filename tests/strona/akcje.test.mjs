// Acting on the plan in headless Chromium, on the built page under a held
// clock: the space bar and the keys, selecting and bulk changes, the quick
// edit of an arrival, and the top bar with the sound (pomocnik.mjs holds
// the set-up and the stand-ins for the host and the audio).

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { atrapy, korzenRepo, przegladarkaDlaTestow, zamknijKarte, zRozpiskaNaZegarze } from './pomocnik.mjs';

przegladarkaDlaTestow();

const tabela = readFileSync(path.join(korzenRepo, 'przyklady', 'tabela.txt'), 'utf8');
// 15 December 2026, 22:38 in Warsaw; the table's fake (order 3) goes at
// 22:41:03 and rings a minute before.
const PRZED_FEJKIEM = Date.parse('2026-12-15T21:38:00Z');

const dwa = (n) => String(n).padStart(2, '0');
const lokalnie = (ms) => {
  const d = new Date(ms);
  return `${d.getFullYear()}-${dwa(d.getMonth() + 1)}-${dwa(d.getDate())} ${dwa(d.getHours())}:${dwa(d.getMinutes())}:${dwa(d.getSeconds())}`;
};

// A table of `ile` point orders sent a minute apart from `od`, each arriving
// `przelot` ms later, each with a link of its own.
function tabelaPunktow(ile, od, przelot = 3600000) {
  let t = '[table]\n[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]\n';
  for (let i = 1; i <= ile; i++) {
    const w = lokalnie(od + (i - 1) * 60000);
    const we = lokalnie(od + (i - 1) * 60000 + przelot);
    t += `[*]${i}[|][url=https://pl231.wojowia.pl/game.php?village=${10000 + i}&screen=place&target=22870]Wyślij OFF[/url]` +
      `[|]100[|]0[|]-[|]${w}-${w.slice(11)}[|]${we}-${we.slice(11)}[|][coord]499|6${dwa(i)}[/coord][|][coord]511|598[/coord]\n`;
  }
  return t + '[/table]\n';
}

const rozwiniety = (karta) => karta.evaluate(() => document.querySelector('#lista .szczegoly')?.dataset.nr ?? null);
const zaznaczone = (karta) => karta.evaluate(() =>
  [...document.querySelectorAll('#lista .wiersz__zazn')].filter((c) => c.checked).map((c) => c.closest('.wiersz').dataset.nr));
const polecenia = (karta, nazwa) => karta.evaluate((n) => mostTykacza.wywolania.filter(([p]) => p === n), nazwa);
const ostatniKlawisz = (karta) => karta.evaluate(() => domyslne.at(-1));
const dzwiek = (karta) => karta.evaluate(() => ({
  tonow: tony.length,
  gra: tony.some((o) => !o.zatrzymany),
  przycisk: document.querySelectorAll('#pasek-gorny:not([hidden]) .pasek-gorny__wycisz').length,
}));

// Small steps until the first tone, so that the one-shot series still plays.
async function doAlarmu(karta) {
  for (let i = 0; i < 1500 && (await karta.evaluate(() => tony.length)) === 0; i++) await karta.clock.runFor(100);
  assert.ok(await karta.evaluate(() => tony.length) > 0, 'no alarm rang');
}

describe('akcje na planie', () => {
  test('spacja wycisza, na czymkolwiek jest fokus, poza polem do pisania, i nic więcej nie robi', async () => {
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: atrapy });
    try {
      assert.equal(await karta.isVisible('#pasek-gorny .pasek-gorny__wycisz'), false);
      await doAlarmu(karta);
      assert.equal(await karta.textContent('#pasek-gorny .pasek-gorny__wycisz'), '🔇 Wycisz (spacja)');
      assert.deepEqual(await dzwiek(karta), { tonow: 4, gra: true, przycisk: 1 });

      // Typing in a field, and Ctrl, keep the key.
      await karta.click('#przycisk-dodaj');
      await karta.focus('#wejscie');
      await karta.keyboard.press('Space');
      assert.deepEqual(await ostatniKlawisz(karta), [' ', false]);
      await karta.click('#anuluj-wklejanie');
      await karta.evaluate(() => document.activeElement?.blur());
      await karta.keyboard.press('Control+Space');
      assert.deepEqual(await ostatniKlawisz(karta), [' ', false]);
      assert.deepEqual(await dzwiek(karta), { tonow: 4, gra: true, przycisk: 1 });
      assert.deepEqual(await polecenia(karta, 'zdejmij_z_wierzchu'), []);

      // Focus left on a button: the key silences, and the button is not pressed.
      await karta.focus('#przycisk-zaznacz');
      await karta.keyboard.press('Space');
      assert.deepEqual(await ostatniKlawisz(karta), [' ', true]);
      assert.equal(await karta.getAttribute('#przycisk-zaznacz', 'aria-pressed'), 'false');
      assert.deepEqual(await dzwiek(karta), { tonow: 4, gra: false, przycisk: 0 });
      assert.equal((await polecenia(karta, 'zdejmij_z_wierzchu')).length, 1);
      // With nothing playing the space bar is the button's again.
      await karta.keyboard.press('Space');
      assert.deepEqual(await ostatniKlawisz(karta), [' ', false]);
      assert.equal(await karta.getAttribute('#przycisk-zaznacz', 'aria-pressed'), 'true');

      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('głośna pętla trwa, gdy w jej trakcie dzwoni zwykły rozkaz; spacja na przycisku ustawień ją wycisza', async () => {
    // Order 1 rings from T + 30 s to its point at T + 90 s; order 2's alarm
    // begins at T + 90 s, while order 1 is still in alarm.
    const T = PRZED_FEJKIEM;
    const { karta, bledy } = await zRozpiskaNaZegarze(T, tabelaPunktow(2, T + 90000), { przedStartem: atrapy });
    try {
      await karta.click('#przycisk-zaznacz');
      await karta.click('#lista .wiersz[data-nr="1"]');
      await karta.click('#tryb [data-tryb="glosny"]');
      await karta.click('#przycisk-zaznacz');
      await doAlarmu(karta);
      // Past order 2's ring and order 1's point: the loop goes on.
      await karta.clock.runFor(62000);
      const przed = await dzwiek(karta);
      await karta.clock.runFor(3300);
      const po = await dzwiek(karta);
      assert.ok(po.tonow >= przed.tonow + 8 && po.gra && po.przycisk === 1, JSON.stringify([przed, po]));

      // Focus on the bottom bar's settings button, as after a visit there.
      await karta.click('#przycisk-ustawienia');
      await karta.click('#przycisk-ustawienia');
      await karta.focus('#przycisk-ustawienia');
      await karta.keyboard.press('Space');
      assert.equal(await karta.isVisible('#ustawienia'), false, 'the settings did not open');
      assert.deepEqual(await dzwiek(karta), { tonow: po.tonow, gra: false, przycisk: 0 });
      assert.equal((await polecenia(karta, 'zdejmij_z_wierzchu')).length, 1);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('wyprzedzenie 0: punkt dzwoni w swojej sekundzie, nie dopiero po czasie', async () => {
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: atrapy });
    try {
      await karta.evaluate(() => {
        globalThis.dzwonki = [];
        document.addEventListener('rozpiska:alarm', (e) => dzwonki.push([Date.now(), e.detail.rozkaz.nr, e.detail.stan]));
      });
      await karta.click('#przycisk-ustawienia');
      await karta.fill('#wyprzedzenie', '0');
      await karta.locator('#wyprzedzenie').blur();
      assert.equal(await karta.inputValue('#wyprzedzenie'), '00:00');
      await karta.click('#wroc-do-planu');
      // The fake (order 3) goes at 22:41:03. Moved 400 ms off the held
      // clock's whole seconds, as on a real machine: the alarm still comes
      // within its second, from the instant itself on.
      const PUNKT = Date.parse('2026-12-15T21:41:03Z');
      const przed = await karta.evaluate(() => Date.now());
      await karta.clock.setSystemTime(przed + 400);
      await karta.clock.runFor(PUNKT + 2000 - przed);
      const fejk = (await karta.evaluate(() => dzwonki)).filter(([, nr]) => nr === 3);
      assert.deepEqual(fejk.map(([, , stan]) => stan), ['alarm', 'spozniony']);
      const [kiedy] = fejk[0];
      assert.ok(kiedy >= PUNKT && kiedy < PUNKT + 1000, `rang at ${kiedy - PUNKT} ms from its second`);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('pasek: przycisk wyciszenia znika, gdy jednorazowa seria kończy się sama', async () => {
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: atrapy });
    try {
      await doAlarmu(karta);
      assert.equal((await dzwiek(karta)).przycisk, 1);
      await karta.clock.runFor(2000);
      assert.equal(await karta.isVisible('#pasek-gorny .pasek-gorny__wycisz'), false);
      // The current order is unfolded: the bar has nothing else to say.
      assert.equal(await karta.isVisible('#pasek-gorny'), false);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('klawiatura: strzałki na obu końcach, Escape, sam Enter nic, Ctrl+Enter otwiera, zrobione przyciskiem', async () => {
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: atrapy });
    try {
      const rozkaz = (nr) => karta.getAttribute(`#lista .wiersz[data-nr="${nr}"]`, 'data-nr');
      assert.ok(await rozkaz(1));
      await karta.evaluate(() => document.activeElement?.blur());
      await karta.keyboard.press('Escape');
      assert.equal(await rozwiniety(karta), null, 'Escape folds everything');
      assert.deepEqual(await ostatniKlawisz(karta), ['Escape', true]);
      await karta.keyboard.press('ArrowDown');
      assert.equal(await rozwiniety(karta), '1', 'nothing unfolded: the first');
      await karta.keyboard.press('ArrowUp');
      assert.equal(await rozwiniety(karta), '1', 'stays at the top');
      for (let i = 0; i < 5; i++) await karta.keyboard.press('ArrowDown');
      assert.equal(await rozwiniety(karta), '4', 'stays at the bottom');

      // Enter alone opens nothing; Ctrl+Enter clicks the unfolded order's link.
      await karta.keyboard.press('Enter');
      assert.deepEqual(await polecenia(karta, 'otworz'), []);
      await karta.keyboard.press('Control+Enter');
      const otwarte = await polecenia(karta, 'otworz');
      assert.equal(otwarte.length, 1);
      assert.match(otwarte[0][1], /village=11020/);
      assert.equal(await rozwiniety(karta), '4', 'the order stays unfolded');
      // Not from the paste box.
      await karta.click('#przycisk-dodaj');
      await karta.focus('#wejscie');
      await karta.keyboard.press('Control+Enter');
      assert.equal((await polecenia(karta, 'otworz')).length, 1);
      await karta.click('#anuluj-wklejanie');

      // Done through the focused button: Tab-reachable, Enter is the button's own.
      await karta.focus('#lista .szczegoly [data-akcja="zrobione"]');
      await karta.keyboard.press('Enter');
      assert.equal(await karta.textContent('#licznik-zrealizowane'), '1');

      // Escape in the nick field stays in the settings; on the page it returns.
      await karta.click('#przycisk-ustawienia');
      await karta.focus('#nick');
      await karta.keyboard.press('Escape');
      assert.equal(await karta.isVisible('#ustawienia'), true);
      await karta.evaluate(() => document.activeElement?.blur());
      await karta.keyboard.press('Escape');
      assert.equal(await karta.isVisible('#ustawienia'), false);
      assert.equal(await karta.isVisible('#plan'), true);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('zaznaczanie: shift 3 → 7 zostawia inne; pytania o usunięcie 1, 2 i 5; wymaga zaznaczenia', async () => {
    const start = PRZED_FEJKIEM + 3600000;
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabelaPunktow(10, start));
    try {
      const pytania = [];
      let zgoda = false;
      karta.on('dialog', (d) => { pytania.push(d.message()); zgoda ? d.accept() : d.dismiss(); });
      await karta.click('#przycisk-zaznacz');
      await karta.click('#usun');
      assert.equal(await karta.textContent('#komunikat'), 'Najpierw zaznacz rozkazy — kliknij wiersze.');
      assert.deepEqual(pytania, []);

      await karta.click('#lista .wiersz[data-nr="9"]');
      await karta.click('#lista .wiersz[data-nr="3"]');
      await karta.click('#lista .wiersz[data-nr="7"]', { modifiers: ['Shift'] });
      assert.deepEqual(await zaznaczone(karta), ['3', '4', '5', '6', '7', '9']);
      assert.equal(await karta.textContent('#licznik-zaznaczonych'), 'zaznaczono 6');

      const usun = async (numery) => {
        await karta.click('#zazn-wszystkie');
        if ((await zaznaczone(karta)).length) await karta.click('#zazn-wszystkie');
        for (const nr of numery) await karta.click(`#lista .wiersz[data-nr="${nr}"]`);
        await karta.click('#usun');
      };
      await usun([1]);
      await usun([1, 2]);
      await usun([1, 2, 3, 4, 5]);
      assert.deepEqual(pytania, [
        'Usunąć 1 rozkaz z listy?\n\nWrócą po ponownym wgraniu rozpiski.',
        'Usunąć 2 rozkazy z listy?\n\nWrócą po ponownym wgraniu rozpiski.',
        'Usunąć 5 rozkazów z listy?\n\nWrócą po ponownym wgraniu rozpiski.',
      ]);
      assert.equal(await karta.locator('#lista .wiersz').count(), 10, 'declined: nothing removed');
      zgoda = true;
      await karta.click('#usun');
      assert.equal(await karta.locator('#lista .wiersz').count(), 5);
      assert.equal(await karta.textContent('#licznik-zaznaczonych'), 'zaznaczono 0');

      // The type drop-down applies and returns to "typ…".
      await karta.click('#lista .wiersz[data-nr="1"]');
      await karta.selectOption('#zazn-typ', 'burzak');
      assert.equal(await karta.textContent('#komunikat'), 'Typ ustawiony dla 1.');
      assert.equal(await karta.inputValue('#zazn-typ'), '');
      assert.match(await karta.textContent('#lista .wiersz[data-nr="1"]'), /burzak/);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('co znika z listy, znika z zaznaczenia: zrobione po czasie, zakładka, filtr', async () => {
    // Orders 1 and 2 late, 3 to 6 still to come.
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabelaPunktow(6, PRZED_FEJKIEM - 90000));
    try {
      const pytania = [];
      karta.on('dialog', (d) => { pytania.push(d.message()); d.dismiss(); });
      await karta.click('#przycisk-zaznacz');
      for (const nr of ['1', '2', '4']) await karta.click(`#lista .wiersz[data-nr="${nr}"]`);
      await karta.click('#zazn-po-czasie');
      assert.equal(await karta.textContent('#licznik-zrealizowane'), '2');
      assert.equal(await karta.textContent('#licznik-zaznaczonych'), 'zaznaczono 1');
      assert.deepEqual(await zaznaczone(karta), ['4']);
      await karta.click('#usun');
      assert.deepEqual(pytania, ['Usunąć 1 rozkaz z listy?\n\nWrócą po ponownym wgraniu rozpiski.']);

      // Another tab shows other orders: the selection goes with them.
      await karta.click('#zakladka-zrealizowane');
      assert.equal(await karta.textContent('#licznik-zaznaczonych'), 'zaznaczono 0');
      await karta.click('#lista .wiersz[data-nr="1"]');
      await karta.click('#zakladka-plan');
      assert.equal(await karta.textContent('#licznik-zaznaczonych'), 'zaznaczono 0');

      // Retyped out of the chosen type: out of the list and of the selection.
      await karta.click('#lista .wiersz[data-nr="3"]');
      await karta.click('#lista .wiersz[data-nr="5"]');
      await karta.click('#filtry [data-typ="OFF"]');
      await karta.selectOption('#zazn-typ', 'fejk');
      assert.equal(await karta.textContent('#licznik-zaznaczonych'), 'zaznaczono 0');
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('szybka edycja wejścia: Escape, wyjście bez zmiany, wyjście ze zmianą, 00:30 po 23:58 to następny dzień', async () => {
    // Sent at 23:50, arriving at 23:58; a second order later keeps the list numbered.
    const wysylka = Date.parse('2026-12-15T22:50:00Z');
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabelaPunktow(2, wysylka, 8 * 60000));
    try {
      const klucze = () => karta.evaluate(() => Object.keys(localStorage).sort().map((k) => [k, localStorage.getItem(k)]));
      const wejscie = () => karta.textContent('#lista .szczegoly .szczegoly__wejscie');
      // The current order is unfolded by itself.
      assert.equal(await rozwiniety(karta), '1');
      assert.match(await wejscie(), /23:58:00/);
      const otworz = async () => {
        await karta.click('#lista .szczegoly .czas-edytowalny');
        return karta.evaluate(() => {
          const a = document.activeElement;
          return [a.className, a.selectionStart, a.selectionEnd, a.value.length];
        });
      };
      const [klasa, od, do_, dlugosc] = await otworz();
      assert.equal(klasa, 'szczegoly__edycja');
      assert.deepEqual([od, do_], [0, dlugosc], 'the whole text selected');
      await karta.keyboard.press('Escape');
      assert.equal(await karta.locator('#lista .szczegoly__edycja').count(), 0);
      assert.equal(await rozwiniety(karta), '1', 'Escape in the field does not fold');

      const przed = await klucze();
      await otworz();
      await karta.evaluate(() => document.activeElement.blur());
      assert.equal(await karta.locator('#lista .szczegoly__edycja').count(), 0);
      assert.deepEqual(await klucze(), przed, 'left unchanged: nothing saved');

      await otworz();
      await karta.keyboard.type('00:30');
      await karta.evaluate(() => document.activeElement.blur());
      assert.equal(await karta.locator('#lista .szczegoly__edycja').count(), 0);
      assert.notDeepEqual(await klucze(), przed, 'left changed: saved');
      // The order moved past the other one: the unfolding followed it.
      assert.equal(await rozwiniety(karta), '2');
      assert.match(await wejscie(), /00:30:00/);
      assert.match(await wejscie(), /16\.12|jutro/);
      assert.match(await karta.textContent('#lista .wiersz[data-nr="2"]'), /00:22:00/);

      // Enter commits too.
      await otworz();
      await karta.keyboard.type('00:40');
      await karta.keyboard.press('Enter');
      assert.match(await wejscie(), /00:40:00/);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('głośny alarm w pętli milknie przy odświeżeniu po hurtowym zrobione; pasek prowadzi do aktualnego', async () => {
    const { karta, bledy } = await zRozpiskaNaZegarze(PRZED_FEJKIEM, tabela, { przedStartem: atrapy });
    try {
      await karta.click('#przycisk-zaznacz');
      await karta.click('#lista .wiersz[data-nr="3"]');
      await karta.click('#tryb [data-tryb="glosny"]');
      assert.equal(await karta.textContent('#komunikat'), 'Sygnał ustawiony dla 1.');
      assert.deepEqual(await zaznaczone(karta), ['3'], 'the selection stays');
      await doAlarmu(karta);
      await karta.clock.runFor(3300);
      const wPetli = await dzwiek(karta);
      assert.ok(wPetli.tonow >= 8 && wPetli.gra && wPetli.przycisk === 1, JSON.stringify(wPetli));

      await karta.click('#zazn-zrobione');
      assert.deepEqual(await zaznaczone(karta), []);
      const poZrobieniu = await dzwiek(karta);
      assert.equal(poZrobieniu.gra, false);
      await karta.clock.runFor(5000);
      assert.equal((await dzwiek(karta)).tonow, poZrobieniu.tonow, 'no more series');

      // The return button: a filter on another type is cleared, the plan tab shown.
      await karta.click('#przycisk-zaznacz');
      await karta.click('#lista .wiersz[data-nr="4"]');
      const powrot = karta.locator('#pasek-gorny .pasek-gorny__aktualny');
      assert.equal(await powrot.count(), 1);
      await karta.click('#filtry [data-typ="wsparcie"]');
      await karta.click('#przycisk-ustawienia');
      assert.equal(await powrot.count(), 0, 'settings: no return button');
      await karta.click('#przycisk-ustawienia');
      const nr = await powrot.getAttribute('data-nr');
      await powrot.click();
      assert.equal(await rozwiniety(karta), nr);
      assert.equal(await powrot.count(), 0, 'not offered while unfolded');
      assert.equal(await karta.getAttribute('#filtry [data-typ="wsparcie"]', 'aria-pressed'), 'false');
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });
});
