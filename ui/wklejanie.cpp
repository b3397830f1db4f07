/*
 * Derives the paste box's look from the page state and answers its actions. Toggling and
 * cancelling change the state directly, while loading and joining leave it alone and return an
 * order for the shell, with no refresh.
 */
#include "ui/wklejanie.h"
#include "ui/identyfikatory.h"

namespace tykacz::ui {

void odswiezWklejanie(const StanStrony& stan, Widok& widok) {
    const bool pusto = stan.rozkazy.empty();
    widok.pokaz("wklejanie", stan.panel == Panel::plan && (stan.wklejanie || pusto));
    // With no orders there is nothing to join to and no plan to go back to, so both controls hide
    // and loading becomes the main action.
    widok.pokaz(ID_DODAJ, !pusto);
    widok.pokaz(ID_ANULUJ_WKLEJANIE, !pusto);
    widok.ustawTekst(ID_WCZYTAJ, pusto ? "Wczytaj" : "Zastąp wszystkie");
    widok.ustawAtrybut(ID_WCZYTAJ, "class", pusto ? "akcja akcja--glowna" : "akcja");
    widok.ustawFlage(ID_PRZYCISK_DODAJ, "aria-pressed", stan.wklejanie);
}

Skutek obsluz(StanStrony& stan, const PrzelaczWklejanie&, const Kontekst&) {
    stan.wklejanie = !stan.wklejanie;
    stan.panel = Panel::plan;
    if (!stan.wklejanie) return {};
    return {.wyczyscPole = ID_WEJSCIE, .skup = ID_WEJSCIE};
}

Skutek obsluz(StanStrony&, const Wczytaj&, const Kontekst&) {
    return {.zlecenie = Zlecenie::wczytajZPola, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const Dolacz&, const Kontekst&) {
    return {.zlecenie = Zlecenie::dolaczZPola, .odswiez = Odswiezenie::nic};
}

// Clears only the flag: with no orders loaded, `odswiezWklejanie` still shows the box on the plan.
Skutek obsluz(StanStrony& stan, const AnulujWklejanie&, const Kontekst&) {
    stan.wklejanie = false;
    return {};
}

std::string potwierdzenieDolaczenia(int ile, int pominieto) {
    if (pominieto > 0)
        return "Dodano " + std::to_string(ile) + ", pominięto " + std::to_string(pominieto) + " już obecnych.";
    return "Dodano " + std::to_string(ile) + ".";
}

}  // namespace tykacz::ui
