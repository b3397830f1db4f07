/*
 * Carries out the plan's actions on the page state and answers, in a `Skutek`, what is to be
 * redrawn, saved, silenced, shown or scrolled to. The `obsluz` overloads take one action each and
 * leave the longer transitions to the functions after them. An edit takes the order list by move
 * and its result is assigned back, so a pointer to an order must not be used past an edit. The
 * selection, the unfolding and the quick edit know orders by number; since renumbering can hand a
 * number to another order, the code that renumbers then clears the choice or finds the order again
 * by its link.
 */
#include "ui/akcje.h"

#include <algorithm>

#include "silnik/edycje.h"
#include "silnik/stany.h"
#include "swiat/konta.h"
#include "ui/format.h"
#include "ui/formularz.h"
#include "ui/identyfikatory.h"
#include "ui/klawiatura.h"
#include "ui/pasek.h"
#include "ui/plan.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;

namespace tykacz::ui {

namespace {

// The pointer leads into the given vector and is good only until that list is moved or replaced.
// An order without a number matches no `nr`.
const Rozkaz* znajdz(const std::vector<Rozkaz>& rozkazy, int nr) {
    const auto it = std::find_if(rozkazy.begin(), rozkazy.end(), [&](const Rozkaz& r) { return r.nr == nr; });
    return it == rozkazy.end() ? nullptr : &*it;
}

// A copy in the form the edits take; it stays valid when the selection is cleared afterwards.
Numery numeryZaznaczonych(const StanStrony& stan) { return Numery(stan.zaznaczone.begin(), stan.zaznaczone.end()); }

// For moves of the unfolding: an edit left open would belong to details no longer shown.
void zamknijEdycje(StanStrony& stan) {
    stan.edycja.reset();
    stan.formularz.reset();
}

constexpr Przerysuj LISTA{false, true, false};

// A bulk change of the selection: its error when there is none.
template <typename Zmiana>
Skutek naZaznaczonych(StanStrony& stan, Zmiana zmiana) {
    // An empty selection returns before `zmiana` is called, so the callbacks may count on at least
    // one selected number. Otherwise the callback gets the effect with its defaults filled in and
    // may replace them, as the deletion does with the redraw.
    if (const auto blad = wymagajZaznaczenia(stan)) return {.blad = std::string(*blad), .odswiez = Odswiezenie::nic};
    Skutek s{.przerysuj = LISTA, .zapis = Zapis::wszystko};
    zmiana(s);
    return s;
}

// A change of one order from its details: everything drawn and saved.
Skutek zmianaRozkazu(bool wycisz = false) {
    return {.przerysuj = {true, true, true}, .wycisz = wycisz, .zapis = Zapis::wszystko};
}

// The unfolded order moved by the keyboard.
Skutek ruch(StanStrony& stan, const Kontekst& k, int krok) {
    // The unfolding happens while the effect is being built: `rozwinSasiedni` changes the state
    // and its answer, the new number or none, becomes the place to scroll to.
    return {.przerysuj = {.panel = true},
            .odswiez = Odswiezenie::panel,
            .przewin = rozwinSasiedni(stan, pokazanaLista(stan).lista(), k.teraz, krok)};
}

}  // namespace

// The state is left alone; the address only travels out in the effect.
Skutek obsluz(StanStrony&, const OtworzRozkaz& a, const Kontekst&) {
    return {.wycisz = true, .link = a.adres, .odswiez = Odswiezenie::panel};
}

Skutek obsluz(StanStrony& stan, const Zrobione& a, const Kontekst&) {
    // The list is moved out and assigned back in one statement, so the state is not left with an
    // emptied list.
    stan.rozkazy = odhacz(std::move(stan.rozkazy), a.nr);
    // The next current order unfolds by itself.
    stan.rozwiniety = RozwinietyAktualny{};
    return zmianaRozkazu(true);
}

Skutek obsluz(StanStrony& stan, const Cofnij& a, const Kontekst&) {
    stan.rozkazy = cofnij(std::move(stan.rozkazy), a.nr);
    stan.rozwiniety = RozwinietyAktualny{};
    return zmianaRozkazu();
}

Skutek obsluz(StanStrony& stan, const Priorytet& a, const Kontekst&) {
    const Rozkaz* r = znajdz(stan.rozkazy, a.nr);
    // Read before the list is moved away, as `r` points into it. An unset priority counts as no
    // star, so the first click sets one and the next takes it off.
    const bool gwiazda = r && r->priorytet.value_or(false);
    stan.rozkazy = ustawPriorytet(std::move(stan.rozkazy), {a.nr}, !gwiazda);
    return zmianaRozkazu();
}

Skutek obsluz(StanStrony& stan, const UsunRozkaz& a, const Kontekst&) {
    stan.rozkazy = przenumeruj(usun(std::move(stan.rozkazy), {a.nr}));
    // Must follow the renumbering: a number kept from before could now mean a different order.
    wyczyscWybor(stan);
    return zmianaRozkazu();
}

Skutek obsluz(StanStrony& stan, const ZPowiadomienia& a, const Kontekst& k) {
    // Looked up by `zrodloId` and not by number, because orders may have been numbered again
    // between the notification and the click.
    const auto it = std::find_if(stan.rozkazy.begin(), stan.rozkazy.end(),
                                 [&](const Rozkaz& r) { return r.zrodloId == a.zrodloId; });
    if (it == stan.rozkazy.end()) return {.odswiez = Odswiezenie::nic};
    // The same link as the details' button: the owner's account for a substitution.
    if (a.przycisk == PrzyciskPowiadomienia::rozkaz)
        return obsluz(stan, OtworzRozkaz{swiat::linkRozkazu(*it, stan.indeksy, stan.nick)}, k);
    // `Zrobione` names its order by number, so one without a number cannot be passed on.
    if (!it->nr) return {.odswiez = Odswiezenie::nic};
    return obsluz(stan, Zrobione{*it->nr}, k);
}

Skutek obsluz(StanStrony& stan, const KliknijWiersz& a, const Kontekst& k) {
    const KlikWiersza klik = kliknijWiersz(stan, a.nr, a.zShiftem, pokazanaLista(stan).lista(), k.teraz);
    // The row's ringing is judged inside `kliknijWiersz` and only handed on here.
    Skutek s{.przerysuj = klik.przerysuj, .wycisz = klik.wycisz};
    // Unfolding moves the panel; selecting marks rows.
    if (!stan.zaznaczanie) s.odswiez = Odswiezenie::panel;
    return s;
}

Skutek obsluz(StanStrony& stan, const OtworzSzybkaEdycje& a, const Kontekst&) {
    return {.przerysuj = otworzSzybkaEdycje(stan, a.nr, a.pole), .odswiez = Odswiezenie::panel, .skupEdycje = true};
}

Skutek obsluz(StanStrony& stan, const ZatwierdzSzybkaEdycje& a, const Kontekst&) {
    ZatwierdzenieCzasu z = zatwierdzSzybkaEdycje(stan, a.wartosc);
    // `blad` and `zmieniono` are independent. An edit may succeed with a warning: then the orders
    // are saved and the warning is shown. An old message is hidden only when no new one replaces
    // it.
    Skutek s{.przerysuj = z.przerysuj, .ukryjKomunikat = !z.blad, .zapis = Zapis::wszystko};
    s.blad = std::move(z.blad);
    // Nothing moved: the list stays as it is, only the field goes.
    if (!z.zmieniono) {
        s.przerysuj = {.panel = true};
        s.zapis = Zapis::nic;
        s.odswiez = Odswiezenie::panel;
    }
    return s;
}

Skutek obsluz(StanStrony& stan, const ZamknijSzybkaEdycje&, const Kontekst&) {
    return {.przerysuj = zamknijSzybkaEdycje(stan), .odswiez = Odswiezenie::panel};
}

Skutek obsluz(StanStrony& stan, const ZaznaczWszystkie&, const Kontekst&) {
    return {.przerysuj = zaznaczWszystkie(stan, pokazanaLista(stan).lista())};
}

Skutek obsluz(StanStrony& stan, const TrybZaznaczonym& a, const Kontekst&) {
    return naZaznaczonych(stan, [&](Skutek& s) { s.ok = ustawTrybZaznaczonym(stan, a.tryb); });
}

Skutek obsluz(StanStrony& stan, const TypZaznaczonym& a, const Kontekst&) {
    // The drop-down always reads "typ…" again.
    if (a.typ.empty()) return {.wyczyscPole = ID_ZAZN_TYP, .odswiez = Odswiezenie::nic};
    Skutek s = naZaznaczonych(stan, [&](Skutek& z) { z.ok = ustawTypZaznaczonym(stan, a.typ); });
    // Set after the bulk change, so the drop-down is reset even when the change was refused for
    // want of a selection.
    s.wyczyscPole = ID_ZAZN_TYP;
    return s;
}

Skutek obsluz(StanStrony& stan, const PriorytetZaznaczonym&, const Kontekst&) {
    return naZaznaczonych(stan, [&](Skutek&) { przelaczPriorytetZaznaczonych(stan); });
}

Skutek obsluz(StanStrony& stan, const ZrobioneZaznaczone&, const Kontekst&) {
    // A looping alarm stops at the refresh once nothing rings.
    return naZaznaczonych(stan, [&](Skutek&) { zrobioneZaznaczone(stan); });
}

Skutek obsluz(StanStrony& stan, const ZrobionePoCzasie&, const Kontekst& k) {
    PoCzasie wynik = zrobionePoCzasie(stan, k.teraz);
    // With nothing late the user still gets the message, but there is nothing to save or refresh.
    if (wynik.ile == 0) return {.ok = std::move(wynik.komunikat), .odswiez = Odswiezenie::nic};
    return {.przerysuj = LISTA, .ok = std::move(wynik.komunikat), .zapis = Zapis::wszystko};
}

Skutek obsluz(StanStrony& stan, const UsunZaznaczone&, const Kontekst&) {
    // The redraw from the deletion replaces the default `LISTA`, since the deletion also clears
    // the choice.
    return naZaznaczonych(stan, [&](Skutek& s) { s.przerysuj = usunZaznaczone(stan); });
}

Skutek obsluz(StanStrony& stan, const WrocDoAktualnego& a, const Kontekst&) {
    return {.przerysuj = wrocDoAktualnego(stan, a.nr), .przewin = a.nr};
}

Skutek obsluz(StanStrony& stan, const Nastepny&, const Kontekst& k) { return ruch(stan, k, 1); }
Skutek obsluz(StanStrony& stan, const Poprzedni&, const Kontekst& k) { return ruch(stan, k, -1); }

Skutek obsluz(StanStrony& stan, const Zwin&, const Kontekst&) {
    return {.przerysuj = zwinWszystko(stan), .odswiez = Odswiezenie::panel};
}

KlikWiersza kliknijWiersz(StanStrony& stan, int nr, bool zShiftem, const std::vector<Rozkaz>& lista, Chwila t) {
    // In selection mode a click leaves the unfolding and any open edit as they are, and does not
    // silence.
    if (stan.zaznaczanie) {
        zaznacz(stan, nr, zShiftem, lista);
        return {LISTA, false};
    }
    // `ktoryRozwiniety` is asked because the state may hold `RozwinietyAktualny`, which carries no
    // number. If order 4 is unfolded that way, a click on 4 folds everything by hand, while a
    // click on 7 stores `RozwinietyRecznie{7}`.
    KlikWiersza wynik;
    if (ktoryRozwiniety(stan, lista, t) == nr)
        stan.rozwiniety = ZwinieteRecznie{};
    else
        stan.rozwiniety = RozwinietyRecznie{nr};
    zamknijEdycje(stan);
    // Judged on the loaded orders, not on `lista`; a number not found there leaves `wycisz` false.
    if (const Rozkaz* r = znajdz(stan.rozkazy, nr)) wynik.wycisz = stanRozkazu(*r, t, opcjeCzasu(stan)) == Stan::alarm;
    return wynik;
}

void zaznacz(StanStrony& stan, int nr, bool zShiftem, const std::vector<Rozkaz>& lista) {
    // Shift without an anchor falls through to the plain toggle.
    if (zShiftem && stan.ostatnieZaznaczenie) {
        // Holds pointers into `lista`, and the range follows plan order, not the order of the
        // numbers.
        const ListaPlanu plan = kolejnoscPlanu(lista);
        const auto pozycja = [&](int szukany) {
            return std::find_if(plan.begin(), plan.end(), [&](const Rozkaz* r) { return r->nr == szukany; });
        };
        auto a = pozycja(*stan.ostatnieZaznaczenie);
        auto b = pozycja(nr);
        // An anchor no longer shown adds nothing; only the anchor moves.
        if (a != plan.end() && b != plan.end()) {
            // The click may lie above the anchor. With plan order 5, 2, 8, 1, anchor 8 and a click
            // on 5, the ends are swapped and 5, 2 and 8 are added. A range only adds, so rows
            // already selected stay selected.
            if (b < a) std::swap(a, b);
            for (auto it = a; it <= b; ++it)
                if ((*it)->nr) stan.zaznaczone.insert(*(*it)->nr);
        }
    } else if (!stan.zaznaczone.erase(nr)) {
        // `erase` answered 0, so `nr` was not selected and is added now; had it been, the same
        // call would have removed it.
        stan.zaznaczone.insert(nr);
    }
    // Also after a click that deselected `nr`, so a later shift click counts from there.
    stan.ostatnieZaznaczenie = nr;
}

Przerysuj zaznaczWszystkie(StanStrony& stan, const std::vector<Rozkaz>& lista) {
    // The check for an empty list matters: `all_of` is true for no elements, and the selection
    // would be cleared though nothing is shown.
    const bool wszystkie = !lista.empty() && std::all_of(lista.begin(), lista.end(), [&](const Rozkaz& r) {
        return r.nr && stan.zaznaczone.count(*r.nr) > 0;
    });
    // Clearing drops the whole selection, including numbers outside the shown list, while the
    // other branch adds to what was there.
    if (wszystkie)
        stan.zaznaczone.clear();
    else
        for (const auto& r : lista)
            if (r.nr) stan.zaznaczone.insert(*r.nr);
    return LISTA;
}

std::optional<std::string_view> wymagajZaznaczenia(const StanStrony& stan) {
    if (stan.zaznaczone.empty()) return BLAD_BEZ_ZAZNACZENIA;
    return std::nullopt;
}

std::string ustawTrybZaznaczonym(StanStrony& stan, const std::string& tryb) {
    stan.rozkazy = ustawTryb(std::move(stan.rozkazy), numeryZaznaczonych(stan), trybZNazwy(std::string_view(tryb)));
    // The number is the size of the selection, not of the orders whose mode really differed.
    return "Sygnał ustawiony dla " + std::to_string(stan.zaznaczone.size()) + ".";
}

std::string ustawTypZaznaczonym(StanStrony& stan, const std::string& typ) {
    stan.rozkazy = ustawTyp(std::move(stan.rozkazy), numeryZaznaczonych(stan), typ);
    return "Typ ustawiony dla " + std::to_string(stan.zaznaczone.size()) + ".";
}

void przelaczPriorytetZaznaczonych(StanStrony& stan) {
    // Worked out before the list is moved. With three selected and two starred the result is true
    // and all three get the star; a second call finds none without it and removes all three.
    const bool ktorysBez = std::any_of(stan.rozkazy.begin(), stan.rozkazy.end(), [&](const Rozkaz& r) {
        return r.nr && stan.zaznaczone.count(*r.nr) && !r.priorytet.value_or(false);
    });
    stan.rozkazy = ustawPriorytet(std::move(stan.rozkazy), numeryZaznaczonych(stan), ktorysBez);
}

void zrobioneZaznaczone(StanStrony& stan) {
    // The loop runs over the selection while only the order list is replaced, so the selection
    // must not be cleared until it ends.
    for (const int nr : stan.zaznaczone) stan.rozkazy = odhacz(std::move(stan.rozkazy), nr);
    stan.zaznaczone.clear();
}

PoCzasie zrobionePoCzasie(StanStrony& stan, Chwila t) {
    // Numbers are gathered first because marking an order done replaces the very list being
    // walked. It also judges all orders at the same `t`, before any is changed.
    Numery spoznione;
    for (const auto& r : stan.rozkazy)
        if (r.nr && stanRozkazu(r, t, opcjeCzasu(stan)) == Stan::spozniony) spoznione.push_back(*r.nr);
    if (spoznione.empty()) return {0, std::string(BRAK_PO_CZASIE)};
    for (const NrRozkazu nr : spoznione) stan.rozkazy = odhacz(std::move(stan.rozkazy), nr);
    const int ile = static_cast<int>(spoznione.size());
    return {ile, "Oznaczono jako zrobione: " + std::to_string(ile) + "."};
}

std::string pytanieUsunieciaZaznaczonych(std::size_t ile) {
    const auto n = static_cast<long long>(ile);
    // The forms are given to `odmiana` for one, for a few and for many, as in 1 rozkaz, 3 rozkazy,
    // 5 rozkazów.
    return "Usunąć " + std::to_string(n) + " " + odmiana(n, "rozkaz", "rozkazy", "rozkazów") +
           " z listy?\n\nWrócą po ponownym wgraniu rozpiski.";
}

Przerysuj usunZaznaczone(StanStrony& stan) {
    // The selected numbers are used while they still match the list; after renumbering they would
    // not, hence the clearing that follows.
    stan.rozkazy = przenumeruj(usun(std::move(stan.rozkazy), numeryZaznaczonych(stan)));
    return wyczyscWybor(stan);
}

Przerysuj otworzSzybkaEdycje(StanStrony& stan, int nr, std::string_view pole) {
    // Replaces a quick edit already open, so there is one at a time. The field's name is copied,
    // as the view may not outlive the call.
    stan.edycja = EdycjaCzasu{nr, std::string(pole)};
    // The form and the quick edit are not kept open together.
    stan.formularz.reset();
    return {.panel = true};
}

Przerysuj zamknijSzybkaEdycje(StanStrony& stan) {
    // Only the quick edit goes; the order stays unfolded.
    stan.edycja.reset();
    return {.panel = true};
}

ZatwierdzenieCzasu zatwierdzSzybkaEdycje(StanStrony& stan, std::string_view wartosc) {
    // Cleared before the redraw takes the field away.
    const auto edycja = stan.edycja;
    stan.edycja.reset();
    // The answer for the early exits: no change, and no error unless one is filled in. The caller
    // then redraws just the panel.
    ZatwierdzenieCzasu wynik{LISTA, std::nullopt, false};
    // A second confirmation of the same field ends here, because the first one already cleared the
    // edit.
    if (!edycja) return wynik;
    const auto skladowe = czasZTekstu(wartosc);
    if (!skladowe) {
        wynik.blad = std::string(BLAD_CZASU);
        return wynik;
    }
    const Rozkaz* r = znajdz(stan.rozkazy, edycja->nr);
    // The order may have gone while the field was open; that is passed over without an error.
    if (!r) return wynik;
    const CzasyRozkazu czasy = czasyRozkazu(*r);
    // The typed time is placed relative to the known arrival range, so without a range it cannot
    // be given a date.
    if (!czasy.wejscie) {
        wynik.blad = std::string(BRAK_WEJSCIA);
        return wynik;
    }
    // Copied because `r` points into the list that the next statement moves away; `czasy` is a
    // separate value for the same reason.
    const std::string url = r->url;
    WynikEdycji edytowane =
        ustawWejscieRecznie(std::move(stan.rozkazy), edycja->nr, czasWPrzedziale(*czasy.wejscie, *skladowe));
    // The list goes back into the state before the renumbering below, which works on the state's
    // own list.
    stan.rozkazy = std::move(edytowane.rozkazy);
    // A warning does not undo the edit: the new list is kept, and `zmieniono` is set regardless.
    wynik.blad = std::move(edytowane.ostrzezenie);
    wynik.zmieniono = true;
    wynik.przerysuj = odswiezPoZmianieCzasu(stan, url);
    return wynik;
}

Przerysuj odswiezPoZmianieCzasu(StanStrony& stan, const std::string& url) {
    stan.rozkazy = przenumeruj(std::move(stan.rozkazy));
    // The fallback when no numbered order has this link. Otherwise the first match is unfolded
    // under its new number: an order that went from 3 to 5 is stored as `RozwinietyRecznie{5}`.
    stan.rozwiniety = RozwinietyAktualny{};
    for (const auto& r : stan.rozkazy)
        if (r.url == url && r.nr) {
            stan.rozwiniety = RozwinietyRecznie{*r.nr};
            break;
        }
    return LISTA;
}

std::optional<int> rozwinSasiedni(StanStrony& stan, const std::vector<Rozkaz>& lista, Chwila t, int krok) {
    const auto nowy = sasiedniRozkaz(lista, ktoryRozwiniety(stan, lista, t), krok);
    // With no neighbour to go to, the unfolding and any open edit stay untouched.
    if (!nowy) return std::nullopt;
    stan.rozwiniety = RozwinietyRecznie{*nowy};
    zamknijEdycje(stan);
    return nowy;
}

Przerysuj zwinWszystko(StanStrony& stan) {
    // Not `RozwinietyAktualny`, under which the current order would unfold again by itself.
    stan.rozwiniety = ZwinieteRecznie{};
    zamknijEdycje(stan);
    return {.panel = true};
}

Skutek obsluz(StanStrony& stan, const Wybudzono& a, const Kontekst&) {
    // A later wake-up overwrites the earlier one, so the state holds only the last sleep.
    stan.wybudzenie = std::pair{a.kiedy, a.spalMs};
    return {};
}

}  // namespace tykacz::ui
