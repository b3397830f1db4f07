#include <iostream>

#include "cli/komendy.h"
#include "silnik/dzwonienie.h"
#include "silnik/stany.h"

using namespace tykacz::silnik;
using namespace tykacz::rozpiska;

namespace tykacz::cli {

// The engine run tick by tick, as the page's loop runs it: from --od to --do
// (both included) every --krok ms and, with --zmiany tak, at every change of
// state between two (where the page's loop wakes too), each tick's rings
// recorded before the next.
int przebiegKomenda(const Argumenty& a) {
    const auto o = opcje(a, {"--od", "--do", "--krok", "--wyprzedzenie", "--zmiany"});
    const std::string zmianyTekst = o.ma("--zmiany") ? o.jedna("--zmiany") : "nie";
    if (zmianyTekst != "tak" && zmianyTekst != "nie") throw BladWejscia("opcja --zmiany przyjmuje tak albo nie");
    const bool zmiany = zmianyTekst == "tak";
    const Chwila od = wymaganaCalkowita(o, "--od");
    const Chwila do_ = wymaganaCalkowita(o, "--do");
    const Chwila krok = o.ma("--krok") ? calkowita(o.jedna("--krok"), "--krok") : 1000;
    if (krok <= 0) throw BladWejscia("opcja --krok wymaga liczby dodatniej");
    // A bound on the work, so that a typo cannot run for hours.
    if (do_ >= od && (do_ - od) / krok > 10'000'000) throw BladWejscia("ponad 10 000 000 krokow");
    OpcjeStanu opcjeStanu;
    if (o.ma("--wyprzedzenie")) opcjeStanu.wyprzedzenieMs = static_cast<double>(wymaganaCalkowita(o, "--wyprzedzenie"));

    auto rozkazy = rozkazyZWejscia();
    Json dzwonki = Json::array();
    for (Chwila t = od; t <= do_;) {
        const auto pary = doZadzwonienia(rozkazy, t, opcjeStanu);
        for (const auto& p : pary)
            dzwonki.push_back(Json{{"chwila", t}, {"nr", nrJson(p.rozkaz.nr)}, {"stan", nazwaStanu(p.stan)}});
        if (!pary.empty()) rozkazy = oznaczZadzwonione(std::move(rozkazy), pary);
        Chwila nastepna = t + krok;
        if (const auto z = zmiany ? nastepnaZmianaStanu(rozkazy, t, opcjeStanu) : std::nullopt; z && *z < nastepna)
            nastepna = *z;
        t = nastepna;
    }
    Json j = Json::object();
    j["dzwonki"] = std::move(dzwonki);
    j["rozkazy"] = listaDoJson(rozkazy);
    std::cout << j.dump() << '\n';
    return 0;
}

}  // namespace tykacz::cli
