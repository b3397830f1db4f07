#pragma once
// The edit form of an unfolded order, which replaces its details: the markup
// with both sets of time fields, the reading of a submitted form back into
// the changes of an edit, and its handlers over the page state.
//
// Every text from outside (labels, typed times) is escaped before it goes
// into markup.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/edycje.h"
#include "ui/srodowisko.h"
#include "ui/skutek.h"
#include "ui/stan.h"
#include "ui/zdarzenia.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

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

std::string htmlFormularza(const rozpiska::Rozkaz& r);
std::string poleFormularza(std::string_view nazwa, std::string_view wartosc, std::string_view etykieta,
                           bool wylaczone);
// The five known labels, then the schedule's own label when it is another,
// so that the user can return to it; the current one selected.
std::string opcjeTypu(const rozpiska::Rozkaz& r);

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
    std::optional<silnik::ZmianyEdycji> zmiany;
    std::optional<std::string> blad;
};
WynikFormularza odczytajFormularz(const rozpiska::Rozkaz& r, const PolaFormularza& pola);

// A typed time placed on the pattern's date; none when it does not read.
std::optional<Chwila> czytajCzas(std::string_view tekst, Chwila wzorzec);

// Handlers. "Edytuj" opens the edit form on the order in place of its
// details; the order stays unfolded while the form is open.
Skutek obsluz(StanStrony& stan, const OtworzFormularz& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZamknijFormularz&, const Kontekst&);
// A submitted form: on success the orders are renumbered, the form closes
// and the unfolded order is followed by its link to its new number; a form
// that does not read leaves the state as it was and shows why.
Skutek obsluz(StanStrony& stan, const ZapiszFormularz& a, const Kontekst&);
// The kind switch: the shell shows the chosen kind's set (`pokazRodzaj`).
Skutek obsluz(StanStrony& stan, const ZmienRodzaj& a, const Kontekst&);

// The kind switch: shows the chosen kind's set of time fields and hides the
// other, in place, so that nothing typed is lost. Another value does nothing.
void pokazRodzaj(Dokument& dokument, std::string_view rodzaj);
// A form that does not read keeps what was typed and says why inside itself.
void pokazBladFormularza(Dokument& dokument, std::string_view blad);

}  // namespace tykacz::ui
