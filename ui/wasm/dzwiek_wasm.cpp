// The sound's glue: Web Audio oscillators, one per tone.

#include "ui/wasm/dzwiek_wasm.h"

#include <emscripten/emscripten.h>

#include "ui/wasm/klej.h"

namespace {

// clang-format off
EM_JS(double, js_zegar_dzwieku, (), {
  const c = TYKACZ.audio();
  return c ? c.currentTime : -1;
});
EM_JS(void, js_obudz_dzwiek, (), { TYKACZ.obudzDzwiek(); });
// Times are in seconds on the audio context's clock, the one `zegarDzwieku` reads. The first
// envelope point sets the gain and each later one is reached by a straight ramp: (1.0, 0) then
// (1.5, 0.4) passes 0.2 at 1.25. The oscillator is kept under its handle until it ends or is
// stopped.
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
// An unknown handle, or a tone that has already ended, is ignored.
EM_JS(void, js_zatrzymaj_ton, (int uchwyt), {
  const osc = TYKACZ.tony.get(uchwyt);
  if (!osc) return;
  try { osc.stop(); } catch (e) {}
  TYKACZ.tony.delete(uchwyt);
});
// clang-format on

}  // namespace

namespace tykacz::ui::wasm {

std::optional<double> DzwiekWasm::zegarDzwieku() {
    const double t = js_zegar_dzwieku();
    // The glue answers -1 when there is no audio context; a real clock starts at 0.
    if (t < 0) return std::nullopt;
    return t;
}
void DzwiekWasm::obudzDzwiek() { js_obudz_dzwiek(); }
int DzwiekWasm::zagrajTon(const Ton& ton) {
    Json obwiednia = Json::array();
    for (const auto& [czas, wartosc] : ton.obwiednia) obwiednia.push_back({czas, wartosc});
    const Json opis = {{"ksztalt", ton.ksztalt},     {"czestotliwosc", ton.czestotliwosc},
                       {"start", ton.start},         {"koniec", ton.koniec},
                       {"obwiednia", obwiednia}};
    // The handle is given even when no context exists and nothing plays; stopping it then does
    // nothing.
    const int uchwyt = nowyUchwyt();
    js_zagraj_ton(uchwyt, opis.dump().c_str());
    return uchwyt;
}
void DzwiekWasm::zatrzymajTon(int uchwyt) { js_zatrzymaj_ton(uchwyt); }

}  // namespace tykacz::ui::wasm
