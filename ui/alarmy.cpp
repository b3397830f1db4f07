#include "ui/alarmy.h"

#include "rozpiska/rozkaz_json.h"
#include "silnik/dzwonienie.h"
#include "swiat/konta.h"
#include "ui/dzwonki.h"
#include "ui/protokol_mostu.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::swiat;
using namespace tykacz::sygnal;

namespace tykacz::ui {

std::vector<Rozkaz> Alarmy::obsluz(std::vector<Rozkaz> rozkazy, Chwila t, const OpcjeStanu& opcje,
                                   const Indeksy& indeksy, std::string_view nick, const UstawieniaPush& push) {
    const auto pary = doZadzwonienia(rozkazy, t, opcje);
    std::vector<PlanAlarmu> plany;
    for (const auto& para : pary) {
        const PlanAlarmu& plan = plany.emplace_back(planPary(para, indeksy, nick));
        // A new series replaces the one that plays: the last that sounds is heard.
        if (plan.dzwiek) dzwiek_.zagraj(OpcjeDzwieku{plan.zapetl, GLOSNOSC_DOMYSLNA});
        dokument_.wyslijZdarzenie(ZDARZENIE_ALARMU, Json{{"rozkaz", rozkazDoJson(para.rozkaz)},
                                                        {"stan", nazwaStanu(para.stan)},
                                                        {"plan", planDoJson(plan)}});
    }
    // The sound is the page's alone; what the host may have done for it
    // while the page was held back is done only when it has not.
    auto zadzwon = [this, plany, push](const std::vector<bool>& zadzwonilHost) {
        for (std::size_t i = 0; i < plany.size(); ++i) {
            if (zadzwonilHost[i]) continue;
            if (plany[i].naWierzch) most_.naWierzch();
            powiadom(plany[i]);
            // Beside the sound and the notification, never instead of them.
            most_.wyslijPush(zadaniePush(plany[i], push));
        }
    };
    if (!pary.empty())
        most_.wywolaj(protokol::POLECENIE_POTWIERDZ_DZWONKI, potwierdzenieDoJson(pary),
                      [zadzwon, n = pary.size()](const Json& odpowiedz) { zadzwon(zadzwonilHost(odpowiedz, n)); });
    if (!pary.empty()) rozkazy = oznaczZadzwonione(std::move(rozkazy), pary);
    // A loop that no order in alarm justifies any more stops; the window
    // stays on top until the user silences the alarm.
    if (uciszycPetle(rozkazy, t, opcje, dzwiek_.graWPetli())) dzwiek_.zatrzymaj();
    return rozkazy;
}

void Alarmy::ucisz() {
    dzwiek_.zatrzymaj();
    most_.zWierzchu();
}

void Alarmy::powiadom(const PlanAlarmu& plan) {
    most_.powiadomSystemowo(plan.tytul, plan.tresc, [this, plan](bool pokazane) {
        if (pokazane) return;
        if (powiadomienia_.uprawnieniePowiadomien() != "granted") return;
        powiadomienia_.pokazPowiadomienie(plan.tytul, plan.tresc, plan.naWierzch);
    });
}

}  // namespace tykacz::ui
