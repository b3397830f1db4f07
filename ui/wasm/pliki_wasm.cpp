// The glue of files, the clipboard and web notifications.

#include "ui/wasm/pliki_wasm.h"

#include <emscripten/emscripten.h>

#include "ui/wasm/klej.h"

namespace {

// clang-format off
EM_JS(char*, js_uprawnienie_powiadomien, (), {
  return TYKACZ.napis(typeof Notification === "function" ? String(Notification.permission) : "");
});
// Some browsers return no promise here, hence the check before catch. A missing Notification
// throws and is swallowed, and the empty catch keeps a rejection from surfacing as unhandled.
EM_JS(void, js_popros_o_powiadomienia, (), {
  try {
    const p = Notification.requestPermission();
    if (p && p.catch) p.catch(() => {});
  } catch (e) {}
});
EM_JS(void, js_pokaz_powiadomienie, (const char* tytul, const char* tresc, int wymagaInterakcji), {
  try {
    // The constructor throws where notifications are missing or may not be created from a page;
    // the notification is then silently dropped.
    new Notification(UTF8ToString(tytul), { body: UTF8ToString(tresc), requireInteraction: !!wymagaInterakcji });
  } catch (e) {}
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
// Browsers open a picker only in response to a user's action, so this has to run while such an
// action is being handled.
EM_JS(void, js_otworz_wybor_pliku, (const char* id), {
  const el = document.getElementById(UTF8ToString(id));
  if (el) el.click();
});
// Three outcomes are told apart: no file chosen (0, 0), a file too large or unreadable (1, 0), and
// a text (1, 1). The size in bytes is checked before reading, and a file of exactly the limit
// still passes.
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
    // navigator.clipboard is absent on pages without a secure context; that becomes a rejection
    // and is answered with false.
    obietnica = s && typeof s.writeText === "function" ? s.writeText(UTF8ToString(tekst))
      : Promise.reject(new Error("brak schowka"));
  } catch (e) {
    obietnica = Promise.reject(e);
  }
  obietnica.then(() => oddaj(true), () => oddaj(false));
});
// clang-format on

}  // namespace

namespace tykacz::ui::wasm {

void PlikiWasm::pobierzPlik(std::string_view nazwa, std::string_view typ, std::string_view tresc) {
    // The temporaries live until the glue returns, and it copies all three texts into JavaScript
    // before that.
    js_pobierz_plik(s(nazwa).c_str(), s(typ).c_str(), s(tresc).c_str());
}
void PlikiWasm::otworzWyborPliku(std::string_view id) { js_otworz_wybor_pliku(s(id).c_str()); }
void PlikiWasm::czytajPlik(std::string_view id, std::size_t limit, std::function<void(OdczytPliku)> po) {
    const int uchwyt = nowyUchwyt();
    // Stored before the glue call, so that the answer finds it under the handle.
    poOdczycie_[uchwyt] = std::move(po);
    js_czytaj_plik(uchwyt, s(id).c_str(), static_cast<double>(limit));
}
void PlikiWasm::poOdczycie(int uchwyt, bool wybrany, bool udane, const char* tekst, int dlugosc) {
    // Taking the callback out first lets it start another read from within itself.
    auto po = odbierz(poOdczycie_, uchwyt);
    if (!po) return;
    OdczytPliku o;
    o.wybrany = wybrany;
    // The length counts UTF-8 bytes, not characters: "ż" comes with 2. It is used instead of the
    // terminating NUL so that a NUL inside the file is kept. After a failure the text keeps its
    // default, and wybrany tells whether a file was chosen.
    if (udane) o.tekst = tekst ? std::string(tekst, static_cast<std::size_t>(dlugosc > 0 ? dlugosc : 0)) : "";
    po(o);
}

void PlikiWasm::kopiuj(std::string_view tekst, std::function<void(bool)> po) {
    const int uchwyt = nowyUchwyt();
    poSkopiowaniu_[uchwyt] = std::move(po);
    js_kopiuj(uchwyt, s(tekst).c_str());
}
void PlikiWasm::poSkopiowaniu(int uchwyt, bool udane) {
    // A handle that no longer waits gives an empty function, and the answer is ignored.
    if (auto po = odbierz(poSkopiowaniu_, uchwyt)) po(udane);
}

// The result is an empty text where the browser has no Notification, otherwise the browser's own
// permission word.
std::string PlikiWasm::uprawnieniePowiadomien() { return zNapisu(js_uprawnienie_powiadomien()); }
void PlikiWasm::poprosOPowiadomienia() { js_popros_o_powiadomienia(); }
void PlikiWasm::pokazPowiadomienie(std::string_view tytul, std::string_view tresc, bool wymagaInterakcji) {
    js_pokaz_powiadomienie(s(tytul).c_str(), s(tresc).c_str(), wymagaInterakcji);
}

}  // namespace tykacz::ui::wasm
