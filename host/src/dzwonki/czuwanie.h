// Keeping the computer awake for the page's coming sends: what the page
// reports (`czuwaj`), which of the system's inhibitors that holds, when the
// wake timer goes off, how long the computer slept; the system's side is a
// backend's `Czuwanie` (logind on Linux, the execution state on Windows).
#pragma once

#include "siec/klient_http.h"
#include "platforma.h"
#include "most/polecenia.h"

#include "wspolne/czas.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tykacz::host {

// The wake timer goes off this long before the alarm.
inline constexpr Chwila BUDZENIE_PRZED_MS = 2 * 60 * 1000;

// What the page reports: the setting, its first coming alarm and the last
// send within its horizon (none: nothing coming), the "why" shown by the
// system, and the push sent when the system sleeps anyway (none: push off).
struct ZgloszenieCzuwania {
    bool nieUsypiaj = true;
    std::optional<Chwila> alarm;
    Chwila koniec = 0;
    std::string powod;
    struct Ostrzezenie {
        std::string url;
        nlohmann::json ladunek;
    };
    std::optional<Ostrzezenie> ostrzezenie;
};

// The command's arguments; throws BladPolecenia for a member of the wrong type.
ZgloszenieCzuwania zgloszenieZJson(const nlohmann::json& argumenty);

// The system's inhibitors to hold: against idle sleep (the setting), and a
// delay of sleep long enough to send the warning (push on).
struct Blokady {
    bool bezczynnosc = false;
    bool uspienie = false;
    bool operator==(const Blokady&) const = default;
};
// Both only while a send is still to come at `teraz`.
Blokady blokadyCzuwania(const ZgloszenieCzuwania& z, Chwila teraz);

// When the wake timer is to go off: two minutes before the alarm, none once
// that has passed or without an alarm.
std::optional<Chwila> chwilaBudzenia(const ZgloszenieCzuwania& z, Chwila teraz);

// How long the computer slept, in ms: 0 without a recorded start or with a
// clock set back.
Chwila czasSnu(std::optional<Chwila> zasniecie, Chwila wybudzenie);

// The system's side, on the main thread.
class Czuwanie {
public:
    // Empty when the system holds what was asked, else why not.
    using Wynik = std::function<void(std::optional<std::string> blad)>;
    virtual ~Czuwanie() = default;
    // Takes or gives back the inhibitors; `wynik` on the main thread once
    // the system answered. `kto` and `powod` are what the system shows.
    virtual void ustaw(const Blokady& blokady, const std::string& kto, const std::string& powod, Wynik wynik) = 0;
    // The delay taken for the warning is over: the system may sleep now.
    virtual void pozwolZasnac() = 0;
    // Arms the wake timer for `kiedy` (none: disarms); nothing where the
    // system cannot wake for a program without its owner's rights.
    virtual void ustawBudzenie(std::optional<Chwila> kiedy) = 0;
};

// The rules between the page's reports and the backend: the inhibitors held,
// the wake timer armed, the warning push before sleep, the page told how long
// the computer slept. Lives on the main thread.
class Czuwacz {
public:
    using Zegar = std::function<Chwila()>;
    Czuwacz(Platforma& platforma, std::shared_ptr<const KlientHttp> klient, Zegar zegar);
    ~Czuwacz();

    // The backend, once it exists; none: every report is answered as refused.
    void ustawCzuwanie(std::unique_ptr<Czuwanie> czuwanie);
    // The page's report; `odpowiedz` gets {trzyma, blad} once the system answered.
    void zglos(ZgloszenieCzuwania z, Polecenia::Odpowiedz odpowiedz);
    // From the backend: the system is about to sleep (true) or woke (false).
    void sen(bool zasypia);

private:
    void zastosuj(Polecenia::Odpowiedz odpowiedz);

    Platforma& platforma_;
    std::shared_ptr<const KlientHttp> klient_;
    Zegar zegar_;
    std::unique_ptr<Czuwanie> czuwanie_;
    ZgloszenieCzuwania zgloszenie_;
    std::optional<Chwila> zasniecie_;
    Zywy<Czuwacz> zywy_{*this};
};

}  // namespace tykacz::host
