// The layout of a loaded plan in headless Chromium, measured: no text of a
// schedule widens the page, a message moves nothing under the pointer, the
// ringing row keeps its colour when unfolded, and the unfolded row keeps its
// controls on one line at every offered zoom (pomocnik.mjs holds the set-up).

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { atrapy, katalogZrzutow, przegladarkaDlaTestow, zamknijKarte, zRozpiskaNaZegarze } from './pomocnik.mjs';

przegladarkaDlaTestow();

// 15 December 2026 in Warsaw: the first order goes at 05:21:08 and rings
// from 05:20:08; the page is held at 05:20:38.
const DZWONI = Date.parse('2026-12-15T04:20:38Z');
const DLUGA = 'Topornik z bardzo długą nazwą jednostki '.repeat(8).slice(0, 300);
const wiersz = (jednostka, czas, cel) => `[*][b]${jednostka}[/b][|][coord]499|612[/coord][|][coord]511|598[/coord][|]` +
  `15.12 ${czas}[|][url=https://pl231.wojowia.pl/game.php?village=10412&screen=place&target=${cel}&att_axe=100]Wyślij[/url]\n`;
const PLANER = '[table]\n[**]Jednostka[||]Z wioski[||]Do wioski[||]Czas wyjścia[||]Rozkaz[/**]\n' +
  wiersz(DLUGA, '5:21:8', 22870) + wiersz('Szlachcic', '5:40:0', 22871) + wiersz('Taran', '6:10:0', 22872) + '[/table]\n';

const otworz = () => zRozpiskaNaZegarze(DZWONI, PLANER, { przedStartem: atrapy });

// What the page scrolls sideways by, and whether each bottom button takes a
// click at its centre.
const szerokosc = (karta) => karta.evaluate(() => {
  const d = document.documentElement;
  const dol = [...document.querySelectorAll('.dol__przycisk')].map((b) => {
    const r = b.getBoundingClientRect();
    return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === b;
  });
  return { nadmiar: d.scrollWidth - d.clientWidth, dol };
});

// The top of everything a pointer may aim at below the status line.
const polozenia = (karta) => karta.evaluate(() =>
  ['#zakladka-plan', '#filtry', '#zazn-typ', '#lista .wiersz', '#przycisk-dodaj'].map(
    (s) => Math.round(document.querySelector(s).getBoundingClientRect().top * 10) / 10));

describe('układ wczytanego planu', () => {
  test('żaden tekst z rozpiski nie poszerza strony od 360 do 760 px; etykieta kończy się wielokropkiem', async () => {
    const { karta, bledy } = await otworz();
    try {
      for (const px of [360, 440, 600, 760]) {
        await karta.setViewportSize({ width: px, height: 800 });
        // Unfolded (the ringing order itself), folded with the top bar's
        // return button, and in selection mode.
        await karta.click('#lista .wiersz[data-nr="2"]');
        assert.match(await karta.textContent('#pasek-gorny'), /Aktualny/);
        assert.deepEqual(await szerokosc(karta), { nadmiar: 0, dol: [true, true, true] }, `${px} px, top bar`);
        await karta.click('#lista .wiersz[data-nr="1"]');
        assert.deepEqual(await szerokosc(karta), { nadmiar: 0, dol: [true, true, true] }, `${px} px, unfolded`);
        await karta.click('#przycisk-zaznacz');
        assert.deepEqual(await szerokosc(karta), { nadmiar: 0, dol: [true, true, true] }, `${px} px, selecting`);
        await karta.click('#przycisk-zaznacz');
      }
      // Cut, with the whole label in the title, the count still shown.
      const chip = await karta.evaluate((d) => {
        const c = [...document.querySelectorAll('#filtry .filtr')].find((f) => f.dataset.typ === d);
        const t = c.querySelector('.filtr__typ');
        return [c.title === d, t.scrollWidth > t.clientWidth, getComputedStyle(t).textOverflow,
          c.querySelector('.filtr__ile').getBoundingClientRect().right <= c.getBoundingClientRect().right];
      }, DLUGA);
      assert.deepEqual(chip, [true, true, 'ellipsis', true]);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('komunikat nie przesuwa niczego pod wskaźnikiem, ani przelotny, ani trwały', async () => {
    const { karta, bledy } = await otworz();
    try {
      // The ringing sound silenced and a row selected first: only the message comes and goes.
      await karta.click('#pasek-gorny .pasek-gorny__wycisz');
      await karta.click('#przycisk-zaznacz');
      await karta.click('#lista .wiersz[data-nr="2"]');
      const przed = await polozenia(karta);
      await karta.click('#tryb [data-tryb="glosny"]');
      assert.equal(await karta.textContent('#komunikat'), 'Sygnał ustawiony dla 1.');
      assert.equal(await karta.isVisible('#komunikat'), true);
      assert.deepEqual(await polozenia(karta), przed, 'shown');
      // Above the bottom bar, not over it.
      const [komunikat, dol] = await karta.evaluate(() => ['#komunikat', '.dol'].map(
        (s) => document.querySelector(s).getBoundingClientRect().bottom - (s === '.dol' ? document.querySelector(s).offsetHeight : 0)));
      assert.ok(komunikat <= dol, `${komunikat} over ${dol}`);
      await karta.clock.runFor(4100);
      assert.equal(await karta.isVisible('#komunikat'), false);
      assert.deepEqual(await polozenia(karta), przed, 'hidden');

      await karta.evaluate(() => document.dispatchEvent(new CustomEvent('rozpiska:blad', { detail: 'nie udalo sie wyslac push: 403' })));
      await karta.clock.runFor(10000);
      assert.equal(await karta.isVisible('#komunikat'), true);
      assert.deepEqual(await polozenia(karta), przed, 'a lasting error');
      // The page keeps room for it: in a window shorter than the plan, at the
      // end of the page the last row stands above it.
      await karta.setViewportSize({ width: 440, height: 320 });
      const [ostatni, komunikatGora] = await karta.evaluate(() => {
        window.scrollTo(0, document.documentElement.scrollHeight);
        const wiersze = document.querySelectorAll('#lista .wiersz');
        return [wiersze[wiersze.length - 1].getBoundingClientRect().bottom,
          document.getElementById('komunikat').getBoundingClientRect().top];
      });
      assert.ok(ostatni <= komunikatGora, `the last row (${ostatni}) under the error (${komunikatGora})`);
      // Escape closes it.
      await karta.keyboard.press('Escape');
      assert.equal(await karta.isVisible('#komunikat'), false);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('pasek górny, samo rozwinięcie następnego i pojawiający się licznik nie ruszają niczego pod wskaźnikiem', async () => {
    // A longer plan in a short window, so that the page scrolls.
    let tekst = PLANER.replace('[/table]\n', '');
    for (const [i, czas] of ['6:30:0', '6:50:0', '7:10:0', '7:30:0', '7:50:0', '8:10:0'].entries())
      tekst += wiersz('Topór', czas, 22880 + i);
    const { karta, bledy } = await zRozpiskaNaZegarze(DZWONI, tekst + '[/table]\n', { przedStartem: atrapy });
    try {
      await karta.setViewportSize({ width: 440, height: 420 });
      const gora = (s) => karta.evaluate((s) => Math.round(document.querySelector(s).getBoundingClientRect().top * 10) / 10, s);
      // The bar goes with the silence button: the rows stay.
      assert.equal(await karta.isVisible('#pasek-gorny .pasek-gorny__wycisz'), true);
      const przed = await polozenia(karta);
      await karta.click('#pasek-gorny .pasek-gorny__wycisz');
      assert.equal(await karta.isVisible('#pasek-gorny'), false);
      assert.deepEqual(await polozenia(karta), przed, 'the top bar gone');

      // Order 1 (unfolded, above) goes late and order 2 unfolds by itself,
      // while the pointer rests on order 2's row, scrolled far enough down
      // that the page can make up for order 1's panel.
      await karta.evaluate(() => window.scrollTo(0, document.getElementById('panel-1').getBoundingClientRect().bottom + scrollY - 60));
      await karta.hover('#lista .wiersz[data-nr="2"] .wiersz__czas');
      const wiersz2 = await gora('#lista .wiersz[data-nr="2"]');
      await karta.clock.runFor(31000);
      assert.equal(await karta.getAttribute('#lista .wiersz[data-nr="2"]', 'aria-expanded'), 'true');
      // Within a pixel: the page scrolls by whole pixels.
      const blisko = (a, b, opis) => assert.ok(Math.abs(a - b) < 1, `${opis}: ${a} against ${b}`);
      blisko(await gora('#lista .wiersz[data-nr="2"]'), wiersz2, 'the unfolded order changed');

      // Its menu open, the row gains its counter at 05:39:00: the menu stays open where it was.
      await karta.click('#panel-2 .menu summary');
      await karta.hover('#panel-2 .menu summary');
      const menu = await gora('#panel-2 .menu');
      await karta.clock.runFor((18 * 60 + 23) * 1000);
      assert.match(await karta.getAttribute('#lista .wiersz[data-nr="2"]', 'class'), /wiersz--alarm/);
      assert.equal(await karta.evaluate(() => document.querySelector('#panel-2 .menu').open), true, 'the menu closed');
      blisko(await gora('#panel-2 .menu'), menu, 'the menu moved');
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('rozwinięty dzwoniący wiersz zostaje zielony w obu motywach, też pod wskaźnikiem', async () => {
    const { karta, bledy } = await otworz();
    try {
      assert.equal(await karta.getAttribute('#lista .wiersz[data-nr="1"]', 'aria-expanded'), 'true');
      assert.match(await karta.getAttribute('#lista .wiersz[data-nr="1"]', 'class'), /wiersz--alarm/);
      const tlo = () => karta.evaluate(() => [getComputedStyle(document.querySelector('#lista .wiersz[data-nr="1"]')).backgroundColor,
        getComputedStyle(document.documentElement).getPropertyValue('--teraz-tlo').trim()]);
      for (const [motyw, kolor] of [['ciemny', 'rgb(22, 39, 29)'], ['jasny', 'rgb(226, 241, 228)']]) {
        await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
        assert.equal((await tlo())[0], kolor, motyw);
        await karta.hover('#lista .wiersz[data-nr="1"] .wiersz__czas');
        assert.equal((await tlo())[0], kolor, `${motyw}, hovered`);
        await karta.mouse.move(0, 0);
      }
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('rozwinięty wiersz i jego przyciski w jednej linii przy każdym powiększeniu w oknie 440 px', async () => {
    const { karta, bledy } = await otworz();
    try {
      // The nobleman's row unfolded: a short label that must be read whole.
      await karta.click('#lista .wiersz[data-nr="2"]');
      for (const zoom of ['90', '100', '110', '125', '150']) {
        await karta.click('#przycisk-ustawienia');
        await karta.selectOption('#zoom', zoom);
        await karta.click('#wroc-do-planu');
        const uklad = await karta.evaluate(() => {
          const w = document.querySelector('#lista .wiersz[aria-expanded="true"]');
          const typ = w.querySelector('.wiersz__typ');
          // Lines: a child that starts below the first one's bottom opens another.
          const linie = (el) => {
            const [pierwszy, ...reszta] = [...el.children].map((c) => c.getBoundingClientRect());
            return 1 + reszta.filter((r) => r.top >= pierwszy.bottom).length;
          };
          const wPudelku = (el) => [...el.children].every((c) => c.getBoundingClientRect().right <= el.getBoundingClientRect().right + 0.5);
          return { typ: typ.scrollWidth <= typ.clientWidth, wiersz: linie(w),
            akcje: linie(document.querySelector('#lista .szczegoly__akcje')),
            wPudelku: wPudelku(document.querySelector('#lista .szczegoly__akcje')),
            nadmiar: document.documentElement.scrollWidth - document.documentElement.clientWidth };
        });
        // From 125 % in 440 px the status may take a second line: the type stays whole.
        const wiersz = ['125', '150'].includes(zoom) ? Math.min(uklad.wiersz, 2) : 1;
        assert.deepEqual(uklad, { typ: true, wiersz, akcje: 1, wPudelku: true, nadmiar: 0 }, `${zoom}%`);
      }
      // Folded, every row's type keeps room for more than a letter, the
      // ringing row's counter included, however narrow the zoom leaves the list.
      await karta.click('#lista .wiersz[data-nr="2"] .wiersz__czas');
      for (const zoom of ['100', '125', '150']) {
        await karta.click('#przycisk-ustawienia');
        await karta.selectOption('#zoom', zoom);
        await karta.click('#wroc-do-planu');
        const ciasne = await karta.evaluate(() => [...document.querySelectorAll('#lista .wiersz')]
          .map((w) => [w.dataset.nr, w.querySelector('.wiersz__typ')])
          .filter(([, t]) => t.clientWidth < Math.min(t.scrollWidth, 5 * parseFloat(getComputedStyle(t).fontSize)))
          .map(([nr, t]) => `${nr}: ${t.clientWidth}/${t.scrollWidth}`));
        assert.deepEqual(ciasne, [], `${zoom}%`);
      }
      assert.deepEqual(bledy, []);
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('zrzuty przy 440 px w obu motywach: długa etykieta, komunikat, rozwinięty dzwoniący wiersz', async () => {
    mkdirSync(katalogZrzutow, { recursive: true });
    const { karta } = await otworz();
    try {
      await karta.click('#przycisk-zaznacz');
      await karta.click('#lista .wiersz[data-nr="3"]');
      await karta.click('#tryb [data-tryb="cichy"]');
      await karta.click('#przycisk-zaznacz');
      for (const motyw of ['ciemny', 'jasny']) {
        await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
        await karta.screenshot({ path: path.join(katalogZrzutow, `plan-dlugi-typ-${motyw}.png`) });
      }
    } finally {
      await zamknijKarte(karta);
    }
  });

  test('zrzuty przy 440 px w obu motywach: głośny alarm dzwoni, pasek górny z wyciszeniem', async () => {
    mkdirSync(katalogZrzutow, { recursive: true });
    const { karta } = await otworz();
    try {
      await karta.click('#pasek-gorny .pasek-gorny__wycisz');
      await karta.click('#przycisk-zaznacz');
      await karta.click('#lista .wiersz[data-nr="2"]');
      await karta.click('#tryb [data-tryb="glosny"]');
      await karta.click('#przycisk-zaznacz');
      // 05:39:05: the nobleman's loud alarm has rung for five seconds.
      await karta.clock.runFor((18 * 60 + 27) * 1000);
      assert.equal(await karta.isVisible('#pasek-gorny .pasek-gorny__wycisz'), true);
      await karta.mouse.move(0, 0);
      for (const motyw of ['ciemny', 'jasny']) {
        await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
        await karta.screenshot({ path: path.join(katalogZrzutow, `glosny-alarm-${motyw}.png`) });
      }
    } finally {
      await zamknijKarte(karta);
    }
  });
});
