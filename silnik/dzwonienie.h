#pragma once
// Which orders must signal now. Every order signals once on entering each
// state that has a signal of its own, and never twice for the same state;
// the memory of what has sounded lives on the order (`zadzwonione`).

#include <string>
#include <vector>

#include "silnik/stany.h"

namespace tykacz {

// States with a signal of their own.
inline constexpr Stan STANY_DZWONIACE[] = {Stan::mozna, Stan::alarm, Stan::spozniony};

// An order and the state in which it must signal now.
struct Para {
    Rozkaz rozkaz;
    Stan stan;
};

// The order's ringing marks; a missing list counts as empty.
const std::vector<std::string>& slady(const Rozkaz& r);
bool maSlad(const Rozkaz& r, Stan s);

std::vector<Para> doZadzwonienia(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje);
std::vector<Rozkaz> oznaczZadzwonione(std::vector<Rozkaz> rozkazy, const std::vector<Para>& pary);
Rozkaz wyczyscSladyPoZmianie(Rozkaz r);
std::vector<Rozkaz> przygotujPoWczytaniu(std::vector<Rozkaz> rozkazy, Chwila teraz, const OpcjeStanu& opcje);
// Whether a looping alarm must stop now: it loops and nothing is in alarm.
bool uciszycPetle(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje, bool petla = false);

}  // namespace tykacz
