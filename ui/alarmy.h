#pragma once
// Alarm handling, the last step of every refresh: what became due rings
// (sound, window on top, notification, push, the document event) and is
// marked as signalled; a loop that nothing justifies any more stops.
// Silencing stops the sound and releases the window; a notification goes to
// the host, or to the web interface outside it.

#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "sygnal/alarm.h"
#include "sygnal/push.h"
#include "swiat/konta.h"
#include "ui/dzwiek.h"
#include "ui/most.h"
#include "ui/srodowisko.h"
#include "ui/zdarzenia.h"

namespace tykacz::ui {

// The document event of every ring, with the order, its state and the plan.
inline constexpr std::string_view ZDARZENIE_ALARMU = "rozpiska:alarm";
inline constexpr std::string_view ETYKIETA_ROZKAZ = "▶ Rozkaz";
inline constexpr std::string_view ETYKIETA_ZROBIONE = "✓ zrobione";

class Alarmy {
public:
    Alarmy(Dzwiek& dzwiek, Most& most, Dokument& dokument, PowiadomieniaWeb& powiadomienia)
        : dzwiek_(dzwiek), most_(most), dokument_(dokument), powiadomienia_(powiadomienia) {}

    // Rings what became due at `t` and answers it, for the shell to mark.
    // A substitution's push carries the owner's account, when its world's
    // index is among `indeksy`.
    ZadzwonilaStrona obsluz(const std::vector<rozpiska::Rozkaz>& rozkazy, Chwila t, const silnik::OpcjeStanu& opcje,
                            const swiat::Indeksy& indeksy, std::string_view nick, const sygnal::UstawieniaPush& push);
    void ucisz();
    // A sound plays, or a loud alarm raised the window and was not silenced:
    // the silence button and the space bar stay until it is.
    bool trwa() const { return dzwiek_.gra() || naWierzchu_; }
    // A loud alarm's notification is urgent; `rozkaz` (an order's own
    // notification) gives it "▶ Rozkaz" when it has a link and "✓ zrobione"
    // when it is not done.
    void powiadom(const sygnal::PlanAlarmu& plan, const rozpiska::Rozkaz* rozkaz = nullptr);

private:
    Dzwiek& dzwiek_;
    Most& most_;
    Dokument& dokument_;
    PowiadomieniaWeb& powiadomienia_;
    bool naWierzchu_ = false;
};

}  // namespace tykacz::ui
