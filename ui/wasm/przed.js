// Glue that runs before the page module: how the module gets its WebAssembly,
// and small helpers of the browser side. No decisions live here; the C++
// controller makes them all.

// The WebAssembly comes embedded in the page as base64 (TYKACZ_WASM, defined
// by the build right before this script). It is decoded here and given to
// WebAssembly.instantiate directly: the page's policy allows no data: fetch.
// The browser's own base64 decoder where it has one; the loop over atob's
// text only in an older web view.
Module['instantiateWasm'] = function (importy, gotowe) {
  let bajty;
  if (typeof Uint8Array.fromBase64 === 'function') {
    bajty = Uint8Array.fromBase64(TYKACZ_WASM);
  } else {
    const tekst = atob(TYKACZ_WASM);
    bajty = new Uint8Array(tekst.length);
    for (let i = 0; i < tekst.length; i++) bajty[i] = tekst.charCodeAt(i);
  }
  WebAssembly.instantiate(bajty, importy).then(
    (wynik) => gotowe(wynik.instance, wynik.module),
    (blad) => console.error('tykacz: nie udało się uruchomić modułu', blad));
  return {};
};

const TYKACZ = {
  timery: new Map(),
  interwaly: new Set(),  // handles of the repeating timers
  terminy: new Map(),    // a one-time timer's handle -> when it is due on the page's clock
  // Added to the page's clock; only the test hook below moves it.
  przesuniecieZegara: 0,
  tony: new Map(),
  // The live counter elements, found anew after every redraw.
  liczniki: [],
  kontekst: undefined,
  budzenie: false,  // a sound context is about to be made

  // A JS text copied into the module's memory; the C++ side frees it.
  napis(s) {
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },

  // The bridge that the desktop host injects, or null in a plain browser.
  most() {
    const m = globalThis.mostTykacza;
    return m && typeof m.wywolaj === 'function' ? m : null;
  },

  // A submitted form's named controls as plain data.
  kontrolki(form) {
    if (!form || !form.elements) return [];
    const wynik = [];
    for (const el of form.elements) {
      if (!el.name) continue;
      const poczatkowa = el.getAttribute('data-poczatkowa');
      wynik.push({
        nazwa: el.name,
        typ: el.tagName === 'SELECT' ? 'select' : (el.getAttribute('type') || 'text'),
        wartosc: typeof el.value === 'string' ? el.value : '',
        zaznaczona: el.checked === true,
        poczatkowa: poczatkowa === null ? undefined : poczatkowa,
      });
    }
    return wynik;
  },

  // An event as plain data: the way from its target up to the root with every
  // element's attributes, the target's value, the key, a custom event's
  // detail and a submitted form's controls.
  opisz(e) {
    const droga = [];
    for (let el = e.target; el && el.nodeType === 1; el = el.parentElement) {
      const atrybuty = {};
      for (const a of el.attributes) atrybuty[a.name] = a.value;
      droga.push({ tag: el.tagName, atrybuty, adres: el.tagName === 'A' ? el.href : '' });
    }
    const cel = e.target || {};
    const aktywny = document.activeElement;
    const maAktywny = aktywny && aktywny !== document.body && aktywny !== document.documentElement;
    return JSON.stringify({
      rodzaj: e.type,
      droga,
      wartosc: typeof cel.value === 'string' ? cel.value : '',
      szczegoly: typeof e.detail === 'string' ? e.detail
        : e.detail === undefined || e.detail === null ? '' : JSON.stringify(e.detail),
      zaznaczony: cel.checked === true,
      klawisz: typeof e.key === 'string' ? e.key : '',
      ctrl: !!e.ctrlKey, alt: !!e.altKey, meta: !!e.metaKey, shift: !!e.shiftKey,
      aktywnyTag: maAktywny ? aktywny.tagName : '',
      aktywnyId: maAktywny ? aktywny.id : '',
      aktywnyTyp: maAktywny && aktywny.getAttribute('type') ? aktywny.getAttribute('type') : '',
      kontrolki: e.type === 'submit' ? TYKACZ.kontrolki(cel) : [],
    });
  },

  // A stream read whole; past `limit` bytes it is cancelled and fails.
  async czytajDo(strumien, limit) {
    const czytnik = strumien.getReader();
    const kawalki = [];
    let razem = 0;
    for (;;) {
      const { done, value } = await czytnik.read();
      if (done) break;
      razem += value.length;
      if (razem > limit) {
        czytnik.cancel().catch(() => {});
        throw new Error(`ponad ${limit} bajtów`);
      }
      kawalki.push(value);
    }
    const bajty = new Uint8Array(razem);
    let i = 0;
    for (const k of kawalki) {
      bajty.set(k, i);
      i += k.length;
    }
    return bajty;
  },

  // The page's own GET: no cookies or credentials, no HTTP cache.
  async pobierzBajty(adres, naglowki, limit) {
    const odpowiedz = await fetch(adres, {
      method: 'GET', headers: naglowki, credentials: 'omit', cache: 'no-store', redirect: 'follow',
    });
    const n = [];
    odpowiedz.headers.forEach((wartosc, nazwa) => n.push([nazwa, wartosc]));
    // A declared length within the cap, of a body not decoded on the way
    // (which could grow past it), is read whole at once: megabytes in small
    // chunks cost hundreds of milliseconds. Otherwise chunk by chunk.
    const dlugosc = odpowiedz.headers.has('content-encoding') ? NaN
      : Number(odpowiedz.headers.get('content-length') ?? NaN);
    let bajty;
    if (!odpowiedz.body) bajty = new Uint8Array(0);
    else if (Number.isInteger(dlugosc) && dlugosc >= 0 && dlugosc <= limit) {
      bajty = new Uint8Array(await odpowiedz.arrayBuffer());
      if (bajty.length > limit) throw new Error(`ponad ${limit} bajtów`);
    } else bajty = await TYKACZ.czytajDo(odpowiedz.body, limit);
    return { status: odpowiedz.status, naglowki: n, bajty };
  },

  // A POST of bytes; resolves to whether the answer's status was 2xx.
  async wyslijBajty(adres, bajty) {
    const odpowiedz = await fetch(adres, {
      method: 'POST', body: bajty, credentials: 'omit', cache: 'no-store', redirect: 'error',
      headers: { 'Content-Type': 'application/octet-stream' },
    });
    return odpowiedz.ok;
  },

  rozpakuj(bajty, limit) {
    return TYKACZ.czytajDo(new Blob([bajty]).stream().pipeThrough(new DecompressionStream('gzip')), limit);
  },

  // Bytes copied straight into a buffer the C++ side keeps and takes over,
  // so that megabytes are copied once.
  wModule(bajty) {
    const p = _tykacz_bufor(bajty.length);
    HEAPU8.set(bajty, p);
    return p;
  },

  blad(e) {
    return String(e && e.message ? e.message : e);
  },

  audio() {
    if (TYKACZ.kontekst === undefined) {
      const K = globalThis.AudioContext || globalThis.webkitAudioContext;
      TYKACZ.kontekst = K ? new K() : null;
    }
    const c = TYKACZ.kontekst;
    if (c && c.state === 'suspended') c.resume().catch(() => {});
    return c;
  },

  // Making the sound context costs hundreds of ms (the browser starts its
  // audio service): it is made once the frame being drawn is out, not in it.
  obudzDzwiek() {
    if (TYKACZ.kontekst !== undefined) {
      TYKACZ.audio();
      return;
    }
    if (TYKACZ.budzenie) return;
    TYKACZ.budzenie = true;
    const obudz = () => {
      TYKACZ.budzenie = false;
      TYKACZ.audio();
    };
    if (typeof requestIdleCallback === 'function') requestIdleCallback(obudz);
    else if (document.hidden) setTimeout(obudz, 0);
    else requestAnimationFrame(() => setTimeout(obudz, 0));
  },
};

// Where the pointer last was, in window coordinates; null once it leaves the
// page. The controller asks what lies there before a refresh of its own.
TYKACZ.wskaznik = null;
document.addEventListener('pointermove', (e) => { TYKACZ.wskaznik = [e.clientX, e.clientY]; }, { passive: true });
document.addEventListener('pointerout', (e) => { if (!e.relatedTarget) TYKACZ.wskaznik = null; }, { passive: true });

// A test hook, present only when the desktop host runs a test script (it
// then defines window.__tykaczTest before the page): tyknij(ile) moves the
// page's clock a second on `ile` times at once, each time running the
// repeating timers and the one-time timers due by then (the loop's tick
// among them), so that minutes of the one-second loop pass in one call;
// przesun(ms) only moves the page's clock on, as if that time had passed.
if (globalThis.__tykaczTest && typeof globalThis.__tykaczTest === 'object') {
  globalThis.__tykaczTest.przesun = (ms) => {
    TYKACZ.przesuniecieZegara += Number(ms) || 0;
  };
  globalThis.__tykaczTest.tyknij = (ile) => {
    for (let i = 0; i < ile; i++) {
      TYKACZ.przesuniecieZegara += 1000;
      const teraz = Date.now() + TYKACZ.przesuniecieZegara;
      for (const uchwyt of [...TYKACZ.interwaly]) _tykacz_timer(uchwyt);
      const nadeszle = [...TYKACZ.terminy].filter((p) => p[1] <= teraz).sort((a, b) => a[1] - b[1]);
      for (const para of nadeszle) {
        const uchwyt = para[0];
        clearTimeout(TYKACZ.timery.get(uchwyt));
        TYKACZ.timery.delete(uchwyt);
        TYKACZ.terminy.delete(uchwyt);
        _tykacz_timer(uchwyt);
      }
    }
  };
}
