/*
 * Works out ahead of time which orders will ring and when, hands that list to the host as JSON,
 * and writes the rings the host reports back into the orders as marks. On each refresh the coming
 * rings are computed from the page state and sent if they changed, then a beat is sent whose
 * answer returns as a ZadzwonilHost action. An order's id and the state's name tie a reported ring
 * to its order, so both directions must build them the same way. The marks keep a ring that has
 * already sounded from being planned again.
 */
#include "ui/dzwonki.h"

#include "ui/protokol_mostu.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::sygnal;

namespace tykacz::ui {

namespace {

// The instants at which the order's state can change: the first
// millisecond of each state the rules of stanRozkazu() give.
std::vector<Chwila> progiStanow(const Rozkaz& r, const OpcjeStanu& opcje) {
    const ProgiStanu p = progiStanu(r, opcje);
    // An order without an opening has no such threshold, so only the alarm and the lateness
    // remain.
    if (p.otwarcie) return {*p.otwarcie, p.alarm, p.spoznienie};
    return {p.alarm, p.spoznienie};
}

// Gives nothing for an unknown name and for a state that does not ring, so a name from outside
// cannot bring in either.
std::optional<Stan> dzwoniacyZNazwy(std::string_view nazwa) {
    for (Stan s : STANY_DZWONIACE)
        if (nazwaStanu(s) == nazwa) return s;
    return std::nullopt;
}

}  // namespace

// An order without a source id goes by its number, as "nr:4"; those with neither all share "nr:?".
std::string identyfikatorRozkazu(const Rozkaz& r) {
    if (!r.zrodloId.empty()) return r.zrodloId;
    return "nr:" + (r.nr ? std::to_string(*r.nr) : std::string("?"));
}

// Only the returned order carries the new link; the pair keeps its own.
Rozkaz zLinkiem(const Para& para, const swiat::Indeksy& indeksy, std::string_view nick) {
    Rozkaz r = para.rozkaz;
    r.url = swiat::linkRozkazu(para.rozkaz, indeksy, nick);
    return r;
}

PlanAlarmu planPary(const Para& para, const swiat::Indeksy& indeksy, std::string_view nick) {
    return planSygnalu(zLinkiem(para, indeksy, nick), para.stan);
}

std::vector<DzwonekStrony> nadchodzaceDzwonki(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje,
                                              const swiat::Indeksy& indeksy, std::string_view nick,
                                              const UstawieniaPush& push) {
    std::vector<std::pair<Chwila, Para>> przyszle;
    for (std::size_t i = 0; i < rozkazy.size(); ++i) {
        const Rozkaz& r = rozkazy[i];
        if (czyZrobiony(r)) continue;
        for (const Chwila c : progiStanow(r, opcje)) {
            // The window is open at now and closed at the horizon: a threshold falling exactly on
            // `teraz` is no longer a coming one.
            if (c <= teraz || c > teraz + HORYZONT_DZWONKOW_MS) continue;
            const Stan s = stanRozkazu(r, c, opcje);
            // The state at the threshold is compared with the one a millisecond earlier, so a
            // threshold that changes nothing gives no ring. A state already marked on the order is
            // left out too.
            if (dzwoniacy(s) && s != stanRozkazu(r, c - 1, opcje) && !maSlad(r, s)) przyszle.push_back({c, Para{r, s, i}});
        }
    }
    // Sorting comes before the cut, so the cut drops the latest rings; rings of the same instant
    // stay in the orders' sequence.
    std::stable_sort(przyszle.begin(), przyszle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (przyszle.size() > NAJWIECEJ_DZWONKOW) przyszle.resize(NAJWIECEJ_DZWONKOW);
    std::vector<DzwonekStrony> wynik;
    for (const auto& [chwila, para] : przyszle) {
        PlanAlarmu plan = planPary(para, indeksy, nick);
        // Built from the plan before the next line moves the plan away.
        std::optional<ZadaniePush> zadanie = zadaniePush(plan, push);
        wynik.push_back({chwila, identyfikatorRozkazu(para.rozkaz), para.stan, std::move(plan), std::move(zadanie)});
    }
    return wynik;
}

Json dzwonkiDoJson(const std::vector<DzwonekStrony>& dzwonki, Chwila poprawka) {
    Json lista = Json::array();
    // The correction is taken off each instant: with `poprawka` 500, a ring at 10000 goes out as
    // 9500.
    for (const DzwonekStrony& d : dzwonki)
        lista.push_back({{protokol::ARG_CHWILA, d.chwila - poprawka},
                         {protokol::ARG_ZRODLO_ID, d.id},
                         {protokol::ARG_STAN, nazwaStanu(d.stan)},
                         {protokol::ARG_TYTUL, d.plan.tytul},
                         {protokol::ARG_TRESC, d.plan.tresc},
                         {protokol::ARG_NA_WIERZCH, d.plan.naWierzch},
                         {protokol::ARG_PUSH, d.push ? Json{{protokol::ARG_URL, d.push->url}, {protokol::ARG_LADUNEK, d.push->ladunek}}
                                                     : Json(nullptr)}});
    return Json{{protokol::ARG_DZWONKI, std::move(lista)}};
}

// Names each ring by the same id and state name as the list of coming rings does.
Json potwierdzenieDoJson(const std::vector<Para>& pary) {
    Json lista = Json::array();
    for (const Para& p : pary)
        lista.push_back({{protokol::ARG_ZRODLO_ID, identyfikatorRozkazu(p.rozkaz)}, {protokol::ARG_STAN, nazwaStanu(p.stan)}});
    return Json{{protokol::ARG_DZWONKI, std::move(lista)}};
}

// Answers are matched by position, so a list of another length tells nothing and every entry stays
// false; an element that is no boolean also counts as false.
std::vector<bool> zadzwonilHost(const Json& odpowiedz, std::size_t ile) {
    std::vector<bool> wynik(ile, false);
    if (!odpowiedz.is_array() || odpowiedz.size() != ile) return wynik;
    for (std::size_t i = 0; i < ile; ++i) wynik[i] = odpowiedz[i].is_boolean() && odpowiedz[i].get<bool>();
    return wynik;
}

ZadzwonilHost dzwonkiHostaZJson(const Json& odpowiedz) {
    ZadzwonilHost a;
    if (!odpowiedz.is_array()) return a;
    // A malformed entry is skipped by itself and the rest of the answer still counts.
    for (const Json& w : odpowiedz) {
        if (!w.is_object()) continue;
        const auto id = w.find(protokol::ARG_ZRODLO_ID);
        const auto stan = w.find(protokol::ARG_STAN);
        if (id == w.end() || !id->is_string() || stan == w.end() || !stan->is_string()) continue;
        if (const auto s = dzwoniacyZNazwy(stan->get<std::string>())) a.dzwonki.emplace_back(id->get<std::string>(), *s);
    }
    return a;
}

Skutek obsluz(StanStrony& stan, const ZadzwonilaStrona& a, const Kontekst&) {
    std::vector<Para> pary;
    // Positions are checked against the orders as they are now, and those past the end are
    // dropped.
    for (const auto& [pozycja, s] : a.dzwonki)
        if (pozycja < stan.rozkazy.size()) pary.push_back({stan.rozkazy[pozycja], s, pozycja});
    if (!pary.empty()) stan.rozkazy = oznaczZadzwonione(std::move(stan.rozkazy), pary);
    // Marked at the end of a refresh, which draws nothing again for it.
    return {.odswiez = Odswiezenie::nic};
}

Skutek obsluz(StanStrony& stan, const ZadzwonilHost& a, const Kontekst& k) {
    std::vector<Para> pary;
    bool nalezy = false;
    for (std::size_t i = 0; i < stan.rozkazy.size(); ++i) {
        const Rozkaz& r = stan.rozkazy[i];
        for (const auto& [id, s] : a.dzwonki) {
            // A ring counts only if the order has reached that state by now. When its send was
            // moved to a later time after the host rang, the old ring leaves no mark and the alarm
            // can still sound.
            if (identyfikatorRozkazu(r) != id ||
                static_cast<int>(stanRozkazu(r, k.teraz, opcjeCzasu(stan))) < static_cast<int>(s))
                continue;
            // Set even when the mark is already there, so that a ring the page marked without
            // saving gets saved now.
            nalezy = true;
            // No mark is written during this search, so a ring listed twice gives two pairs; the
            // check is repeated before each marking.
            if (!maSlad(r, s)) pary.push_back({r, s, i});
        }
    }
    // One pair at a time: the engine keeps one state per order and call.
    for (const Para& p : pary)
        if (!maSlad(stan.rozkazy[p.pozycja], p.stan)) stan.rozkazy = oznaczZadzwonione(std::move(stan.rozkazy), {p});
    // The marks in the order the states are reached, as a page that never
    // stopped would have written them.
    for (const Para& p : pary) {
        auto& slady = *stan.rozkazy[p.pozycja].zadzwonione;
        // A mark that names no ringing state takes the rank of `zrobiony`, and marks of equal rank
        // keep their sequence.
        std::stable_sort(slady.begin(), slady.end(), [](const std::string& x, const std::string& y) {
            const auto ktory = [](const std::string& n) { return dzwoniacyZNazwy(n).value_or(Stan::zrobiony); };
            return static_cast<int>(ktory(x)) < static_cast<int>(ktory(y));
        });
    }
    // Marked by the page's own refresh or here, the host's rings are saved at once.
    return {.zapis = nalezy ? Zapis::postep : Zapis::nic, .odswiez = Odswiezenie::nic};
}

void DzwonkiHosta::odswiez(const StanStrony& stan, Chwila teraz, Chwila poprawka,
                           std::function<void(const Polecenie&)> wykonaj) {
    if (!most_.dostepne()) return;
    Json lista = dzwonkiDoJson(nadchodzaceDzwonki(stan.rozkazy, teraz, opcjeCzasu(stan), stan.indeksy, stan.nick, stan.push),
                               poprawka);
    // The whole JSON is compared, so a changed link, text, push or correction sends the list again
    // just as a changed time does.
    if (lista != wyslane_) {
        most_.wywolaj(protokol::POLECENIE_DZWONKI, lista);
        wyslane_ = std::move(lista);
    }
    // Sent on every refresh, even with an unchanged list, and after it. The callback holds only
    // `wykonaj`, so it needs neither this object nor the page state when the answer comes.
    most_.wywolaj(protokol::POLECENIE_BICIE, Json::object(), [wykonaj = std::move(wykonaj)](const Json& odpowiedz) {
        ZadzwonilHost a = dzwonkiHostaZJson(odpowiedz);
        // An answer without usable rings starts no action.
        if (!a.dzwonki.empty()) wykonaj(a);
    });
}

}  // namespace tykacz::ui
