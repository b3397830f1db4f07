/*
 * Writes one message at a time into a fixed element of the page and keeps at most one timer for
 * hiding it. Showing any message cancels that timer first, so an earlier confirmation can't hide a
 * newer message.
 */
#include "ui/komunikat.h"

#include "ui/identyfikatory.h"

namespace tykacz::ui {

namespace {
constexpr std::string_view ID = "komunikat";
}  // namespace

void Komunikat::anulujZnikanie() {
    if (znikanie_) zegar_.anulujTimer(*znikanie_);
    znikanie_.reset();
}

void Komunikat::pokazBlad(std::string_view tekst) {
    anulujZnikanie();
    blad_ = true;
    widok_.ustawAtrybut(ID, "class", "komunikat");
    widok_.ustawTekst(ID, tekst);
    widok_.pokaz(ID, true);
    widok_.pokaz(ID_ZAMKNIJ_KOMUNIKAT, true);
}

void Komunikat::pokazOk(std::string_view tekst, int msZnikania) {
    anulujZnikanie();
    blad_ = false;
    widok_.pokaz(ID_ZAMKNIJ_KOMUNIKAT, false);
    widok_.ustawTekst(ID, tekst);
    widok_.ustawAtrybut(ID, "class", "komunikat komunikat--ok");
    widok_.pokaz(ID, true);
    znikanie_ = zegar_.ustawOpoznienie(msZnikania, [this] {
        // The timer has fired, so its handle is dropped and the next message has no spent timer to
        // cancel.
        znikanie_.reset();
        ukryj();
    });
}

void Komunikat::ukryj() {
    blad_ = false;
    widok_.pokaz(ID, false);
    widok_.pokaz(ID_ZAMKNIJ_KOMUNIKAT, false);
}

}  // namespace tykacz::ui
