// The document's glue: each call does what it is told in the DOM and reports
// back.

#include "ui/wasm/dokument_wasm.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>

#include "ui/wasm/klej.h"

namespace {

// clang-format off
EM_JS(int, js_ma_element, (const char* id), {
  return document.getElementById(UTF8ToString(id)) ? 1 : 0;
});
// Both answer whether the document changed, which may have added or removed
// counters.
EM_JS(int, js_ustaw_html, (const char* id, const char* html), {
  const el = document.getElementById(UTF8ToString(id));
  if (!el) return 0;
  el.innerHTML = UTF8ToString(html);
  return 1;
});
// Returns 0 for an equal text, so a refresh that changes nothing keeps the counter list. A write
// replaces the element's whole content, child elements included.
EM_JS(int, js_ustaw_tekst, (const char* id, const char* tekst), {
  const el = document.getElementById(UTF8ToString(id));
  const t = UTF8ToString(tekst);
  if (!el || el.textContent === t) return 0;
  el.textContent = t;
  return 1;
});
// A missing attribute reads as null, which differs from "", so an empty value still creates the
// attribute.
EM_JS(void, js_ustaw_atrybut, (const char* id, const char* nazwa, const char* wartosc), {
  const el = document.getElementById(UTF8ToString(id));
  const n = UTF8ToString(nazwa), w = UTF8ToString(wartosc);
  if (el && el.getAttribute(n) !== w) el.setAttribute(n, w);
});
EM_JS(void, js_usun_atrybut, (const char* id, const char* nazwa), {
  const el = document.getElementById(UTF8ToString(id));
  if (el) el.removeAttribute(UTF8ToString(nazwa));
});
// The root element is reached directly, so it needs no id.
EM_JS(void, js_ustaw_atrybut_korzenia, (const char* nazwa, const char* wartosc), {
  const n = UTF8ToString(nazwa), w = UTF8ToString(wartosc);
  if (document.documentElement.getAttribute(n) !== w) document.documentElement.setAttribute(n, w);
});
// The length is in UTF-8 bytes, not JavaScript characters: "ż" counts 1 there and 2 here. `HEAP32`
// is indexed in 4-byte steps, hence the shift of the address. The caller frees the returned text.
// A missing element reads as an empty field.
EM_JS(char*, js_wartosc_pola, (const char* id, int* dlugosc), {
  const el = document.getElementById(UTF8ToString(id));
  const t = el && typeof el.value === "string" ? el.value : "";
  // With its length: a NUL pasted into the field must not cut the text short.
  HEAP32[dlugosc >> 2] = lengthBytesUTF8(t);
  return TYKACZ.napis(t);
});
// An equal value is not written again, as an assignment may move the cursor. Setting `value` from
// a script fires no input or change event, so it does not come back as a user's edit.
EM_JS(void, js_ustaw_wartosc_pola, (const char* id, const char* wartosc), {
  const el = document.getElementById(UTF8ToString(id));
  const w = UTF8ToString(wartosc);
  if (el && el.value !== w) el.value = w;
});
// The flag arrives as 0 or 1 and is made a boolean first; compared as a number, it would differ
// from `checked` every time.
EM_JS(void, js_ustaw_zaznaczenie, (const char* id, int zaznaczony), {
  const el = document.getElementById(UTF8ToString(id));
  if (el && el.checked !== !!zaznaczony) el.checked = !!zaznaczony;
});
// An empty class accepts any focused element inside; `contains` also counts the element itself.
EM_JS(int, js_zawiera_skupiony, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const a = document.activeElement, k = UTF8ToString(klasa);
  return el && a && el.contains(a) && (!k || a.classList.contains(k)) ? 1 : 0;
});
// Takes the first descendant with the class. A button or a list has no `select` method, so those
// only get the focus.
EM_JS(void, js_skup_i_zaznacz, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const pole = el && el.getElementsByClassName(UTF8ToString(klasa))[0];
  if (!pole) return;
  pole.focus();
  if (typeof pole.select === 'function') pole.select();
});
// The answer 0 tells the caller that there was nothing to click.
EM_JS(int, js_kliknij, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const cel = el && el.getElementsByClassName(UTF8ToString(klasa))[0];
  if (!cel) return 0;
  cel.click();
  return 1;
});
EM_JS(void, js_przewin_do, (const char* id, const char* klasa, int nr), {
  const el = document.getElementById(UTF8ToString(id));
  if (!el) return;
  for (const w of el.getElementsByClassName(UTF8ToString(klasa))) {
    // Attributes are text, so the number is compared as text: 7 matches "7" but not "07".
    if (w.getAttribute('data-nr') === String(nr)) {
      // With `nearest` a row already in full view does not move, and another one moves by the
      // least distance needed.
      w.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      return;
    }
  }
});
// -1: nothing with a number under the pointer inside the element.
EM_JS(int, js_nr_pod_wskaznikiem, (const char* id), {
  const w = TYKACZ.wskaznik;
  if (!w) return -1;
  const el = document.getElementById(UTF8ToString(id));
  const cel = el ? document.elementFromPoint(w[0], w[1]) : null;
  const z = cel && el.contains(cel) ? cel.closest('[data-nr]') : null;
  const nr = z && el.contains(z) ? Number(z.getAttribute('data-nr')) : NaN;
  return Number.isInteger(nr) && nr >= 0 ? nr : -1;
});
// NaN marks a missing element because zero and negative numbers are real answers: an element
// scrolled past the top of the window has a negative top.
EM_JS(double, js_gora_elementu, (const char* id), {
  const el = document.getElementById(UTF8ToString(id));
  return el ? el.getBoundingClientRect().top : NaN;
});
// The shift is relative. If a row's top went from 120 to 180 in a redraw, a `dy` of 60 brings it
// back to 120.
EM_JS(void, js_przewin_okno, (double dy), {
  window.scrollBy(0, dy);
});
EM_JS(int, js_otwarty, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const d = el && el.getElementsByClassName(UTF8ToString(klasa))[0];
  return d && d.open ? 1 : 0;
});
// Opening fires the element's toggle event, so one that is already open is left alone.
EM_JS(void, js_otworz, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const d = el && el.getElementsByClassName(UTF8ToString(klasa))[0];
  if (d && !d.open) d.open = true;
});
// Finds the counters once per redraw and keeps the elements: a document-wide
// query per counter and second left WebKit with garbage it never caught up on.
EM_JS(char*, js_liczniki, (), {
  TYKACZ.liczniki = Array.from(document.querySelectorAll("[data-do]"));
  const w = TYKACZ.liczniki.map((el) =>
    [Number(el.getAttribute("data-do")), el.textContent, el.classList.contains("wiersz__licznik--miga")]);
  return TYKACZ.napis(JSON.stringify(w));
});
// `i` counts in the list kept by `js_liczniki`, which must have run first. An element that a
// redraw has since removed is skipped.
EM_JS(void, js_ustaw_licznik, (int i, const char* tekst, int miga), {
  const el = TYKACZ.liczniki[i];
  if (!el || !el.isConnected) return;
  const t = UTF8ToString(tekst);
  // The text node is kept and only its data changes.
  const tekstowy = el.firstChild;
  if (tekstowy && tekstowy.nodeType === 3 && !tekstowy.nextSibling) {
    // Reached when the element holds a single text node, the usual state of a counter.
    if (tekstowy.data !== t) tekstowy.data = t;
  } else if (el.textContent !== t) {
    // An empty element or one with child elements gets its content replaced; with a non-empty text
    // it then holds one text node, and later writes take the branch above.
    el.textContent = t;
  }
  if (el.classList.contains("wiersz__licznik--miga") !== !!miga) el.classList.toggle("wiersz__licznik--miga", !!miga);
});
EM_JS(int, js_widoczny, (), {
  return document.visibilityState === "hidden" ? 0 : 1;
});
// Dispatching is synchronous: listeners on the document run before this returns. The details must
// be valid JSON, as `JSON.parse` throws otherwise.
EM_JS(void, js_wyslij_zdarzenie, (const char* nazwa, const char* szczegoly), {
  document.dispatchEvent(new CustomEvent(UTF8ToString(nazwa), { detail: JSON.parse(UTF8ToString(szczegoly)) }));
});
EM_JS(void, js_skup_na, (const char* id), {
  const el = document.getElementById(UTF8ToString(id));
  if (el) el.focus();
});
// Focus on an element without an id reads as "", the same as no focus.
EM_JS(char*, js_id_skupionego, (), {
  const el = document.activeElement;
  return TYKACZ.napis(el && el.id ? el.id : "");
});
// Listening on the document covers markup written later, for events that bubble that far. A second
// call would add a second set of listeners, and one event would then be handled twice.
EM_JS(void, js_nasluchuj_zdarzen, (const char* rodzaje), {
  for (const rodzaj of JSON.parse(UTF8ToString(rodzaje))) {
    // The description is lent to the module for the call and freed right after it. The answer has
    // to come back within the listener, since `preventDefault` has no effect once the event is
    // over; bit 0 asks for it.
    document.addEventListener(rodzaj, (e) => {
      const p = TYKACZ.napis(TYKACZ.opisz(e));
      const odpowiedz = _tykacz_zdarzenie(p);
      _free(p);
      if (odpowiedz & 1) e.preventDefault();
    });
  }
});
// Where the page cannot ask, the answer is no, so an action that needs consent does not go ahead.
EM_JS(int, js_potwierdz, (const char* tekst), {
  try {
    return globalThis.confirm(UTF8ToString(tekst)) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// Clears first, so an empty list wipes the canvas. Sizes and corners are in the canvas's own
// pixels, whatever width the page shows it at.
EM_JS(void, js_maluj_plotno, (const char* id, int bok, const char* kwadraty), {
  const el = document.getElementById(UTF8ToString(id));
  const g = el && el.getContext ? el.getContext("2d") : null;
  if (!g) return;
  g.clearRect(0, 0, el.width, el.height);
  g.fillStyle = "#000";
  for (const k of JSON.parse(UTF8ToString(kwadraty))) g.fillRect(k[0], k[1], bok, bok);
});
EM_JS(void, js_zaznacz_tekst_pola, (const char* id), {
  const el = document.getElementById(UTF8ToString(id));
  if (!el) return;
  el.focus();
  if (typeof el.select === "function") el.select();
});
// The module's memory goes with the page, so what has to survive must be saved before the call.
EM_JS(void, js_przeladuj, (), {
  location.reload();
});
// clang-format on

}  // namespace

namespace tykacz::ui::wasm {

// A view need not end in a NUL, so `s` makes a string that does. The temporary lives to the end of
// the full expression, long enough for the synchronous call, here and in the methods below.
bool DokumentWasm::maElement(std::string_view id) { return js_ma_element(s(id).c_str()); }
void DokumentWasm::ustawHtml(std::string_view id, std::string_view html) {
    // New markup may have replaced the counter elements, so the kept list is dropped and read
    // again on next use.
    if (js_ustaw_html(s(id).c_str(), s(html).c_str())) liczniki_.reset();
}
void DokumentWasm::ustawTekst(std::string_view id, std::string_view tekst) {
    if (js_ustaw_tekst(s(id).c_str(), s(tekst).c_str())) liczniki_.reset();
}
// Attribute writes do not drop the kept counters, so a `data-do` changed this way goes unnoticed
// until the next reset.
void DokumentWasm::ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc) {
    js_ustaw_atrybut(s(id).c_str(), s(nazwa).c_str(), s(wartosc).c_str());
}
void DokumentWasm::usunAtrybut(std::string_view id, std::string_view nazwa) {
    js_usun_atrybut(s(id).c_str(), s(nazwa).c_str());
}
void DokumentWasm::ustawAtrybutKorzenia(std::string_view nazwa, std::string_view wartosc) {
    js_ustaw_atrybut_korzenia(s(nazwa).c_str(), s(wartosc).c_str());
}
std::string DokumentWasm::wartoscPola(std::string_view id) {
    int dlugosc = 0;
    char* p = js_wartosc_pola(s(id).c_str(), &dlugosc);
    // The string is built with the length reported by the page, which keeps a NUL inside the text,
    // and it copies the bytes before they are freed.
    std::string wynik(p, p ? static_cast<std::size_t>(dlugosc) : 0);
    std::free(p);
    return wynik;
}
void DokumentWasm::ustawWartoscPola(std::string_view id, std::string_view wartosc) {
    js_ustaw_wartosc_pola(s(id).c_str(), s(wartosc).c_str());
}
void DokumentWasm::ustawZaznaczenie(std::string_view id, bool zaznaczony) {
    js_ustaw_zaznaczenie(s(id).c_str(), zaznaczony);
}
void DokumentWasm::skupNa(std::string_view id) { js_skup_na(s(id).c_str()); }
std::string DokumentWasm::idSkupionego() { return zNapisu(js_id_skupionego()); }
bool DokumentWasm::zawieraSkupiony(std::string_view id, std::string_view klasa) {
    return js_zawiera_skupiony(s(id).c_str(), s(klasa).c_str());
}
void DokumentWasm::skupIZaznaczTekst(std::string_view id, std::string_view klasa) {
    js_skup_i_zaznacz(s(id).c_str(), s(klasa).c_str());
}
// The click runs the page's own handlers before it returns.
bool DokumentWasm::kliknij(std::string_view id, std::string_view klasa) {
    return js_kliknij(s(id).c_str(), s(klasa).c_str());
}
void DokumentWasm::przewinDo(std::string_view id, std::string_view klasa, int nr) {
    js_przewin_do(s(id).c_str(), s(klasa).c_str(), nr);
}
std::optional<int> DokumentWasm::nrPodWskaznikiem(std::string_view id) {
    const int nr = js_nr_pod_wskaznikiem(s(id).c_str());
    // Turns the page's -1 into none; order numbers start no lower than 0.
    return nr < 0 ? std::nullopt : std::optional<int>(nr);
}
std::optional<double> DokumentWasm::goraElementu(std::string_view id) {
    const double g = js_gora_elementu(s(id).c_str());
    return std::isnan(g) ? std::nullopt : std::optional<double>(g);
}
void DokumentWasm::przewinOkno(double dy) { js_przewin_okno(dy); }
bool DokumentWasm::otwarty(std::string_view id, std::string_view klasa) {
    return js_otwarty(s(id).c_str(), s(klasa).c_str());
}
void DokumentWasm::otworz(std::string_view id, std::string_view klasa) { js_otworz(s(id).c_str(), s(klasa).c_str()); }

// The counters as last read from the document and written since: the
// document is read again only after a write that may have changed them.
std::vector<LicznikStrony> DokumentWasm::liczniki() {
    if (liczniki_) return *liczniki_;
    // Parsing without exceptions: a broken text gives a value that is not an array, and so an
    // empty list.
    const Json j = Json::parse(zNapisu(js_liczniki()), nullptr, false);
    std::vector<LicznikStrony> wynik;
    if (j.is_array()) {
        // One entry per element, whatever it holds, so that the indexes
        // stay those of the document.
        for (const auto& e : j) {
            LicznikStrony l;
            if (e.is_array() && e.size() == 3) {
                // A `data-do` that is no number becomes NaN in the page and null in JSON, so the
                // entry keeps its default time but still holds its place.
                if (e[0].is_number()) l.doMs = e[0].get<double>();
                if (e[1].is_string()) l.tekst = e[1].get<std::string>();
                if (e[2].is_boolean()) l.miga = e[2].get<bool>();
            }
            wynik.push_back(std::move(l));
        }
    }
    // The copy kept here answers later calls, with `ustawLicznik` keeping it up to date.
    liczniki_ = wynik;
    return wynik;
}
void DokumentWasm::ustawLicznik(std::size_t i, std::string_view tekst, bool miga) {
    // Reading the list also fills the page's own array, so `i` means the same element on both
    // sides.
    if (!liczniki_) liczniki();
    if (i >= liczniki_->size()) return;
    (*liczniki_)[i].tekst = tekst;
    (*liczniki_)[i].miga = miga;
    // The kept entry has just been updated instead of dropped, so a tick each second causes no new
    // search of the document.
    js_ustaw_licznik(static_cast<int>(i), s(tekst).c_str(), miga);
}
bool DokumentWasm::widoczny() { return js_widoczny(); }

void DokumentWasm::nasluchujZdarzen(const std::vector<std::string>& rodzaje, ObslugaZdarzen obsluga) {
    // Stored before the listeners are added, so that the first event already finds its handler.
    obslugaZdarzen_ = std::move(obsluga);
    js_nasluchuj_zdarzen(Json(rodzaje).dump().c_str());
}
void DokumentWasm::wyslijZdarzenie(std::string_view nazwa, const Json& szczegoly) {
    js_wyslij_zdarzenie(s(nazwa).c_str(), jsonDoStrony(szczegoly).c_str());
}
int DokumentWasm::zdarzenie(const char* json) {
    // An event without a handler answers 0 and leaves the browser's default action alone.
    if (!obslugaZdarzen_) return 0;
    const auto odpowiedz = obslugaZdarzen_(zdarzenieZJson(json ? json : ""));
    return odpowiedz.zablokujDomyslne ? 1 : 0;
}

bool DokumentWasm::potwierdz(std::string_view tekst) { return js_potwierdz(s(tekst).c_str()); }
void DokumentWasm::malujPlotno(std::string_view id, int bok, const std::vector<std::pair<int, int>>& kwadraty) {
    Json k = Json::array();
    // Each corner becomes a pair: one square at (12, 18) is sent as [[12,18]] and painted `bok`
    // wide from there.
    for (const auto& [x, y] : kwadraty) k.push_back({x, y});
    js_maluj_plotno(s(id).c_str(), bok, k.dump().c_str());
}
void DokumentWasm::zaznaczTekstPola(std::string_view id) { js_zaznacz_tekst_pola(s(id).c_str()); }
void DokumentWasm::przeladuj() { js_przeladuj(); }

}  // namespace tykacz::ui::wasm
