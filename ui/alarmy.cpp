#include "ui/alarmy.h"

#include "rozpiska/rozkaz_json.h"
#include "silnik/dzwonienie.h"
#include "swiat/konta.h"
#include "ui/dzwonki.h"
#include "ui/protokol_mostu.h"
#include "ui/zdarzenia.h"

using namespace tykacz::rozpiska;
using namespace tykacz::silnik;
using namespace tykacz::swiat;
using namespace tykacz::sygnal;

namespace tykacz::ui {

ZadzwonilaStrona Alarmy::obsluz(const std::vector<Rozkaz>& rozkazy, Chwila t, const OpcjeStanu& opcje,
                                const Indeksy& indeksy, std::string_view nick, const UstawieniaPush& push) {
    const auto pary = doZadzwonienia(rozkazy, t, opcje);
    const bool petlaMaPowod = !uciszycPetle(rozkazy, t, opcje, true);
    std::vector<PlanAlarmu> plany;
    std::vector<Rozkaz> zLinkami;
    for (const auto& para : pary) {
        const Rozkaz& r = zLinkami.emplace_back(zLinkiem(para, indeksy, nick));
        const PlanAlarmu& plan = plany.emplace_back(planSygnalu(r, para.stan));
        if (plan.dzwiek && zastapicDzwiek(dzwiek_.graWPetli(), plan.zapetl, petlaMaPowod))
            dzwiek_.zagraj(OpcjeDzwieku{plan.zapetl, GLOSNOSC_DOMYSLNA});
        // Raised by the page or by the host: on top until silenced either way.
        if (plan.naWierzch) naWierzchu_ = true;
        dokument_.wyslijZdarzenie(ZDARZENIE_ALARMU, Json{{"rozkaz", rozkazDoJson(para.rozkaz)},
                                                        {"stan", nazwaStanu(para.stan)},
                                                        {"plan", planDoJson(plan)}});
    }
    // The sound is the page's alone; what the host may have done for it
    // while the page was held back is done only when it has not.
    auto zadzwon = [this, plany, zLinkami, push](const std::vector<bool>& zadzwonilHost) {
        for (std::size_t i = 0; i < plany.size(); ++i) {
            if (zadzwonilHost[i]) continue;
            if (plany[i].naWierzch) most_.naWierzch();
            powiadom(plany[i], &zLinkami[i]);
            // Beside the sound and the notification, never instead of them.
            most_.wyslijPush(zadaniePush(plany[i], push));
        }
    };
    if (!pary.empty())
        most_.wywolaj(protokol::POLECENIE_POTWIERDZ_DZWONKI, potwierdzenieDoJson(pary),
                      [zadzwon, n = pary.size()](const Json& odpowiedz) { zadzwon(zadzwonilHost(odpowiedz, n)); });
    // A loop that no order in alarm justifies any more stops; the window
    // stays on top until the user silences the alarm.
    if (uciszycPetle(rozkazy, t, opcje, dzwiek_.graWPetli())) dzwiek_.zatrzymaj();
    ZadzwonilaStrona zadzwonila;
    for (const Para& p : pary) zadzwonila.dzwonki.emplace_back(p.pozycja, p.stan);
    return zadzwonila;
}

void Alarmy::ucisz() {
    dzwiek_.zatrzymaj();
    most_.zWierzchu();
    naWierzchu_ = false;
}

void Alarmy::powiadom(const PlanAlarmu& plan, const Rozkaz* rozkaz) {
    // Critical exactly when the window is raised: the alarm that loops.
    PowiadomienieSystemowe p{plan.tytul, plan.tresc, plan.naWierzch, {}};
    if (rozkaz && !rozkaz->url.empty())
        p.przyciski.push_back({idPrzyciskuPowiadomienia(PrzyciskPowiadomienia::rozkaz, rozkaz->zrodloId),
                               std::string(ETYKIETA_ROZKAZ)});
    if (rozkaz && rozkaz->status != Status::zrobiony)
        p.przyciski.push_back({idPrzyciskuPowiadomienia(PrzyciskPowiadomienia::zrobione, rozkaz->zrodloId),
                               std::string(ETYKIETA_ZROBIONE)});
    most_.powiadomSystemowo(p, [this, plan](bool pokazane) {
        if (pokazane) return;
        if (powiadomienia_.uprawnieniePowiadomien() != "granted") return;
        powiadomienia_.pokazPowiadomienie(plan.tytul, plan.tresc, plan.naWierzch);
    });
}

}  // namespace tykacz::ui
