#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bench/generator_swiata.h"
#include "swiat/indeks.h"

using namespace tykacz::swiat;

namespace {

const tykacz::generator::TekstySwiata& swiat() {
    static const auto teksty = tykacz::generator::wygenerujSwiat();
    return teksty;
}

tykacz::swiat::Indeks parsujIZbuduj(const tykacz::generator::TekstySwiata& t) {
    return tykacz::swiat::zbudujIndeks(
        {tykacz::swiat::parsujWioski(t.wioski), tykacz::swiat::parsujGraczy(t.gracze), tykacz::swiat::parsujWojowia(t.wojowia)});
}

// What the page does when a world's three files arrive: parse them and build
// the index. Freeing the previous index is not part of it.
void ParsujIZbudujIndeks(benchmark::State& stan) {
    const auto& t = swiat();
    for (auto _ : stan) {
        auto indeks = parsujIZbuduj(t);
        if (indeks.wgKoordynat().size() != 52021 || indeks.graczWgNazwy().empty())
            stan.SkipWithError("niepelny indeks");
        benchmark::DoNotOptimize(indeks);
        stan.PauseTiming();
        { auto doZwolnienia = std::move(indeks); }
        stan.ResumeTiming();
    }
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations()) *
                           static_cast<int64_t>(t.wioski.size() + t.gracze.size() + t.wojowia.size()));
}
BENCHMARK(ParsujIZbudujIndeks)->Unit(benchmark::kMillisecond);

void ParsujWioski(benchmark::State& stan) {
    const auto& t = swiat();
    for (auto _ : stan) benchmark::DoNotOptimize(tykacz::swiat::parsujWioski(t.wioski));
}
BENCHMARK(ParsujWioski)->Unit(benchmark::kMillisecond);

void SzukajWioskiIPodpisz(benchmark::State& stan) {
    const auto indeks = parsujIZbuduj(swiat());
    int i = 0;
    for (auto _ : stan) {
        const std::string tekst = std::to_string(386 + i % 229) + "|" + std::to_string(386 + (i / 229) % 229);
        benchmark::DoNotOptimize(tykacz::swiat::podpisWioski(&indeks, tekst));
        ++i;
    }
}
BENCHMARK(SzukajWioskiIPodpisz);

#ifdef __GLIBC__
// Heap bytes in use, as the allocator counts them.
double wUzyciu() {
    const auto m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// The heap that the index holds once built (its records, names and maps),
// and what the three parsed lists held before they were handed over.
void PamiecIndeksu(benchmark::State& stan) {
    const auto& t = swiat();
    double listy = 0;
    double indeksu = 0;
    for (auto _ : stan) {
        const double przed = wUzyciu();
        tykacz::swiat::DaneSwiata dane{tykacz::swiat::parsujWioski(t.wioski), tykacz::swiat::parsujGraczy(t.gracze),
                                tykacz::swiat::parsujWojowia(t.wojowia)};
        listy = wUzyciu() - przed;
        const auto indeks = tykacz::swiat::zbudujIndeks(std::move(dane));
        dane = {};
        indeksu = wUzyciu() - przed;
        benchmark::DoNotOptimize(indeks);
    }
    stan.counters["listy_MB"] = listy / 1e6;
    stan.counters["indeks_MB"] = indeksu / 1e6;
    stan.counters["teksty_MB"] = static_cast<double>(t.wioski.size() + t.gracze.size() + t.wojowia.size()) / 1e6;
}
BENCHMARK(PamiecIndeksu)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

namespace {

// The index alone, from lists parsed beforehand (copied while the clock stops).
void ZbudujIndeks(benchmark::State& stan) {
    const auto& t = swiat();
    const tykacz::swiat::DaneSwiata wzor{tykacz::swiat::parsujWioski(t.wioski), tykacz::swiat::parsujGraczy(t.gracze),
                                  tykacz::swiat::parsujWojowia(t.wojowia)};
    for (auto _ : stan) {
        stan.PauseTiming();
        tykacz::swiat::DaneSwiata dane = wzor;
        stan.ResumeTiming();
        auto indeks = tykacz::swiat::zbudujIndeks(std::move(dane));
        benchmark::DoNotOptimize(indeks);
        stan.PauseTiming();
        { auto doZwolnienia = std::move(indeks); }
        stan.ResumeTiming();
    }
}
BENCHMARK(ZbudujIndeks)->Unit(benchmark::kMillisecond);

}  // namespace
