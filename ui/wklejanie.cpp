#include "ui/wklejanie.h"

namespace tykacz::ui {

void odswiezWklejanie(const StanStrony& stan, Widok& widok) {
    const bool pusto = stan.rozkazy.empty();
    widok.pokaz("wklejanie", stan.panel == Panel::plan && (stan.wklejanie || pusto));
    widok.pokaz("dodaj", !pusto);
    widok.pokaz("anuluj-wklejanie", !pusto);
    widok.ustawTekst("wczytaj", pusto ? "Wczytaj" : "Zastąp wszystkie");
    widok.ustawAtrybut("wczytaj", "class", pusto ? "akcja akcja--glowna" : "akcja");
    widok.ustawFlage("przycisk-dodaj", "aria-pressed", stan.wklejanie);
}

Skutek obsluz(StanStrony& stan, const PrzelaczWklejanie&, const Kontekst&) {
    stan.wklejanie = !stan.wklejanie;
    stan.panel = Panel::plan;
    if (!stan.wklejanie) return {};
    return {.wyczyscPole = ID_WEJSCIA, .skup = ID_WEJSCIA};
}

Skutek obsluz(StanStrony&, const Wczytaj&, const Kontekst&) {
    return {.zlecenie = Zlecenie::wczytajZPola, .odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony&, const Dolacz&, const Kontekst&) {
    return {.zlecenie = Zlecenie::dolaczZPola, .odswiez = Odswiezenie::nic};
}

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
