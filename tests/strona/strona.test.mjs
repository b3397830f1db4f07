// The built page in headless Chromium, served as the desktop host serves it
// (pomocnik.mjs holds the set-up).

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { adres, katalogZrzutow, kontekst, korzenRepo, otworz, przegladarkaDlaTestow, sciezkaStrony }
  from './pomocnik.mjs';

przegladarkaDlaTestow();

describe('start pod polityką bezpieczeństwa', () => {
  test('moduł startuje, pokazuje pole wklejania i niczego nie ładuje z zewnątrz', async () => {
    const { karta, dziennik } = await otworz();
    assert.equal(await karta.textContent('#wczytaj'), 'Wczytaj');
    assert.equal(await karta.isVisible('#wejscie'), true);
    assert.equal(await karta.isVisible('#dodaj'), false);
    assert.equal(await karta.isVisible('#plan'), false);
    assert.equal(await karta.getAttribute('html', 'data-motyw'), 'ciemny');
    assert.equal(await karta.title(), 'Wojowia Alarm');
    assert.equal(await karta.locator('script').count(), 1);
    assert.deepEqual(dziennik.bledy, []);
    assert.deepEqual(dziennik.konsola.filter((w) => /security policy|refused/i.test(w)), []);
    assert.deepEqual(dziennik.zadania.filter((u) => u !== adres), []);

    // The controller answers clicks: the settings and back.
    await karta.click('#przycisk-ustawienia');
    assert.equal(await karta.isVisible('#ustawienia'), true);
    assert.equal(await karta.textContent('#przycisk-ustawienia'), '← Plan');
    await karta.click('#wroc-do-planu');
    assert.equal(await karta.isVisible('#wklejanie'), true);
    await karta.close();
  });
});

describe('poza hostem i w hoście', () => {
  test('ten sam plik otwarty z dysku startuje bez serwera', async () => {
    const { karta, dziennik } = await otworz({ url: `file://${path.resolve(sciezkaStrony)}` });
    assert.equal(await karta.textContent('#wczytaj'), 'Wczytaj');
    assert.deepEqual(dziennik.bledy, []);
    await karta.close();
  });

  test('most hosta dostaje polecenia, zdarzenia i linki', async () => {
    const { karta } = await otworz({
      przedStartem: () => {
        globalThis.mostTykacza = {
          wywolania: [],
          sluchacze: {},
          otwarte: [],
          wywolaj(nazwa, argumenty) {
            // The ring list, the beat and the confirmations have tests of their own.
            if (!/^(ustaw_dzwonki|bicie_strony|potwierdz_dzwonki)$/.test(nazwa)) this.wywolania.push([nazwa, argumenty]);
            return Promise.resolve(null);
          },
          nasluchuj(nazwa, obsluga) { this.sluchacze[nazwa] = obsluga; },
          otworz(url) { this.otwarte.push(url); return Promise.reject(new Error('brak przeglądarki')); },
        };
      },
    });
    // Keeping awake and the login start are told on their own (ustawienia.test.mjs).
    const most = () => karta.evaluate(() => ({
      wywolania: globalThis.mostTykacza.wywolania.filter(([n]) => !/^(czuwaj|uruchamiaj_po_zalogowaniu)$/.test(n)),
      otwarte: globalThis.mostTykacza.otwarte }));
    assert.deepEqual((await most()).wywolania, [['ustaw_tooltip', { tekst: 'Wojowia Alarm — brak rozkazów' }]]);

    await karta.evaluate(() => globalThis.mostTykacza.sluchacze['push-blad']('serwer push nie odpowiada'));
    assert.equal(await karta.textContent('#komunikat'), 'serwer push nie odpowiada');
    assert.equal(await karta.isVisible('#komunikat'), true);

    const przed = karta.url();
    const kart = kontekst.pages().length;
    await karta.click('#przycisk-ustawienia');
    await karta.click('.ustawienia__stopka a');
    await karta.waitForFunction(() => document.getElementById('komunikat').textContent.startsWith('Nie udało się otworzyć'));
    assert.equal(await karta.textContent('#komunikat'), 'Nie udało się otworzyć przeglądarki: Error: brak przeglądarki');
    assert.deepEqual((await most()).otwarte, ['https://wojowia.pl/regulamin']);
    assert.equal(karta.url(), przed);
    assert.equal(kontekst.pages().length, kart, 'no new window was opened');
    await karta.close();
  });

  test('zdarzenie rozpiska:blad pokazuje swój tekst jako błąd', async () => {
    const { karta } = await otworz();
    const tekst = 'Nie udało się otworzyć przeglądarki: Error: brak przeglądarki';
    await karta.evaluate((t) => document.dispatchEvent(new CustomEvent('rozpiska:blad', { detail: t })), tekst);
    assert.equal(await karta.textContent('#komunikat'), tekst);
    assert.equal(await karta.getAttribute('#komunikat', 'class'), 'komunikat');
    assert.equal(await karta.isVisible('#komunikat'), true);
    await karta.close();
  });
});

describe('układ', () => {
  const przypadki = [
    { szerokosc: 1200, kolumna: 760, x: 220, linia: '1px' },
    { szerokosc: 761, kolumna: 760, x: 0.5, linia: '1px' },
    { szerokosc: 760, kolumna: 760, x: 0, linia: '0px' },
    { szerokosc: 700, kolumna: 700, x: 0, linia: '0px' },
  ];
  for (const p of przypadki) {
    test(`przy ${p.szerokosc} px aplikacja ma ${p.kolumna} px, linie boczne ${p.linia}`, async () => {
      const { karta } = await otworz({ szerokosc: p.szerokosc, wysokosc: 700 });
      const main = await karta.evaluate(() => {
        const el = document.querySelector('main#aplikacja');
        const r = el.getBoundingClientRect();
        const s = getComputedStyle(el);
        const dol = document.querySelector('nav.dol').getBoundingClientRect();
        return { x: r.x, szer: r.width, lewa: s.borderLeftWidth, prawa: s.borderRightWidth,
          dolNaDole: dol.bottom, wysokosc: innerHeight };
      });
      assert.equal(main.szer, p.kolumna);
      assert.equal(main.x, p.x);
      assert.equal(main.lewa, p.linia);
      assert.equal(main.prawa, p.linia);
      assert.equal(main.dolNaDole, main.wysokosc, 'the bottom bar sits at the bottom of the window');
      await karta.close();
    });
  }

  test('hidden wygrywa z każdą regułą display', async () => {
    const { karta } = await otworz();
    const pokazane = await karta.evaluate(() => {
      const zle = [];
      for (const el of document.querySelectorAll('body *')) {
        const bylo = el.hasAttribute('hidden');
        el.removeAttribute('hidden');
        const bez = getComputedStyle(el).display;
        el.setAttribute('hidden', '');
        const z = getComputedStyle(el).display;
        if (!bylo) el.removeAttribute('hidden');
        if (bez !== 'none' && z !== 'none') zle.push(`${el.tagName}#${el.id}.${el.className}: ${z}`);
      }
      return zle;
    });
    assert.deepEqual(pokazane, []);
    await karta.close();
  });
});

// Boxes, type and colours of every element of the page.
function zmierz() {
  return [...document.querySelectorAll('body, body *')].map((el) => {
    const r = el.getBoundingClientRect();
    const s = getComputedStyle(el);
    return {
      el: `${el.tagName}#${el.id}.${el.className}`,
      uklad: [r.x, r.y, r.width, r.height, s.fontSize, s.fontWeight, s.lineHeight, s.fontFamily,
        s.letterSpacing, s.paddingLeft, s.paddingTop, s.borderLeftWidth, s.borderTopWidth].join(' '),
      kolory: [s.color, s.backgroundColor, s.borderLeftColor, s.borderTopColor, s.borderBottomColor].join(' '),
    };
  });
}

// A sample of the list's markup, to see rows, headers, counters and details
// in the screenshots.
const PROBKA_LISTY = `
<li class="dzien" aria-hidden="true"><span>dziś · pon 07.09</span><span class="dzien__ile">4</span></li>
<li class="grupa" aria-hidden="true">razem o 10:49:00 · 2 rozkazy</li>
<li class="wiersz wiersz--oczekuje wiersz--grupa wiersz--grupa-poczatek" data-nr="1"><span class="wiersz__czas">10:49:00<span class="wiersz__punkt" title="dokładny czas"> ●</span></span><span class="wiersz__typ typ--szlachcic"><span class="wiersz__gwiazdka" title="priorytet">★</span>szlachcic</span><span class="wiersz__status wiersz__licznik wiersz__licznik--przed" data-do="0">4:12</span></li>
<li class="wiersz wiersz--alarm wiersz--grupa wiersz--grupa-koniec" aria-expanded="true" data-nr="2"><span class="wiersz__czas">10:49:00<span class="ms">:250</span><span class="wiersz__punkt" title="dokładny czas"> ●</span></span><span class="wiersz__typ typ--off">OFF<span class="wiersz__konto" title="zastępstwo">↪ Bartek</span></span><span class="wiersz__status wiersz__licznik wiersz__licznik--miga" data-do="0">0:07</span></li>
<li class="wiersz-szczegoly"><div class="szczegoly" data-nr="2"><dl class="szczegoly__pola"><dt>wejście</dt><dd class="szczegoly__wejscie"><button type="button" class="czas-edytowalny" data-pole="wejscie">11:58:31<span class="ms">:250</span> <span class="dzien-czasu">pon 07.09</span></button></dd><dt>z</dt><dd>Wioska 001 (512|488)<span class="szczegoly__okno">jeszcze 2: fejk 1, OFF 1</span></dd><dt>cel</dt><dd class="szczegoly__cel">Barbarzyńska wioska (530|470)</dd><dt>wojsko</dt><dd>taran (250), topornik (6000)</dd><dt>dystans</dt><dd>25,5 · taran · 1:09:31</dd></dl><p class="szczegoly__dopisek">okno z rozpiski: 10:48:00 - 10:50:00</p><div class="szczegoly__akcje"><a class="akcja akcja--rozkaz akcja--teraz" href="#" rel="noopener">▶ Rozkaz</a><button type="button" class="akcja akcja--zrobione akcja--zrobione-teraz" data-akcja="zrobione">✓ zrobione</button><button type="button" class="akcja akcja--priorytet" data-akcja="priorytet" aria-pressed="false">☆ priorytet</button><details class="menu"><summary class="akcja" title="Więcej">⋯</summary><div class="menu__lista"><button type="button" class="akcja" data-akcja="edytuj">Edytuj</button><button type="button" class="akcja" data-akcja="usun">Usuń</button></div></details></div><p class="szczegoly__swiat">świat 214</p></div></li>
<li class="wiersz wiersz--mozna" data-nr="3"><span class="wiersz__czas">10:55:00 - 11:05:00</span><span class="wiersz__typ typ--fejk">fejk</span><span class="wiersz__status">otwarte</span></li>
<li class="wiersz wiersz--spozniony" data-nr="4"><span class="wiersz__czas">09:30:00</span><span class="wiersz__typ typ--burzak">burzak z bardzo długą nazwą, która nie mieści się w wierszu</span><span class="wiersz__status">po czasie</span></li>
<li class="dzien" aria-hidden="true"><span>jutro · wt 08.09</span><span class="dzien__ile">1</span></li>
<li class="wiersz wiersz--oczekuje" data-nr="5"><span class="wiersz__czas">06:00:00</span><span class="wiersz__typ typ--wsparcie">wsparcie</span><span class="wiersz__status"></span></li>`;

const PROBKA_FILTROW = '<button type="button" class="filtr typ--fejk" data-typ="fejk" aria-pressed="false">fejk <span class="filtr__ile">1</span></button>' +
  '<button type="button" class="filtr typ--burzak" data-typ="burzak" aria-pressed="false">burzak <span class="filtr__ile">1</span></button>' +
  '<button type="button" class="filtr typ--off" data-typ="OFF" aria-pressed="true">OFF <span class="filtr__ile">1</span></button>' +
  '<button type="button" class="filtr typ--szlachcic" data-typ="szlachcic" aria-pressed="false">szlachcic <span class="filtr__ile">1</span></button>';

describe('motywy', () => {
  test('jasny motyw zmienia kolory i nic więcej', async () => {
    const { karta } = await otworz();
    const ciemnyStart = await karta.evaluate(zmierz);
    await karta.click('#przycisk-ustawienia');
    const ciemneUstawienia = await karta.evaluate(zmierz);

    await karta.selectOption('#motyw', 'jasny');
    assert.equal(await karta.getAttribute('html', 'data-motyw'), 'jasny');
    const jasneUstawienia = await karta.evaluate(zmierz);
    await karta.click('#wroc-do-planu');
    const jasnyStart = await karta.evaluate(zmierz);

    for (const [ciemny, jasny] of [[ciemnyStart, jasnyStart], [ciemneUstawienia, jasneUstawienia]]) {
      assert.equal(ciemny.length, jasny.length);
      ciemny.forEach((c, i) => assert.equal(jasny[i].uklad, c.uklad, `layout of ${c.el}`));
      const rozne = ciemny.filter((c, i) => jasny[i].kolory !== c.kolory);
      assert.ok(rozne.length > ciemny.length / 2, 'most elements change colour');
    }
    const cialo = (pomiar) => pomiar.find((p) => p.el.startsWith('BODY')).kolory;
    assert.notEqual(cialo(jasnyStart), cialo(ciemnyStart));
    await karta.close();
  });

  test('zrzuty ekranu obu motywów', async () => {
    mkdirSync(katalogZrzutow, { recursive: true });
    const { karta } = await otworz();
    for (const motyw of ['ciemny', 'jasny']) {
      await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
      await karta.screenshot({ path: path.join(katalogZrzutow, `start-${motyw}.png`) });
    }
    await karta.click('#przycisk-ustawienia');
    await karta.evaluate(() => document.getElementById('push-szczegoly').removeAttribute('hidden'));
    await karta.evaluate(() => document.getElementById('push-parowanie').removeAttribute('hidden'));
    for (const motyw of ['ciemny', 'jasny']) {
      await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
      await karta.screenshot({ path: path.join(katalogZrzutow, `ustawienia-${motyw}.png`), fullPage: true });
    }
    // The plan with a sample of rows, drawn by hand: the controller has no
    // orders to draw yet.
    await karta.click('#wroc-do-planu');
    await karta.evaluate(({ lista, filtry }) => {
      document.getElementById('lista').innerHTML = lista;
      document.getElementById('filtry').innerHTML = filtry;
      document.getElementById('plan').removeAttribute('hidden');
      document.getElementById('wklejanie').setAttribute('hidden', '');
      document.getElementById('komunikat').textContent = 'Dodano 3, pominięto 2 już obecnych.';
      document.getElementById('komunikat').className = 'komunikat komunikat--ok';
      document.getElementById('komunikat').removeAttribute('hidden');
      const pasek = document.getElementById('pasek-gorny');
      pasek.innerHTML = '<button type="button" class="pasek-gorny__wycisz">🔇 Wycisz (spacja)</button>' +
        '<button type="button" class="pasek-gorny__aktualny pasek-gorny__aktualny--teraz" data-nr="2">↑ Aktualny: OFF 10:49:00 · <span class="pasek-gorny__licznik">0:07</span></button>';
      pasek.removeAttribute('hidden');
    }, { lista: PROBKA_LISTY, filtry: PROBKA_FILTROW });
    for (const motyw of ['ciemny', 'jasny']) {
      await karta.evaluate((m) => document.documentElement.setAttribute('data-motyw', m), motyw);
      await karta.screenshot({ path: path.join(katalogZrzutow, `plan-${motyw}.png`) });
    }
    await karta.close();
  });
});

// A pasted schedule under a controlled clock, with the browser's own storage.
describe('plan z wklejonej rozpiski', () => {
  const tabela = readFileSync(path.join(korzenRepo, 'przyklady', 'tabela.txt'), 'utf8');
  const dwaPierwsze = tabela.slice(0, tabela.indexOf('[*]3')) + '[/table]\n';
  // 15 December 2026, 22:38:00 in Warsaw: the fake (order 3) goes at 22:41:03.
  const PRZED_FEJKIEM = new Date('2026-12-15T21:38:00Z');
  // The page starts on a clock that runs, however slowly the machine loads
  // it, and is then held at PRZED_FEJKIEM: only runFor moves it on.
  const ROZRUCH = 60000;

  async function wklej(karta, tekst, przycisk) {
    if (!(await karta.isVisible('#wejscie'))) await karta.click('#przycisk-dodaj');
    await karta.fill('#wejscie', tekst);
    await karta.click(`#${przycisk}`);
  }

  test('dźwięk budzi się raz, po klatce wczytania, nie w kliknięciu', async () => {
    const { karta, dziennik } = await otworz({
      przedStartem: () => {
        globalThis.konteksty = 0;
        const K = globalThis.AudioContext;
        globalThis.AudioContext = class extends K {
          constructor(...a) { super(...a); globalThis.konteksty += 1; }
        };
      },
    });
    try {
      karta.on('dialog', (d) => d.accept());
      const wczytaj = () => karta.evaluate((tekst) => {
        const pole = document.getElementById('wejscie');
        pole.value = tekst;
        pole.dispatchEvent(new InputEvent('input', { bubbles: true }));
        document.getElementById('wczytaj').click();
        return [document.querySelectorAll('#lista .wiersz').length, globalThis.konteksty];
      }, tabela);
      assert.deepEqual(await wczytaj(), [4, 0]);
      await karta.waitForFunction(() => globalThis.konteksty === 1);
      await karta.click('#przycisk-dodaj');
      assert.deepEqual(await wczytaj(), [4, 1]);
      await karta.evaluate(() => new Promise((gotowe) => requestAnimationFrame(() => setTimeout(gotowe, 0))));
      assert.equal(await karta.evaluate(() => globalThis.konteksty), 1);
      assert.deepEqual(dziennik.bledy, []);
    } finally {
      await karta.evaluate(() => localStorage.clear()).catch(() => {});
      await karta.close();
    }
  });

  test('wczytanie, upływ czasu, zastąpienie, dołączenie, błąd i ponowne otwarcie', async () => {
    const karta = await kontekst.newPage();
    const bledy = [];
    karta.on('pageerror', (b) => bledy.push(String(b)));
    const pytania = [];
    karta.on('dialog', (d) => { pytania.push(d.message()); d.accept(); });
    try {
      await karta.clock.install({ time: PRZED_FEJKIEM - ROZRUCH });
      await karta.goto(adres);
      await karta.waitForSelector('#wklejanie:not([hidden])');
      await karta.clock.pauseAt(PRZED_FEJKIEM);

      await wklej(karta, tabela, 'wczytaj');
      assert.equal(await karta.isVisible('#plan'), true);
      assert.equal(await karta.isVisible('#wklejanie'), false);
      assert.equal(await karta.locator('#lista .wiersz').count(), 4);
      assert.equal(await karta.locator('#lista .dzien').count(), 2);
      assert.match(await karta.textContent('#lista .dzien >> nth=0'), /dziś/);
      assert.equal(await karta.textContent('#licznik-plan'), '4');
      assert.equal(await karta.locator('#filtry .filtr').count(), 4);
      assert.equal(await karta.textContent('[data-do]'), '3:03');
      assert.deepEqual(pytania, []);

      // Time passes: the counter ticks in place, the rows stay the same nodes.
      await karta.evaluate(() => { document.querySelector('#lista .wiersz').dataset.test = 'ten sam'; });
      // The tick lands a few ms after the whole second.
      await karta.clock.runFor(30000 + 10);
      assert.equal(await karta.textContent('[data-do]'), '2:33');
      assert.equal(await karta.getAttribute('#lista .wiersz >> nth=0', 'data-test'), 'ten sam');
      // Inside the lead time the fake rings: its row changes state.
      await karta.clock.runFor(100000);
      assert.equal(await karta.locator('#lista .wiersz--alarm').count(), 1);

      // Replacing asks first; then merging reports what it added and skipped.
      await wklej(karta, dwaPierwsze, 'wczytaj');
      assert.deepEqual(pytania, ['Zastąpić cały plan nową rozpiską?\n\nPostęp obecnych rozkazów przepadnie.']);
      assert.equal(await karta.locator('#lista .wiersz').count(), 2);
      await wklej(karta, tabela, 'dodaj');
      assert.equal(await karta.textContent('#komunikat'), 'Dodano 2, pominięto 2 już obecnych.');
      assert.equal(await karta.locator('#lista .wiersz').count(), 4);

      // An unrecognised paste changes nothing.
      await wklej(karta, 'dzień dobry', 'wczytaj');
      assert.equal(await karta.textContent('#komunikat'),
        'Nie rozpoznano rozpiski. Wklej całość razem ze znacznikami [table] albo [url=...].');
      assert.equal(await karta.locator('#lista .wiersz').count(), 4);
      assert.equal(pytania.length, 1, 'no question about replacing with what is no schedule');

      // A reload restores the merged plan with its progress: the first
      // order, marked done in the stored progress, stays done.
      await karta.evaluate(() => {
        for (const klucz of Object.keys(localStorage).filter((k) => /^rozpiska:r/.test(k))) {
          const stan = JSON.parse(localStorage.getItem(klucz));
          for (const id of Object.keys(stan))
            if (id.includes('village=10412&screen=place&target=22870|')) stan[id].status = 'zrobiony';
          localStorage.setItem(klucz, JSON.stringify(stan));
        }
      });
      await karta.reload();
      await karta.waitForSelector('#plan:not([hidden])');
      assert.equal(await karta.textContent('#licznik-plan'), '3');
      assert.equal(await karta.textContent('#licznik-zrealizowane'), '1');
      assert.deepEqual(bledy, []);
    } finally {
      await karta.evaluate(() => localStorage.clear()).catch(() => {});
      await karta.close();
    }
  });

  test('punkt dzwoni w chwili alarmu: polecenia hosta, dźwięk, zdarzenie raz na stan, spacja wycisza', async () => {
    const karta = await kontekst.newPage();
    const bledy = [];
    karta.on('pageerror', (b) => bledy.push(String(b)));
    try {
      await karta.clock.install({ time: PRZED_FEJKIEM - ROZRUCH });
      await karta.addInitScript(() => {
        globalThis.mostTykacza = {
          wywolania: [],
          wywolaj(nazwa, argumenty) {
            // The ring list, the beat and the confirmations have tests of their own.
            if (!/^(ustaw_dzwonki|bicie_strony|potwierdz_dzwonki)$/.test(nazwa)) this.wywolania.push([nazwa, argumenty]);
            return Promise.resolve(null);
          },
          sluchacze: {},
          nasluchuj(nazwa, obsluga) { this.sluchacze[nazwa] = obsluga; },
          otworz() { return Promise.resolve(); },
        };
        // An audio clock standing at 2 s that records what is scheduled.
        globalThis.tony = [];
        globalThis.AudioContext = class {
          constructor() { this.currentTime = 2; this.state = 'running'; this.destination = {}; }
          createGain() {
            const param = { setValueAtTime() {}, linearRampToValueAtTime() {} };
            return { gain: param, connect() {} };
          }
          createOscillator() {
            const osc = { type: '', frequency: { value: 0 }, connect() {},
              start(t) { tony.push({ czestotliwosc: osc.frequency.value, typ: osc.type, start: t }); },
              stop(t) { if (t === undefined) osc.zatrzymany = true; } };
            return osc;
          }
        };
        globalThis.alarmy = [];
        document.addEventListener('rozpiska:alarm', (e) => alarmy.push(e.detail));
      });
      await karta.goto(adres);
      await karta.waitForSelector('#wklejanie:not([hidden])');
      await karta.clock.pauseAt(PRZED_FEJKIEM);
      await wklej(karta, tabela, 'wczytaj');
      const stan = () => karta.evaluate(() => ({
        polecenia: mostTykacza.wywolania.filter(([n]) => n !== 'ustaw_tooltip' && !/^(pobierz_dane|dane_swiata_|zmierz_zegar_gry|czuwaj|uruchamiaj_po_zalogowaniu)/.test(n)),
        alarmy: alarmy.map((a) => [a.stan, a.rozkaz.nr, a.plan.tytul]),
        tony: tony.map((t) => [t.czestotliwosc, t.typ, Math.round(t.start * 100) / 100]),
      }));

      // 22:40:02: a second before the alarm nothing rings.
      await karta.clock.runFor(122000);
      assert.deepEqual(await stan(), { polecenia: [], alarmy: [], tony: [] });

      // Small steps, so that the one-shot series still plays when it rang.
      for (let i = 0; i < 30 && (await stan()).alarmy.length === 0; i++) await karta.clock.runFor(100);
      const poAlarmie = await stan();
      assert.deepEqual(poAlarmie.alarmy, [['alarm', 3, 'fejk o 22:41:03']]);
      const [[, powiadomienie]] = poAlarmie.polecenia;
      assert.deepEqual(poAlarmie.polecenia.map(([n]) => n), ['powiadom']);
      assert.deepEqual([powiadomienie.tytul, powiadomienie.tresc, powiadomienie.pilne],
        ['fejk o 22:41:03', '#3 fejk → 511|598', undefined]);
      assert.deepEqual(powiadomienie.przyciski.map((p) => p.etykieta), ['▶ Rozkaz', '✓ zrobione']);
      assert.deepEqual(poAlarmie.tony,
        [[880, 'square', 2.02], [660, 'square', 2.24], [880, 'square', 2.46], [660, 'square', 2.68]]);

      // The space bar silences the sound that plays, and only then.
      await karta.evaluate(() => document.activeElement?.blur());
      await karta.keyboard.press('Space');
      await karta.keyboard.press('Space');
      const poCiszy = await stan();
      assert.deepEqual(poCiszy.polecenia.map(([n]) => n), ['powiadom', 'zdejmij_z_wierzchu']);

      // The point passes: one ring for "late", then nothing more.
      await karta.clock.runFor(61000);
      await karta.clock.runFor(5000);
      const poPunkcie = await stan();
      assert.deepEqual(poPunkcie.alarmy.map(([s, , t]) => [s, t]),
        [['alarm', 'fejk o 22:41:03'], ['spozniony', 'Po czasie: fejk o 22:41:03']]);
      assert.equal(poPunkcie.tony.length, 8);

      // "✓ zrobione" pressed on the alarm's notification afterwards marks the order done.
      const zrobione = powiadomienie.przyciski[1].id;
      await karta.evaluate((id) => mostTykacza.sluchacze['przycisk-powiadomienia'](id), zrobione);
      await karta.clock.runFor(1000);
      assert.equal(await karta.textContent('#licznik-zrealizowane'), '1');
      assert.deepEqual(bledy, []);
    } finally {
      await karta.evaluate(() => localStorage.clear()).catch(() => {});
      await karta.close();
    }
  });

  test('poza hostem alarm idzie do powiadomień przeglądarki, gdy wolno', async () => {
    const karta = await kontekst.newPage();
    const bledy = [];
    karta.on('pageerror', (b) => bledy.push(String(b)));
    try {
      await karta.clock.install({ time: PRZED_FEJKIEM - ROZRUCH });
      await karta.addInitScript(() => {
        globalThis.powiadomienia = [];
        globalThis.Notification = class {
          static permission = 'granted';
          static requestPermission() { return Promise.resolve('granted'); }
          constructor(tytul, opcje) { powiadomienia.push([tytul, opcje.body, opcje.requireInteraction]); }
        };
      });
      await karta.goto(adres);
      await karta.waitForSelector('#wklejanie:not([hidden])');
      await karta.clock.pauseAt(PRZED_FEJKIEM);
      await wklej(karta, tabela, 'wczytaj');
      await karta.clock.runFor(124000);
      assert.deepEqual(await karta.evaluate(() => powiadomienia),
        [['fejk o 22:41:03', '#3 fejk → 511|598', false]]);
      assert.deepEqual(bledy, []);
    } finally {
      await karta.evaluate(() => localStorage.clear()).catch(() => {});
      await karta.close();
    }
  });

  // Labels from a schedule: markup, entities, control characters, a 100 KB
  // line; the row after each keeps its own label.
  const dlugi = 'OFF ' + '<b>x</b>&amp;'.repeat(8000);
  for (const [opis, etykieta, pokazana] of [
    ['obrazek z onerror', '<img src=x onerror="window.zlo=1">', '<img src=x onerror="window.zlo=1">'],
    ['odnośnik i encja', 'OFF & szlachta <a href="javascript:window.zlo=1">&amp;</a>',
      'OFF & szlachta <a href="javascript:window.zlo=1">&amp;</a>'],
    // A right-to-left override stays inside the label's own isolate.
    ['znaki sterujące', 'OFF\u0000\u0007\u001b\u202eszlachta', '\u2068OFF\ufffd\u0007\u001b\u202eszlachta\u2069'],
    ['linia 100 KB', dlugi, dlugi],
  ]) {
    test(`etykieta (${opis}) pokazuje się dosłownie i nic nie uruchamia`, async () => {
      const karta = await kontekst.newPage();
      const wiersz = (typ, czas, cel) => `[*][b]${typ}[/b][|][coord]499|612[/coord][|][coord]511|598[/coord][|]${czas}[|]` +
        `[url=https://pl231.wojowia.pl/game.php?village=10412&screen=place&target=${cel}&att_axe=3641]Wyślij[/url]\n`;
      try {
        await karta.clock.install({ time: PRZED_FEJKIEM - ROZRUCH });
        await karta.goto(adres);
        await karta.waitForSelector('#wklejanie:not([hidden])');
        await karta.clock.pauseAt(PRZED_FEJKIEM);
        await wklej(karta, '[table]\n[**]Jednostka[||]Z wioski[||]Do wioski[||]Czas wyjścia[||]Rozkaz[/**]\n' +
          wiersz(etykieta, '16.12 9:2:51', 22870) + wiersz('FEJK', '16.12 9:3:00', 22871) + '[/table]\n', 'wczytaj');
        assert.deepEqual(await karta.locator('#lista .wiersz__typ').allTextContents(), [pokazana, 'FEJK']);
        assert.equal(await karta.locator('#lista img, #lista a[href^="javascript"], #lista b, #filtry img').count(), 0);
        assert.equal(await karta.evaluate(() => globalThis.zlo), undefined);
      } finally {
        await karta.evaluate(() => localStorage.clear()).catch(() => {});
        await karta.close();
      }
    });
  }
});

describe('dane świata przez most hosta', () => {
  // One order from village 10412 on each of two worlds; the village belongs
  // to Kowal on pl231 and to Nowak on pl232, and the nick is "ja".
  const wiersz = (nr, swiat, czas) => `[*]${nr}[|][url=https://${swiat}.wojowia.pl/game.php?village=10412&screen=place` +
    `&target=2287${nr}]Wyślij FEJK[/url][|][|]0[|]-[|]2026-12-15 ${czas}-${czas}[|][|][coord]499|612[/coord]` +
    '[|][coord]511|598[/coord]\n';
  const rozpiska = '[table]\n[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]\n' +
    wiersz(1, 'pl231', '22:41:03') + wiersz(2, 'pl232', '22:45:00') + '[/table]\n';

  test('dwa światy odpowiadające odwrotnie: każdy podpisuje tylko swoje rozkazy, cache raz do pliku hosta', async () => {
    const karta = await kontekst.newPage();
    const bledy = [];
    karta.on('pageerror', (b) => bledy.push(String(b)));
    try {
      // The clock is the context's: earlier tests may have held it; this one runs.
      await karta.clock.install({ time: new Date('2026-12-15T20:00:00Z') });
      await karta.clock.resume();
      await karta.addInitScript(({ rozpiska }) => {
        localStorage.setItem('rozpiska:sesja', JSON.stringify({ tekst: rozpiska, nick: 'ja' }));
        // Generated map files of a world whose village 10412 belongs to `wlasciciel`.
        const mapa = (wlasciciel) => {
          const wioski = ['10412,Gniazdo,499,612,7,300,1'];
          for (let i = 0; i < 300; i++) wioski.push(`${20000 + i},Wioska+${i},${400 + (i % 100)},${500 + Math.floor(i / 100)},${i % 2 ? 8 : 0},100,${i + 2}`);
          return {
            'village.txt.gz': wioski.join('\n') + '\n',
            'player.txt.gz': `7,${wlasciciel},1,1,300,1\n8,ja,0,150,15000,2\n`,
            'ally.txt.gz': '1,Plemi%C4%99,PL,1,1,300,300,1\n',
          };
        };
        globalThis.czekajace = [];
        globalThis.mostTykacza = {
          wywolania: [],
          wywolaj(nazwa, a) {
            this.wywolania.push(nazwa);
            // The write's bytes go to a one-time address of the page's origin.
            if (nazwa === 'dane_swiata_zapis') return Promise.resolve({ adres: `/jednorazowe/z${this.wywolania.length}` });
            if (nazwa !== 'pobierz_dane') return Promise.resolve(null);
            const swiat = a.adres.slice('https://'.length, a.adres.indexOf('.'));
            const plik = a.adres.slice(a.adres.lastIndexOf('/') + 1);
            const tekst = mapa(swiat === 'pl231' ? 'Kowal' : 'Nowak')[plik];
            // pl232's bodies are bytes under one-time addresses, pl231's text in the answer.
            const odpowiedz = swiat === 'pl232'
              ? { status: 200, naglowki: { etag: `"${swiat}"` }, adres: `/jednorazowe/${swiat}-${plik}` }
              : { status: 200, naglowki: { etag: `"${swiat}"` }, tekst };
            // pl231 waits until the test lets it go: pl232 answers first.
            if (swiat === 'pl231') return new Promise((gotowe) => czekajace.push(() => gotowe(odpowiedz)));
            return Promise.resolve(odpowiedz);
          },
          nasluchuj() {},
          otworz() { return Promise.resolve(); },
        };
      }, { rozpiska });
      // The host's one-time addresses: pl232's map files to fetch, the cache's bytes posted.
      const zapisy = [];
      let poDwochZapisach;
      const dwaZapisy = new Promise((gotowe) => { poDwochZapisach = gotowe; });
      await karta.route('**/jednorazowe/**', async (trasa) => {
        const zadanie = trasa.request();
        const nazwa = zadanie.url().slice(zadanie.url().lastIndexOf('/') + 1);
        if (zadanie.method() === 'POST') {
          zapisy.push(zadanie.postDataBuffer());
          if (zapisy.length === 2) poDwochZapisach();
          return trasa.fulfill({ status: 200, body: '' });
        }
        const pliki = {
          'pl232-village.txt.gz': '10412,Gniazdo,499,612,7,300,1\n',
          'pl232-player.txt.gz': '7,Nowak,1,1,300,1\n8,ja,0,150,15000,2\n',
          'pl232-ally.txt.gz': '1,Plemi%C4%99,PL,1,1,300,300,1\n',
        };
        return trasa.fulfill({ status: 200, contentType: 'text/plain; charset=utf-8', body: pliki[nazwa] });
      });
      await karta.goto(adres);
      await karta.waitForSelector('.wiersz__konto');
      const konta = () => karta.$$eval('.wiersz', (w) => w.map((el) => [el.dataset.nr,
        el.querySelector('.wiersz__konto')?.textContent ?? null]));
      assert.deepEqual(await konta(), [['1', null], ['2', '↪ Nowak']]);

      await karta.evaluate(() => czekajace.forEach((f) => f()));
      await karta.waitForFunction(() => document.querySelectorAll('.wiersz__konto').length === 2);
      assert.deepEqual(await konta(), [['1', '↪ Kowal'], ['2', '↪ Nowak']]);
      const most = await karta.evaluate(() => ({
        wywolania: mostTykacza.wywolania.filter((n) => !/^(ustaw_tooltip|czuwaj|uruchamiaj_po_zalogowaniu)$/.test(n)),
        lokalnie: localStorage.getItem('dane-swiata:cache'),
      }));
      // The stored cache is read once before any fetch; inside the host it
      // never goes to the page's storage.
      assert.equal(most.wywolania[0], 'dane_swiata_odczyt');
      assert.equal(most.wywolania.filter((n) => n === 'pobierz_dane').length, 6);
      assert.equal(most.lokalnie, null);
      await dwaZapisy;
      // The host's file takes the compact form: per entry a header line
      // (key, validators, time, count, byte length) and its records.
      const kluczeCache = (b) => {
        const wynik = [];
        for (let p = b.indexOf(10) + 1; p < b.length;) {
          const k = b.indexOf(10, p);
          const pola = b.subarray(p, k).toString('utf8').split('\t');
          wynik.push(pola[0]);
          p = k + 1 + Number(pola[5]);
        }
        return wynik;
      };
      const klucze = zapisy.map(kluczeCache);
      assert.deepEqual(klucze.at(-1).sort(), ['pl231:gracze', 'pl231:wioski', 'pl231:wojowia',
        'pl232:gracze', 'pl232:wioski', 'pl232:wojowia']);
      // One write per world: pl232's three files, then pl231's.
      assert.equal(klucze.length, 2, `${klucze.length} zapisów`);
      assert.deepEqual(bledy, []);
    } finally {
      await karta.evaluate(() => localStorage.clear()).catch(() => {});
      await karta.close();
    }
  });
});
