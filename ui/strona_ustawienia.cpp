// The shell's side of the settings view: what its handlers ask to be saved,
// shown and redrawn, and the effects that reach past the state: the schedule
// file, the clipboard, the test push and starting over.

#include <utility>

#include "silnik/store.h"
#include "ui/strona.h"
#include "ui/ustawienia.h"

using namespace tykacz::silnik;

namespace tykacz::ui {

void Strona::zastosuj(const ZmianaUstawien& z) {
    przerysuj(z.przerysuj);
    if (z.blad)
        pokazBlad(*z.blad);
    else if (z.ukryjKomunikat)
        ukryjKomunikat();
    if (z.push) odswiezPush(stan_, widok_);
    if (z.zapis == Zapis::wszystko)
        zapisz();
    else if (z.zapis == Zapis::ustawienia)
        zapiszUstawienia();
    if (z.odswiez) odswiezWidok();
}

void Strona::zapiszDoPliku() {
    const PlikRozpiski plik = plikDoZapisu(stan_, teraz());
    srodowisko_.pobierzPlik(plik.nazwa, TYP_PLIKU, plik.tresc);
}

void Strona::wczytajZPliku(const OdczytPliku& odczyt) {
    if (!odczyt.wybrany) return;
    // Emptied whatever comes, so that the same file can be chosen again.
    srodowisko_.ustawWartoscPola("plik", "");
    auto r = odczytajRozpiske(odczyt.tekst);
    if (!r.import) return pokazBlad(r.blad);
    // Taken over first: it holds even when the text turns out unreadable.
    if (r.import->wyprzedzenieMs) stan_.wyprzedzenieMs = *r.import->wyprzedzenieMs;
    const auto wynik = ustawRozpiske(r.import->tekst,
                                      OpcjeWczytania{true, std::move(r.import->stan), std::move(r.import->czesci)});
    if (wynik.blad) return pokazBlad(*wynik.blad);
    ukryjKomunikat();
    wrocDoPlanu(stan_);
    odswiezWidok();
}

void Strona::kopiujKanal() {
    if (!stan_.push.kanal) return;
    srodowisko_.kopiuj(*stan_.push.kanal, [this](bool udane) {
        if (udane) return pokazOk(SKOPIOWANO);
        srodowisko_.zaznaczTekstPola("push-kanal");
        pokazBlad(BLAD_SCHOWKA);
    });
}

void Strona::testujPush() {
    const auto zadanie = zadanieTestowe(stan_.push);
    if (!zadanie) return pokazBlad(BLAD_PUSH_BEZ_KANALU);
    // Told outright: otherwise the only test of the setup is a real alarm.
    most_.wyslijPush(zadanie, [this](bool udane) {
        if (udane)
            pokazOk(WYSLANO_TESTOWY);
        else
            pokazBlad(BLAD_PUSH_TESTOWEGO);
    });
}

void Strona::zacznijOdZera() {
    if (!stan_.rozkazy.empty() && !srodowisko_.potwierdz(PYTANIE_OD_ZERA)) return;
    // The world data cache stays: it is not the user's schedule or settings.
    if (stan_.klucz) store::skasujStan(magazyn_, *stan_.klucz);
    magazyn_.usun(KLUCZ_SESJI);
    magazyn_.usun(KLUCZ_CZESCI);
    // A reload alone would restore the session.
    srodowisko_.przeladuj();
}

}  // namespace tykacz::ui
