#pragma once
// Which orders must signal now. Every order signals once on entering each
// state that has a signal of its own, and never twice for the same state;
// the memory of what has sounded lives on the order (`zadzwonione`).

#include <string>
#include <vector>

#include "silnik/stany.h"

namespace tykacz::silnik {

// States with a signal of their own.
inline constexpr Stan STANY_DZWONIACE[] = {Stan::mozna, Stan::alarm, Stan::spozniony};
bool dzwoniacy(Stan s);

// An order and the state in which it must signal now. `pozycja` is the
// order's index in the list it was found in; a pair made by hand may leave it
// out and is then matched by number.
struct Para {
    rozpiska::Rozkaz rozkaz;
    Stan stan;
    std::size_t pozycja = BEZ_POZYCJI;
    static constexpr std::size_t BEZ_POZYCJI = static_cast<std::size_t>(-1);
};

// The order's ringing marks; a missing list counts as empty.
const std::vector<std::string>& slady(const rozpiska::Rozkaz& r);
bool maSlad(const rozpiska::Rozkaz& r, Stan s);

std::vector<Para> doZadzwonienia(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje);
// A pair marks the order at its position when that order still has the
// pair's number, so two orders sharing a number keep their own marks; a pair
// without a position marks every order of its number (a later pair wins).
std::vector<rozpiska::Rozkaz> oznaczZadzwonione(std::vector<rozpiska::Rozkaz> rozkazy, const std::vector<Para>& pary);
rozpiska::Rozkaz wyczyscSladyPoZmianie(rozpiska::Rozkaz r);
std::vector<rozpiska::Rozkaz> przygotujPoWczytaniu(std::vector<rozpiska::Rozkaz> rozkazy, Chwila teraz, const OpcjeStanu& opcje);
// Whether a looping alarm must stop now: it loops and nothing is in alarm.
bool uciszycPetle(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje, bool petla = false);

}  // namespace tykacz::silnik
