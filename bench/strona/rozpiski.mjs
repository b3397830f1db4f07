// Schedules for the page benchmarks: table schedules of generated orders.

const dwa = (n) => String(n).padStart(2, '0');
const data = (t) => {
  const d = new Date(t);
  return `${d.getFullYear()}-${dwa(d.getMonth() + 1)}-${dwa(d.getDate())} ` +
    `${dwa(d.getHours())}:${dwa(d.getMinutes())}:${dwa(d.getSeconds())}`;
};
const godzina = (t) => data(t).slice(11);

// A table schedule of `ile` orders; `okno(i)` gives the i-th send window.
export function rozpiska(ile, okno) {
  const wiersze = ['[table]',
    '[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]'];
  for (let i = 0; i < ile; ++i) {
    const [od, do_] = okno(i);
    const przelot = 4 * 3600000 + i * 1000;
    const url = `https://pl231.wojowia.pl/game.php?village=${1000 + i % 40}&screen=place&target=${20000 + i}`;
    wiersze.push(`[*]${i + 1}[|][url=${url}]Wyślij OFF[/url][|]${3000 + i}[|]0[|]-[|]` +
      `${data(od)}-${godzina(do_)}[|]${data(od + przelot)}-${godzina(do_ + przelot)}[|]` +
      `[coord]${400 + i % 40}|${450 + i % 40}[/coord][|][coord]${500 + i % 97}|${520 + i % 89}[/coord]`);
  }
  wiersze.push('[/table]');
  return wiersze.join('\n');
}

