// The storage's glue: every call reports whether the browser let it through.

#include "ui/wasm/pamiec_wasm.h"

#include <emscripten/emscripten.h>

#include "ui/wasm/klej.h"

namespace {

// clang-format off
EM_JS(int, js_magazyn_pobierz, (const char* klucz, char** wartosc), {
  try {
    const w = globalThis.localStorage.getItem(UTF8ToString(klucz));
    // A missing key leaves the pointer null yet still returns 1, so it differs from a refused read
    // and from a stored empty text. The shift turns a byte address into an index of 32-bit words:
    // address 1024 is index 256.
    if (w !== null) HEAPU32[wartosc >> 2] = TYKACZ.napis(w);
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, js_magazyn_ustaw, (const char* klucz, const char* wartosc), {
  try {
    // setItem throws when the quota is used up or storage is blocked, which is reported as 0.
    globalThis.localStorage.setItem(UTF8ToString(klucz), UTF8ToString(wartosc));
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, js_magazyn_usun, (const char* klucz), {
  try {
    // Removing a key that does not exist is no error and also returns 1.
    globalThis.localStorage.removeItem(UTF8ToString(klucz));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

namespace tykacz::ui::wasm {

OdczytMagazynu PamiecWasm::magazynPobierz(std::string_view klucz) {
    char* wartosc = nullptr;
    OdczytMagazynu odczyt;
    odczyt.udany = js_magazyn_pobierz(s(klucz).c_str(), &wartosc);
    // zNapisu takes the allocated text over and frees it.
    if (wartosc) odczyt.wartosc = zNapisu(wartosc);
    return odczyt;
}
bool PamiecWasm::magazynUstaw(std::string_view klucz, std::string_view wartosc) {
    return js_magazyn_ustaw(s(klucz).c_str(), s(wartosc).c_str());
}
bool PamiecWasm::magazynUsun(std::string_view klucz) { return js_magazyn_usun(s(klucz).c_str()); }

}  // namespace tykacz::ui::wasm
