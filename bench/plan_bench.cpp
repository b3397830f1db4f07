#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "silnik/punkty.h"
#include "silnik/stany.h"
#include "ui/dzwonki.h"
#include "ui/plan.h"
#include "ui/rytm.h"

using namespace tykacz::silnik;
using namespace tykacz::ui;
using namespace tykacz::rozpiska;

namespace {

using namespace tykacz;

// A big schedule over four days: points and windows, orders sent together in
// threes, a few priorities, signal modes and substitutions, some done.
std::vector<Rozkaz> plan(int ile, Chwila start) {
    static const char* const TYPY[] = {"OFF", "fejk", "szlachcic", "burzak", "wsparcie", "Taran <zwiad>"};
    std::vector<Rozkaz> rozkazy;
    for (int i = 0; i < ile; ++i) {
        Rozkaz r;
        r.nr = i + 1;
        r.typ = TYPY[i % 6];
        // Integer division gives three neighbours one slot, and slots lie 31 minutes apart. Orders
        // 21, 22 and 23 by index share minute 217, but 21 is a multiple of 7 and gets 250 ms more.
        r.czasStrzalu = start + (i / 3) * 31 * MS_MINUTA + (i % 7 == 0 ? 250 : 0);
        if (i % 2) {
            r.oknoOd = r.czasStrzalu - 20 * MS_MINUTA;
            r.oknoDo = r.czasStrzalu + 5 * MS_MINUTA;
            r.rodzaj = Rodzaj::okno;
        } else {
            // A point order is stored as a window whose two ends are equal.
            r.oknoOd = r.oknoDo = r.czasStrzalu;
            r.rodzaj = Rodzaj::punkt;
        }
        if (i % 11 == 0) r.priorytet = true;
        if (i % 5 == 0) r.trybAlarmu = TrybAlarmu::glosny;
        if (i % 17 == 0) r.status = Status::zrobiony;
        rozkazy.push_back(r);
    }
    return rozkazy;
}

void HtmlPlanu500(benchmark::State& stan) {
    const Chwila start = 1'788'760'800'000;  // a morning in September
    const auto rozkazy = plan(500, start);
    OpcjePlanu o;
    // Computed from the same list that is rendered, so the group numbers match its orders.
    o.grupy = numeryGrup(rozkazy);
    o.zaznaczanie = true;
    for (int nr = 1; nr <= 500; nr += 4) o.zaznaczone.insert(nr);
    // The quotes in the name, like the angle brackets in one of the types, are characters that
    // HTML treats specially.
    for (int nr = 3; nr <= 500; nr += 23) o.zastepstwa[nr] = "Gracz \"Drugi\"";
    // Six hours in, the slots from minute 0 to 341 have passed, so the first 36 orders lie behind
    // this instant and the rest ahead.
    const Chwila teraz = start + 6 * MS_GODZINA;
    for (auto _ : stan) {
        auto html = htmlPlanu(rozkazy, teraz, o);
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(HtmlPlanu500)->Unit(benchmark::kMicrosecond);

// A quiet second of the loop against what its alignment adds to it: the
// list's signature it already took, and the next tick armed from the next
// change of state.
void PodpisCzasu500(benchmark::State& stan) {
    const Chwila start = 1'788'760'800'000;
    const auto rozkazy = plan(500, start);
    Chwila teraz = start + 6 * MS_GODZINA;
    for (auto _ : stan) {
        auto podpis = podpisCzasu(rozkazy, teraz += MS_SEKUNDA, OpcjeStanu{});
        benchmark::DoNotOptimize(podpis);
    }
}
BENCHMARK(PodpisCzasu500)->Unit(benchmark::kMicrosecond);

void NastepnyTik500(benchmark::State& stan) {
    const Chwila start = 1'788'760'800'000;
    const auto rozkazy = plan(500, start);
    Chwila teraz = start + 6 * MS_GODZINA;
    for (auto _ : stan) {
        teraz += MS_SEKUNDA;
        const bool praca = czasNaPrace(OstatniaPraca{teraz - MS_SEKUNDA, std::nullopt}, teraz);
        const auto zmiana = nastepnaZmianaStanu(rozkazy, teraz, OpcjeStanu{});
        benchmark::DoNotOptimize(praca);
        benchmark::DoNotOptimize(doNastepnegoTiku(teraz, zmiana));
    }
}
BENCHMARK(NastepnyTik500)->Unit(benchmark::kMicrosecond);

}  // namespace

// The page's once-a-second ring list for the host: the coming rings of the
// big schedule within the horizon, with their plans, as the bridge's JSON.
void DzwonkiDlaHosta500(benchmark::State& stan) {
    const Chwila start = 1'788'760'800'000;
    const auto rozkazy = plan(500, start);
    for (auto _ : stan) {
        auto lista = dzwonkiDoJson(nadchodzaceDzwonki(rozkazy, start, OpcjeStanu{}, {}, "", {}), 0);
        benchmark::DoNotOptimize(lista);
    }
}
BENCHMARK(DzwonkiDlaHosta500)->Unit(benchmark::kMicrosecond);
