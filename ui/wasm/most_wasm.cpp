// The bridge's and the fetch's glue: each call answers exactly once through
// an exported callback with its handle.

#include "ui/wasm/most_wasm.h"

#include <emscripten/emscripten.h>

#include "ui/wasm/klej.h"

namespace {

// clang-format off
EM_JS(int, js_host_dostepny, (), {
  return TYKACZ.most() ? 1 : 0;
});
// JSON.stringify(undefined) gives no text at all, so a host that returns nothing is reported as
// null. The text handed to the callback is freed as soon as the callback returns, so the C++ side
// has to parse or copy it during the call.
EM_JS(void, js_wywolaj_hosta, (int uchwyt, const char* polecenie, const char* argumenty), {
  const most = TYKACZ.most();
  const oddaj = (udane, wynik) => {
    const p = TYKACZ.napis(JSON.stringify(wynik === undefined ? null : wynik));
    _tykacz_po_wywolaniu(uchwyt, udane ? 1 : 0, p);
    _free(p);
  };
  if (!most) {
    // Without a host the failure is reported from a microtask, not from inside this call. The
    // caller's callback therefore runs after wywolajHosta has returned, just as it does when a
    // host answers.
    Promise.resolve().then(() => oddaj(false, null));
    return;
  }
  let obietnica;
  try {
    // UTF8ToString copies both texts at once, while the C++ temporaries behind the pointers still
    // exist. Promise.resolve lets the host return either a plain value or a promise.
    obietnica = Promise.resolve(most.wywolaj(UTF8ToString(polecenie), JSON.parse(UTF8ToString(argumenty))));
  } catch (e) {
    // An exception thrown before there is a promise, by the host or by JSON.parse, becomes a
    // rejection and so reaches the same failure answer.
    obietnica = Promise.reject(e);
  }
  obietnica.then((wynik) => oddaj(true, wynik), () => oddaj(false, null));
});
// With no host, or one that has no nasluchuj, nothing is subscribed and no event arrives under
// this handle.
EM_JS(void, js_nasluchuj_hosta, (int uchwyt, const char* zdarzenie), {
  const most = TYKACZ.most();
  if (!most || typeof most.nasluchuj !== "function") return;
  most.nasluchuj(UTF8ToString(zdarzenie), (ladunek) => {
    const p = TYKACZ.napis(JSON.stringify(ladunek === undefined ? null : ladunek));
    _tykacz_zdarzenie_hosta(uchwyt, p);
    _free(p);
  });
});
EM_JS(void, js_otworz_w_przegladarce, (int uchwyt, const char* adres), {
  const most = TYKACZ.most();
  const oddaj = (udane, blad) => {
    const p = TYKACZ.napis(blad);
    _tykacz_po_otwarciu(uchwyt, udane ? 1 : 0, p);
    _free(p);
  };
  if (!most || typeof most.otworz !== "function") {
    // Deferred for the same reason as in js_wywolaj_hosta: the callback must not run inside the
    // call that registers it.
    Promise.resolve().then(() => oddaj(false, "brak mostu do hosta"));
    return;
  }
  let obietnica;
  try {
    obietnica = Promise.resolve(most.otworz(UTF8ToString(adres)));
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then(() => oddaj(true, ""), (e) => oddaj(false, String(e)));
});
// The limit crosses as a double because an int parameter is signed: a 32-bit size above 2147483647
// would arrive negative. A failure is reported with status 0, no headers, no bytes and a message.
EM_JS(void, js_pobierz_bajty, (int uchwyt, const char* adres, const char* naglowki, double limit), {
  const oddaj = (blad, status, n, bajty) => {
    const pb = TYKACZ.napis(blad), pn = TYKACZ.napis(JSON.stringify(n));
    _tykacz_po_pobraniu(uchwyt, status, pn, TYKACZ.wModule(bajty), bajty.length, pb);
    _free(pb);
    _free(pn);
  };
  let obietnica;
  try {
    obietnica = TYKACZ.pobierzBajty(UTF8ToString(adres), JSON.parse(UTF8ToString(naglowki)), limit);
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then((o) => oddaj("", o.status, o.naglowki, o.bajty),
                 (e) => oddaj(TYKACZ.blad(e), 0, [], new Uint8Array(0)));
});
EM_JS(void, js_rozpakuj_gzip, (int uchwyt, const unsigned char* dane, int dlugosc, double limit), {
  const oddaj = (blad, bajty) => {
    const pb = TYKACZ.napis(blad);
    _tykacz_po_rozpakowaniu(uchwyt, TYKACZ.wModule(bajty), bajty.length, pb);
    _free(pb);
  };
  let obietnica;
  try {
    // The slice copies the bytes out of the module's memory before this call returns. The C++
    // string holding them is destroyed right after, and a mere view would also be detached if the
    // memory grew.
    obietnica = TYKACZ.rozpakuj(HEAPU8.slice(dane, dane + dlugosc), limit);
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then((b) => oddaj("", b), (e) => oddaj(TYKACZ.blad(e), new Uint8Array(0)));
});
// The promise's value goes straight into oddaj, so resolving is not enough for success: a promise
// that resolves to false is reported as 0, the same as a rejected one.
EM_JS(void, js_wyslij_bajty, (int uchwyt, const char* adres, const unsigned char* dane, int dlugosc), {
  const oddaj = (udane) => _tykacz_po_wyslaniu(uchwyt, udane ? 1 : 0);
  let obietnica;
  try {
    obietnica = TYKACZ.wyslijBajty(UTF8ToString(adres), HEAPU8.slice(dane, dane + dlugosc));
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then(oddaj, () => oddaj(false));
});
// clang-format on

}  // namespace

namespace tykacz::ui::wasm {

bool MostWasm::hostDostepny() { return js_host_dostepny(); }
void MostWasm::wywolajHosta(std::string_view polecenie, const Json& argumenty, PoWywolaniu po) {
    const int uchwyt = nowyUchwyt();
    // The callback is stored before the glue is called, so the handle is already known whenever
    // the answer comes. The temporaries on the next line last until the glue returns, which is
    // long enough because it copies them at once.
    poWywolaniu_[uchwyt] = std::move(po);
    js_wywolaj_hosta(uchwyt, s(polecenie).c_str(), jsonDoStrony(argumenty).c_str());
}
void MostWasm::nasluchujHosta(std::string_view zdarzenie, std::function<void(const Json&)> obsluga) {
    const int uchwyt = nowyUchwyt();
    zdarzeniaHosta_[uchwyt] = std::move(obsluga);
    js_nasluchuj_hosta(uchwyt, s(zdarzenie).c_str());
}
void MostWasm::otworzWPrzegladarce(std::string_view adres, std::function<void(bool, const std::string&)> po) {
    const int uchwyt = nowyUchwyt();
    poOtwarciu_[uchwyt] = std::move(po);
    js_otworz_w_przegladarce(uchwyt, s(adres).c_str());
}

void MostWasm::pobierzBajty(const std::string& adres, const swiat::Naglowki& naglowki, std::size_t limit,
                            PoBajtach po) {
    const int uchwyt = nowyUchwyt();
    poPobraniu_[uchwyt] = std::move(po);
    Json n = Json::object();
    // The headers go out as one JSON object, so a name given twice keeps its last value. Those of
    // the answer come back as an array of pairs instead, see poPobraniu.
    for (const auto& [nazwa, wartosc] : naglowki) n[nazwa] = wartosc;
    js_pobierz_bajty(uchwyt, adres.c_str(), n.dump().c_str(), static_cast<double>(limit));
}
void MostWasm::rozpakujGzip(std::string gzip, std::size_t limit, PoRozpakowaniu po) {
    const int uchwyt = nowyUchwyt();
    poRozpakowaniu_[uchwyt] = std::move(po);
    // The pointer leads into the by-value parameter, which lives until this method returns; the
    // glue has taken its copy by then.
    js_rozpakuj_gzip(uchwyt, reinterpret_cast<const unsigned char*>(gzip.data()), static_cast<int>(gzip.size()),
                     static_cast<double>(limit));
}
void MostWasm::wyslijBajty(const std::string& adres, std::string bajty, std::function<void(bool)> po) {
    const int uchwyt = nowyUchwyt();
    poWyslaniu_[uchwyt] = std::move(po);
    js_wyslij_bajty(uchwyt, adres.c_str(), reinterpret_cast<const unsigned char*>(bajty.data()),
                    static_cast<int>(bajty.size()));
}

char* MostWasm::bufor(int dlugosc) {
    // A negative length counts as 0. Even an empty string has a non-null data() address, and each
    // string has its own heap object, so two live buffers never share a key.
    auto wezel = std::make_unique<std::string>(static_cast<std::size_t>(dlugosc > 0 ? dlugosc : 0), '\0');
    char* p = wezel->data();
    // Moving the unique_ptr leaves the string object where it is, so p stays valid. Moving the
    // string itself could relocate a short text that is stored inside the object.
    bufory_[p] = std::move(wezel);
    return p;
}
std::string MostWasm::wezBajty(char* p, int dlugosc) {
    const auto it = bufory_.find(p);
    // An address that bufor() did not give out, or one already taken over, yields empty bytes.
    if (it == bufory_.end()) return {};
    std::string b = std::move(*it->second);
    bufory_.erase(it);
    // With the length the buffer was made for this changes nothing; a smaller one cuts the bytes
    // and a larger one pads them with NULs.
    b.resize(static_cast<std::size_t>(dlugosc > 0 ? dlugosc : 0));
    return b;
}

void MostWasm::poWywolaniu(int uchwyt, bool udane, const char* json) {
    // The callback leaves the map before it runs, so a second answer under the same handle finds
    // nothing, and the callback may start new calls that add to the map.
    auto po = odbierz(poWywolaniu_, uchwyt);
    if (!po) return;
    // The last argument turns exceptions off: text that is no JSON gives a discarded value, passed
    // on below as null, while udane stays as reported.
    const Json wynik = Json::parse(json ? json : "null", nullptr, false);
    po(udane, wynik.is_discarded() ? Json() : wynik);
}
// A listener stays: the host may send its event again.
void MostWasm::zdarzenieHosta(int uchwyt, const char* json) {
    const auto it = zdarzeniaHosta_.find(uchwyt);
    if (it == zdarzeniaHosta_.end() || !it->second) return;
    const Json ladunek = Json::parse(json ? json : "null", nullptr, false);
    // The listener runs in place in the map. It may register further listeners, because inserting
    // into a std::map leaves existing entries where they are.
    it->second(ladunek.is_discarded() ? Json() : ladunek);
}
void MostWasm::poOtwarciu(int uchwyt, bool udane, const char* blad) {
    if (auto po = odbierz(poOtwarciu_, uchwyt)) po(udane, blad ? blad : "");
}
void MostWasm::poPobraniu(int uchwyt, int status, const char* naglowki, char* bajty, int dlugosc,
                          const char* blad) {
    // The buffer is taken over first, before either early return; otherwise the bytes of a failed
    // or unawaited answer would stay in bufory_.
    std::string tresc = wezBajty(bajty, dlugosc);
    auto po = odbierz(poPobraniu_, uchwyt);
    if (!po) return;
    using W = swiat::Wynik<swiat::OdpowiedzSurowa>;
    // Only a non-empty message makes a failure. An answer with status 404 and an empty message is
    // delivered as ok, and the receiver has to look at the status.
    if (blad && *blad) return po(W::porazka(blad));
    swiat::OdpowiedzSurowa o;
    o.status = status;
    // Pairs keep repeated names and their order. Entries that are not two strings are skipped:
    // [["a","1"],["b",2]] leaves just a.
    const Json n = Json::parse(naglowki ? naglowki : "[]", nullptr, false);
    if (n.is_array())
        for (const auto& para : n)
            if (para.is_array() && para.size() == 2 && para[0].is_string() && para[1].is_string())
                o.naglowki.emplace_back(para[0].get<std::string>(), para[1].get<std::string>());
    o.bajty = std::move(tresc);
    po(W::ok(std::move(o)));
}
void MostWasm::poRozpakowaniu(int uchwyt, char* bajty, int dlugosc, const char* blad) {
    // Taken over before the early returns, as in poPobraniu, so that the buffer is released on
    // every path.
    std::string tresc = wezBajty(bajty, dlugosc);
    auto po = odbierz(poRozpakowaniu_, uchwyt);
    if (!po) return;
    using W = swiat::Wynik<std::string>;
    if (blad && *blad) return po(W::porazka(blad));
    po(W::ok(std::move(tresc)));
}
void MostWasm::poWyslaniu(int uchwyt, bool udane) {
    if (auto po = odbierz(poWyslaniu_, uchwyt)) po(udane);
}

}  // namespace tykacz::ui::wasm
