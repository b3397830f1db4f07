#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/generator_swiata.h"
#include "silnik/punkty.h"
#include "swiat/indeks.h"
#include "ui/plan.h"
#include "ui/formularz.h"
#include "ui/szczegoly.h"

using namespace tykacz::silnik;
using namespace tykacz::swiat;
using namespace tykacz::ui;
using namespace tykacz::rozpiska;

namespace {

using namespace tykacz;

// A 500-order plan of one world: planner links with whole armies, sources
// shared by a dozen orders each, targets all over the map, some done.
std::vector<Rozkaz> plan(Chwila start) {
    static const char* const TYPY[] = {"OFF", "fejk", "szlachcic", "burzak", "Taran"};
    std::vector<Rozkaz> rozkazy;
    for (int i = 0; i < 500; ++i) {
        Rozkaz r;
        r.nr = i + 1;
        r.typ = TYPY[i % 5];
        r.zrodlo = std::to_string(400 + i % 40) + "|" + std::to_string(450 + i % 40);
        r.cel = std::to_string(500 + i % 97) + "|" + std::to_string(520 + i % 89);
        r.url = "https://pl231.wojowia.pl/game.php?village=" + std::to_string(1000 + i % 40) +
                "&screen=place&target=" + std::to_string(20000 + i) + "&att_axe=3641&att_ram=330&att_spy=5";
        r.czasStrzalu = start + (i / 3) * 31 * MS_MINUTA;
        if (i % 2) {
            r.oknoOd = r.czasStrzalu - 20 * MS_MINUTA;
            r.oknoDo = r.czasStrzalu + 5 * MS_MINUTA;
            r.rodzaj = Rodzaj::okno;
        } else {
            r.oknoOd = r.oknoDo = r.czasStrzalu;
            r.rodzaj = Rodzaj::punkt;
        }
        r.przelotMs = 4 * MS_GODZINA + i * MS_SEKUNDA;
        r.wejscieOd = r.czasStrzalu + static_cast<Chwila>(*r.przelotMs);
        if (i % 9 == 0) r.burzenie = "mur";
        if (i % 17 == 0) r.status = Status::zrobiony;
        rozkazy.push_back(r);
    }
    return rozkazy;
}

const Indeksy& indeksy() {
    static const Indeksy wynik = [] {
        const auto t = generator::wygenerujSwiat();
        Indeksy i;
        i.emplace("pl231", zbudujIndeks({parsujWioski(t.wioski), parsujGraczy(t.gracze), parsujWojowia(t.wojowia)}));
        return i;
    }();
    return wynik;
}

const Chwila START = 1'788'760'800'000;  // a morning in September
const Chwila TERAZ = START + 6 * MS_GODZINA;

// The unfolded order's details, its options worked out over the whole plan.
void PanelRozkazu500(benchmark::State& stan) {
    const auto rozkazy = plan(START);
    ui::StanPanelu s;
    s.indeksy = &indeksy();
    s.nick = "gracz";
    s.grupowanie = true;
    const Rozkaz& r = rozkazy[40];
    for (auto _ : stan) {
        auto html = ui::htmlPanelu(r, TERAZ, rozkazy, rozkazy, s);
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(PanelRozkazu500)->Unit(benchmark::kMicrosecond);

// One refresh of the list with the panel built: the panel, and the whole
// list's markup, which the refresh builds to compare with what is shown.
void ListaZPanelem500(benchmark::State& stan) {
    const auto rozkazy = plan(START);
    ui::StanPanelu s;
    s.indeksy = &indeksy();
    s.nick = "gracz";
    s.grupowanie = true;
    OpcjePlanu o;
    o.grupy = numeryGrup(rozkazy);
    for (auto _ : stan) {
        auto panel = ui::htmlPanelu(rozkazy[40], TERAZ, rozkazy, rozkazy, s);
        auto html = htmlPlanu(rozkazy, TERAZ, o);
        benchmark::DoNotOptimize(panel);
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(ListaZPanelem500)->Unit(benchmark::kMicrosecond);

void FormularzRozkazu(benchmark::State& stan) {
    const auto rozkazy = plan(START);
    for (auto _ : stan) {
        auto html = ui::htmlFormularza(rozkazy[41]);
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(FormularzRozkazu)->Unit(benchmark::kMicrosecond);

}  // namespace
