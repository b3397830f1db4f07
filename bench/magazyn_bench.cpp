// The world data store on the generated large world (52,021 villages): from
// the three bodies arriving to the index, the persisted cache written and
// read back.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bench/generator_swiata.h"
#include "swiat/cache_json.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"

using namespace tykacz::swiat;

namespace {

using namespace tykacz::swiat;

const tykacz::generator::TekstySwiata& swiat() {
    static const auto teksty = tykacz::generator::wygenerujSwiat();
    return teksty;
}

// Answers at once, as a transport whose three bodies have just arrived.
Transport transportZeSwiatem() {
    return [](const std::string& url, const tykacz::swiat::Naglowki&, PoOdpowiedzi po) {
        const auto& t = swiat();
        const std::string& tekst =
            url.ends_with("village.txt.gz") ? t.wioski : url.ends_with("player.txt.gz") ? t.gracze : t.wojowia;
        po(Wynik<OdpowiedzDanych>::ok(
            {200, tekst, {{"etag", "\"abc\""}, {"last-modified", "Mon, 14 Dec 2026 05:00:00 GMT"}}}));
    };
}

void indeks(Magazyn& m, benchmark::State& stan) {
    m.indeks("pl231", {true}, [&](Wynik<tykacz::swiat::Indeks> w) {
        if (!w.udany() || w.wartosc->wgKoordynat().size() != 52021) stan.SkipWithError("niepelny indeks");
        benchmark::DoNotOptimize(w);
    });
}

// Parsing the three bodies, the cache's entries and the index (from copies of
// the cached lists), without a persistence hook.
void MagazynTrzyCialaDoIndeksu(benchmark::State& stan) {
    Magazyn m = utworzMagazyn(transportZeSwiatem(), [] { return tykacz::Chwila{0}; });
    for (auto _ : stan) indeks(m, stan);
}
BENCHMARK(MagazynTrzyCialaDoIndeksu)->Unit(benchmark::kMillisecond);

// The same with the cache written as JSON after each of the three changes,
// as the page's hook does.
void MagazynTrzyCialaDoIndeksuZZapisem(benchmark::State& stan) {
    std::size_t bajtow = 0;
    Magazyn m = utworzMagazyn(transportZeSwiatem(), [] { return tykacz::Chwila{0}; },
                              {{}, [&](const PamiecCache& p) { bajtow = cacheDoJson(p).size(); }});
    for (auto _ : stan) indeks(m, stan);
    stan.counters["zapis_MB"] = static_cast<double>(bajtow) / 1e6;
}
BENCHMARK(MagazynTrzyCialaDoIndeksuZZapisem)->Unit(benchmark::kMillisecond);

const PamiecCache& pamiecSwiata() {
    static const PamiecCache p = [] {
        Magazyn m = utworzMagazyn(transportZeSwiatem(), [] { return tykacz::Chwila{1'800'000'000'000}; });
        m.indeks("pl231", {}, [](Wynik<tykacz::swiat::Indeks>) {});
        return m.pamiec();
    }();
    return p;
}

void CacheDoJson(benchmark::State& stan) {
    const auto& p = pamiecSwiata();
    std::size_t bajtow = 0;
    for (auto _ : stan) {
        const std::string tekst = cacheDoJson(p);
        bajtow = tekst.size();
        benchmark::DoNotOptimize(tekst.data());
    }
    stan.counters["MB"] = static_cast<double>(bajtow) / 1e6;
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations() * bajtow));
}
BENCHMARK(CacheDoJson)->Unit(benchmark::kMillisecond);

// The read at start, and the restart's path to the index: the stored text
// read back into a store that answers from it without the network.
void CacheZJsonDoIndeksu(benchmark::State& stan) {
    const std::string tekst = cacheDoJson(pamiecSwiata());
    for (auto _ : stan) {
        Magazyn m = utworzMagazyn([](const std::string&, const tykacz::swiat::Naglowki&,
                                     PoOdpowiedzi po) { po(Wynik<OdpowiedzDanych>::porazka("bez sieci")); },
                                  [] { return tykacz::Chwila{1'800'000'000'000}; },
                                  {[&] { return cacheZJson(tekst); }, {}});
        m.indeks("pl231", {}, [&](Wynik<tykacz::swiat::Indeks> w) {
            if (!w.udany() || w.wartosc->wgKoordynat().size() != 52021) stan.SkipWithError(w.blad.c_str());
            benchmark::DoNotOptimize(w);
        });
    }
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations() * tekst.size()));
}
BENCHMARK(CacheZJsonDoIndeksu)->Unit(benchmark::kMillisecond);

void CacheZJson(benchmark::State& stan) {
    const std::string tekst = cacheDoJson(pamiecSwiata());
    for (auto _ : stan) {
        auto p = cacheZJson(tekst);
        if (!p || p->size() != 3) stan.SkipWithError("nie przeczytano");
        benchmark::DoNotOptimize(p);
    }
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations() * tekst.size()));
}
BENCHMARK(CacheZJson)->Unit(benchmark::kMillisecond);

// Reading a body's bytes as text: the village file, nearly all ASCII.
void TekstZBajtowWiosek(benchmark::State& stan) {
    const auto& t = swiat();
    for (auto _ : stan) benchmark::DoNotOptimize(tekstZBajtow(t.wioski));
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations() * t.wioski.size()));
}
BENCHMARK(TekstZBajtowWiosek)->Unit(benchmark::kMillisecond);


// The host's file: the compact form written, and read back to the index.
void CacheDoZwartego(benchmark::State& stan) {
    const auto& p = pamiecSwiata();
    std::size_t bajtow = 0;
    for (auto _ : stan) {
        const std::string tekst = cacheDoZwartego(p);
        bajtow = tekst.size();
        benchmark::DoNotOptimize(tekst.data());
    }
    stan.counters["MB"] = static_cast<double>(bajtow) / 1e6;
}
BENCHMARK(CacheDoZwartego)->Unit(benchmark::kMillisecond);

void CacheZeZwartegoDoIndeksu(benchmark::State& stan) {
    const std::string tekst = cacheDoZwartego(pamiecSwiata());
    for (auto _ : stan) {
        Magazyn m = utworzMagazyn([](const std::string&, const tykacz::swiat::Naglowki&,
                                     PoOdpowiedzi po) { po(Wynik<OdpowiedzDanych>::porazka("bez sieci")); },
                                  [] { return tykacz::Chwila{1'800'000'000'000}; },
                                  {[&] { return cacheZeZwartego(tekst); }, {}});
        m.indeks("pl231", {}, [&](Wynik<tykacz::swiat::Indeks> w) {
            if (!w.udany() || w.wartosc->wgKoordynat().size() != 52021) stan.SkipWithError(w.blad.c_str());
            benchmark::DoNotOptimize(w);
        });
    }
    stan.SetBytesProcessed(static_cast<int64_t>(stan.iterations() * tekst.size()));
}
BENCHMARK(CacheZeZwartegoDoIndeksu)->Unit(benchmark::kMillisecond);

}  // namespace
