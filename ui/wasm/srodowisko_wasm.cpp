// The page's environment in the browser: the document, storage, the clock,
// timers, sound, dialogs and the desktop host's bridge, each a thin call into
// JavaScript. The JavaScript here only carries out what it is told and
// reports back; the controller decides.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/srodowisko.h"
#include "ui/strona.h"
#include "wspolne/czas.h"

using namespace tykacz::ui;

namespace {

using tykacz::Json;

// JSON for the page's scripts: bytes that are no UTF-8 (a lone surrogate that
// crossed from a field) become U+FFFD instead of stopping the module.
std::string jsonDoStrony(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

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
EM_JS(int, js_ustaw_tekst, (const char* id, const char* tekst), {
  const el = document.getElementById(UTF8ToString(id));
  const t = UTF8ToString(tekst);
  if (!el || el.textContent === t) return 0;
  el.textContent = t;
  return 1;
});
EM_JS(void, js_ustaw_atrybut, (const char* id, const char* nazwa, const char* wartosc), {
  const el = document.getElementById(UTF8ToString(id));
  const n = UTF8ToString(nazwa), w = UTF8ToString(wartosc);
  if (el && el.getAttribute(n) !== w) el.setAttribute(n, w);
});
EM_JS(void, js_usun_atrybut, (const char* id, const char* nazwa), {
  const el = document.getElementById(UTF8ToString(id));
  if (el) el.removeAttribute(UTF8ToString(nazwa));
});
EM_JS(void, js_ustaw_atrybut_korzenia, (const char* nazwa, const char* wartosc), {
  const n = UTF8ToString(nazwa), w = UTF8ToString(wartosc);
  if (document.documentElement.getAttribute(n) !== w) document.documentElement.setAttribute(n, w);
});
EM_JS(char*, js_wartosc_pola, (const char* id, int* dlugosc), {
  const el = document.getElementById(UTF8ToString(id));
  const t = el && typeof el.value === "string" ? el.value : "";
  // With its length: a NUL pasted into the field must not cut the text short.
  HEAP32[dlugosc >> 2] = lengthBytesUTF8(t);
  return TYKACZ.napis(t);
});
EM_JS(void, js_ustaw_wartosc_pola, (const char* id, const char* wartosc), {
  const el = document.getElementById(UTF8ToString(id));
  const w = UTF8ToString(wartosc);
  if (el && el.value !== w) el.value = w;
});
EM_JS(void, js_ustaw_zaznaczenie, (const char* id, int zaznaczony), {
  const el = document.getElementById(UTF8ToString(id));
  if (el && el.checked !== !!zaznaczony) el.checked = !!zaznaczony;
});
EM_JS(int, js_zawiera_skupiony, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const a = document.activeElement, k = UTF8ToString(klasa);
  return el && a && el.contains(a) && (!k || a.classList.contains(k)) ? 1 : 0;
});
EM_JS(void, js_skup_i_zaznacz, (const char* id, const char* klasa), {
  const el = document.getElementById(UTF8ToString(id));
  const pole = el && el.getElementsByClassName(UTF8ToString(klasa))[0];
  if (!pole) return;
  pole.focus();
  if (typeof pole.select === 'function') pole.select();
});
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
    if (w.getAttribute('data-nr') === String(nr)) {
      w.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      return;
    }
  }
});
// Finds the counters once per redraw and keeps the elements: a document-wide
// query per counter and second left WebKit with garbage it never caught up on.
EM_JS(char*, js_liczniki, (), {
  TYKACZ.liczniki = Array.from(document.querySelectorAll("[data-do]"));
  const w = TYKACZ.liczniki.map((el) =>
    [Number(el.getAttribute("data-do")), el.textContent, el.classList.contains("wiersz__licznik--miga")]);
  return TYKACZ.napis(JSON.stringify(w));
});
EM_JS(void, js_ustaw_licznik, (int i, const char* tekst, int miga), {
  const el = TYKACZ.liczniki[i];
  if (!el || !el.isConnected) return;
  const t = UTF8ToString(tekst);
  // The text node is kept and only its data changes.
  const tekstowy = el.firstChild;
  if (tekstowy && tekstowy.nodeType === 3 && !tekstowy.nextSibling) {
    if (tekstowy.data !== t) tekstowy.data = t;
  } else if (el.textContent !== t) {
    el.textContent = t;
  }
  if (el.classList.contains("wiersz__licznik--miga") !== !!miga) el.classList.toggle("wiersz__licznik--miga", !!miga);
});
EM_JS(int, js_widoczny, (), {
  return document.visibilityState === "hidden" ? 0 : 1;
});
EM_JS(char*, js_uprawnienie_powiadomien, (), {
  return TYKACZ.napis(typeof Notification === "function" ? String(Notification.permission) : "");
});
EM_JS(void, js_popros_o_powiadomienia, (), {
  try {
    const p = Notification.requestPermission();
    if (p && p.catch) p.catch(() => {});
  } catch (e) {}
});
EM_JS(void, js_pokaz_powiadomienie, (const char* tytul, const char* tresc, int wymagaInterakcji), {
  try {
    new Notification(UTF8ToString(tytul), { body: UTF8ToString(tresc), requireInteraction: !!wymagaInterakcji });
  } catch (e) {}
});
EM_JS(void, js_wyslij_zdarzenie, (const char* nazwa, const char* szczegoly), {
  document.dispatchEvent(new CustomEvent(UTF8ToString(nazwa), { detail: JSON.parse(UTF8ToString(szczegoly)) }));
});
EM_JS(void, js_skup_na, (const char* id), {
  const el = document.getElementById(UTF8ToString(id));
  if (el) el.focus();
});
EM_JS(char*, js_id_skupionego, (), {
  const el = document.activeElement;
  return TYKACZ.napis(el && el.id ? el.id : "");
});
EM_JS(void, js_nasluchuj_zdarzen, (const char* rodzaje), {
  for (const rodzaj of JSON.parse(UTF8ToString(rodzaje))) {
    document.addEventListener(rodzaj, (e) => {
      const p = TYKACZ.napis(TYKACZ.opisz(e));
      const odpowiedz = _tykacz_zdarzenie(p);
      _free(p);
      if (odpowiedz & 1) e.preventDefault();
    });
  }
});
EM_JS(int, js_magazyn_pobierz, (const char* klucz, char** wartosc), {
  try {
    const w = globalThis.localStorage.getItem(UTF8ToString(klucz));
    if (w !== null) HEAPU32[wartosc >> 2] = TYKACZ.napis(w);
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, js_magazyn_ustaw, (const char* klucz, const char* wartosc), {
  try {
    globalThis.localStorage.setItem(UTF8ToString(klucz), UTF8ToString(wartosc));
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, js_magazyn_usun, (const char* klucz), {
  try {
    globalThis.localStorage.removeItem(UTF8ToString(klucz));
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(double, js_teraz, (), {
  return Date.now() + TYKACZ.przesuniecieZegara;
});
EM_JS(void, js_ustaw_timer, (int uchwyt, int ms, int powtarzaj), {
  const co = () => _tykacz_timer(uchwyt);
  if (ms < 0) {
    // After the next frame's paint: a task queued from the frame's callback.
    // A hidden page paints nothing, so a plain timer stands in as well; the
    // module runs a one-time timer once (a cancelled one not at all).
    requestAnimationFrame(() => setTimeout(co, 0));
    setTimeout(co, document.hidden ? 0 : 500);
    return;
  }
  TYKACZ.timery.set(uchwyt, powtarzaj ? setInterval(co, ms) : setTimeout(co, ms));
  if (powtarzaj) TYKACZ.interwaly.add(uchwyt);
});
EM_JS(void, js_anuluj_timer, (int uchwyt), {
  const t = TYKACZ.timery.get(uchwyt);
  if (t !== undefined) {
    clearInterval(t);
    clearTimeout(t);
    TYKACZ.timery.delete(uchwyt);
  }
  TYKACZ.interwaly.delete(uchwyt);
});
EM_JS(double, js_zegar_dzwieku, (), {
  const c = TYKACZ.audio();
  return c ? c.currentTime : -1;
});
EM_JS(void, js_obudz_dzwiek, (), { TYKACZ.obudzDzwiek(); });
EM_JS(void, js_zagraj_ton, (int uchwyt, const char* opis), {
  const c = TYKACZ.audio();
  if (!c) return;
  const ton = JSON.parse(UTF8ToString(opis));
  const osc = c.createOscillator();
  const wzmocnienie = c.createGain();
  osc.type = ton.ksztalt;
  osc.frequency.value = ton.czestotliwosc;
  ton.obwiednia.forEach(([czas, wartosc], i) => {
    if (i === 0) wzmocnienie.gain.setValueAtTime(wartosc, czas);
    else wzmocnienie.gain.linearRampToValueAtTime(wartosc, czas);
  });
  osc.connect(wzmocnienie);
  wzmocnienie.connect(c.destination);
  osc.start(ton.start);
  osc.stop(ton.koniec);
  osc.onended = () => TYKACZ.tony.delete(uchwyt);
  TYKACZ.tony.set(uchwyt, osc);
});
EM_JS(void, js_zatrzymaj_ton, (int uchwyt), {
  const osc = TYKACZ.tony.get(uchwyt);
  if (!osc) return;
  try { osc.stop(); } catch (e) {}
  TYKACZ.tony.delete(uchwyt);
});
EM_JS(int, js_potwierdz, (const char* tekst), {
  try {
    return globalThis.confirm(UTF8ToString(tekst)) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, js_host_dostepny, (), {
  return TYKACZ.most() ? 1 : 0;
});
EM_JS(void, js_wywolaj_hosta, (int uchwyt, const char* polecenie, const char* argumenty), {
  const most = TYKACZ.most();
  const oddaj = (udane, wynik) => {
    const p = TYKACZ.napis(JSON.stringify(wynik === undefined ? null : wynik));
    _tykacz_po_wywolaniu(uchwyt, udane ? 1 : 0, p);
    _free(p);
  };
  if (!most) {
    Promise.resolve().then(() => oddaj(false, null));
    return;
  }
  let obietnica;
  try {
    obietnica = Promise.resolve(most.wywolaj(UTF8ToString(polecenie), JSON.parse(UTF8ToString(argumenty))));
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then((wynik) => oddaj(true, wynik), () => oddaj(false, null));
});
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
    obietnica = TYKACZ.rozpakuj(HEAPU8.slice(dane, dane + dlugosc), limit);
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then((b) => oddaj("", b), (e) => oddaj(TYKACZ.blad(e), new Uint8Array(0)));
});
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
EM_JS(void, js_przeladuj, (), {
  location.reload();
});
// A link that is never part of the document: its click reaches no listener
// of the page. The address is released a second later, once the download
// has its data.
EM_JS(void, js_pobierz_plik, (const char* nazwa, const char* typ, const char* tresc), {
  const adres = URL.createObjectURL(new Blob([UTF8ToString(tresc)], { type: UTF8ToString(typ) }));
  const a = document.createElement("a");
  a.href = adres;
  a.download = UTF8ToString(nazwa);
  a.click();
  setTimeout(() => URL.revokeObjectURL(adres), 1000);
});
EM_JS(void, js_otworz_wybor_pliku, (const char* id), {
  const el = document.getElementById(UTF8ToString(id));
  if (el) el.click();
});
EM_JS(void, js_czytaj_plik, (int uchwyt, const char* id, double limit), {
  const el = document.getElementById(UTF8ToString(id));
  const plik = el && el.files && el.files.length ? el.files[0] : null;
  const oddaj = (wybrany, udane, tekst) => {
    // With its length: a NUL inside the text must not cut it short.
    const p = TYKACZ.napis(tekst);
    _tykacz_po_odczycie(uchwyt, wybrany, udane, p, lengthBytesUTF8(tekst));
    _free(p);
  };
  let obietnica;
  if (!plik) obietnica = Promise.resolve(null);
  else if (plik.size > limit) obietnica = Promise.reject(new Error("za duzy"));
  else obietnica = plik.text();
  obietnica.then((t) => (t === null ? oddaj(0, 0, "") : oddaj(1, 1, t)), () => oddaj(1, 0, ""));
});
EM_JS(void, js_kopiuj, (int uchwyt, const char* tekst), {
  const oddaj = (udane) => _tykacz_po_skopiowaniu(uchwyt, udane ? 1 : 0);
  let obietnica;
  try {
    const s = navigator.clipboard;
    obietnica = s && typeof s.writeText === "function" ? s.writeText(UTF8ToString(tekst))
      : Promise.reject(new Error("brak schowka"));
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then(() => oddaj(true), () => oddaj(false));
});
// clang-format on

std::string zNapisu(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

class SrodowiskoWasm final : public tykacz::ui::Srodowisko {
public:
    bool maElement(std::string_view id) override { return js_ma_element(s(id).c_str()); }
    void ustawHtml(std::string_view id, std::string_view html) override {
        if (js_ustaw_html(s(id).c_str(), s(html).c_str())) liczniki_.reset();
    }
    void ustawTekst(std::string_view id, std::string_view tekst) override {
        if (js_ustaw_tekst(s(id).c_str(), s(tekst).c_str())) liczniki_.reset();
    }
    void ustawAtrybut(std::string_view id, std::string_view nazwa, std::string_view wartosc) override {
        js_ustaw_atrybut(s(id).c_str(), s(nazwa).c_str(), s(wartosc).c_str());
    }
    void usunAtrybut(std::string_view id, std::string_view nazwa) override {
        js_usun_atrybut(s(id).c_str(), s(nazwa).c_str());
    }
    void ustawAtrybutKorzenia(std::string_view nazwa, std::string_view wartosc) override {
        js_ustaw_atrybut_korzenia(s(nazwa).c_str(), s(wartosc).c_str());
    }
    std::string wartoscPola(std::string_view id) override {
        int dlugosc = 0;
        char* p = js_wartosc_pola(s(id).c_str(), &dlugosc);
        std::string wynik(p, p ? static_cast<std::size_t>(dlugosc) : 0);
        std::free(p);
        return wynik;
    }
    void ustawWartoscPola(std::string_view id, std::string_view wartosc) override {
        js_ustaw_wartosc_pola(s(id).c_str(), s(wartosc).c_str());
    }
    void ustawZaznaczenie(std::string_view id, bool zaznaczony) override {
        js_ustaw_zaznaczenie(s(id).c_str(), zaznaczony);
    }
    void skupNa(std::string_view id) override { js_skup_na(s(id).c_str()); }
    std::string uprawnieniePowiadomien() override { return zNapisu(js_uprawnienie_powiadomien()); }
    void poprosOPowiadomienia() override { js_popros_o_powiadomienia(); }
    void pokazPowiadomienie(std::string_view tytul, std::string_view tresc, bool wymagaInterakcji) override {
        js_pokaz_powiadomienie(s(tytul).c_str(), s(tresc).c_str(), wymagaInterakcji);
    }
    void wyslijZdarzenie(std::string_view nazwa, const Json& szczegoly) override {
        js_wyslij_zdarzenie(s(nazwa).c_str(), jsonDoStrony(szczegoly).c_str());
    }
    bool zawieraSkupiony(std::string_view id, std::string_view klasa) override {
        return js_zawiera_skupiony(s(id).c_str(), s(klasa).c_str());
    }
    // The counters as last read from the document and written since: the
    // document is read again only after a write that may have changed them.
    std::vector<tykacz::ui::LicznikStrony> liczniki() override {
        if (liczniki_) return *liczniki_;
        const Json j = Json::parse(zNapisu(js_liczniki()), nullptr, false);
        std::vector<tykacz::ui::LicznikStrony> wynik;
        if (j.is_array()) {
            // One entry per element, whatever it holds, so that the indexes
            // stay those of the document.
            for (const auto& e : j) {
                tykacz::ui::LicznikStrony l;
                if (e.is_array() && e.size() == 3) {
                    if (e[0].is_number()) l.doMs = e[0].get<double>();
                    if (e[1].is_string()) l.tekst = e[1].get<std::string>();
                    if (e[2].is_boolean()) l.miga = e[2].get<bool>();
                }
                wynik.push_back(std::move(l));
            }
        }
        liczniki_ = wynik;
        return wynik;
    }
    void ustawLicznik(std::size_t i, std::string_view tekst, bool miga) override {
        if (!liczniki_) liczniki();
        if (i >= liczniki_->size()) return;
        (*liczniki_)[i].tekst = tekst;
        (*liczniki_)[i].miga = miga;
        js_ustaw_licznik(static_cast<int>(i), s(tekst).c_str(), miga);
    }
    void skupIZaznaczTekst(std::string_view id, std::string_view klasa) override {
        js_skup_i_zaznacz(s(id).c_str(), s(klasa).c_str());
    }
    // The click runs the page's own handlers before it returns.
    bool kliknij(std::string_view id, std::string_view klasa) override {
        return js_kliknij(s(id).c_str(), s(klasa).c_str());
    }
    void przewinDo(std::string_view id, std::string_view klasa, int nr) override {
        js_przewin_do(s(id).c_str(), s(klasa).c_str(), nr);
    }
    std::string idSkupionego() override { return zNapisu(js_id_skupionego()); }
    bool widoczny() override { return js_widoczny(); }

    void nasluchujZdarzen(const std::vector<std::string>& rodzaje, ObslugaZdarzen obsluga) override {
        obslugaZdarzen_ = std::move(obsluga);
        js_nasluchuj_zdarzen(Json(rodzaje).dump().c_str());
    }

    tykacz::ui::OdczytMagazynu magazynPobierz(std::string_view klucz) override {
        char* wartosc = nullptr;
        tykacz::ui::OdczytMagazynu odczyt;
        odczyt.udany = js_magazyn_pobierz(s(klucz).c_str(), &wartosc);
        if (wartosc) odczyt.wartosc = zNapisu(wartosc);
        return odczyt;
    }
    bool magazynUstaw(std::string_view klucz, std::string_view wartosc) override {
        return js_magazyn_ustaw(s(klucz).c_str(), s(wartosc).c_str());
    }
    bool magazynUsun(std::string_view klucz) override { return js_magazyn_usun(s(klucz).c_str()); }

    tykacz::Chwila teraz() override { return static_cast<tykacz::Chwila>(js_teraz()); }

    tykacz::ui::UchwytTimera ustawInterwal(int ms, std::function<void()> co) override {
        return nowyTimer(ms, std::move(co), true);
    }
    tykacz::ui::UchwytTimera ustawOpoznienie(int ms, std::function<void()> co) override {
        return nowyTimer(ms, std::move(co), false);
    }
    tykacz::ui::UchwytTimera poKlatce(std::function<void()> co) override { return nowyTimer(-1, std::move(co), false); }
    void anulujTimer(tykacz::ui::UchwytTimera uchwyt) override {
        js_anuluj_timer(uchwyt);
        timery_.erase(uchwyt);
    }

    std::optional<double> zegarDzwieku() override {
        const double t = js_zegar_dzwieku();
        if (t < 0) return std::nullopt;
        return t;
    }
    void obudzDzwiek() override { js_obudz_dzwiek(); }
    int zagrajTon(const tykacz::ui::Ton& ton) override {
        Json obwiednia = Json::array();
        for (const auto& [czas, wartosc] : ton.obwiednia) obwiednia.push_back({czas, wartosc});
        const Json opis = {{"ksztalt", ton.ksztalt},     {"czestotliwosc", ton.czestotliwosc},
                           {"start", ton.start},         {"koniec", ton.koniec},
                           {"obwiednia", obwiednia}};
        const int uchwyt = ++ostatni_;
        js_zagraj_ton(uchwyt, opis.dump().c_str());
        return uchwyt;
    }
    void zatrzymajTon(int uchwyt) override { js_zatrzymaj_ton(uchwyt); }

    bool potwierdz(std::string_view tekst) override { return js_potwierdz(s(tekst).c_str()); }
    void malujPlotno(std::string_view id, int bok, const std::vector<std::pair<int, int>>& kwadraty) override {
        Json k = Json::array();
        for (const auto& [x, y] : kwadraty) k.push_back({x, y});
        js_maluj_plotno(s(id).c_str(), bok, k.dump().c_str());
    }
    void zaznaczTekstPola(std::string_view id) override { js_zaznacz_tekst_pola(s(id).c_str()); }
    void przeladuj() override { js_przeladuj(); }

    void pobierzPlik(std::string_view nazwa, std::string_view typ, std::string_view tresc) override {
        js_pobierz_plik(s(nazwa).c_str(), s(typ).c_str(), s(tresc).c_str());
    }
    void otworzWyborPliku(std::string_view id) override { js_otworz_wybor_pliku(s(id).c_str()); }
    void czytajPlik(std::string_view id, std::size_t limit, std::function<void(tykacz::ui::OdczytPliku)> po) override {
        const int uchwyt = ++ostatni_;
        poOdczycie_[uchwyt] = std::move(po);
        js_czytaj_plik(uchwyt, s(id).c_str(), static_cast<double>(limit));
    }
    void kopiuj(std::string_view tekst, std::function<void(bool)> po) override {
        const int uchwyt = ++ostatni_;
        poSkopiowaniu_[uchwyt] = std::move(po);
        js_kopiuj(uchwyt, s(tekst).c_str());
    }

    bool hostDostepny() override { return js_host_dostepny(); }
    void wywolajHosta(std::string_view polecenie, const Json& argumenty,
                      PoWywolaniu po) override {
        const int uchwyt = ++ostatni_;
        poWywolaniu_[uchwyt] = std::move(po);
        js_wywolaj_hosta(uchwyt, s(polecenie).c_str(), jsonDoStrony(argumenty).c_str());
    }
    void nasluchujHosta(std::string_view zdarzenie, std::function<void(const Json&)> obsluga) override {
        const int uchwyt = ++ostatni_;
        zdarzeniaHosta_[uchwyt] = std::move(obsluga);
        js_nasluchuj_hosta(uchwyt, s(zdarzenie).c_str());
    }
    void otworzWPrzegladarce(std::string_view adres,
                             std::function<void(bool, const std::string&)> po) override {
        const int uchwyt = ++ostatni_;
        poOtwarciu_[uchwyt] = std::move(po);
        js_otworz_w_przegladarce(uchwyt, s(adres).c_str());
    }

    void pobierzBajty(const std::string& adres, const tykacz::swiat::Naglowki& naglowki, std::size_t limit,
                      PoBajtach po) override {
        const int uchwyt = ++ostatni_;
        poPobraniu_[uchwyt] = std::move(po);
        Json n = Json::object();
        for (const auto& [nazwa, wartosc] : naglowki) n[nazwa] = wartosc;
        js_pobierz_bajty(uchwyt, adres.c_str(), n.dump().c_str(), static_cast<double>(limit));
    }
    void rozpakujGzip(std::string gzip, std::size_t limit, PoRozpakowaniu po) override {
        const int uchwyt = ++ostatni_;
        poRozpakowaniu_[uchwyt] = std::move(po);
        js_rozpakuj_gzip(uchwyt, reinterpret_cast<const unsigned char*>(gzip.data()), static_cast<int>(gzip.size()),
                         static_cast<double>(limit));
    }

    void wyslijBajty(const std::string& adres, std::string bajty, std::function<void(bool)> po) override {
        const int uchwyt = ++ostatni_;
        poWyslaniu_[uchwyt] = std::move(po);
        js_wyslij_bajty(uchwyt, adres.c_str(), reinterpret_cast<const unsigned char*>(bajty.data()),
                        static_cast<int>(bajty.size()));
    }

    // Calls from JavaScript.
    // A buffer of `dlugosc` bytes for the glue to copy bytes into, kept until
    // it is taken over (wezBajty), so that megabytes are copied only once.
    char* bufor(int dlugosc) {
        auto wezel = std::make_unique<std::string>(static_cast<std::size_t>(dlugosc > 0 ? dlugosc : 0), '\0');
        char* p = wezel->data();
        bufory_[p] = std::move(wezel);
        return p;
    }
    void poOdczycie(int uchwyt, bool wybrany, bool udane, const char* tekst, int dlugosc) {
        const auto it = poOdczycie_.find(uchwyt);
        if (it == poOdczycie_.end()) return;
        auto po = std::move(it->second);
        poOdczycie_.erase(it);
        tykacz::ui::OdczytPliku o;
        o.wybrany = wybrany;
        if (udane) o.tekst = tekst ? std::string(tekst, static_cast<std::size_t>(dlugosc > 0 ? dlugosc : 0)) : "";
        if (po) po(o);
    }
    void poSkopiowaniu(int uchwyt, bool udane) {
        const auto it = poSkopiowaniu_.find(uchwyt);
        if (it == poSkopiowaniu_.end()) return;
        auto po = std::move(it->second);
        poSkopiowaniu_.erase(it);
        if (po) po(udane);
    }
    void poWyslaniu(int uchwyt, bool udane) {
        const auto it = poWyslaniu_.find(uchwyt);
        if (it == poWyslaniu_.end()) return;
        auto po = std::move(it->second);
        poWyslaniu_.erase(it);
        if (po) po(udane);
    }
    void poPobraniu(int uchwyt, int status, const char* naglowki, char* bajty, int dlugosc, const char* blad) {
        std::string tresc = wezBajty(bajty, dlugosc);
        const auto it = poPobraniu_.find(uchwyt);
        if (it == poPobraniu_.end()) return;
        auto po = std::move(it->second);
        poPobraniu_.erase(it);
        using W = tykacz::swiat::Wynik<tykacz::swiat::OdpowiedzSurowa>;
        if (blad && *blad) return po(W::porazka(blad));
        tykacz::swiat::OdpowiedzSurowa o;
        o.status = status;
        const Json n = Json::parse(naglowki ? naglowki : "[]", nullptr, false);
        if (n.is_array())
            for (const auto& para : n)
                if (para.is_array() && para.size() == 2 && para[0].is_string() && para[1].is_string())
                    o.naglowki.emplace_back(para[0].get<std::string>(), para[1].get<std::string>());
        o.bajty = std::move(tresc);
        po(W::ok(std::move(o)));
    }
    void poRozpakowaniu(int uchwyt, char* bajty, int dlugosc, const char* blad) {
        std::string tresc = wezBajty(bajty, dlugosc);
        const auto it = poRozpakowaniu_.find(uchwyt);
        if (it == poRozpakowaniu_.end()) return;
        auto po = std::move(it->second);
        poRozpakowaniu_.erase(it);
        using W = tykacz::swiat::Wynik<std::string>;
        if (blad && *blad) return po(W::porazka(blad));
        po(W::ok(std::move(tresc)));
    }
    int zdarzenie(const char* json) {
        if (!obslugaZdarzen_) return 0;
        const auto odpowiedz = obslugaZdarzen_(tykacz::ui::zdarzenieZJson(json ? json : ""));
        return odpowiedz.zablokujDomyslne ? 1 : 0;
    }
    void timer(int uchwyt) {
        const auto it = timery_.find(uchwyt);
        if (it == timery_.end()) return;
        // A copy: the callback may cancel its own timer.
        auto co = it->second.co;
        if (!it->second.powtarzaj) timery_.erase(it);
        if (co) co();
    }
    void poWywolaniu(int uchwyt, bool udane, const char* json) {
        const auto it = poWywolaniu_.find(uchwyt);
        if (it == poWywolaniu_.end()) return;
        auto po = std::move(it->second);
        poWywolaniu_.erase(it);
        const Json wynik = Json::parse(json ? json : "null", nullptr, false);
        if (po) po(udane, wynik.is_discarded() ? Json() : wynik);
    }
    void zdarzenieHosta(int uchwyt, const char* json) {
        const auto it = zdarzeniaHosta_.find(uchwyt);
        if (it == zdarzeniaHosta_.end() || !it->second) return;
        const Json ladunek = Json::parse(json ? json : "null", nullptr, false);
        it->second(ladunek.is_discarded() ? Json() : ladunek);
    }
    void poOtwarciu(int uchwyt, bool udane, const char* blad) {
        const auto it = poOtwarciu_.find(uchwyt);
        if (it == poOtwarciu_.end()) return;
        auto po = std::move(it->second);
        poOtwarciu_.erase(it);
        if (po) po(udane, blad ? blad : "");
    }

private:
    struct Timer {
        std::function<void()> co;
        bool powtarzaj = false;
    };

    static std::string s(std::string_view v) { return std::string(v); }
    // The bytes of a buffer given out by bufor(), without copying them.
    std::string wezBajty(char* p, int dlugosc) {
        const auto it = bufory_.find(p);
        if (it == bufory_.end()) return {};
        std::string b = std::move(*it->second);
        bufory_.erase(it);
        b.resize(static_cast<std::size_t>(dlugosc > 0 ? dlugosc : 0));
        return b;
    }

    tykacz::ui::UchwytTimera nowyTimer(int ms, std::function<void()> co, bool powtarzaj) {
        const int uchwyt = ++ostatni_;
        timery_[uchwyt] = Timer{std::move(co), powtarzaj};
        js_ustaw_timer(uchwyt, ms, powtarzaj);
        return uchwyt;
    }

    ObslugaZdarzen obslugaZdarzen_;
    std::optional<std::vector<tykacz::ui::LicznikStrony>> liczniki_;  // none: read the document again
    std::map<int, Timer> timery_;
    std::map<int, PoWywolaniu> poWywolaniu_;
    std::map<int, std::function<void(const Json&)>> zdarzeniaHosta_;
    std::map<int, std::function<void(bool, const std::string&)>> poOtwarciu_;
    std::map<int, PoBajtach> poPobraniu_;
    std::map<int, PoRozpakowaniu> poRozpakowaniu_;
    std::map<int, std::function<void(bool)>> poWyslaniu_;
    // Buffers given to the glue, by their bytes' address (a string's bytes
    // stay put while the string itself does not move).
    std::map<const char*, std::unique_ptr<std::string>> bufory_;
    std::map<int, std::function<void(tykacz::ui::OdczytPliku)>> poOdczycie_;
    std::map<int, std::function<void(bool)>> poSkopiowaniu_;
    int ostatni_ = 0;
};

SrodowiskoWasm* srodowisko = nullptr;

}  // namespace

// Every call from the browser is one burst of time conversions, within which
// the zone cannot change: the zone's offsets are asked once per hour in it.
extern "C" {

EMSCRIPTEN_KEEPALIVE int tykacz_zdarzenie(const char* json) {
    const tykacz::PamiecStrefy strefa;
    return srodowisko ? srodowisko->zdarzenie(json) : 0;
}
EMSCRIPTEN_KEEPALIVE void tykacz_timer(int uchwyt) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->timer(uchwyt);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_wywolaniu(int uchwyt, int udane, const char* json) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poWywolaniu(uchwyt, udane != 0, json);
}
EMSCRIPTEN_KEEPALIVE void tykacz_zdarzenie_hosta(int uchwyt, const char* json) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->zdarzenieHosta(uchwyt, json);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_otwarciu(int uchwyt, int udane, const char* blad) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poOtwarciu(uchwyt, udane != 0, blad);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_pobraniu(int uchwyt, int status, const char* naglowki, char* bajty, int dlugosc,
                                             const char* blad) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poPobraniu(uchwyt, status, naglowki, bajty, dlugosc, blad);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_wyslaniu(int uchwyt, int udane) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poWyslaniu(uchwyt, udane != 0);
}
EMSCRIPTEN_KEEPALIVE char* tykacz_bufor(int dlugosc) { return srodowisko ? srodowisko->bufor(dlugosc) : nullptr; }
EMSCRIPTEN_KEEPALIVE void tykacz_po_odczycie(int uchwyt, int wybrany, int udane, const char* tekst, int dlugosc) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poOdczycie(uchwyt, wybrany != 0, udane != 0, tekst, dlugosc);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_skopiowaniu(int uchwyt, int udane) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poSkopiowaniu(uchwyt, udane != 0);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_rozpakowaniu(int uchwyt, char* bajty, int dlugosc, const char* blad) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->poRozpakowaniu(uchwyt, bajty, dlugosc, blad);
}
}

int main() {
    const tykacz::PamiecStrefy strefa;
    static SrodowiskoWasm s;
    srodowisko = &s;
    static tykacz::ui::Strona strona(s);
    strona.uruchom();
    return 0;
}
