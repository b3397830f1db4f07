// The settings view in headless Chromium: every control as a user works it,
// with the browser's own storage, download, file chooser and clipboard
// (pomocnik.mjs holds the set-up).

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  adres, katalogZrzutow, kontekst, korzenRepo, przegladarkaDlaTestow, ROZRUCH,
} from './pomocnik.mjs';

przegladarkaDlaTestow();

const tabela = readFileSync(path.join(korzenRepo, 'przyklady', 'tabela.txt'), 'utf8');
const katalog = mkdtempSync(path.join(os.tmpdir(), 'tykacz-ustawienia-'));
process.on('exit', () => rmSync(katalog, { recursive: true, force: true }));

// A tab on an empty storage (but for `pamiec`), shown the settings. The
// storage is set on an empty page of the same origin, so that nothing an
// earlier test stored starts first.
// With `zegar` the page starts on a running clock and is then held there.
async function ustawienia({ pamiec = {}, przedStartem, zegar } = {}) {
  const karta = await kontekst.newPage();
  if (zegar) await karta.clock.install({ time: zegar - ROZRUCH });
  if (przedStartem) await karta.addInitScript(przedStartem);
  const pusta = new URL('/pusta', adres).href;
  await karta.route(pusta, (r) => r.fulfill({ contentType: 'text/html', body: '<!DOCTYPE html>' }));
  await karta.goto(pusta);
  await karta.evaluate((p) => {
    localStorage.clear();
    for (const [k, w] of Object.entries(p)) localStorage.setItem(k, w);
  }, pamiec);
  await karta.goto(adres);
  await karta.waitForSelector('#wklejanie:not([hidden])');
  if (zegar) await karta.clock.pauseAt(zegar);
  await karta.click('#przycisk-ustawienia');
  return { karta };
}

async function wczytajTabele(karta) {
  await karta.click('#wroc-do-planu');
  await karta.fill('#wejscie', tabela);
  await karta.click('#wczytaj');
  await karta.waitForSelector('#plan:not([hidden])');
  await karta.click('#przycisk-ustawienia');
}

const sesja = (karta) => karta.evaluate(() => JSON.parse(localStorage.getItem('rozpiska:sesja')));
const komunikat = async (karta) => ((await karta.isVisible('#komunikat')) ? karta.textContent('#komunikat') : '');

// What zbarimg reads from a picture, or '' for no code.
function odczytajQr(plik) {
  try {
    return execFileSync('zbarimg', ['--raw', '-q', plik], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

describe('czas alarmu, grupowanie, nick', () => {
  test('wyprzedzenie: minuty, błąd z zapisanym po wyjściu, puste to 01:00, przetrwa przeładowanie', async () => {
    const { karta } = await ustawienia();
    const wpisz = async (tekst) => {
      await karta.fill('#wyprzedzenie', tekst);
      await karta.locator('#wyprzedzenie').blur();
    };
    await wpisz('2');
    assert.equal(await karta.inputValue('#wyprzedzenie'), '02:00');
    assert.equal((await sesja(karta)).wyprzedzenieMs, 120000);

    await wpisz('2:75');
    assert.equal(await komunikat(karta), 'Nie rozumiem tego czasu. Użyj formatu 2 (minuty) albo 2:30 (minuty i sekundy).');
    assert.equal(await karta.inputValue('#wyprzedzenie'), '02:00');
    assert.equal((await sesja(karta)).wyprzedzenieMs, 120000);

    // Enter keeps the focus and the text; leaving shows what holds.
    await karta.fill('#wyprzedzenie', 'x');
    await karta.press('#wyprzedzenie', 'Enter');
    assert.equal(await karta.inputValue('#wyprzedzenie'), 'x');
    await karta.locator('#wyprzedzenie').blur();
    assert.equal(await karta.inputValue('#wyprzedzenie'), '02:00');

    await wpisz('');
    assert.equal(await karta.inputValue('#wyprzedzenie'), '01:00');
    assert.equal(await komunikat(karta), '');
    await wpisz('3:30');
    await karta.reload();
    await karta.waitForSelector('#wklejanie:not([hidden])');
    assert.equal(await karta.inputValue('#wyprzedzenie'), '03:30');
    await karta.close();
  });

  test('grupowanie i nick zapisują się od razu i wracają po przeładowaniu', async () => {
    const { karta } = await ustawienia();
    await wczytajTabele(karta);
    await karta.click('label:has(#grupowanie)');
    assert.equal((await sesja(karta)).grupowanie, true);

    await karta.locator('#nick').pressSequentially('Al');
    assert.equal((await sesja(karta)).nick, 'Al');
    await karta.locator('#nick').pressSequentially('a ');
    assert.equal((await sesja(karta)).nick, 'Ala');
    // No world data here: the hint says so rather than nothing.
    assert.notEqual(await karta.textContent('#nick-podpowiedz'), '');

    await karta.reload();
    await karta.waitForSelector('#plan:not([hidden])');
    assert.equal(await karta.isChecked('#grupowanie'), true);
    assert.equal(await karta.inputValue('#nick'), 'Ala');
    await karta.close();
  });
});

describe('podpowiedź nicka bez danych świata', () => {
  test('pobranie się nie udało: mówi to i wraca do zwykłej, gdy dane dotrą', async () => {
    const { karta } = await ustawienia({
      przedStartem: () => {
        // The host's fetch: no network until the test lets the world's files through.
        globalThis.bezSieci = true;
        globalThis.mostTykacza = {
          wywolaj(nazwa, a) {
            if (nazwa !== 'pobierz_dane' || bezSieci) return Promise.resolve(null);
            const pliki = { 'village.txt.gz': '10412,Gniazdo,499,612,7,300,1\n', 'player.txt.gz': '7,Ala,0,1,300,1\n', 'ally.txt.gz': '' };
            return Promise.resolve({ status: 200, naglowki: {}, tekst: pliki[a.adres.slice(a.adres.lastIndexOf('/') + 1)] });
          },
          nasluchuj() {},
          otworz() { return Promise.resolve(); },
        };
      },
    });
    await karta.fill('#nick', 'Ala');
    await wczytajTabele(karta);
    await karta.waitForFunction(() => document.getElementById('nick-podpowiedz').textContent.startsWith('Nie udało'));
    assert.equal(await karta.textContent('#nick-podpowiedz'),
      'Nie udało się pobrać danych świata, więc wioski widać jako współrzędne. Sprawdzę, gdy dane dotrą.');

    // The network is back: the next schedule of that world brings its data.
    await karta.evaluate(() => { globalThis.bezSieci = false; });
    await karta.click('#wroc-do-planu');
    await karta.click('#przycisk-dodaj');
    await karta.fill('#wejscie', tabela.replace('target=22870]', 'target=22999]'));
    await karta.click('#dodaj');
    await karta.click('#przycisk-ustawienia');
    await karta.waitForFunction(() => document.getElementById('nick-podpowiedz').textContent === 'znaleziony: 231');
    await karta.close();
  });
});

describe('push na telefon', () => {
  test('kanał losowany przy pierwszym włączeniu zostaje, parowanie rysuje kod adresu subskrypcji', async () => {
    const { karta } = await ustawienia();
    assert.equal(await karta.isVisible('#push-szczegoly'), false);
    await karta.click('label:has(#push-wlaczony)');
    const kanal = await karta.inputValue('#push-kanal');
    assert.match(kanal, /^wojowia-[a-z0-9]{10}$/);
    assert.equal((await sesja(karta)).push.kanal, kanal);

    await karta.click('label:has(#push-wlaczony)');
    assert.equal(await karta.isVisible('#push-szczegoly'), false);
    await karta.click('label:has(#push-wlaczony)');
    assert.equal(await karta.inputValue('#push-kanal'), kanal);

    await karta.click('#push-podlacz');
    assert.equal(await karta.getAttribute('#push-podlacz', 'aria-expanded'), 'true');
    assert.equal(await karta.isVisible('#push-parowanie'), true);
    mkdirSync(katalogZrzutow, { recursive: true });
    for (const motyw of ['ciemny', 'jasny']) {
      await karta.selectOption('#motyw', motyw);
      const plik = path.join(katalog, `qr-${motyw}.png`);
      await karta.locator('#push-qr').screenshot({ path: plik });
      assert.equal(odczytajQr(plik), `ntfy://ntfy.sh/${kanal}`, `the code in the ${motyw} theme`);
      // White ground and a 4 px border around the 174 px drawing, unscaled.
      const tlo = await karta.evaluate(() => {
        const el = document.getElementById('push-qr');
        const s = getComputedStyle(el);
        return [s.backgroundColor, s.paddingTop, el.width, el.clientWidth - 2 * parseFloat(s.paddingLeft)];
      });
      assert.deepEqual(tlo, ['rgb(255, 255, 255)', '4px', 174, 174]);
      await karta.screenshot({ path: path.join(katalogZrzutow, `ustawienia-parowanie-${motyw}.png`), fullPage: true });
    }

    // A new channel: saved, and its code drawn at once.
    await karta.click('#push-nowy');
    const nowy = await karta.inputValue('#push-kanal');
    assert.notEqual(nowy, kanal);
    assert.equal((await sesja(karta)).push.kanal, nowy);
    await karta.locator('#push-qr').screenshot({ path: path.join(katalog, 'qr-nowy.png') });
    assert.equal(odczytajQr(path.join(katalog, 'qr-nowy.png')), `ntfy://ntfy.sh/${nowy}`);

    // Switching push off closes pairing.
    await karta.click('label:has(#push-wlaczony)');
    await karta.click('label:has(#push-wlaczony)');
    assert.equal(await karta.isVisible('#push-parowanie'), false);
    assert.equal(await karta.getAttribute('#push-podlacz', 'aria-expanded'), 'false');
    await karta.close();
  });

  test('kopiuj: do schowka, a bez niego zaznacza nazwę do skopiowania ręcznie', async () => {
    await kontekst.grantPermissions(['clipboard-read', 'clipboard-write']);
    const pamiec = { 'rozpiska:sesja': JSON.stringify({ tekst: '', push: { wlaczony: true, kanal: 'wojowia-kopia12345' } }) };
    let { karta } = await ustawienia({ pamiec });
    await karta.click('#push-kopiuj');
    await karta.waitForFunction(() => !document.getElementById('komunikat').hidden);
    assert.equal(await komunikat(karta), 'Skopiowano nazwę kanału.');
    assert.equal(await karta.evaluate(() => navigator.clipboard.readText()), 'wojowia-kopia12345');
    await karta.close();

    ({ karta } = await ustawienia({
      pamiec,
      przedStartem: () => Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined }),
    }));
    await karta.click('#push-kopiuj');
    await karta.waitForFunction(() => !document.getElementById('komunikat').hidden);
    assert.equal(await komunikat(karta), 'Nie mam dostępu do schowka — skopiuj zaznaczoną nazwę ręcznie.');
    const zaznaczenie = await karta.evaluate(() => {
      const el = document.activeElement;
      return [el.id, el.value.slice(el.selectionStart, el.selectionEnd)];
    });
    assert.deepEqual(zaznaczenie, ['push-kanal', 'wojowia-kopia12345']);
    await karta.close();
  });

  test('wyślij testowe: bez kanału, poza hostem i przez most hosta', async () => {
    let { karta } = await ustawienia();
    await karta.click('label:has(#push-wlaczony)');
    await karta.fill('#push-kanal', '');
    await karta.locator('#push-kanal').blur();
    await karta.click('#push-test');
    assert.equal(await komunikat(karta), 'Najpierw włącz push i podaj nazwę kanału.');
    await karta.fill('#push-kanal', ' wojowia-test ');
    await karta.locator('#push-kanal').blur();
    await karta.click('#push-test');
    await karta.waitForFunction(() => document.getElementById('komunikat').textContent.startsWith('Nie udało się wysłać'));
    assert.equal(await komunikat(karta), 'Nie udało się wysłać. Push działa tylko w aplikacji, nie w przeglądarce.');
    await karta.close();

    ({ karta } = await ustawienia({
      pamiec: { 'rozpiska:sesja': JSON.stringify({ tekst: '', push: { wlaczony: true, kanal: 'wojowia-test' } }) },
      przedStartem: () => {
        globalThis.mostTykacza = {
          wywolania: [],
          wywolaj(nazwa, argumenty) { this.wywolania.push([nazwa, argumenty]); return Promise.resolve(null); },
          nasluchuj() {},
          otworz() { return Promise.resolve(); },
        };
      },
    }));
    await karta.click('#push-test');
    await karta.waitForFunction(() => !document.getElementById('komunikat').hidden);
    assert.equal(await komunikat(karta), 'Wysłano powiadomienie próbne — sprawdź telefon.');
    const wyslane = await karta.evaluate(() => globalThis.mostTykacza.wywolania.filter(([n]) => n === 'wyslij_push'));
    assert.deepEqual(wyslane, [['wyslij_push', {
      url: 'https://ntfy.sh/',
      ladunek: { topic: 'wojowia-test', title: 'Wojowia Alarm — test', message: 'Jeśli to widzisz, push działa.', priority: 3 },
    }]]);
    await karta.close();
  });
});

describe('własny serwer push', () => {
  test('pole serwera: bez schematu błąd od razu, zapis w sesji, test i kod parowania na nim, puste to domyślny', async () => {
    const { karta } = await ustawienia({
      pamiec: { 'rozpiska:sesja': JSON.stringify({ tekst: '', push: { wlaczony: true, kanal: 'wojowia-test' } }) },
      przedStartem: () => {
        globalThis.mostTykacza = {
          wywolania: [],
          wywolaj(nazwa, argumenty) { this.wywolania.push([nazwa, argumenty]); return Promise.resolve(null); },
          nasluchuj() {},
          otworz() { return Promise.resolve(); },
        };
      },
    });
    assert.deepEqual([await karta.inputValue('#push-serwer'), await karta.getAttribute('#push-serwer', 'placeholder')],
      ['', 'https://ntfy.sh']);
    const wpisz = async (tekst) => {
      await karta.fill('#push-serwer', tekst);
      await karta.locator('#push-serwer').blur();
    };
    await wpisz('push.example.org');
    assert.equal(await komunikat(karta), 'Adres serwera push zaczyna się od https:// (albo http://), np. https://ntfy.example.org.');
    assert.deepEqual((await sesja(karta)).push, { wlaczony: true, kanal: 'wojowia-test' }, 'nothing saved');

    await wpisz(' https://push.example.org/ntfy/ ');
    assert.equal(await komunikat(karta), '');
    assert.equal((await sesja(karta)).push.serwer, 'https://push.example.org/ntfy/');
    await karta.click('#push-test');
    const [[, wyslany]] = await karta.evaluate(() => mostTykacza.wywolania.filter(([n]) => n === 'wyslij_push'));
    assert.equal(wyslany.url, 'https://push.example.org/ntfy/');
    await karta.click('#push-podlacz');
    await karta.locator('#push-qr').screenshot({ path: path.join(katalog, 'qr-serwer.png') });
    assert.equal(odczytajQr(path.join(katalog, 'qr-serwer.png')), 'ntfy://push.example.org/ntfy/wojowia-test');
    // A private server without TLS: the phone app must not try https.
    await wpisz('http://192.168.1.5:8080');
    await karta.locator('#push-qr').screenshot({ path: path.join(katalog, 'qr-jawny.png') });
    assert.equal(odczytajQr(path.join(katalog, 'qr-jawny.png')), 'ntfy://192.168.1.5:8080/wojowia-test?secure=false');
    await wpisz(' https://push.example.org/ntfy/ ');

    await karta.reload();
    await karta.waitForSelector('#wklejanie:not([hidden])');
    await karta.click('#przycisk-ustawienia');
    assert.equal(await karta.inputValue('#push-serwer'), 'https://push.example.org/ntfy/');
    await wpisz('');
    assert.equal((await sesja(karta)).push.serwer, 'https://ntfy.sh');
    await karta.close();
  });
});

describe('próba dźwięku', () => {
  test('▶ Próba dźwięku gra raz zwykłą serię; puste plany nie mają zapisu do pliku', async () => {
    // An audio clock standing at 2 s that records what is scheduled.
    const { karta } = await ustawienia({ przedStartem: () => {
      globalThis.tony = [];
      globalThis.AudioContext = class {
        constructor() { this.currentTime = 2; this.state = 'running'; this.destination = {}; }
        resume() { return Promise.resolve(); }
        createGain() {
          const param = { setValueAtTime() {}, linearRampToValueAtTime() {}, exponentialRampToValueAtTime() {} };
          return { gain: param, connect() {} };
        }
        createOscillator() {
          const o = { frequency: { value: 0, setValueAtTime(v) { this.value = v; } }, connect() {}, stop() {},
            start(t) { tony.push([o.type, o.frequency.value, t]); } };
          return o;
        }
      };
    } });
    assert.equal(await karta.isVisible('#zapisz-plik'), false, 'nothing to save without a plan');
    await karta.click('#proba-dzwieku');
    assert.deepEqual((await karta.evaluate(() => tony)).map(([, f]) => f), [880, 660, 880, 660]);
    mkdirSync(katalogZrzutow, { recursive: true });
    for (const motyw of ['ciemny', 'jasny']) {
      await karta.selectOption('#motyw', motyw);
      await karta.screenshot({ path: path.join(katalogZrzutow, `ustawienia-proba-dzwieku-${motyw}.png`) });
    }
    await karta.close();
  });
});

describe('plik rozpiski', () => {
  test('zapisany plik wczytuje się z postępem, dwa razy z rzędu, a złe pliki mówią dlaczego', async () => {
    const { karta } = await ustawienia();
    const pytania = [];
    karta.on('dialog', (d) => { pytania.push(d.message()); d.accept(); });
    await karta.fill('#wyprzedzenie', '2');
    await karta.locator('#wyprzedzenie').blur();
    await wczytajTabele(karta);

    const [pobranie] = await Promise.all([karta.waitForEvent('download'), karta.click('#zapisz-plik')]);
    assert.match(pobranie.suggestedFilename(), /^rozpiska-\d{8}-\d{4}\.json$/);
    const zapisany = path.join(katalog, pobranie.suggestedFilename());
    await pobranie.saveAs(zapisany);
    const tekst = readFileSync(zapisany, 'utf8');
    assert.ok(tekst.startsWith('{\n  "wersja": 1,\n  "zapisano": "'), tekst.slice(0, 40));
    const plik = JSON.parse(tekst);
    assert.equal(plik.tekst, tabela);
    assert.equal(plik.wyprzedzenieMs, 120000);
    assert.equal(Object.keys(plik.stan).length, 4);

    // The first order done in the file, and a field of a later version.
    const [pierwszy] = Object.keys(plik.stan);
    plik.stan[pierwszy].status = 'zrobiony';
    plik.cosNowego = { wersja: 2 };
    const zPostepem = path.join(katalog, 'z-postepem.json');
    writeFileSync(zPostepem, JSON.stringify(plik, null, 2));

    const wybierz = async (sciezka) => {
      const [wybor] = await Promise.all([karta.waitForEvent('filechooser'), karta.click('#wczytaj-plik')]);
      await wybor.setFiles(sciezka);
    };
    // Another lead time first: the file brings its own back.
    await karta.fill('#wyprzedzenie', '5');
    await karta.locator('#wyprzedzenie').blur();
    await wybierz(zPostepem);
    await karta.waitForSelector('#plan:not([hidden])');
    // Loaded over a plan, the file asks as a paste does.
    assert.deepEqual(pytania, ['Zastąpić cały plan nową rozpiską?\n\nPostęp obecnych rozkazów przepadnie.']);
    assert.equal(await karta.textContent('#licznik-zrealizowane'), '1');
    assert.equal(await karta.textContent('#licznik-plan'), '3');
    assert.equal(await karta.inputValue('#plik'), '');

    // The same file again loads again.
    await karta.click('#przycisk-ustawienia');
    await karta.fill('#wyprzedzenie', '5');
    await karta.locator('#wyprzedzenie').blur();
    await wybierz(zPostepem);
    await karta.waitForSelector('#plan:not([hidden])');
    assert.equal((await sesja(karta)).wyprzedzenieMs, 120000);

    const zle = [
      ['bez-tekstu.json', JSON.stringify({ wersja: 1, stan: {} }), 'Ten plik nie wygląda na zapisaną rozpiskę.'],
      ['notatka.json', 'to nie jest JSON', 'Nie udało się odczytać pliku — czy to na pewno zapis z tego narzędzia?'],
    ];
    for (const [nazwa, tresc, blad] of zle) {
      if (!(await karta.isVisible('#ustawienia'))) await karta.click('#przycisk-ustawienia');
      writeFileSync(path.join(katalog, nazwa), tresc);
      await wybierz(path.join(katalog, nazwa));
      await karta.waitForFunction((b) => document.getElementById('komunikat').textContent === b, blad);
      assert.equal(await karta.isVisible('#ustawienia'), true);
      assert.equal(await karta.textContent('#licznik-plan'), '3', nazwa);
      assert.equal(await karta.inputValue('#plik'), '');
    }
    assert.equal(pytania.length, 2, 'nothing asked about files that cannot replace the plan');
    await karta.close();
  });
});

describe('plik połączonej rozpiski', () => {
  const przyklad = (nazwa) => readFileSync(path.join(korzenRepo, 'przyklady', nazwa), 'utf8');
  // Both tabs, row by row: number, time, label with its star.
  const wszystkieWiersze = async (karta) => {
    const wynik = [];
    for (const zakladka of ['plan', 'zrealizowane']) {
      await karta.click(`#zakladka-${zakladka}`);
      wynik.push(await karta.$$eval('#lista .wiersz', (w) => w.map((el) =>
        `${el.dataset.nr} ${el.querySelector('.wiersz__czas').textContent} ${el.querySelector('.wiersz__typ').textContent}`)));
    }
    await karta.click('#zakladka-plan');
    return wynik;
  };

  test('pięć formatów dołączonych do siebie wraca z pliku całe, z postępem', async () => {
    const { karta } = await ustawienia();
    karta.on('dialog', (d) => d.accept());
    await wczytajTabele(karta);
    await karta.click('#wroc-do-planu');
    for (const nazwa of ['standard.txt', 'planer.txt', 'snipe.txt', 'prosty.txt']) {
      await karta.click('#przycisk-dodaj');
      await karta.fill('#wejscie', przyklad(nazwa));
      await karta.click('#dodaj');
      await karta.waitForSelector('#wklejanie', { state: 'hidden' });
    }
    // Three done, one starred.
    await karta.click('#przycisk-zaznacz');
    for (const nr of ['2', '5', '9']) await karta.click(`#lista .wiersz[data-nr="${nr}"]`);
    await karta.click('#zazn-zrobione');
    await karta.click('#lista .wiersz[data-nr="3"]');
    await karta.click('#zazn-priorytet');
    await karta.click('#przycisk-zaznacz');
    const przed = await wszystkieWiersze(karta);
    assert.equal(przed[1].length, 3);
    assert.ok(przed[0].length + przed[1].length >= 15, `${przed[0].length + przed[1].length} orders`);

    await karta.click('#przycisk-ustawienia');
    const [pobranie] = await Promise.all([karta.waitForEvent('download'), karta.click('#zapisz-plik')]);
    const zapisany = path.join(katalog, 'polaczona.json');
    await pobranie.saveAs(zapisany);
    const plik = JSON.parse(readFileSync(zapisany, 'utf8'));
    // A reader without parts gets the first schedule whole.
    assert.equal(plik.tekst, tabela);
    assert.equal(plik.czesci.length, 5);

    // Another plan first, so that the file has to bring everything back.
    await karta.click('#przycisk-dodaj');
    await karta.fill('#wejscie', tabela);
    await karta.click('#wczytaj');
    assert.equal(await karta.textContent('#licznik-zrealizowane'), '0');
    await karta.click('#przycisk-ustawienia');
    const [wybor] = await Promise.all([karta.waitForEvent('filechooser'), karta.click('#wczytaj-plik')]);
    await wybor.setFiles(zapisany);
    await karta.waitForSelector('#plan:not([hidden])');
    assert.deepEqual(await wszystkieWiersze(karta), przed);
    await karta.close();
  });
});

describe('motyw, powiększenie, od zera', () => {
  test('motyw i powiększenie z listy i z sesji', async () => {
    let { karta } = await ustawienia({ pamiec: { 'rozpiska:sesja': JSON.stringify({ tekst: '', motyw: 'jasny', zoom: 80 }) } });
    assert.equal(await karta.getAttribute('html', 'data-motyw'), 'jasny');
    assert.deepEqual(await karta.$$eval('#motyw option', (o) => o.map((x) => [x.value, x.textContent])),
      [['ciemny', 'Ciemny'], ['jasny', 'Jasny']]);
    // A zoom the list does not offer is applied all the same.
    assert.equal(await karta.evaluate(() => document.documentElement.style.zoom), '0.8');
    await karta.selectOption('#zoom', '125');
    assert.equal(await karta.evaluate(() => document.documentElement.style.zoom), '1.25');
    await karta.selectOption('#motyw', 'ciemny');
    assert.deepEqual([(await sesja(karta)).motyw, (await sesja(karta)).zoom], ['ciemny', 125]);
    await karta.close();

    ({ karta } = await ustawienia({ pamiec: { 'rozpiska:sesja': JSON.stringify({ tekst: '', skorka: 'jasny', motyw: 'rozowy' }) } }));
    assert.equal(await karta.getAttribute('html', 'data-motyw'), 'ciemny');
    assert.equal(await karta.inputValue('#motyw'), 'ciemny');
    await karta.close();
  });

  test('zacznij od zera pyta tylko przy rozpisce i zapomina wszystko poza danymi świata', async () => {
    const { karta } = await ustawienia({ pamiec: { 'dane-swiata:cache': '{"wersja":0}' } });
    const pytania = [];
    let odpowiedz = false;
    karta.on('dialog', (d) => { pytania.push(d.message()); (odpowiedz ? d.accept() : d.dismiss()); });

    // Settings of every kind, then a schedule.
    await karta.fill('#nick', 'Ala');
    await karta.selectOption('#motyw', 'jasny');
    await karta.selectOption('#zoom', '150');
    await karta.click('label:has(#push-wlaczony)');
    await karta.fill('#wyprzedzenie', '4');
    await karta.locator('#wyprzedzenie').blur();
    await wczytajTabele(karta);
    const klucze = await karta.evaluate(() => Object.keys(localStorage).sort());
    assert.equal(klucze.length, 3, klucze.join());

    await karta.click('#restartuj');
    assert.deepEqual(pytania, ['Zacząć od zera?\n\nRozpiska i wszystkie ustawienia zostaną usunięte.']);
    assert.deepEqual(await karta.evaluate(() => Object.keys(localStorage).sort()), klucze);

    odpowiedz = true;
    await Promise.all([karta.waitForEvent('load'), karta.click('#restartuj')]);
    await karta.waitForSelector('#wklejanie:not([hidden])');
    assert.deepEqual(await karta.evaluate(() => Object.keys(localStorage)), ['dane-swiata:cache']);
    await karta.click('#przycisk-ustawienia');
    assert.deepEqual(await karta.evaluate(() => [
      document.getElementById('nick').value, document.documentElement.dataset.motyw,
      document.documentElement.style.zoom, document.getElementById('push-wlaczony').checked,
      document.getElementById('wyprzedzenie').value]), ['', 'ciemny', '', false, '01:00']);

    // Nothing loaded: nothing to ask.
    await Promise.all([karta.waitForEvent('load'), karta.click('#restartuj')]);
    assert.equal(pytania.length, 2);
    await karta.close();
  });
});

describe('wygląd przy 440 px', () => {
  test('pole wyboru obok swojego tekstu; zrzuty ustawień w obu motywach', async () => {
    const { karta } = await ustawienia();
    await wczytajTabele(karta);
    await karta.click('label:has(#push-wlaczony)');
    for (const id of ['grupowanie', 'push-wlaczony']) {
      const uklad = await karta.evaluate((i) => {
        const pole = document.getElementById(i);
        const tekst = [...pole.parentElement.childNodes].find((n) => n.nodeType === 3 && n.textContent.trim());
        const zakres = document.createRange();
        zakres.selectNodeContents(tekst);
        const p = pole.getBoundingClientRect();
        const t = zakres.getClientRects()[0];
        return { poleDol: p.bottom, tekstGora: t.top, poleOd: p.right, tekstOd: t.left };
      }, id);
      assert.ok(uklad.tekstGora < uklad.poleDol && uklad.tekstOd > uklad.poleOd, `${id}: ${JSON.stringify(uklad)}`);
    }
    mkdirSync(katalogZrzutow, { recursive: true });
    for (const motyw of ['ciemny', 'jasny']) {
      await karta.selectOption('#motyw', motyw);
      await karta.screenshot({ path: path.join(katalogZrzutow, `ustawienia-440-${motyw}.png`), fullPage: true });
    }
    await karta.close();
  });
});

describe('komputer bez snu i start po zalogowaniu', () => {
  // The sample table at 22:38:00 on 15 December: the fake rings at 22:40:03,
  // the support's window (the last send) closes at 8:00.
  const PRZED_FEJKIEM = Date.parse('2026-12-15T21:38:00Z');
  // A host whose `czuwaj` answers `odpowiedzCzuwania` (the inhibitor held at first).
  const host = () => {
    globalThis.mostTykacza = {
      wywolania: [],
      sluchacze: {},
      wywolaj(nazwa, argumenty) {
        this.wywolania.push([nazwa, argumenty]);
        return Promise.resolve(nazwa === 'czuwaj' ? globalThis.odpowiedzCzuwania : { blad: globalThis.bladAutostartu ?? null });
      },
      nasluchuj(nazwa, obsluga) { this.sluchacze[nazwa] = obsluga; },
      otworz() { return Promise.resolve(); },
    };
    globalThis.odpowiedzCzuwania = { trzyma: true, blad: null };
  };
  const ostatnie = (karta, nazwa) => karta.evaluate(
    (n) => mostTykacza.wywolania.filter(([p]) => p === n).at(-1)?.[1], nazwa);

  test('w hoście: co trzyma, odmowa systemu, zapis w sesji, zrzuty obu motywów; poza hostem ukryte', async () => {
    const { karta } = await ustawienia({ przedStartem: host, zegar: PRZED_FEJKIEM });
    try {
      await karta.setViewportSize({ width: 440, height: 860 });
      await wczytajTabele(karta);
      assert.equal(await karta.isVisible('#ustawienia-hosta'), true);
      assert.equal(await karta.isChecked('#nie-usypiaj'), true);
      assert.equal(await karta.isChecked('#po-zalogowaniu'), false);
      assert.deepEqual(await ostatnie(karta, 'czuwaj'), {
        nieUsypiaj: true, alarm: PRZED_FEJKIEM + 123000, koniec: Date.parse('2026-12-16T07:00:00Z'),
        powod: 'Wysyłka o 22:41:03', ostrzezenie: null,
      });
      await karta.waitForFunction(() => document.getElementById('czuwanie').textContent !== '');
      assert.equal(await karta.textContent('#czuwanie'), 'Komputer nie zaśnie do 08:00 (ostatnia wysyłka)');

      await karta.check('#po-zalogowaniu');
      assert.deepEqual(await ostatnie(karta, 'uruchamiaj_po_zalogowaniu'), { wlaczony: true });
      assert.equal((await sesja(karta)).poZalogowaniu, true);

      mkdirSync(katalogZrzutow, { recursive: true });
      for (const motyw of ['ciemny', 'jasny']) {
        await karta.selectOption('#motyw', motyw);
        await karta.locator('#ustawienia-hosta').scrollIntoViewIfNeeded();
        await karta.screenshot({ path: path.join(katalogZrzutow, `ustawienia-czuwanie-${motyw}.png`) });
      }

      // The system refuses; the setting turned off is saved and told, and its line goes.
      await karta.evaluate(() => { globalThis.odpowiedzCzuwania = { trzyma: false, blad: 'Permission denied' }; });
      await karta.uncheck('#nie-usypiaj');
      assert.equal((await sesja(karta)).nieUsypiaj, false);
      assert.equal((await ostatnie(karta, 'czuwaj')).nieUsypiaj, false);
      assert.equal(await karta.isVisible('#czuwanie'), false);
      await karta.check('#nie-usypiaj');
      await karta.waitForFunction(() => document.getElementById('czuwanie').textContent.startsWith('System'));
      assert.equal(await karta.textContent('#czuwanie'), 'System nie pozwolił wstrzymać usypiania: Permission denied');

      // A login start that cannot be written says why.
      await karta.evaluate(() => { globalThis.bladAutostartu = 'Permission denied'; });
      await karta.uncheck('#po-zalogowaniu');
      await karta.waitForSelector('#autostart-blad:not([hidden])');
      assert.equal(await karta.textContent('#autostart-blad'),
        'Nie udało się ustawić uruchamiania po zalogowaniu: Permission denied');

      // After a sleep the top bar says how long it was.
      await karta.evaluate(() => mostTykacza.sluchacze.wybudzenie({ spalMs: 134 * 60000 }));
      assert.match(await karta.textContent('#pasek-gorny'), /Komputer spał 2 h 14 min/);
    } finally {
      await karta.close();
    }

    const { karta: bezHosta } = await ustawienia();
    assert.equal(await bezHosta.isVisible('#ustawienia-hosta'), false);
    await bezHosta.close();
  });
});
