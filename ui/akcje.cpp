#include "ui/akcje.h"

#include <algorithm>

#include "silnik/edycje.h"
#include "silnik/stany.h"
#include "ui/format.h"
#include "ui/formularz.h"
#include "ui/klawiatura.h"
#include "ui/pasek.h"
#include "ui/plan.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::ui {

namespace {

const Rozkaz* znajdz(const std::vector<Rozkaz>& rozkazy, int nr) {
    const auto it = std::find_if(rozkazy.begin(), rozkazy.end(), [&](const Rozkaz& r) { return r.nr == nr; });
    return it == rozkazy.end() ? nullptr : &*it;
}

Numery numeryZaznaczonych(const StanStrony& stan) { return Numery(stan.zaznaczone.begin(), stan.zaznaczone.end()); }

void zamknijEdycje(StanStrony& stan) {
    stan.edycja.reset();
    stan.formularz.reset();
}

constexpr Przerysuj LISTA{false, true, false};

// A bulk change of the selection: its error when there is none.
template <typename Zmiana>
Skutki naZaznaczonych(StanStrony& stan, Zmiana zmiana) {
    Skutki s;
    if (const auto blad = wymagajZaznaczenia(stan)) {
        s.blad = std::string(*blad);
        s.odswiez = Odswiezenie::nic;
        return s;
    }
    s.przerysuj = LISTA;
    s.zapisz = true;
    zmiana(s);
    return s;
}

}  // namespace

std::optional<std::string> pytanieAkcji(const StanStrony& stan, const Polecenie& p) {
    if (p.akcja == Akcja::akcjaRozkazu && p.tekst == "usun") return std::string(PYTANIE_USUN_ROZKAZ);
    if (p.akcja == Akcja::usunZaznaczone && !stan.zaznaczone.empty())
        return pytanieUsunieciaZaznaczonych(stan.zaznaczone.size());
    return std::nullopt;
}

namespace {

Skutki akcjaNaStanie(StanStrony& stan, const Polecenie& p, Chwila t) {
    Skutki s;
    const auto lista = [&] { return pokazanaLista(stan).lista(); };
    switch (p.akcja) {
        case Akcja::otworzRozkaz:
            // The order stays unfolded: its arrival is needed beside the game.
            s.wycisz = true;
            s.link = p.tekst;
            s.odswiez = Odswiezenie::panel;
            return s;
        case Akcja::akcjaRozkazu: {
            const WynikAkcji wynik = obsluzAkcje(stan, *p.nr, p.tekst);
            if (!wynik.wykonana) return {.odswiez = Odswiezenie::nic};
            s.wycisz = wynik.wycisz;
            s.przerysuj = {true, true, true};
            s.zapisz = true;
            return s;
        }
        case Akcja::otworzSzybkaEdycje:
            s.przerysuj = otworzSzybkaEdycje(stan, *p.nr, p.tekst);
            s.odswiez = Odswiezenie::panel;
            s.skupEdycje = true;
            return s;
        case Akcja::zamknijSzybkaEdycje:
            s.przerysuj = zamknijSzybkaEdycje(stan);
            s.odswiez = Odswiezenie::panel;
            return s;
        case Akcja::zatwierdzSzybkaEdycje: {
            ZatwierdzenieCzasu z = zatwierdzSzybkaEdycje(stan, p.tekst);
            s.przerysuj = z.przerysuj;
            s.blad = std::move(z.blad);
            s.ukryjKomunikat = !s.blad;
            s.zapisz = z.zmieniono;
            // Nothing moved: the list stays as it is, only the field goes.
            if (!z.zmieniono) {
                s.przerysuj = {.panel = true};
                s.odswiez = Odswiezenie::panel;
            }
            return s;
        }
        case Akcja::kliknijWiersz: {
            const KlikWiersza klik = kliknijWiersz(stan, *p.nr, p.zShiftem, lista(), t);
            s.przerysuj = klik.przerysuj;
            s.wycisz = klik.wycisz;
            // Unfolding moves the panel; selecting marks rows.
            if (!stan.zaznaczanie) s.odswiez = Odswiezenie::panel;
            return s;
        }
        case Akcja::zaznaczWszystkie: s.przerysuj = zaznaczWszystkie(stan, lista()); return s;
        case Akcja::trybZaznaczonym:
            return naZaznaczonych(stan, [&](Skutki& z) { z.ok = ustawTrybZaznaczonym(stan, p.tekst); });
        case Akcja::typZaznaczonym: {
            // The drop-down always reads "typ…" again.
            if (p.tekst.empty()) return {.wyczyscPole = "zazn-typ", .odswiez = Odswiezenie::nic};
            s = naZaznaczonych(stan, [&](Skutki& z) { z.ok = ustawTypZaznaczonym(stan, p.tekst); });
            s.wyczyscPole = "zazn-typ";
            return s;
        }
        case Akcja::priorytetZaznaczonym:
            return naZaznaczonych(stan, [&](Skutki&) { przelaczPriorytetZaznaczonych(stan); });
        case Akcja::zrobioneZaznaczone:
            // A looping alarm stops at the refresh once nothing rings.
            return naZaznaczonych(stan, [&](Skutki&) { zrobioneZaznaczone(stan); });
        case Akcja::zrobionePoCzasie: {
            PoCzasie wynik = zrobionePoCzasie(stan, t);
            s.ok = std::move(wynik.komunikat);
            if (wynik.ile == 0) {
                s.odswiez = Odswiezenie::nic;
                return s;
            }
            s.przerysuj = LISTA;
            s.zapisz = true;
            return s;
        }
        case Akcja::usunZaznaczone:
            return naZaznaczonych(stan, [&](Skutki& z) { z.przerysuj = usunZaznaczone(stan); });
        case Akcja::wrocDoAktualnego:
            s.przerysuj = wrocDoAktualnego(stan, *p.nr);
            s.przewin = *p.nr;
            return s;
        case Akcja::nastepny:
        case Akcja::poprzedni:
            s.przewin = rozwinSasiedni(stan, lista(), t, p.akcja == Akcja::nastepny ? 1 : -1);
            s.przerysuj = {.panel = true};
            s.odswiez = Odswiezenie::panel;
            return s;
        case Akcja::zwin:
            s.przerysuj = zwinWszystko(stan);
            s.odswiez = Odswiezenie::panel;
            return s;
        default: return {.odswiez = Odswiezenie::nic};
    }
}

}  // namespace

Skutki akcjaPlanu(StanStrony& stan, const Polecenie& p, Chwila t) {
    Skutki s = akcjaNaStanie(stan, p, t);
    // Done, undone or retyped under a filter: what left the list leaves the selection.
    zostawWidoczneZaznaczone(stan);
    return s;
}

KlikWiersza kliknijWiersz(StanStrony& stan, int nr, bool zShiftem, const std::vector<Rozkaz>& lista, Chwila t) {
    if (stan.zaznaczanie) {
        zaznacz(stan, nr, zShiftem, lista);
        return {LISTA, false};
    }
    KlikWiersza wynik;
    stan.rozwiniety = ktoryRozwiniety(stan, lista, t) == nr ? 0 : nr;
    zamknijEdycje(stan);
    if (const Rozkaz* r = znajdz(stan.rozkazy, nr)) wynik.wycisz = stanRozkazu(*r, t, opcjeCzasu(stan)) == Stan::alarm;
    return wynik;
}

WynikAkcji obsluzAkcje(StanStrony& stan, int nr, std::string_view akcja) {
    WynikAkcji wynik{true, false};
    if (akcja == "zrobione") {
        wynik.wycisz = true;
        stan.rozkazy = odhacz(std::move(stan.rozkazy), nr);
        // The next current order unfolds by itself.
        stan.rozwiniety.reset();
    } else if (akcja == "cofnij") {
        stan.rozkazy = cofnij(std::move(stan.rozkazy), nr);
        stan.rozwiniety.reset();
    } else if (akcja == "priorytet") {
        const Rozkaz* r = znajdz(stan.rozkazy, nr);
        const bool gwiazda = r && r->priorytet.value_or(false);
        stan.rozkazy = ustawPriorytet(std::move(stan.rozkazy), {static_cast<double>(nr)}, !gwiazda);
    } else if (akcja == "edytuj") {
        otworzFormularz(stan, nr);
    } else if (akcja == "anuluj") {
        stan.formularz.reset();
    } else if (akcja == "usun") {
        stan.rozkazy = przenumeruj(usun(std::move(stan.rozkazy), {static_cast<double>(nr)}));
        wyczyscWybor(stan);
    } else {
        wynik.wykonana = false;
    }
    return wynik;
}

void zaznacz(StanStrony& stan, int nr, bool zShiftem, const std::vector<Rozkaz>& lista) {
    if (zShiftem && stan.ostatnieZaznaczenie) {
        const ListaPlanu plan = kolejnoscPlanu(lista);
        const auto pozycja = [&](int szukany) {
            return std::find_if(plan.begin(), plan.end(), [&](const Rozkaz* r) { return r->nr == szukany; });
        };
        auto a = pozycja(*stan.ostatnieZaznaczenie);
        auto b = pozycja(nr);
        // An anchor no longer shown adds nothing; only the anchor moves.
        if (a != plan.end() && b != plan.end()) {
            if (b < a) std::swap(a, b);
            for (auto it = a; it <= b; ++it) stan.zaznaczone.insert(static_cast<int>((*it)->nr));
        }
    } else if (!stan.zaznaczone.erase(nr)) {
        stan.zaznaczone.insert(nr);
    }
    stan.ostatnieZaznaczenie = nr;
}

Przerysuj zaznaczWszystkie(StanStrony& stan, const std::vector<Rozkaz>& lista) {
    const bool wszystkie = !lista.empty() && std::all_of(lista.begin(), lista.end(), [&](const Rozkaz& r) {
        return stan.zaznaczone.count(static_cast<int>(r.nr)) > 0;
    });
    if (wszystkie)
        stan.zaznaczone.clear();
    else
        for (const auto& r : lista) stan.zaznaczone.insert(static_cast<int>(r.nr));
    return LISTA;
}

std::optional<std::string_view> wymagajZaznaczenia(const StanStrony& stan) {
    if (stan.zaznaczone.empty()) return BLAD_BEZ_ZAZNACZENIA;
    return std::nullopt;
}

std::string ustawTrybZaznaczonym(StanStrony& stan, const std::string& tryb) {
    stan.rozkazy = ustawTryb(std::move(stan.rozkazy), numeryZaznaczonych(stan), sygnal::trybZNazwy(std::string_view(tryb)));
    return "Sygnał ustawiony dla " + std::to_string(stan.zaznaczone.size()) + ".";
}

std::string ustawTypZaznaczonym(StanStrony& stan, const std::string& typ) {
    stan.rozkazy = ustawTyp(std::move(stan.rozkazy), numeryZaznaczonych(stan), typ);
    return "Typ ustawiony dla " + std::to_string(stan.zaznaczone.size()) + ".";
}

void przelaczPriorytetZaznaczonych(StanStrony& stan) {
    const bool ktorysBez = std::any_of(stan.rozkazy.begin(), stan.rozkazy.end(), [&](const Rozkaz& r) {
        return stan.zaznaczone.count(static_cast<int>(r.nr)) && !r.priorytet.value_or(false);
    });
    stan.rozkazy = ustawPriorytet(std::move(stan.rozkazy), numeryZaznaczonych(stan), ktorysBez);
}

void zrobioneZaznaczone(StanStrony& stan) {
    for (const int nr : stan.zaznaczone) stan.rozkazy = odhacz(std::move(stan.rozkazy), nr);
    stan.zaznaczone.clear();
}

PoCzasie zrobionePoCzasie(StanStrony& stan, Chwila t) {
    Numery spoznione;
    for (const auto& r : stan.rozkazy)
        if (stanRozkazu(r, t, opcjeCzasu(stan)) == Stan::spozniony) spoznione.push_back(r.nr);
    if (spoznione.empty()) return {0, std::string(BRAK_PO_CZASIE)};
    for (const double nr : spoznione) stan.rozkazy = odhacz(std::move(stan.rozkazy), nr);
    const int ile = static_cast<int>(spoznione.size());
    return {ile, "Oznaczono jako zrobione: " + std::to_string(ile) + "."};
}

std::string pytanieUsunieciaZaznaczonych(std::size_t ile) {
    const auto n = static_cast<long long>(ile);
    return "Usunąć " + std::to_string(n) + " " + odmiana(n, "rozkaz", "rozkazy", "rozkazów") +
           " z listy?\n\nWrócą po ponownym wgraniu rozpiski.";
}

Przerysuj usunZaznaczone(StanStrony& stan) {
    stan.rozkazy = przenumeruj(usun(std::move(stan.rozkazy), numeryZaznaczonych(stan)));
    return wyczyscWybor(stan);
}

Przerysuj otworzSzybkaEdycje(StanStrony& stan, int nr, std::string_view pole) {
    stan.edycja = EdycjaCzasu{nr, std::string(pole)};
    stan.formularz.reset();
    return {.panel = true};
}

Przerysuj zamknijSzybkaEdycje(StanStrony& stan) {
    stan.edycja.reset();
    return {.panel = true};
}

ZatwierdzenieCzasu zatwierdzSzybkaEdycje(StanStrony& stan, std::string_view wartosc) {
    // Cleared before the redraw takes the field away.
    const auto edycja = stan.edycja;
    stan.edycja.reset();
    ZatwierdzenieCzasu wynik{LISTA, std::nullopt, false};
    if (!edycja) return wynik;
    const auto skladowe = czasZTekstu(wartosc);
    if (!skladowe) {
        wynik.blad = std::string(BLAD_CZASU);
        return wynik;
    }
    const Rozkaz* r = znajdz(stan.rozkazy, edycja->nr);
    if (!r) return wynik;
    const CzasyRozkazu czasy = czasyRozkazu(*r);
    if (!czasy.wejscie) {
        wynik.blad = std::string(BRAK_WEJSCIA);
        return wynik;
    }
    const std::string url = r->url;
    WynikEdycji edytowane =
        ustawWejscieRecznie(std::move(stan.rozkazy), edycja->nr, czasWPrzedziale(*czasy.wejscie, *skladowe));
    stan.rozkazy = std::move(edytowane.rozkazy);
    wynik.blad = std::move(edytowane.ostrzezenie);
    wynik.zmieniono = true;
    wynik.przerysuj = odswiezPoZmianieCzasu(stan, url);
    return wynik;
}

Przerysuj odswiezPoZmianieCzasu(StanStrony& stan, const std::string& url) {
    stan.rozkazy = przenumeruj(std::move(stan.rozkazy));
    stan.rozwiniety.reset();
    for (const auto& r : stan.rozkazy)
        if (r.url == url) {
            stan.rozwiniety = static_cast<int>(r.nr);
            break;
        }
    return LISTA;
}

std::optional<int> rozwinSasiedni(StanStrony& stan, const std::vector<Rozkaz>& lista, Chwila t, int krok) {
    const auto nowy = sasiedniRozkaz(lista, ktoryRozwiniety(stan, lista, t), krok);
    if (!nowy) return std::nullopt;
    stan.rozwiniety = *nowy;
    zamknijEdycje(stan);
    return nowy;
}

Przerysuj zwinWszystko(StanStrony& stan) {
    stan.rozwiniety = 0;
    zamknijEdycje(stan);
    return {.panel = true};
}

}  // namespace tykacz::ui
