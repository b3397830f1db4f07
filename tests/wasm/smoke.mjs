// The core built to WebAssembly must read a schedule exactly as the native
// build does: same format, same orders, same instants in the same zone.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import assert from 'node:assert/strict';
import { test } from 'node:test';

const katalog = process.argv[2] ?? 'build/wasm/narzedzia/wasm';
const cli = process.argv[3];
const require = createRequire(import.meta.url);
const utworz = require(path.resolve(katalog, 'tykacz_smoke.js'));
const tekst = readFileSync(new URL('../../przyklady/tabela.txt', import.meta.url), 'utf8');

// This Emscripten reaches for fetch() whenever it exists, which on node 20
// cannot read a file path: hand it the module's bytes ourselves.
const bajtyWasm = readFileSync(path.resolve(katalog, 'tykacz_smoke.wasm'));
const instantiateWasm = (importy, gotowe) => {
  WebAssembly.instantiate(bajtyWasm, importy).then((w) => gotowe(w.instance, w.module));
  return {};
};

async function parsujWasm(t, rok) {
  const m = await utworz({ instantiateWasm });
  const dlugosc = m.lengthBytesUTF8(t) + 1;
  const wejscie = m._malloc(dlugosc);
  m.stringToUTF8(t, wejscie, dlugosc);
  const wyjscie = m._smoke_parsuj(wejscie, rok);
  const wynik = JSON.parse(m.UTF8ToString(wyjscie));
  m._smoke_zwolnij(wyjscie);
  m._free(wejscie);
  return wynik;
}

test('przykładowa tabela w WebAssembly', async () => {
  const wynik = await parsujWasm(tekst, 2026);
  assert.equal(wynik.format, 'tabela');
  assert.deepEqual(wynik.rozkazy.map((r) => [r.nr, r.typ]), [[1, 'OFF'], [2, 'szlachcic'], [3, 'fejk'], [4, 'wsparcie']]);
  assert.equal(wynik.rozkazy[0].oknoOd, new Date(2026, 11, 15, 21, 17, 55).getTime());
  assert.equal(wynik.rozkazy[0].oknoDo, new Date(2026, 11, 16, 0, 17, 55).getTime());
  assert.equal(wynik.rozkazy[1].burzenie, null);
  assert.equal(wynik.rozkazy[0].off, 13443);
});

test('ten sam wynik co natywne narzędzie', { skip: !cli }, async () => {
  const natywny = JSON.parse(execFileSync(cli, ['parsuj', '--rok', '2026'], { input: tekst }));
  assert.deepEqual(await parsujWasm(tekst, 2026), natywny);
});

test('polskie litery i zły tekst', async () => {
  const wynik = await parsujWasm('[table][url=x] CZAS WYJŚCIA', 2026);
  assert.equal(wynik.format, 'planer');
  const smieci = await parsujWasm('[url=' + '['.repeat(100000) + '\u0000ż', 2026);
  assert.equal(smieci.format, null);
});
