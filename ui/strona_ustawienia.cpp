// The shell's side of the settings view: the effects that reach past the
// state and the browser's answers to them: a chosen schedule file, the
// clipboard, the test push and starting over.

#include <utility>

#include "silnik/store.h"
#include "ui/identyfikatory.h"
#include "ui/strona.h"
#include "ui/ustawienia.h"

using namespace tykacz::silnik;

namespace tykacz::ui {

void Strona::wczytajZPliku(const OdczytPliku& odczyt) {
    if (!odczyt.wybrany) return;
    // Emptied whatever comes, so that the same file can be chosen again.
    srodowisko_.ustawWartoscPola(ID_PLIK, "");
    auto r = odczytajRozpiske(odczyt.tekst);
    if (!r.import) return pokazBlad(r.blad);
    // Asked as a paste is: the plan's progress would go.
    if (!zastapicPlan(r.import->tekst)) return;
    // Taken over first: it holds even when the text turns out unreadable.
    if (r.import->wyprzedzenieMs) stan_.wyprzedzenieMs = *r.import->wyprzedzenieMs;
    const auto wynik = ustawRozpiske(r.import->tekst,
                                      OpcjeWczytania{true, std::move(r.import->stan), std::move(r.import->czesci)});
    if (wynik.blad) return pokazBlad(*wynik.blad);
    if (r.ostrzezenie.empty())
        komunikat_.ukryj();
    else
        pokazBlad(r.ostrzezenie);
    stan_.panel = Panel::plan;
    odswiezWidok();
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
