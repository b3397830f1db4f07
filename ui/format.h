#pragma once
// Time and text formatting for the page: instants, durations and counts as
// the short Polish texts the user sees, typed times read back into instants,
// and outside text made safe for markup.
//
// Pure functions: the current instant always comes in as an argument, and
// every calendar field is the machine's local one. The year is never shown;
// all times are 24-hour with two-digit fields.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "wspolne/czas.h"
#include "wspolne/format_czasu.h"

namespace tykacz::ui {

inline constexpr std::string_view TOOLTIP_BEZ_ROZKAZOW = "Wojowia Alarm — brak rozkazów";

// A typed time of day, with the day and month only when they were typed.
struct SkladoweCzasu {
    int h = 0;
    int min = 0;
    int s = 0;
    int ms = 0;
    std::optional<int> d;  // day of month, 1..31
    std::optional<int> m;  // month, 1..12
    bool operator==(const SkladoweCzasu&) const = default;
};

// A live counter as shown: its text and whether it flashes.
struct Licznik {
    std::string tekst;
    bool miga = false;
    bool operator==(const Licznik&) const = default;
};

// The word form for n by the Polish plural rule: 1 rozkaz, 2 rozkazy, 5 rozkazów.
std::string odmiana(long long n, std::string_view jeden, std::string_view kilka, std::string_view wiele);
// A lead time as minutes and seconds, rounded to whole seconds: 60 000 gives 01:00.
std::string mmss(double ms);
// A typed lead time ("2:30", "2") in milliseconds; none for anything else.
std::optional<Chwila> mmssNaMs(std::string_view napis);
// A typed time "[D.M ]H:MM[:SS][.f|:f]"; none for anything else or out of range.
std::optional<SkladoweCzasu> czasZTekstu(std::string_view napis);
// The pattern instant with its time of day (and day and month, when typed)
// replaced; the year stays the pattern's.
Chwila naDacie(Chwila wzorzec, const SkladoweCzasu& skladowe);
// The instant for typed components that lies nearest the range, so that a
// time typed into a window across midnight lands on the right day.
Chwila czasWPrzedziale(const Przedzial& przedzial, const SkladoweCzasu& skladowe);
bool tenSamDzien(Chwila a, Chwila b);
// The tray's ticking countdown: "1:23:45", "12:34", "07", or "teraz".
std::string doWysylki(Chwila teraz, Chwila cel);
// The counter of rows and the top bar, rounded up: "1:02:03", "0:07".
Licznik licznik(Chwila ms);
// The tray tooltip: "OFF o 10:49:00 — za 12:34".
std::string opisTray(const std::optional<silnik::NastepnyTermin>& termin, Chwila teraz);
// An exact time, the milliseconds (when not zero) in a small span of their own.
std::string htmlCzasu(Chwila data);
// The buttons of an order's details and of its edit form, one row each with
// the name their markup gives them in `data-akcja`.
enum class PrzyciskPanelu { zrobione, cofnij, priorytet, edytuj, usun, anuluj };
struct OpisPrzycisku {
    PrzyciskPanelu przycisk;
    std::string_view nazwa;
};
inline constexpr std::array<OpisPrzycisku, 6> PRZYCISKI_PANELU{{
    {PrzyciskPanelu::zrobione, "zrobione"},
    {PrzyciskPanelu::cofnij, "cofnij"},
    {PrzyciskPanelu::priorytet, "priorytet"},
    {PrzyciskPanelu::edytuj, "edytuj"},
    {PrzyciskPanelu::usun, "usun"},
    {PrzyciskPanelu::anuluj, "anuluj"},
}};
static_assert(PRZYCISKI_PANELU[static_cast<std::size_t>(PrzyciskPanelu::anuluj)].przycisk == PrzyciskPanelu::anuluj);

constexpr std::string_view nazwaPrzycisku(PrzyciskPanelu p) {
    return PRZYCISKI_PANELU[static_cast<std::size_t>(p)].nazwa;
}
// None for a name the markup does not give.
constexpr std::optional<PrzyciskPanelu> przyciskZNazwy(std::string_view nazwa) {
    for (const auto& o : PRZYCISKI_PANELU)
        if (o.nazwa == nazwa) return o.przycisk;
    return std::nullopt;
}

// A button naming its action in `data-akcja`; `tresc` and `dodatki` (extra
// attributes) are markup already.
std::string przyciskAkcji(std::string_view klasy, PrzyciskPanelu akcja, std::string_view tresc,
                          std::string_view dodatki = {});
// The text of every time field: 07.09 08:05:10:000.
std::string poleCzasuTekst(Chwila data);

// Text made safe for markup, in content and in double-quoted attributes; a NUL
// becomes U+FFFD, and a text with bidi controls is isolated (FSI … PDI) so that
// it cannot reverse the text around it.
std::string esc(std::string_view tekst);
// A missing text is the empty text.
template <typename T>
std::string esc(const std::optional<T>& tekst) {
    return tekst ? esc(std::string_view(*tekst)) : std::string();
}
// Appends the escaped text to `cel`.
void dopiszEsc(std::string& cel, std::string_view tekst);

}  // namespace tykacz::ui
