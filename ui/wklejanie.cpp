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

bool przelaczWklejanie(StanStrony& stan) {
    stan.wklejanie = !stan.wklejanie;
    stan.panel = Panel::plan;
    return stan.wklejanie;
}

void przygotujPole(Dokument& dokument) {
    dokument.ustawWartoscPola("wejscie", "");
    dokument.skupNa("wejscie");
}

void zamknijWklejanie(StanStrony& stan) { stan.wklejanie = false; }

std::string potwierdzenieDolaczenia(int ile, int pominieto) {
    if (pominieto > 0)
        return "Dodano " + std::to_string(ile) + ", pominięto " + std::to_string(pominieto) + " już obecnych.";
    return "Dodano " + std::to_string(ile) + ".";
}

}  // namespace tykacz::ui
