/*
 * Holds the window steps and the handling of an ended page process that are the same for every
 * backend. przywrocOkno is the shared base of the two other restoring functions;
 * przywrocGlowneOkno does nothing when no window has the configured label. koniecStrony gets the
 * pause before a reload from odnowienie_ and logs it.
 */
#include "platforma.h"

#include <iostream>

namespace tykacz::host {

void przywrocOkno(Okno& okno) {
    okno.przywroc();
    okno.pokaz();
    okno.ustawFokus();
}

void przywrocNaWierzch(Okno& okno) {
    przywrocOkno(okno);
    okno.ustawNaWierzchu(true);
}

void przywrocGlowneOkno(Platforma& platforma) {
    if (Okno* okno = platforma.okno(KONFIGURACJA.okno.etykieta)) przywrocOkno(*okno);
}

std::string_view opisKoncaStrony(KoniecStrony powod) {
    switch (powod) {
        case KoniecStrony::Awaria: return "proces strony ulegl awarii";
        case KoniecStrony::LimitPamieci: return "proces strony przekroczyl limit pamieci";
        case KoniecStrony::Zawieszenie: return "strona przestala odpowiadac";
        case KoniecStrony::Inny: break;
    }
    return "proces strony zostal zakonczony";
}

std::int64_t Platforma::koniecStrony(KoniecStrony powod, std::int64_t terazMs) {
    const std::int64_t pauza = odnowienie_.poKoncu(terazMs);
    std::cerr << "nie udalo sie utrzymac strony: " << opisKoncaStrony(powod) << "; laduje ja od nowa";
    // Whole seconds only: a pause of 2500 ms is written as 2 s.
    if (pauza > 0) std::cerr << " za " << pauza / 1000 << " s";
    std::cerr << std::endl;
    // With no pause the backend reloads at once, so the load is recorded here; after a pause
    // zaladowanoPonownie records it.
    if (pauza == 0) odnowienie_.zaladowano(terazMs);
    return pauza;
}

}  // namespace tykacz::host
