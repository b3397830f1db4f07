// The unfolded order's panel and its edit form in headless Chromium, on the
// built page under a held clock (pomocnik.mjs holds the set-up).

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { atrapy, katalogZrzutow, korzenRepo, przegladarkaDlaTestow, zRozpiskaNaZegarze } from './pomocnik.mjs';

przegladarkaDlaTestow();

const BLAD_CZASU = 'Nie rozumiem tego czasu. Wpisz np. 05.09 10:34:22:444 albo samo 10:34:22.';
const przyklad = (nazwa) => readFileSync(path.join(korzenRepo, 'przyklady', nazwa), 'utf8');

// A fresh tab at `chwila` with `tekst` loaded; the page's errors collected.
async function zRozpiska(chwila, tekst) {
  const wynik = await zRozpiskaNaZegarze(chwila, tekst);
  await wynik.karta.waitForSelector('#lista .szczegoly');
  return wynik;
}

// The panel's lines as label -> text.
function polaPanelu(karta) {
  return karta.evaluate(() => {
    const pola = {};
    for (const dt of document.querySelectorAll('#lista .szczegoly__pola > dt'))
      pola[dt.textContent] = dt.nextElementSibling.textContent;
    return pola;
  });
}

async function otworzFormularz(karta) {
  await karta.click('#lista .szczegoly .menu > summary');
  await karta.click('#lista .szczegoly [data-akcja="edytuj"]');
  await karta.waitForSelector('#lista form.formularz');
}

// The rows' numbers and times in list order.
function wiersze(karta) {
  return karta.evaluate(() => [...document.querySelectorAll('#lista .wiersz')].map(
    (w) => `${w.dataset.nr} ${w.textContent}`));
}

async function zamknij(karta) {
  await karta.evaluate(() => localStorage.clear()).catch(() => {});
  await karta.close();
}

describe('panel rozkazu', () => {
  test('planer: wojsko, dystans, akcje; punkt z obu zmienionych pól bierze wyjście; zły czas zostaje w polu', async () => {
    // 15 September 2026, 20:50 in Warsaw: the nobleman has gone, the ram is next.
    const { karta, bledy } = await zRozpiska(Date.parse('2026-09-15T18:50:00Z'), przyklad('planer.txt'));
    try {
      const pola = await polaPanelu(karta);
      assert.equal(pola['z'], '499|612');
      assert.equal(pola['cel'], '511|598');
      assert.equal(pola['wojsko'], 'taran (330), topornik (3641)');
      assert.match(pola['dystans'], /^18,4 · taran · 9:13:\d\d$/);
      assert.match(pola['wejście'], /16\.09|\d\d:\d\d:\d\d/);
      const rozkaz = karta.locator('#lista .szczegoly a.akcja--rozkaz');
      assert.equal(await rozkaz.textContent(), '▶ Rozkaz');
      assert.match(await rozkaz.getAttribute('href'), /^https:\/\/pl231\.wojowia\.pl\/game\.php\?village=10412&/);
      assert.equal(await karta.locator('#lista .szczegoly [data-akcja="zrobione"]').count(), 1);
      assert.equal(await karta.locator('#lista .szczegoly [data-akcja="priorytet"]').count(), 1);
      const nr = await karta.getAttribute('#lista .szczegoly', 'data-nr');

      // An unreadable time: the message, and what was typed stays.
      await otworzFormularz(karta);
      assert.equal(await karta.isVisible('#formularz-punkt'), true);
      assert.equal(await karta.isVisible('#formularz-okno'), false);
      await karta.fill('#formularz-punkt [name="wyjscie"]', 'jutro rano');
      await karta.click('#lista form.formularz button[type="submit"]');
      // The error stands in the form above its buttons; the message line stays free.
      assert.equal(await karta.textContent('#formularz-blad'), BLAD_CZASU);
      assert.equal(await karta.isVisible('#komunikat'), false);
      const [blad, akcje] = await karta.evaluate(() => ['#formularz-blad', '#lista .formularz__akcje']
        .map((s) => document.querySelector(s).getBoundingClientRect().toJSON()));
      assert.ok(blad.bottom <= akcje.top, `the error ${JSON.stringify(blad)} above the buttons ${JSON.stringify(akcje)}`);
      mkdirSync(katalogZrzutow, { recursive: true });
      const rozmiar = karta.viewportSize();
      await karta.setViewportSize({ width: 440, height: 700 });
      for (const motyw of ['ciemny', 'jasny']) {
        await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
        await karta.locator('#lista form.formularz').scrollIntoViewIfNeeded();
        await karta.screenshot({ path: path.join(katalogZrzutow, `formularz-blad-${motyw}.png`) });
      }
      await karta.evaluate(() => document.documentElement.removeAttribute('data-motyw'));
      await karta.setViewportSize(rozmiar);
      assert.equal(await karta.inputValue('#formularz-punkt [name="wyjscie"]'), 'jutro rano');
      await karta.clock.runFor(2000);
      assert.equal(await karta.inputValue('#formularz-punkt [name="wyjscie"]'), 'jutro rano');

      // The kind switch shows the other set in place.
      await karta.check('#lista form.formularz [name="rodzaj"][value="okno"]');
      assert.equal(await karta.isVisible('#formularz-okno'), true);
      assert.equal(await karta.isVisible('#formularz-punkt'), false);
      await karta.check('#lista form.formularz [name="rodzaj"][value="punkt"]');
      assert.equal(await karta.inputValue('#formularz-punkt [name="wyjscie"]'), 'jutro rano');

      // Both times changed: the departure decides.
      await karta.fill('#formularz-punkt [name="wyjscie"]', '15.09 21:10:00');
      await karta.fill('#formularz-punkt [name="wejscie"]', '16.09 08:00:00');
      await karta.click('#lista form.formularz button[type="submit"]');
      await karta.waitForSelector('#lista .szczegoly');
      assert.equal(await karta.isVisible('#komunikat'), false);
      assert.equal(await karta.locator('#lista form.formularz').count(), 0);
      assert.equal(await karta.getAttribute('#lista .szczegoly', 'data-nr'), nr);
      assert.match((await wiersze(karta)).join('\n'), /21:10:00/);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknij(karta);
    }
  });

  test('tabela: okno ze zmienionym początkiem wejścia przesuwa wysyłkę o przelot i przenumerowuje', async () => {
    // 16 December 2026, 00:30 in Warsaw: only the support (07:15-08:00, arriving 09:10-09:55) is ahead.
    const { karta, bledy } = await zRozpiska(Date.parse('2026-12-15T23:30:00Z'), przyklad('tabela.txt'));
    try {
      const pola = await polaPanelu(karta);
      assert.equal(pola['z'], '497|609');
      assert.equal(pola['cel'], '505|603');
      assert.match(pola['wejście'], /09:10:00.*09:55:00/);
      // No unit goes 10 fields in 1:55, so none is named.
      assert.equal(pola['dystans'], '10,0 · 1:55:00');
      assert.equal(await karta.textContent('#lista .szczegoly__swiat'), 'świat 231');

      await otworzFormularz(karta);
      assert.equal(await karta.isVisible('#formularz-okno'), true);
      const wejscieOd = await karta.inputValue('#formularz-okno [name="wejscieOd"]');
      assert.match(wejscieOd, /^16\.12 09:10:00/);
      // Earlier by eight hours: the window now opens before the first order's.
      await karta.fill('#formularz-okno [name="wejscieOd"]', '16.12 01:10:00');
      await karta.click('#lista form.formularz button[type="submit"]');
      await karta.waitForSelector('#lista .szczegoly');

      const pola2 = await polaPanelu(karta);
      assert.match(pola2['wejście'], /01:10:00.*09:55:00/);
      assert.equal(pola2['z'], '497|609');
      // The departure start moved by the travel time (1:55); the end stayed.
      assert.match((await wiersze(karta))[3], /^4 23:15:00 - 08:00:00/);

      // Both arrivals earlier: the window now ends before the other orders'
      // send times, and the list is numbered again in its new order.
      await otworzFormularz(karta);
      await karta.fill('#formularz-okno [name="wejscieOd"]', '16.12 00:00:00');
      await karta.fill('#formularz-okno [name="wejscieDo"]', '16.12 00:30:00');
      await karta.click('#lista form.formularz button[type="submit"]');
      await karta.waitForSelector('#lista .szczegoly');
      const po = await wiersze(karta);
      assert.deepEqual(po.map((w) => w.split(' ')[0]), ['1', '2', '3', '4']);
      const wsparcie = po.find((w) => w.includes('wsparcie'));
      assert.match(wsparcie, /22:05:00 - 22:35:00/);
      assert.notEqual(wsparcie.split(' ')[0], '4');
      // Still unfolded under its new number, though its window has passed.
      assert.equal(await karta.getAttribute('#lista .szczegoly', 'data-nr'), wsparcie.split(' ')[0]);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknij(karta);
    }
  });

  test('alarm i push podają to samo wejście co panel: okno z wysyłki przesunięte o przelot', async () => {
    // Sent 05:10:38-05:21:38, arriving 09:47:13-09:58:13: the suggested send
    // time moves the arrival fields, not the arrival the player plans with.
    const rozpiska = '[table]\n[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]\n' +
      '[*]1[|][url=https://pl231.wojowia.pl/game.php?village=10412&screen=place&target=22870]Wyślij OFF[/url][|]100[|]0[|]-' +
      '[|]2026-12-15 05:10:38-05:21:38[|]2026-12-15 09:47:13-09:58:13[|][coord]499|612[/coord][|][coord]511|598[/coord]\n[/table]\n';
    const { karta, bledy } = await zRozpiskaNaZegarze(Date.parse('2026-12-15T04:20:00Z'), rozpiska, { przedStartem: atrapy });
    try {
      assert.match((await polaPanelu(karta))['wejście'], /^09:47:13 - 09:58:13/);
      await karta.click('#przycisk-ustawienia');
      await karta.click('label:has(#push-wlaczony)');
      await karta.click('#wroc-do-planu');
      // The alarm a minute before the window's end.
      for (let i = 0; i < 60 && !(await karta.evaluate(() => mostTykacza.wywolania.some(([n]) => n === 'powiadom'))); i++)
        await karta.clock.runFor(1000);
      const [powiadom, push] = await karta.evaluate(() => ['powiadom', 'wyslij_push'].map(
        (n) => mostTykacza.wywolania.find(([p]) => p === n)?.[1]));
      assert.equal(powiadom.tresc, '#1 OFF → 511|598 · wejście 09:47:13 - 09:58:13');
      assert.equal(push.ladunek.message, powiadom.tresc);
      assert.deepEqual(bledy, []);
    } finally {
      await zamknij(karta);
    }
  });
});
