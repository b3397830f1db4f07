#pragma once
// The unfolded order's panel: the details (arrival, villages, troops,
// distance, notes, actions) and the edit form that replaces them, with the
// reading of that form back into the changes of an edit.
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

struct TrybSygnalu {
    std::string_view wartosc;
    std::string_view ikona;
    std::string_view opis;
};
// The signal modes of the form, in the order they are offered.
inline constexpr std::array<TrybSygnalu, 3> TRYBY_SYGNALU = {{
    {"cichy", "🔕", "cichy — tylko powiadomienie"},
    {"normalny", "🔔", "normalny — powiadomienie i sygnał"},
    {"glosny", "📢", "głośny — zapętlony alarm i okno na wierzch"},
}};

inline constexpr std::string_view BLAD_CZASU =
    "Nie rozumiem tego czasu. Wpisz np. 05.09 10:34:22:444 albo samo 10:34:22.";
inline constexpr std::string_view BLAD_OKNA = "Początek okna wypada po jego końcu.";

// The ids of the form's two sets of time fields. Only one form is open at a
// time, so the ids are unique; the kind switch shows one and hides the other
// without a redraw, which would lose what the user typed.
inline constexpr std::string_view ID_ZESTAWU_OKNA = "formularz-okno";
inline constexpr std::string_view ID_ZESTAWU_PUNKTU = "formularz-punkt";
// The id of the set for a kind ("okno" or "punkt"); none for another value.
std::optional<std::string_view> idZestawu(std::string_view rodzaj);

// Orders sent at the same moment as this one.
struct Razem {
    Chwila czas = 0;
    int ile = 0;
};

struct OpcjeSzczegolow {
    const Indeks* indeks = nullptr;      // the order's world; none: bare coordinates
    std::string link;                    // the link to open; empty: none
    std::optional<std::string> swiat;    // "świat 231"
    std::optional<std::string> edycja;   // the field of a quick edit open on this order
    bool teraz = false;                  // sending time is now
    std::optional<Razem> razem;          // only with grouping on
    std::optional<std::vector<Rozkaz>> zWioski;  // what else waits in the source village
};

std::string htmlSzczegolow(const Rozkaz& r, const OpcjeSzczegolow& opcje);

// The troops line, escaped: the slowest unit first; none when the order says
// nothing about its troops.
std::optional<std::string> wojsko(const Rozkaz& r);
// "taran (330), topornik (3641)": the units with a speed, slowest first,
// equal speeds in the link's order.
std::string skladTekstem(const Sklad& sklad);
// "140,3 · taran · 70:08:47"; none without a distance.
std::optional<std::string> opisDystansu(const Rozkaz& r);
// "jeszcze 4: fejk 3, OFF 1", types escaped, in chip order; empty for none.
std::string opisZWioski(const std::vector<Rozkaz>& pozostale);
// A village's label, escaped: "—" without coordinates, the coordinates as
// written without the world's index.
std::string podpis(const Indeks* indeks, const std::optional<Koordynaty>& koordy);

// The arrival cell: "—" without a range, the quick edit field when it is
// open on `pole`, else a button that opens it.
std::string komorkaCzasu(std::string_view pole, const std::optional<Przedzial>& przedzial, bool punkt,
                         const std::optional<std::string>& edycja);
// A time or a range with its day marks.
std::string htmlPrzedzialu(const Przedzial& przedzial, bool punkt);

std::string htmlFormularza(const Rozkaz& r);
std::string poleFormularza(std::string_view nazwa, std::string_view wartosc, std::string_view etykieta,
                           bool wylaczone);
// The five known labels, then the schedule's own label when it is another,
// so that the user can return to it; the current one selected.
std::string opcjeTypu(const Rozkaz& r);

// What a submitted form holds: every time field's text and starting text by
// name, and the chosen kind, signal mode and label.
struct PolaFormularza {
    std::map<std::string, std::string, std::less<>> wartosci;
    std::map<std::string, std::string, std::less<>> poczatkowe;
    std::optional<std::string> rodzaj;
    std::optional<std::string> tryb;
    std::optional<std::string> typ;
};

// One control of a submitted form as the document has it.
using KontrolkaFormularza = KontrolkaZdarzenia;
PolaFormularza polaFormularza(const std::vector<KontrolkaFormularza>& kontrolki);

// Either the changes for `zapiszEdycje` or a message for the user.
struct WynikFormularza {
    std::optional<ZmianyEdycji> zmiany;
    std::optional<std::string> blad;
};
WynikFormularza odczytajFormularz(const Rozkaz& r, const PolaFormularza& pola);

// A typed time placed on the pattern's date; none when it does not read.
std::optional<Chwila> czytajCzas(std::string_view tekst, Chwila wzorzec);

// What the page state gives the panel.
struct StanPanelu {
    const Indeksy* indeksy = nullptr;  // none: no world data yet
    std::string_view nick;
    bool grupowanie = false;
    double wyprzedzenieMs = WYPRZEDZENIE_DOMYSLNE;
    std::optional<int> formularz;  // the order whose edit form is open
    std::optional<int> edycjaNr;   // the quick edit: its order and field
    std::string_view edycjaPole;
};

// The options of the details of `r` at `t`: `lista` is the shown list,
// `rozkazy` every loaded order.
OpcjeSzczegolow opcjeSzczegolow(const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista,
                                const std::vector<Rozkaz>& rozkazy, const StanPanelu& stan);
// The unfolded order's panel: the edit form when it is open on `r`, else
// the details.
std::string htmlPanelu(const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista,
                       const std::vector<Rozkaz>& rozkazy, const StanPanelu& stan);

}  // namespace tykacz::ui

namespace tykacz {

// --- the view over the page state -------------------------------------------

// The panel of the unfolded order `r` of the shown `lista` at `t`: the edit
// form while it is open on `r`, else the details.
std::string htmlSzczegolowDla(const StanStrony& stan, const Rozkaz& r, Chwila t, const std::vector<Rozkaz>& lista);

// Handlers.
// Opens the edit form on order `nr` in place of its details; the order stays
// unfolded while the form is open.
Przerysuj otworzFormularz(StanStrony& stan, int nr);
Przerysuj zamknijFormularz(StanStrony& stan);

// A submitted form of order `nr`: the saved edit, or the message when the
// form does not read, and then the state is left as it was.
struct ZapisFormularza {
    std::optional<std::string> blad;
    Przerysuj przerysuj;
};
// On success the orders are renumbered, the form closes and the unfolded
// order is followed by its link to its new number.
ZapisFormularza zapiszFormularz(StanStrony& stan, int nr, const std::vector<KontrolkaZdarzenia>& kontrolki);

// The kind switch: shows the chosen kind's set of time fields and hides the
// other, in place, so that nothing typed is lost. Another value does nothing.
void pokazRodzaj(Dokument& dokument, std::string_view rodzaj);

}  // namespace tykacz
