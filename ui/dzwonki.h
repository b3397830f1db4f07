#pragma once
// The page's coming rings, handed to the desktop host so that it can ring
// when the page is held back, and the page's side of the host's arbitration:
// before the page performs a ring it asks the host, on the host's one thread,
// whether the host rang it already, and performs it only when not; either
// way the order is marked at once, as if the page had rung it. The rings the
// host performed that the page never reached come back in the answer to the
// page's beat and are marked by the action `ZadzwonilHost`.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "silnik/dzwonienie.h"
#include "sygnal/alarm.h"
#include "sygnal/push.h"
#include "swiat/konta.h"
#include "ui/most.h"
#include "ui/skutek.h"
#include "ui/stan.h"
#include "ui/zdarzenia.h"
#include "wspolne/json.h"

namespace tykacz::ui {

inline constexpr Chwila HORYZONT_DZWONKOW_MS = 12 * 3'600'000;
inline constexpr std::size_t NAJWIECEJ_DZWONKOW = 500;

// The order's identity on the bridge: its source's id, else its number.
std::string identyfikatorRozkazu(const rozpiska::Rozkaz& r);

// The pair's order with the link its button opens: the owner's account for a substitution.
rozpiska::Rozkaz zLinkiem(const silnik::Para& para, const swiat::Indeksy& indeksy, std::string_view nick);
// What a pair sets off; its push carries the same link as the order's button.
sygnal::PlanAlarmu planPary(const silnik::Para& para, const swiat::Indeksy& indeksy, std::string_view nick);

// One coming ring: an order entering a state with a signal of its own.
struct DzwonekStrony {
    Chwila chwila = 0;  // on the page's clock
    std::string id;     // identyfikatorRozkazu()
    silnik::Stan stan = silnik::Stan::oczekuje;
    sygnal::PlanAlarmu plan;
    std::optional<sygnal::ZadaniePush> push;
    bool operator==(const DzwonekStrony&) const = default;
};

// The rings after `teraz` and within HORYZONT_DZWONKOW_MS, earliest first
// and at most NAJWIECEJ_DZWONKOW: each order's entry into each state with a
// signal of its own that it has not signalled yet, by the engine's rules.
std::vector<DzwonekStrony> nadchodzaceDzwonki(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila teraz,
                                              const silnik::OpcjeStanu& opcje, const swiat::Indeksy& indeksy,
                                              std::string_view nick, const sygnal::UstawieniaPush& push);

// The host's list: the instants on the computer's clock, the page's clock
// being `poprawka` ms ahead of it.
Json dzwonkiDoJson(const std::vector<DzwonekStrony>& dzwonki, Chwila poprawka);
// The confirmation asked for `pary`, and from the host's answer which of
// them it rang; an answer that is not a list of as many booleans (no host,
// a failed call) says none.
Json potwierdzenieDoJson(const std::vector<silnik::Para>& pary);
std::vector<bool> zadzwonilHost(const Json& odpowiedz, std::size_t ile);
// The rings the host reported in its answer to a beat; what is not one of
// them is left out.
ZadzwonilHost dzwonkiHostaZJson(const Json& odpowiedz);

// The orders of the host's rings marked for their states, each only once it
// reached that state (an order edited since then rings anew); the progress
// saved when any of them is still on the list.
Skutek obsluz(StanStrony& stan, const ZadzwonilHost& a, const Kontekst& k);
// Marks what the page rang in this refresh; the marks reach storage with the next save.
Skutek obsluz(StanStrony& stan, const ZadzwonilaStrona& a, const Kontekst& k);

// The page's beat and its list, sent to the host when the list changed.
class DzwonkiHosta {
public:
    explicit DzwonkiHosta(Most& most) : most_(most) {}
    // After each refresh; `wykonaj` carries out the action of the beat's answer.
    void odswiez(const StanStrony& stan, Chwila teraz, Chwila poprawka,
                 std::function<void(const Polecenie&)> wykonaj);

private:
    Most& most_;
    std::optional<Json> wyslane_;
};

}  // namespace tykacz::ui
