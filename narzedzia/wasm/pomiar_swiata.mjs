// Times parsing the three map files of the generated world and building the
// world index in WebAssembly under node, as the native benchmark
// ParsujIZbudujIndeks does:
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
const czasy = [];
for (let i = 0; i < przebiegow; i++) {
  const od = performance.now();
  const wiosek = m._pomiar_zbuduj();
  czasy.push(performance.now() - od);
  if (wiosek !== 52021) throw new Error(`niepelny indeks: ${wiosek} wiosek`);
  m._pomiar_zwolnij();
}
const pierwszy = czasy[0];
czasy.sort((a, b) => a - b);
const ms = (x) => x.toFixed(2);
console.log(`teksty: ${(bajtow / 1e6).toFixed(2)} MB, przebiegow: ${przebiegow}`);
console.log(`parsowanie i indeks: min ${ms(czasy[0])} ms, mediana ${ms(czasy[czasy.length >> 1])} ms, ` +
            `pierwszy ${ms(pierwszy)} ms`);
console.log(`pamiec WebAssembly: ${(m.HEAP8.length / 1e6).toFixed(1)} MB`);
