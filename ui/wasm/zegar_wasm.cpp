// The clock's and the timers' glue.

#include "ui/wasm/zegar_wasm.h"

#include <emscripten/emscripten.h>

#include "ui/wasm/klej.h"

namespace {

// clang-format off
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
  if (powtarzaj) {
    TYKACZ.timery.set(uchwyt, setInterval(co, ms));
    TYKACZ.interwaly.add(uchwyt);
    return;
  }
  // Its due time, for the test hook that moves the page's clock on.
  TYKACZ.terminy.set(uchwyt, Date.now() + TYKACZ.przesuniecieZegara + ms);
  TYKACZ.timery.set(uchwyt, setTimeout(() => {
    TYKACZ.terminy.delete(uchwyt);
    TYKACZ.timery.delete(uchwyt);
    co();
  }, ms));
});
EM_JS(void, js_anuluj_timer, (int uchwyt), {
  const t = TYKACZ.timery.get(uchwyt);
  if (t !== undefined) {
    clearInterval(t);
    clearTimeout(t);
    TYKACZ.timery.delete(uchwyt);
  }
  TYKACZ.interwaly.delete(uchwyt);
  TYKACZ.terminy.delete(uchwyt);
});
// clang-format on

}  // namespace

namespace tykacz::ui::wasm {

Chwila ZegarWasm::teraz() { return static_cast<Chwila>(js_teraz()); }

UchwytTimera ZegarWasm::ustawInterwal(int ms, std::function<void()> co) { return nowyTimer(ms, std::move(co), true); }
UchwytTimera ZegarWasm::ustawOpoznienie(int ms, std::function<void()> co) {
    return nowyTimer(ms, std::move(co), false);
}
UchwytTimera ZegarWasm::poKlatce(std::function<void()> co) { return nowyTimer(-1, std::move(co), false); }
void ZegarWasm::anulujTimer(UchwytTimera uchwyt) {
    js_anuluj_timer(uchwyt);
    timery_.erase(uchwyt);
}

UchwytTimera ZegarWasm::nowyTimer(int ms, std::function<void()> co, bool powtarzaj) {
    const int uchwyt = nowyUchwyt();
    timery_[uchwyt] = Timer{std::move(co), powtarzaj};
    js_ustaw_timer(uchwyt, ms, powtarzaj);
    return uchwyt;
}

void ZegarWasm::timer(int uchwyt) {
    const auto it = timery_.find(uchwyt);
    if (it == timery_.end()) return;
    // A copy: the callback may cancel its own timer.
    auto co = it->second.co;
    if (!it->second.powtarzaj) timery_.erase(it);
    if (co) co();
}

}  // namespace tykacz::ui::wasm
