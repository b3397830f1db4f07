/*
 * Works out how long the computer should be kept awake for the coming orders and puts it into
 * words and JSON. `czuwanie` picks the earliest alarm and the last sending from the orders, and
 * `zgloszenieCzuwania` turns them into a request with a warning push for the case that the
 * computer falls asleep anyway. The answer, read by `odpowiedzCzuwaniaZJson`, then decides
 * together with the same `Czuwanie` which line the user sees.
 */
#include "ui/czuwanie.h"

#include <algorithm>

#include "ui/format.h"
#include "ui/protokol_mostu.h"
#include "wspolne/json_czytanie.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::sygnal;

namespace tykacz::ui {

namespace {

// The moment after which an order no longer needs the computer awake: its single time, or the end
// of its window.
Chwila wysylkaRozkazu(const Rozkaz& r) { return czyPunktowy(r) ? r.czasStrzalu : r.oknoDo; }

}  // namespace

Czuwanie czuwanie(const std::vector<Rozkaz>& rozkazy, Chwila teraz, const OpcjeStanu& opcje) {
    Czuwanie c;
    const Rozkaz* pierwszy = nullptr;
    for (const Rozkaz& r : rozkazy) {
        // A sending due exactly at `teraz` already counts as past.
        if (czyZrobiony(r) || wysylkaRozkazu(r) <= teraz) continue;
        const Chwila alarm = progiStanu(r, opcje).alarm;
        // The horizon is measured to the alarm, not to the sending. There is no lower limit: an
        // alarm already past still counts while its sending lies ahead.
        if (alarm > teraz + HORYZONT_CZUWANIA_MS) continue;
        // The end covers every order that passed the checks, not just the first. Alarms at 10:00
        // and 11:00 with sendings at 10:05 and 11:05 give alarm 10:00, `wysylka` 10:05 and
        // `koniec` 11:05.
        c.koniec = std::max(c.koniec, wysylkaRozkazu(r));
        // On equal alarms the smaller number wins, whatever the list order. `pierwszy` is set
        // together with `c.alarm`, so it is not null where it is read.
        if (!c.alarm || alarm < *c.alarm || (alarm == *c.alarm && mniejszyNumer(r.nr, pierwszy->nr))) {
            c.alarm = alarm;
            pierwszy = &r;
        }
    }
    if (!pierwszy) return {};
    c.wysylka = wysylkaRozkazu(*pierwszy);
    // A group of one, so the description and links speak of the first order alone.
    PlanAlarmu plan = planAlarmu(GrupaAlarmu{c.wysylka, {*pierwszy}});
    c.opis = std::move(plan.tresc);
    c.linki = std::move(plan.linki);
    return c;
}

Json zgloszenieCzuwania(const Czuwanie& c, bool nieUsypiaj, const UstawieniaPush& push) {
    using namespace protokol;
    // All keys are present from the start; without an alarm they go out as null or empty beside
    // the user's setting.
    Json z{{ARG_NIE_USYPIAJ, nieUsypiaj}, {ARG_ALARM, nullptr}, {ARG_KONIEC, nullptr}, {ARG_POWOD, ""},
           {ARG_OSTRZEZENIE, nullptr}};
    if (!c.alarm) return z;
    z[ARG_ALARM] = *c.alarm;
    z[ARG_KONIEC] = c.koniec;
    z[ARG_POWOD] = "Wysyłka o " + godzina(c.wysylka);
    PlanAlarmu plan;
    plan.tryb = TrybAlarmu::glosny;
    plan.tytul = "Komputer zasypia";
    plan.tresc = "Komputer zasypia, a wysyłka o " + godzina(c.wysylka) + " (" + c.opis + ")";
    plan.linki = c.linki;
    // When `zadaniePush` yields no request, the warning stays null.
    if (const auto zadanie = zadaniePush(plan, push))
        z[ARG_OSTRZEZENIE] = Json{{ARG_URL, zadanie->url}, {ARG_LADUNEK, zadanie->ladunek}};
    return z;
}

std::optional<OdpowiedzCzuwania> odpowiedzCzuwaniaZJson(const Json& wynik) {
    // Tells a missing answer from a refusal: `liniaCzuwania` shows nothing for the former.
    if (!wynik.is_object()) return std::nullopt;
    return OdpowiedzCzuwania{prawdaJson(pole(wynik, protokol::ARG_TRZYMA)), tekstJson(pole(wynik, protokol::ARG_BLAD))};
}

std::string liniaCzuwania(bool nieUsypiaj, const Czuwanie& c, const std::optional<OdpowiedzCzuwania>& odpowiedz) {
    if (!nieUsypiaj || !odpowiedz) return "";
    // Checked before `trzyma`, or a failure would read as if no sending were near.
    if (odpowiedz->blad) return "System nie pozwolił wstrzymać usypiania: " + *odpowiedz->blad;
    if (!odpowiedz->trzyma || !c.alarm) return "Żadnej wysyłki w ciągu 12 godzin — komputer może zasnąć.";
    // Keeps five characters, so 14:05:30 becomes 14:05.
    const std::string kiedy = godzina(c.koniec).substr(0, 5);
    return "Komputer nie zaśnie do " + kiedy + " (ostatnia wysyłka)";
}

std::string opisSnu(Chwila ms) {
    // Negative lengths count as zero and part minutes are dropped: 59,999 ms is "chwilę",
    // 5,400,000 ms is 90 minutes and reads "1 h 30 min", and a full hour reads "1 h" without
    // minutes.
    const long long minuty = std::max<Chwila>(ms, 0) / 60'000;
    if (minuty < 1) return "Komputer spał chwilę";
    const long long h = minuty / 60, m = minuty % 60;
    std::string tekst = "Komputer spał ";
    if (h > 0) tekst += std::to_string(h) + " h";
    if (h > 0 && m > 0) tekst += " ";
    if (m > 0) tekst += std::to_string(m) + " min";
    return tekst;
}

}  // namespace tykacz::ui
