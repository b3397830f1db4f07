/*
 * Times work on one generated schedule of 2,000 orders: parsing its text, and turning the orders'
 * progress into text. Both progress benchmarks prepare the same order list before the timed loop,
 * so their difference comes from the writing alone: one goes straight to text, the other builds a
 * JSON value first. The generated rows depend only on their index, which keeps the input identical
 * from run to run.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "rozpiska/parse.h"
#include "wspolne/json_tekst.h"
#include "silnik/store.h"

using namespace tykacz::rozpiska;

namespace {

// A table schedule of `ile` rows, spread over a few days, as planners write them.
std::string tabela(int ile) {
    std::string t = "[table]\n[**]Nr[||]Rozkaz[||]Off[||]Szl.[||]Burzenie[||]Wysyłka[||]Wejście[||]Z wioski[||]Do wioski[/**]\n";
    for (int i = 0; i < ile; ++i) {
        // The day changes with each row and the hour after every five, so i = 123 gives day 13 and
        // hour 24 % 24 = 0. Days stay within 10 to 14.
        const int dzien = 10 + i % 5;
        const int godz = (i / 5) % 24;
        char wysylka[64];
        // The window's end is one hour after its start and carries no date of its own; from hour
        // 23 it is printed as 00.
        std::snprintf(wysylka, sizeof wysylka, "2026-12-%02d %02d:%02d:%02d-%02d:%02d:%02d", dzien, godz, i % 60,
                      (i * 7) % 60, (godz + 1) % 24, i % 60, (i * 7) % 60);
        t += "[*]" + std::to_string(i + 1) + "[|][url=https://pl231.wojowia.pl/game.php?village=" +
             std::to_string(10000 + i) + "&screen=place&target=" + std::to_string(20000 + i * 3) +
             "]Wyślij OFF[100k na ZAGRODA][/url][|]13 443[|]0[|]100k na ZAGRODA[|]" + wysylka + "[|]" + wysylka +
             "[|][coord]" + std::to_string(400 + i % 200) + "|" + std::to_string(500 + i % 150) + "[/coord][|][coord]" +
             std::to_string(450 + i % 90) + "|" + std::to_string(520 + i % 70) + "[/coord]\n";
    }
    return t + "[/table]\n";
}

void ParsujTabele2000(benchmark::State& stan) {
    const std::string tekst = tabela(2000);
    for (auto _ : stan) {
        auto wynik = tykacz::rozpiska::parsuj(tekst, {2026});
        // A row that failed to parse would make the run look faster, so a wrong count is reported
        // as an error.
        if (wynik.rozkazy.size() != 2000) stan.SkipWithError("zla liczba rozkazow");
        benchmark::DoNotOptimize(wynik);
    }
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations()) * static_cast<int64_t>(tekst.size()));
}
BENCHMARK(ParsujTabele2000)->Unit(benchmark::kMillisecond);

// The progress of 2,000 fresh orders as each load stores it: written straight
// to text, beside the same text through JSON values (the file's writer).
void ZapisStanu2000(benchmark::State& stan) {
    // The empty object supplies no saved progress for any order.
    const auto rozkazy = tykacz::silnik::store::nalozStan(tykacz::rozpiska::parsuj(tabela(2000), {2026}).rozkazy, tykacz::Json::object());
    std::size_t bajtow = 0;
    for (auto _ : stan) {
        const std::string tekst = tykacz::silnik::store::tekstStanu(rozkazy);
        bajtow = tekst.size();
        benchmark::DoNotOptimize(tekst);
    }
    stan.counters["KB"] = static_cast<double>(bajtow) / 1e3;
}
BENCHMARK(ZapisStanu2000)->Unit(benchmark::kMillisecond);

void ZapisStanu2000PrzezWartosci(benchmark::State& stan) {
    const auto rozkazy = tykacz::silnik::store::nalozStan(tykacz::rozpiska::parsuj(tabela(2000), {2026}).rozkazy, tykacz::Json::object());
    for (auto _ : stan) {
        const std::string tekst = tykacz::jsonTekst(tykacz::silnik::store::mapaStanu(rozkazy));
        benchmark::DoNotOptimize(tekst);
    }
}
BENCHMARK(ZapisStanu2000PrzezWartosci)->Unit(benchmark::kMillisecond);

}  // namespace
