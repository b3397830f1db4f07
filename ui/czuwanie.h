#pragma once
// Keeping the computer awake for the plan's sends: which coming alarm the
// host is told about (it holds the system's inhibitor while there is one and
// warns the phone when the system sleeps anyway), the settings line that
// says what holds now, and the top bar's note after the computer slept.
// Pure functions over the orders and an instant.

#include <optional>
#include <string>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "sygnal/alarm.h"
#include "sygnal/push.h"
#include "wspolne/json.h"

namespace tykacz::ui {

// Only alarms due within this much of now keep the computer awake.
inline constexpr Chwila HORYZONT_CZUWANIA_MS = 12LL * 3600 * 1000;
// How long the top bar tells how long the computer slept.
inline constexpr Chwila NOTKA_SNU_MS = 15LL * 60 * 1000;

// The coming sends that the host is told about; no alarm: nothing within the
// horizon, the inhibitor goes.
struct Czuwanie {
    std::optional<Chwila> alarm;  // the first alarm not yet passed of an order not done
    Chwila wysylka = 0;           // that order's send (a point, or its window's end)
    Chwila koniec = 0;            // the last send of the orders whose alarm is within the horizon
    std::string opis;             // that order as its alarm says it: "#4 OFF → 503|504"
    std::vector<sygnal::LinkAlarmu> linki;  // its link, which the warning push opens
    bool operator==(const Czuwanie&) const = default;
};

// Orders not done whose send has not passed and whose alarm is due within
// the horizon of `teraz`.
Czuwanie czuwanie(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz, const silnik::OpcjeStanu& opcje);

// The command's arguments: the setting, the alarm and the hold's end in ms
// (null without an alarm), the "why" the system shows ("Wysyłka o 03:12:40")
// and the warning push for a sleep anyway (null with push off).
Json zgloszenieCzuwania(const Czuwanie& c, bool nieUsypiaj, const sygnal::UstawieniaPush& push);

// What the host answered: the inhibitor holds, or the system's refusal.
struct OdpowiedzCzuwania {
    bool trzyma = false;
    std::optional<std::string> blad;
    bool operator==(const OdpowiedzCzuwania&) const = default;
};
// Anything that is no object answers nothing.
std::optional<OdpowiedzCzuwania> odpowiedzCzuwaniaZJson(const Json& wynik);

// The settings line under "Nie usypiaj komputera przed wysyłką": empty with
// the setting off or before the host answered.
std::string liniaCzuwania(bool nieUsypiaj, const Czuwanie& c, const std::optional<OdpowiedzCzuwania>& odpowiedz);

// "Komputer spał 2 h 14 min": `ms` at least 0.
std::string opisSnu(Chwila ms);

}  // namespace tykacz::ui
