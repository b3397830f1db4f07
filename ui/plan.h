#pragma once
// The plan list view: the two tabs' split, the type chips, and the list's
// markup grouped by day, with group brackets and one row per order; drawn
// from the page state, with the handlers of its tabs, chips and selection.
//
// The markup comes from pure functions of orders, an instant and options. It
// carries deadlines (`data-do`), never counter texts, so it stays the same
// from second to second while only time passes; the counters are written in
// place.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "ui/skutek.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"
#include "ui/zdarzenia.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

// The status label of a row by state, in the order of `Stan`; empty: none.
// A waiting row says nothing (thirty of them would be noise) and a ringing
// one shows a counter instead.
inline constexpr std::array<std::string_view, 5> ETYKIETY_WIERSZA = {"", "otwarte", "", "po czasie", "✓"};
static_assert(static_cast<std::size_t>(silnik::Stan::zrobiony) + 1 == ETYKIETY_WIERSZA.size());

inline constexpr std::string_view etykietaWiersza(silnik::Stan s) {
    return ETYKIETY_WIERSZA[static_cast<std::size_t>(s)];
}

// How long before its deadline a row shows a counter.
inline constexpr Chwila LICZNIK_PRZED_MS = 5 * MS_MINUTA;

struct Zakladki {
    std::vector<rozpiska::Rozkaz> plan;          // not done
    std::vector<rozpiska::Rozkaz> zrealizowane;  // done
};

struct LiczbaTypu {
    std::string typ;
    int ile = 0;
    bool operator==(const LiczbaTypu&) const = default;
};

// The shown list in plan order, as the list's pieces walk it.
using ListaPlanu = std::vector<const rozpiska::Rozkaz*>;

struct OpcjePlanu {
    std::map<Chwila, int> grupy;     // send time -> group number; empty when grouping is off
    bool zaznaczanie = false;
    std::set<int> zaznaczone;
    std::map<int, std::string> zastepstwa;  // order number -> nick of the account it is sent from
    std::optional<double> wyprzedzenieMs;   // the global lead time
};

struct OpcjeWiersza {
    bool zaznaczanie = false;
    bool zaznaczony = false;
    std::string_view klamra;  // bracket classes
    std::string_view konto;   // nick of the account it is sent from; empty: own
    std::optional<double> wyprzedzenieMs;
};

Zakladki podzielNaZakladki(const std::vector<rozpiska::Rozkaz>& rozkazy);
// By send time, then by number; the one order of the plan.
std::vector<rozpiska::Rozkaz> posortujPlan(std::vector<rozpiska::Rozkaz> rozkazy);
ListaPlanu kolejnoscPlanu(const std::vector<rozpiska::Rozkaz>& rozkazy);

// Type labels in alphabetical order by Polish collation (ą after a, ł after
// l, ż last); letter case counts only between otherwise equal labels, lower
// case first. Negative, zero or positive like a three-way comparison.
int porownajPolsku(std::string_view a, std::string_view b);
// Orders per type label, in chip order: the five known labels first, then
// the rest by Polish collation. The order does not depend on the counts.
std::vector<LiczbaTypu> policzTypy(const std::vector<rozpiska::Rozkaz>& rozkazy);
// The orders of exactly that type; all of them when `typ` is none or no
// order carries it.
std::vector<rozpiska::Rozkaz> filtrujTyp(const std::vector<rozpiska::Rozkaz>& rozkazy, const std::optional<std::string>& typ);
std::string htmlFiltrow(const std::vector<rozpiska::Rozkaz>& rozkazy, const std::optional<std::string>& aktywny);

// The list's items.
std::string htmlPlanu(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz, const OpcjePlanu& opcje = {});

// Pieces of the list.
std::string naglowekDnia(Chwila dzien, Chwila teraz, std::size_t ile);
std::string klasaKlamry(const ListaPlanu& lista, std::size_t i, const std::map<Chwila, int>& grupy);
std::string naglowekGrupy(const ListaPlanu& lista, std::size_t i);
std::string htmlWiersza(const rozpiska::Rozkaz& r, Chwila teraz, const OpcjeWiersza& opcje = {});
std::string czasWiersza(const rozpiska::Rozkaz& r);
std::string htmlStatusu(const rozpiska::Rozkaz& r, silnik::Stan stan, Chwila teraz);
std::string ikonaSygnalu(const rozpiska::Rozkaz& r);
std::string gwiazdka(const rozpiska::Rozkaz& r);
std::string plakietkaKonta(std::string_view nick);

// An order's deadline: its send time for a point, its window's end otherwise.
Chwila ostatecznyTermin(const rozpiska::Rozkaz& r);
// Whether a row not yet ringing shows its light counter: waiting or open,
// with its deadline at most LICZNIK_PRZED_MS ahead.
bool licznikPrzed(const rozpiska::Rozkaz& r, silnik::Stan stan, Chwila teraz);

// --- the view over the page state -------------------------------------------

// The tabs as the refresh shows them, and the list of the current tab and
// type filter; without a filter the list is the tab's own.
struct PokazanaLista {
    Zakladki zakladki;
    std::vector<rozpiska::Rozkaz> przefiltrowana;
    bool przefiltrowano = false;
    Zakladka zakladka = Zakladka::plan;

    const std::vector<rozpiska::Rozkaz>& naZakladce() const {
        return zakladka == Zakladka::zrealizowane ? zakladki.zrealizowane : zakladki.plan;
    }
    const std::vector<rozpiska::Rozkaz>& lista() const { return przefiltrowano ? przefiltrowana : naZakladce(); }
};

// The orders the list shows now: the current tab's, of the filtered type.
PokazanaLista pokazanaLista(const StanStrony& stan);

// The plan section, the selection bar and the select button.
void odswiezUkladPlanu(const StanStrony& stan, Widok& widok);
// Tab counters (every order of each tab, whatever the filter), tab
// selection and chips.
void pokazZakladki(const StanStrony& stan, const PokazanaLista& pokazana, Widok& widok);
// The selection bar's texts.
void pokazPasekZaznaczania(const StanStrony& stan, const std::vector<rozpiska::Rozkaz>& lista, Widok& widok);
// The unfolded order: the one unfolded by hand while it is shown, else the
// current order of the plan tab; none when everything is folded by hand.
std::optional<int> ktoryRozwiniety(const StanStrony& stan, const std::vector<rozpiska::Rozkaz>& lista, Chwila t);
// The list without its unfolded order: every row has an empty, hidden slot
// for its panel (ids from idWiersza and idPanelu), which Widok::rozwin fills.
void pokazListe(const StanStrony& stan, const std::vector<rozpiska::Rozkaz>& lista, Chwila t, Widok& widok);
// The live counters' texts and flashing, written only where they change.
void odswiezLiczniki(Dokument& dokument, Chwila t);

// What the list's markup takes from the clock: every order's state, whether
// it shows a counter, and the local day. While it stays the same, a second
// only moves the counters.
std::vector<std::uint8_t> podpisCzasu(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila t, const silnik::OpcjeStanu& opcje);
// Whether the list shows an open edit form or quick edit that a redraw would
// throw away, wherever the focus is. The list is drawn once when one opens
// (its handler makes the list stale) and held until it closes.
bool wEdycji(const StanStrony& stan, const Widok& widok);

// Drops from the selection every order the list does not show, so that a
// bulk action never hits what the user cannot see.
void zostawWidoczneZaznaczone(StanStrony& stan);

// Handlers: a tab, a chip (its type, or none to show all types), and the
// selection mode switched.
// The villages of a world get their names; a world without data is kept
// for the nick's hint. The page is redrawn by the world data, once a turn.
Skutek obsluz(StanStrony& stan, const NadszedlIndeks& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const WybierzZakladke& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const FiltrujTyp& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const PrzelaczZaznaczanie&, const Kontekst&);

}  // namespace tykacz::ui
