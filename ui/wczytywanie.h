#pragma once
// Loading and merging schedules as pure functions: a text parsed and prepared
// for the plan, the orders a merge adds, the progress key of a merged list,
// the parts of a merged session. Storage stays with the shell: it passes in
// what it read and writes what comes out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

inline constexpr std::string_view BLAD_ROZPISKI =
    "Nie rozpoznano rozpiski. Wklej całość razem ze znacznikami [table] albo [url=...].";
inline constexpr std::string_view BLAD_WSZYSTKIE_OBECNE = "Wszystkie rozkazy z tej rozpiski są już na liście.";

// A parsed schedule prepared for the plan, before any saved progress.
struct Przygotowana {
    std::string format;
    std::string klucz;
    std::vector<rozpiska::Rozkaz> rozkazy;
};

// Parses and prepares a text pasted at `t`: send points, travel times kept,
// arrivals computed. None when no format is recognised or no order comes out.
std::optional<Przygotowana> przygotuj(const std::string& tekst, Chwila t);

// Arrival times where the schedule gives none, from the travel times.
std::vector<rozpiska::Rozkaz> uzupelnijCzasyWejscia(std::vector<rozpiska::Rozkaz> rozkazy);

// The added orders of a merge: those not on the list yet by link and window
// start, waiting and with the normal signal.
std::vector<rozpiska::Rozkaz> nowePoza(const std::vector<rozpiska::Rozkaz>& obecne, std::vector<rozpiska::Rozkaz> dodawane);

// The progress key of a merged list: the key of what a parse of the joined
// text gives, the same at the merge and at every restart; the first
// schedule's key when the joined text does not parse as a whole (schedules of
// two formats).
std::string kluczPolaczonej(const std::string& tekst, const std::string& kluczPierwszej, Chwila t);

// The texts of the merged schedules as stored beside the session (`zapis`),
// so that a restart merges them again one by one: a joined text of two
// formats does not parse as one schedule. Empty unless there are at least two
// and they join into exactly `tekst`.
std::vector<std::string> czesciSesji(const std::optional<std::string>& zapis, const std::string& tekst);

// A load before its saved progress: the orders of every part merged in their
// order, the key to look the progress up under, and the parts to keep.
struct Ladowanie {
    std::string format;
    std::string klucz;
    std::vector<rozpiska::Rozkaz> rozkazy;
    std::vector<std::string> czesci;
};

// `czesci`: the stored parts of a merged session, empty for a single text.
std::optional<Ladowanie> zaladuj(const std::string& tekst, const std::vector<std::string>& czesci, Chwila t);

// A merge into the loaded schedule, or the message why nothing changes.
struct Dolaczenie {
    std::string format;
    std::vector<rozpiska::Rozkaz> rozkazy;  // the whole list, prepared and numbered again
    std::string tekst;
    std::vector<std::string> czesci;
    std::string klucz;
    int ile = 0;        // added
    int pominieto = 0;  // already on the list
};
struct WynikDolaczenia {
    std::optional<Dolaczenie> dolaczenie;
    std::string blad;
};

struct Zaladowane {
    const std::vector<rozpiska::Rozkaz>& rozkazy;
    const std::string& tekst;
    const std::optional<std::string>& klucz;
    const std::vector<std::string>& czesci;
};

WynikDolaczenia dolacz(const Zaladowane& obecne, const std::string& tekst, Chwila t, const silnik::OpcjeStanu& opcje);

}  // namespace tykacz::ui
