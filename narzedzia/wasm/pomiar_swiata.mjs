// Times parsing the three map files of the generated world and building the
// world index in WebAssembly under node, as the native benchmark
// ParsujIZbudujIndeks does, and the world data store's work on them (the
// native benchmarks of bench/magazyn_bench.cpp):
//   NODE_PATH=/usr/share/nodejs node narzedzia/wasm/pomiar_swiata.mjs build/<wasm build>/narzedzia/wasm [runs]
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';

const katalog = process.argv[2] ?? 'build/wasm/narzedzia/wasm';
const przebiegow = Number(process.argv[3] ?? 30);
const require = createRequire(import.meta.url);
const utworz = require(path.resolve(katalog, 'tykacz_pomiar_swiata.js'));

// This Emscripten reaches for fetch() whenever it exists, which on node 20
// cannot read a file path: hand it the module's bytes ourselves.
const bajtyWasm = readFileSync(path.resolve(katalog, 'tykacz_pomiar_swiata.wasm'));
const instantiateWasm = (importy, gotowe) => {
  WebAssembly.instantiate(bajtyWasm, importy).then((w) => gotowe(w.instance, w.module));
  return {};
};

const m = await utworz({ instantiateWasm });
const bajtow = m._pomiar_przygotuj();
// Times `krok` over the runs; `sprzataj` runs after each, outside the clock.
const zmierz = (krok, sprzataj = () => {}) => {
  const czasy = [];
  for (let i = 0; i < przebiegow; i++) {
    const od = performance.now();
    const wynik = krok();
    czasy.push(performance.now() - od);
    if (wynik !== 52021 && wynik !== true) throw new Error(`niepelny indeks: ${wynik}`);
    sprzataj();
  }
  const pierwszy = czasy[0];
  czasy.sort((a, b) => a - b);
  const ms = (x) => x.toFixed(2);
  return `min ${ms(czasy[0])} ms, mediana ${ms(czasy[czasy.length >> 1])} ms, pierwszy ${ms(pierwszy)} ms`;
};

console.log(`teksty: ${(bajtow / 1e6).toFixed(2)} MB, przebiegow: ${przebiegow}`);
console.log(`parsowanie i indeks: ${zmierz(() => m._pomiar_zbuduj(), () => m._pomiar_zwolnij())}`);
console.log(`magazyn, trzy ciala do indeksu: ${zmierz(() => m._pomiar_magazyn(), () => m._pomiar_zwolnij())}`);
// The browser's storage keeps JSON, the host's file the compact form.
for (const [zwarty, forma] of [[0, 'JSON'], [1, 'zwarty']]) {
  let zapis = 0;
  console.log(`zapis cache (${forma}): ${zmierz(() => (zapis = m._pomiar_zapisz(zwarty)) > 0)}, ` +
              `${(zapis / 1e6).toFixed(2)} MB`);
  console.log(`restart, cache do indeksu (${forma}): ` +
              `${zmierz(() => m._pomiar_wczytaj(zwarty), () => m._pomiar_zwolnij())}`);
}
console.log(`pamiec WebAssembly: ${(m.HEAP8.length / 1e6).toFixed(1)} MB`);
