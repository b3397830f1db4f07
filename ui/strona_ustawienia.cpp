// The shell's side of the settings view: the effects that reach past the
// state (a chosen file's schedule loaded, the clipboard, the test push and
// starting over); the browser's answers come back as actions.

#include <utility>

#include "silnik/store.h"
#include "ui/identyfikatory.h"
#include "ui/strona.h"
#include "ui/ustawienia.h"

using namespace tykacz::silnik;

namespace tykacz::ui {

void Strona::wczytajZPliku(const PlikDoWczytania& plik) {
    const auto& i = plik.import;
    const auto wynik = ustawRozpiske(i.tekst, OpcjeWczytania{true, i.stan, i.czesci});
    if (wynik.blad) return pokazBlad(*wynik.blad);
    wykonaj(WczytanoPlik{plik.ostrzezenie});
}

void Strona::kopiujKanal() {
    if (!stan_.push.kanal) return;
    srodowisko_.kopiuj(*stan_.push.kanal, [this](bool udane) { wykonaj(SkopiowanoKanal{udane}); });
}

void Strona::wyslijTestowy(const sygnal::ZadaniePush& zadanie) {
    most_.wyslijPush(zadanie, [this](bool udane) { wykonaj(WyslanoTestowy{udane}); });
}

// Asked about first when a plan is loaded (`pytanie`).
void Strona::zacznijOdZera() {
    // The world data cache stays: it is not the user's schedule or settings.
    if (stan_.klucz) store::skasujStan(magazyn_, *stan_.klucz);
    magazyn_.usun(KLUCZ_SESJI);
    magazyn_.usun(KLUCZ_CZESCI);
    // A reload alone would restore the session.
    srodowisko_.przeladuj();
}

}  // namespace tykacz::ui
