#pragma once
// Small helpers shared by the unit tests.

#include <string>

#include "rozpiska/rozkaz.h"
#include "wspolne/czas.h"

namespace tykacz::testy {

// "YYYY-MM-DD HH:MM:SS[.mmm]" in the local zone (the tests pin Europe/Warsaw).
inline Chwila lok(const std::string& t) {
    const auto n = [&](std::size_t od, std::size_t ile) { return std::stoll(t.substr(od, ile)); };
    const std::int64_t ms = t.size() > 19 ? n(20, 3) : 0;
    return chwilaLokalna(n(0, 4), n(5, 2), n(8, 2), n(11, 2), n(14, 2), n(17, 2), ms);
}

// An order sent at one exact second.
inline rozpiska::Rozkaz punkt(std::optional<rozpiska::NrRozkazu> nr, const std::string& czas) {
    rozpiska::Rozkaz r;
    r.nr = nr;
    r.oknoOd = r.oknoDo = r.czasStrzalu = lok(czas);
    r.rodzaj = rozpiska::Rodzaj::punkt;
    return r;
}

// An order with a send window; its send time is the window's start, as parsed.
inline rozpiska::Rozkaz okno(std::optional<rozpiska::NrRozkazu> nr, const std::string& od, const std::string& do_) {
    rozpiska::Rozkaz r;
    r.nr = nr;
    r.oknoOd = r.czasStrzalu = lok(od);
    r.oknoDo = lok(do_);
    r.rodzaj = rozpiska::Rodzaj::okno;
    return r;
}

}  // namespace tykacz::testy
