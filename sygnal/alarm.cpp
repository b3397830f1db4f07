/*
 * Turns order records into an alarm plan and carries that plan through JSON. planAlarmu takes the
 * strongest mode in the group, builds the title and text, and derives sound, loop and window
 * raising from that mode. planSygnalu wraps a single order in a group, runs it through planAlarmu
 * and then adjusts the result for the state just entered. planDoJson and planZJson are a pair that
 * must agree on member names. Nothing is kept between calls.
 */
#include "sygnal/alarm.h"

#include "wspolne/json_tekst.h"

#include "silnik/edycje.h"
#include "wspolne/format_czasu.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::sygnal {

std::optional<OpisWejscia> opisWejscia(const Rozkaz& r) {
    // The details' arrival: `wejscieOd`/`wejscieDo` follow the suggested send time and are no window.
    const auto wejscie = czasyRozkazu(r).wejscie;
    if (!wejscie) return std::nullopt;
    return OpisWejscia{dzienSkrot(wejscie->od), zakres(wejscie->od, wejscie->do_)};
}

int mocTrybu(const Rozkaz& r) { return opisTrybu(r.trybAlarmu.value_or(TRYB_DOMYSLNY)).moc; }

TrybAlarmu najmocniejszyTryb(const std::vector<Rozkaz>& rozkazy) {
    // The starting value is also the floor: a mode replaces it only when strictly stronger, so
    // among equals the earliest order's mode stays.
    TrybAlarmu najmocniejszy = TrybAlarmu::cichy;
    for (const auto& r : rozkazy)
        if (mocTrybu(r) > opisTrybu(najmocniejszy).moc) najmocniejszy = r.trybAlarmu.value_or(TRYB_DOMYSLNY);
    return najmocniejszy;
}

PlanAlarmu planAlarmu(const GrupaAlarmu& grupa) {
    PlanAlarmu plan;
    plan.tryb = najmocniejszyTryb(grupa.rozkazy);
    plan.tytul = grupa.rozkazy.size() == 1 ? grupa.rozkazy.front().typ + " o "
                                           : std::to_string(grupa.rozkazy.size()) + " ataków o ";
    plan.tytul += godzina(grupa.czas);
    for (const auto& r : grupa.rozkazy) {
        // The first order is recognised by its address, so the loop must go by reference; with
        // copies the text would begin with a line feed.
        if (&r != &grupa.rozkazy.front()) plan.tresc += '\n';
        plan.tresc += "#" + nrTekst(r.nr) + " " + r.typ + " \u2192 " + (r.cel ? *r.cel : "\u2014");
        if (const auto wejscie = opisWejscia(r)) plan.tresc += " \u00B7 wejście " + wejscie->zakres;
        if (!r.url.empty()) plan.linki.push_back({r.nr, r.url});
    }
    plan.dzwiek = opisTrybu(plan.tryb).moc > opisTrybu(TrybAlarmu::cichy).moc;
    plan.naWierzch = plan.zapetl = plan.tryb == TrybAlarmu::glosny;
    return plan;
}

PlanAlarmu planSygnalu(const Rozkaz& rozkaz, Stan stan) {
    // The title's time follows the state: for a window from 10:00 to 10:05, `mozna` shows 10:00,
    // while the alarm and lateness show 10:05, or `czasStrzalu` when the order is `czyPunktowy`.
    const Chwila czas = stan == Stan::mozna ? rozkaz.oknoOd : czyPunktowy(rozkaz) ? rozkaz.czasStrzalu : rozkaz.oknoDo;
    PlanAlarmu plan = planAlarmu({czas, {rozkaz}});
    // Must follow planAlarmu, which sets both flags for `glosny`; `dzwiek` is left alone, so the
    // news keeps the sound of its mode.
    if (stan != Stan::alarm) plan.zapetl = plan.naWierzch = false;
    // A collapsed tile shows only the title's start: the news must not read as the alarm.
    if (stan == Stan::mozna) plan.tytul = std::string(TYTUL_OKNA) + plan.tytul;
    if (stan == Stan::spozniony) plan.tytul = std::string(TYTUL_SPOZNIENIA) + plan.tytul;
    return plan;
}

Json planDoJson(const PlanAlarmu& plan) {
    Json linki = Json::array();
    for (const auto& l : plan.linki) linki.push_back(Json{{"nr", nrJson(l.nr)}, {"url", l.url}});
    return Json{{"tryb", nazwaTrybu(plan.tryb)},           {"tytul", plan.tytul},   {"tresc", plan.tresc},
                {"dzwiek", plan.dzwiek},       {"naWierzch", plan.naWierzch}, {"zapetl", plan.zapetl},
                {"linki", std::move(linki)}};
}

PlanAlarmu planZJson(const Json& j) {
    PlanAlarmu plan;
    if (!j.is_object()) return plan;
    const auto tekst = [&](const char* nazwa) {
        const auto it = j.find(nazwa);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto prawda = [&](const char* nazwa) {
        const auto it = j.find(nazwa);
        return it != j.end() && it->is_boolean() && it->get<bool>();
    };
    plan.tryb = trybZNazwy(std::optional<std::string>(tekst("tryb")));
    plan.tytul = tekst("tytul");
    plan.tresc = tekst("tresc");
    plan.dzwiek = prawda("dzwiek");
    plan.naWierzch = prawda("naWierzch");
    plan.zapetl = prawda("zapetl");
    if (const auto it = j.find("linki"); it != j.end() && it->is_array())
        for (const auto& l : *it) {
            // The order of the checks matters: `[]` on a const object needs the key to exist, and
            // reading a non-text as a string throws.
            if (!l.is_object() || !l.contains("url") || !l["url"].is_string()) continue;
            const auto nr = l.find("nr");
            // A link whose number is missing or not numeric is kept without one, not given the
            // field's default of 0.
            plan.linki.push_back({nr != l.end() && nr->is_number() ? nrZLiczby(nr->get<double>()) : std::nullopt,
                                  l["url"].get<std::string>()});
        }
    return plan;
}

}  // namespace tykacz::sygnal
