/*
 * Derives an order's state from its times, its lead time and the given instant, without storing
 * it. stanRozkazu answers for one instant, while progiStanu gives the instants at which that
 * answer changes; both build on wyprzedzenieDla, czyPunktowy and koniecAlarmu, and a change to the
 * thresholds in one must be made in the other. The list functions pick the nearest deadline, the
 * nearest state change or the order to show.
 */
#include "silnik/stany.h"

#include <algorithm>
#include <cmath>

using namespace tykacz::rozpiska;

namespace tykacz::silnik {

// These names are also the ringing marks that maSlad looks for, so a renamed state no longer
// matches marks already set on orders.
std::string_view nazwaStanu(Stan s) {
    switch (s) {
        case Stan::oczekuje: return "oczekuje";
        case Stan::mozna: return "mozna";
        case Stan::alarm: return "alarm";
        case Stan::spozniony: return "spozniony";
        case Stan::zrobiony: return "zrobiony";
    }
    return "oczekuje";
}

bool czyZrobiony(const Rozkaz& r) {
    return r.status == rozpiska::Status::zrobiony;
}

namespace {

// A negative lead time would put the alarm after the deadline: never heard.
bool dobreWyprzedzenie(const std::optional<double>& w) { return w && std::isfinite(*w) && *w >= 0; }

// The last instant of the alarm state before `koniec` passes: `koniec`
// itself, or later when the alarm began less than a loop second before it.
double koniecAlarmu(double koniec, double w) { return std::max(koniec, koniec - w + NAJKROTSZY_ALARM_MS - 1); }

}  // namespace

double wyprzedzenieDla(const Rozkaz& r, const OpcjeStanu& opcje) {
    if (dobreWyprzedzenie(r.wyprzedzenieMs)) return *r.wyprzedzenieMs;
    if (dobreWyprzedzenie(opcje.wyprzedzenieMs)) return *opcje.wyprzedzenieMs;
    return WYPRZEDZENIE_DOMYSLNE;
}

bool czyPunktowy(const Rozkaz& r) {
    // A window of zero length is a point even when its kind says window. The hand-set flag decides
    // only when the kind is neither of the two.
    if (r.rodzaj == rozpiska::Rodzaj::punkt || r.oknoOd == r.oknoDo) return true;
    if (r.rodzaj == rozpiska::Rodzaj::okno) return false;
    return r.reczny;
}

Stan stanRozkazu(const Rozkaz& r, Chwila teraz, const OpcjeStanu& opcje) {
    if (czyZrobiony(r)) return Stan::zrobiony;
    const double w = wyprzedzenieDla(r, opcje);
    const double t = static_cast<double>(teraz);
    if (czyPunktowy(r)) {
        const double p = static_cast<double>(r.czasStrzalu);
        // Lateness is strict. For a point at 10,000 with lead time 0 the alarm runs from 10,000 to
        // 10,999; with lead time 60,000 it ends at 10,000 and the order is late from 10,001.
        if (t > koniecAlarmu(p, w)) return Stan::spozniony;
        return t >= p - w ? Stan::alarm : Stan::oczekuje;
    }
    const double o = static_cast<double>(r.oknoOd);
    const double d = static_cast<double>(r.oknoDo);
    if (t > koniecAlarmu(d, w)) return Stan::spozniony;
    if (t < o) return Stan::oczekuje;
    // The alarm cannot start before the window opens. A window from 100,000 to 130,000 with lead
    // time 60,000 would give 70,000, so the threshold is 100,000 and Stan::mozna never occurs.
    const double prog = std::max(d - w, o);
    return t >= prog ? Stan::alarm : Stan::mozna;
}

std::vector<Termin> terminyRozkazu(const Rozkaz& r) {
    if (czyZrobiony(r)) return {};
    if (czyPunktowy(r)) return {{r.czasStrzalu, "punkt"}};
    return {{r.oknoOd, "otwarcie"}, {r.oknoDo, "zamkniecie"}};
}

std::optional<NastepnyTermin> nastepnyTermin(const std::vector<Rozkaz>& rozkazy, Chwila teraz) {
    std::optional<NastepnyTermin> najlepszy;
    for (const Rozkaz& r : rozkazy) {
        for (const Termin& t : terminyRozkazu(r)) {
            // A deadline falling exactly at `teraz` counts as passed.
            if (t.czas <= teraz) continue;
            // On a tie the smaller number wins; an equal (or incomparable)
            // number keeps the one found first.
            if (!najlepszy || t.czas < najlepszy->czas ||
                (t.czas == najlepszy->czas && mniejszyNumer(r.nr, najlepszy->rozkaz->nr)))
                najlepszy = NastepnyTermin{&r, t.czas, t.jaki};
        }
    }
    return najlepszy;
}

ProgiStanu progiStanu(const Rozkaz& r, const OpcjeStanu& opcje) {
    const double w = wyprzedzenieDla(r, opcje);
    // The alarm holds from the first whole ms at its threshold, lateness from the first after the alarm's end.
    const auto od = [](double t) { return static_cast<Chwila>(std::ceil(t)); };
    // Adding one to the floor matches the strict comparison in stanRozkazu: an alarm ending at
    // 10,999 gives 11,000, where rounding up would give 10,999, still in alarm.
    const auto po = [](double t) { return static_cast<Chwila>(std::floor(t)) + 1; };
    if (czyPunktowy(r)) {
        const double p = static_cast<double>(r.czasStrzalu);
        return {std::nullopt, od(p - w), po(koniecAlarmu(p, w))};
    }
    const double o = static_cast<double>(r.oknoOd);
    const double d = static_cast<double>(r.oknoDo);
    return {r.oknoOd, od(std::max(d - w, o)), po(koniecAlarmu(d, w))};
}

std::optional<Chwila> nastepnaZmianaStanu(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje) {
    std::optional<Chwila> najblizsza;
    const auto rozwaz = [&](Chwila kiedy) {
        // Thresholds at or before `teraz` are ignored, so a caller that wakes at the returned
        // instant and asks again moves forward.
        if (kiedy > teraz && (!najblizsza || kiedy < *najblizsza)) najblizsza = kiedy;
    };
    for (const Rozkaz& r : rozkazy) {
        if (czyZrobiony(r)) continue;
        const ProgiStanu p = progiStanu(r, opcje);
        if (p.otwarcie) rozwaz(*p.otwarcie);
        rozwaz(p.alarm);
        rozwaz(p.spoznienie);
    }
    return najblizsza;
}

// Among orders in alarm the earliest send time wins, then the smaller number; with no alarm, the
// order of the next deadline is taken. The result points into `rozkazy`, or is null when no
// deadline lies ahead.
const Rozkaz* aktualnyRozkaz(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje) {
    const Rozkaz* dzwoniacy = nullptr;
    for (const Rozkaz& r : rozkazy) {
        if (stanRozkazu(r, teraz, opcje) != Stan::alarm) continue;
        if (!dzwoniacy || r.czasStrzalu < dzwoniacy->czasStrzalu ||
            (r.czasStrzalu == dzwoniacy->czasStrzalu && mniejszyNumer(r.nr, dzwoniacy->nr)))
            dzwoniacy = &r;
    }
    if (dzwoniacy) return dzwoniacy;
    const auto nastepny = nastepnyTermin(rozkazy, teraz);
    return nastepny ? nastepny->rozkaz : nullptr;
}

}  // namespace tykacz::silnik
