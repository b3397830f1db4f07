#pragma once
// The loop's cadence: a tick a few ms after every whole second of the page's
// clock, so a counter turns with the second it shows, and one at every
// instant an order's state changes between two seconds, so an alarm rings at
// its instant; the work of a second is done once however many ticks (the
// page's own, the host's) reach it. Pure: instants are arguments.

#include <optional>

#include "wspolne/czas.h"

namespace tykacz::ui {

// How long after a whole second the tick is armed: a timer that runs a
// little early or a clock read a little behind still lands in the new second.
inline constexpr Chwila ZAPAS_TIKU = 4;

// The ms from `teraz` to the next tick: ZAPAS_TIKU after the next whole
// second, or `zmiana` (the next change of state, after `teraz`) when that
// comes first; in [1, MS_SEKUNDA + ZAPAS_TIKU]. Armed afresh at every tick,
// so a drift or a clock jump is aligned again at the next one.
Chwila doNastepnegoTiku(Chwila teraz, std::optional<Chwila> zmiana);

// The loop's last work: its instant and the change of state it saw coming.
struct OstatniaPraca {
    Chwila kiedy = 0;
    std::optional<Chwila> zmiana;
};

// Whether a tick at `teraz` does the loop's work: none done yet, a second
// other than the last one's (after a jump back too), or the change of state
// the last work saw coming has come.
bool czasNaPrace(const std::optional<OstatniaPraca>& ostatnia, Chwila teraz);

}  // namespace tykacz::ui
