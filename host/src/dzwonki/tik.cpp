/*
 * Keeps a chain of one-shot timers going: nastaw arms one, whose callback ticks and calls nastaw
 * again.
 */
#include "dzwonki/tik.h"

#include "start/konfiguracja.h"
#include "ui/protokol_mostu.h"
#include "ui/rytm.h"

#include <memory>
#include <utility>

namespace tykacz::host {

std::int64_t doNastepnegoTikuHosta(std::int64_t teraz) { return ui::doNastepnegoTiku(teraz, std::nullopt); }

TikHosta::TikHosta(Platforma& platforma, Zegar zegar, std::function<void()> tyknij)
    : platforma_(platforma), zegar_(std::move(zegar)), tyknij_(std::move(tyknij)) {
    nastaw();
}

// The pending callback holds this and must not run once the object is gone.
TikHosta::~TikHosta() { platforma_.anulujTimer(timer_); }

void TikHosta::nastaw() {
    timer_ = platforma_.poCzasie(doNastepnegoTikuHosta(zegar_()), [this] {
        tyknij_();
        nastaw();
    });
}

std::unique_ptr<TikHosta> utworzTikStrony(Platforma& platforma, TikHosta::Zegar zegar) {
    return std::make_unique<TikHosta>(platforma, std::move(zegar), [&platforma] {
        // The window is looked up at each tick, so the chain runs on while there is none.
        if (Okno* okno = platforma.okno(KONFIGURACJA.okno.etykieta)) okno->emituj(protokol::ZDARZENIE_TIK, nullptr);
    });
}

}  // namespace tykacz::host
