// How long the page takes to rebuild the unfolded order's panel in a
// 500-order plan, in headless Chromium: a click on another row (it unfolds),
// the click that closes the edit form (the details come back) and the one
// that opens it, each timed inside the page from the click to the layout
// after it. Prints the median and the 95th percentile; the goal is under
// 4 ms for unfolding and for the details.
//
//   node bench/strona/panel.mjs [rounds]      (skrypty/pomiar-strony)

import { uruchomPrzegladarke } from '../../tests/strona/pomocnik.mjs';
import { rozpiska } from './rozpiski.mjs';

const ROZKAZOW = 500;
const rundy = Number(process.argv[2] || 60);

const percentyl = (czasy, p) => {
  const s = [...czasy].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(p * s.length))];
};

const przegladarka = await uruchomPrzegladarke();
try {
  const karta = await przegladarka.kontekst.newPage();
  await karta.goto(przegladarka.adres);
  await karta.waitForSelector('#wklejanie:not([hidden])');
  // Two hours from now, an order every 2 minutes; odd orders have a 20-minute window.
  const start = Date.now() + 2 * 3600000;
  await karta.fill('#wejscie', rozpiska(ROZKAZOW, (i) => {
    const od = start + i * 120000;
    return [od, i % 2 ? od + 1200000 : od];
  }));
  await karta.click('#wczytaj');
  await karta.waitForSelector('#lista .szczegoly');
  const wierszy = await karta.locator('#lista .wiersz').count();

  const pomiary = await karta.evaluate((rundy) => {
    const kliknij = (selektor) => {
      const el = document.querySelector(selektor);
      const t0 = performance.now();
      el.click();
      void document.body.offsetHeight;  // the layout the change causes
      return performance.now() - t0;
    };
    const rozwiniecie = [];
    const szczegoly = [];
    const formularz = [];
    // Rows far apart, so that each click moves the panel across the list.
    for (let i = 0; i < rundy; ++i)
      rozwiniecie.push(kliknij(`#lista .wiersz[data-nr="${i % 2 ? 3 : 250}"]`));
    for (let i = 0; i < rundy; ++i) {
      formularz.push(kliknij('#lista .szczegoly [data-akcja="edytuj"]'));
      szczegoly.push(kliknij('#lista form.formularz [data-akcja="anuluj"]'));
    }
    return { rozwiniecie, szczegoly, formularz };
  }, rundy);

  console.log(`plan: ${wierszy} rows shown of ${ROZKAZOW} orders; ${rundy} rounds`);
  for (const [nazwa, czasy] of Object.entries(pomiary))
    console.log(`${nazwa.padEnd(11)} median ${percentyl(czasy, 0.5).toFixed(2)} ms, ` +
      `p95 ${percentyl(czasy, 0.95).toFixed(2)} ms`);
  await karta.close();
} finally {
  await przegladarka.zatrzymaj();
}
