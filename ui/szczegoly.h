#pragma once
// The unfolded order's panel: the details (arrival, villages, troops,
// distance, notes, actions), or the edit form (ui/formularz.h) in their place.
//
// Pure functions from an order and plain options to markup text; nothing
// here reads the clock or touches the document. Every text from outside
// (labels, village names, notes, links) is escaped before it goes into
// markup, and a link becomes an address only when it leads to the web.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/edycje.h"
#include "silnik/stany.h"
#include "swiat/konta.h"
#include "swiat/przelot.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

// The unit named when several share one speed: the one most common in
// schedules (for 30 minutes per field the ram, not the catapult).
inline constexpr std::array<std::string_view, 7> WZORCOWE_JEDNOSTKI = {"snob",  "ram",   "sword", "axe",
                                                                       "heavy", "light", "spy"};

// Orders sent at the same moment as this one.
struct Razem {
    Chwila czas = 0;
    int ile = 0;
};

struct OpcjeSzczegolow {
    const swiat::Indeks* indeks = nullptr;      // the order's world; none: bare coordinates
    std::string link;                    // the link to open; empty: none
    std::optional<std::string> swiat;    // "świat 231"
    std::optional<std::string> edycja;   // the field of a quick edit open on this order
    bool teraz = false;                  // sending time is now
    std::optional<Razem> razem;          // only with grouping on
    std::optional<std::vector<rozpiska::Rozkaz>> zWioski;  // what else waits in the source village
};

std::string htmlSzczegolow(const rozpiska::Rozkaz& r, const OpcjeSzczegolow& opcje);

// The troops line, escaped: the slowest unit first; none when the order says
// nothing about its troops.
std::optional<std::string> wojsko(const rozpiska::Rozkaz& r);
// "taran (330), topornik (3641)": the units with a speed, slowest first,
// equal speeds in the link's order.
std::string skladTekstem(const swiat::Sklad& sklad);
// "140,3 · taran · 70:08:47"; none without a distance.
std::optional<std::string> opisDystansu(const rozpiska::Rozkaz& r);
// "jeszcze 4: fejk 3, OFF 1", types escaped, in chip order; empty for none.
std::string opisZWioski(const std::vector<rozpiska::Rozkaz>& pozostale);
// A village's label, escaped: "—" without coordinates, the coordinates as
// written without the world's index.
std::string podpis(const swiat::Indeks* indeks, const std::optional<rozpiska::Koordynaty>& koordy);

// The arrival cell: "—" without a range, the quick edit field when it is
// open on `pole`, else a button that opens it.
std::string komorkaCzasu(std::string_view pole, const std::optional<Przedzial>& przedzial, bool punkt,
                         const std::optional<std::string>& edycja);
// A time or a range with its day marks.
std::string htmlPrzedzialu(const Przedzial& przedzial, bool punkt);

// What the page state gives the panel.
struct StanPanelu {
    const swiat::Indeksy* indeksy = nullptr;  // none: no world data yet
    std::string_view nick;
    bool grupowanie = false;
    double wyprzedzenieMs = silnik::WYPRZEDZENIE_DOMYSLNE;
    std::optional<int> formularz;  // the order whose edit form is open
    std::optional<int> edycjaNr;   // the quick edit: its order and field
    std::string_view edycjaPole;
};

// The options of the details of `r` at `t`: `lista` is the shown list,
// `rozkazy` every loaded order.
OpcjeSzczegolow opcjeSzczegolow(const rozpiska::Rozkaz& r, Chwila t, const std::vector<rozpiska::Rozkaz>& lista,
                                const std::vector<rozpiska::Rozkaz>& rozkazy, const StanPanelu& stan);
// The unfolded order's panel: the edit form when it is open on `r`, else
// the details.
std::string htmlPanelu(const rozpiska::Rozkaz& r, Chwila t, const std::vector<rozpiska::Rozkaz>& lista,
                       const std::vector<rozpiska::Rozkaz>& rozkazy, const StanPanelu& stan);

// --- the view over the page state -------------------------------------------

// The panel of the unfolded order `r` of the shown `lista` at `t`: the edit
// form while it is open on `r`, else the details.
std::string htmlSzczegolowDla(const StanStrony& stan, const rozpiska::Rozkaz& r, Chwila t, const std::vector<rozpiska::Rozkaz>& lista);

}  // namespace tykacz::ui
