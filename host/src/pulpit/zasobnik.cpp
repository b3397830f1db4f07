#include "pulpit/zasobnik.h"

namespace tykacz::host {

void wybranoZMenu(Platforma& platforma, PozycjaZasobnika pozycja) {
    switch (pozycja) {
        case PozycjaZasobnika::Pokaz: return przywrocGlowneOkno(platforma);
        // Whatever the page is doing, a ringing alarm included: it is not asked.
        case PozycjaZasobnika::Zakoncz: return platforma.zakoncz(0);
    }
}

const Pytanie PYTANIE_BEZ_ZASOBNIKA{
    .tytul = "Zamknąć tykacza?",
    .tresc = "Ten pulpit nie ma zasobnika systemowego, więc ukrytego okna nie dałoby się przywrócić. "
             "Zminimalizowany tykacz zostaje na pasku zadań i dalej dzwoni o czasie.",
    .odpowiedzi = {"Zminimalizuj", "Zakończ — alarmy przestaną dzwonić"},
    .domyslna = 0,
};

void zamknijOkno(Platforma& platforma, Okno& okno, ProsbaZamkniecia& prosba, const Zasobnik* zasobnik) {
    prosba.anuluj();
    if (zasobnik && zasobnik->widoczny()) {
        okno.ukryj();
        return;
    }
    // The answer comes later: find the window again then, it may be gone.
    const std::string etykieta(okno.etykieta());
    okno.zapytaj(PYTANIE_BEZ_ZASOBNIKA, [&platforma, etykieta](std::optional<std::size_t> wybor) {
        if (wybor == 0u) {
            if (Okno* o = platforma.okno(etykieta)) o->minimalizuj();
        } else if (wybor == 1u) {
            platforma.zakoncz(0);
        }
    });
}

}  // namespace tykacz::host
