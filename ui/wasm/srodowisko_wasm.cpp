// The page's environment in the browser, put together from its roles, and
// the module's entry points: the calls from JavaScript go to the role that
// made the call they answer. The JavaScript only carries out what it is told
// and reports back; the controller decides.

#include <emscripten/emscripten.h>

#include "ui/srodowisko.h"
#include "ui/strona.h"
#include "ui/wasm/dokument_wasm.h"
#include "ui/wasm/dzwiek_wasm.h"
#include "ui/wasm/most_wasm.h"
#include "ui/wasm/pamiec_wasm.h"
#include "ui/wasm/pliki_wasm.h"
#include "ui/wasm/zegar_wasm.h"
#include "wspolne/czas.h"

namespace {

using namespace tykacz::ui::wasm;

// Each role's overrides stand in for the interface's pure functions by
// dominance over the shared virtual bases.
class SrodowiskoWasm final : public tykacz::ui::Srodowisko,
                             public DokumentWasm,
                             public ZegarWasm,
                             public DzwiekWasm,
                             public PamiecWasm,
                             public MostWasm,
                             public PlikiWasm {};

SrodowiskoWasm* srodowisko = nullptr;

}  // namespace

// Every call from the browser is one burst of time conversions, within which
// the zone cannot change: the zone's offsets are asked once per hour in it.
extern "C" {

EMSCRIPTEN_KEEPALIVE int tykacz_zdarzenie(const char* json) {
    const tykacz::PamiecStrefy strefa;
    return srodowisko ? srodowisko->DokumentWasm::zdarzenie(json) : 0;
}
EMSCRIPTEN_KEEPALIVE void tykacz_timer(int uchwyt) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->ZegarWasm::timer(uchwyt);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_wywolaniu(int uchwyt, int udane, const char* json) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->MostWasm::poWywolaniu(uchwyt, udane != 0, json);
}
EMSCRIPTEN_KEEPALIVE void tykacz_zdarzenie_hosta(int uchwyt, const char* json) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->MostWasm::zdarzenieHosta(uchwyt, json);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_otwarciu(int uchwyt, int udane, const char* blad) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->MostWasm::poOtwarciu(uchwyt, udane != 0, blad);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_pobraniu(int uchwyt, int status, const char* naglowki, char* bajty, int dlugosc,
                                             const char* blad) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->MostWasm::poPobraniu(uchwyt, status, naglowki, bajty, dlugosc, blad);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_wyslaniu(int uchwyt, int udane) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->MostWasm::poWyslaniu(uchwyt, udane != 0);
}
EMSCRIPTEN_KEEPALIVE char* tykacz_bufor(int dlugosc) {
    return srodowisko ? srodowisko->MostWasm::bufor(dlugosc) : nullptr;
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_rozpakowaniu(int uchwyt, char* bajty, int dlugosc, const char* blad) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->MostWasm::poRozpakowaniu(uchwyt, bajty, dlugosc, blad);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_odczycie(int uchwyt, int wybrany, int udane, const char* tekst, int dlugosc) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->PlikiWasm::poOdczycie(uchwyt, wybrany != 0, udane != 0, tekst, dlugosc);
}
EMSCRIPTEN_KEEPALIVE void tykacz_po_skopiowaniu(int uchwyt, int udane) {
    const tykacz::PamiecStrefy strefa;
    if (srodowisko) srodowisko->PlikiWasm::poSkopiowaniu(uchwyt, udane != 0);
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
