// The host's world data cache file for the generated large world (52,021
// villages, 12,000 players): its size, the atomic write off the main thread,
// the read at start and its packing for the page; and the fetch's unpacking
// of the village file.
#include "siec/cache_danych.h"
#include "siec/pobieranie.h"

#include "bench/generator_swiata.h"
#include "swiat/cache_zwarty.h"
#include "swiat/magazyn.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tykacz::swiat;

// The compact stored form the page hands to dane_swiata_zapis after the first fetch.
const std::string& tekstCache() {
    // Built on first use and kept for the whole run, so the benchmarks that share the text do not
    // pay for generating the world again, and the returned reference stays valid.
    static const std::string tekst = [] {
        const auto swiat = tykacz::generator::wygenerujSwiat();
        // Captures the world by reference and answers before it returns. That is why the index is
        // complete, and the store's memory filled, by the time the text is taken from it below.
        Transport transport = [&](const std::string& url, const tykacz::swiat::Naglowki&, PoOdpowiedzi po) {
            const std::string& t = url.ends_with("village.txt.gz")  ? swiat.wioski
                                   : url.ends_with("player.txt.gz") ? swiat.gracze
                                                                    : swiat.wojowia;
            po(Wynik<OdpowiedzDanych>::ok({200, t, {{"etag", "\"abc\""}}}));
        };
        // A fixed clock keeps the time out of the stored text, so its content does not change from
        // run to run.
        Magazyn m = utworzMagazyn(transport, [] { return tykacz::Chwila{1'800'000'000'000}; });
        // The index itself is not wanted; the call is made for what it leaves in the store's
        // memory.
        m.indeks("pl231", {}, [](Wynik<tykacz::swiat::Indeks>) {});
        return cacheDoZwartego(m.pamiec());
    }();
    return tekst;
}

std::filesystem::path katalogPomiaru() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and the same string
    // then holds the real path.
    std::string wzor = (std::filesystem::temp_directory_path() / "tykacz-bench-XXXXXX").string();
    if (!mkdtemp(wzor.data())) std::abort();
    return wzor;
}

void ZapisPlikuCache(benchmark::State& stan) {
    const std::string& tekst = tekstCache();
    const auto katalog = katalogPomiaru();
    const tykacz::host::PlikCacheDanych plik(katalog / "dane-swiata.txt");
    for (auto _ : stan)
        if (plik.zapisz(tekst)) stan.SkipWithError("zapis nieudany");
    // The size has to be read before the folder is removed.
    stan.counters["MB"] = static_cast<double>(std::filesystem::file_size(plik.sciezka())) / 1e6;
    std::filesystem::remove_all(katalog);
}
// Real time is reported because waiting for the disk uses hardly any processor time and would
// otherwise not show.
BENCHMARK(ZapisPlikuCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void OdczytPlikuCache(benchmark::State& stan) {
    const auto katalog = katalogPomiaru();
    const tykacz::host::PlikCacheDanych plik(katalog / "dane-swiata.txt");
    // Written once outside the loop, so only the reads are timed. The system may serve them from
    // its file cache rather than the disk.
    if (plik.zapisz(tekstCache())) stan.SkipWithError("zapis nieudany");
    for (auto _ : stan) {
        auto tekst = plik.wczytaj();
        if (!tekst) stan.SkipWithError("odczyt nieudany");
        benchmark::DoNotOptimize(tekst);
    }
    std::filesystem::remove_all(katalog);
}
BENCHMARK(OdczytPlikuCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stored text packed for its crossing to the page, at start.
void PakowanieCacheDlaStrony(benchmark::State& stan) {
    const std::string& tekst = tekstCache();
    std::size_t spakowany = 0;
    for (auto _ : stan) spakowany = tykacz::host::spakujGzip(tekst).size();
    stan.counters["gz_MB"] = static_cast<double>(spakowany) / 1e6;
}
BENCHMARK(PakowanieCacheDlaStrony)->Unit(benchmark::kMillisecond)->UseRealTime();

void RozpakowanieWiosek(benchmark::State& stan) {
    const std::string tekst = tykacz::generator::wygenerujSwiat().wioski;
    // compressBound allows for zlib's own wrapper, and the gzip header and trailer are longer. The
    // 64 spare bytes cover that, so a single deflate call with Z_FINISH has room for the whole
    // output.
    uLongf rozmiar = compressBound(static_cast<uLong>(tekst.size())) + 64;
    std::string gz(rozmiar, '\0');
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&s, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(tekst.data()));
    s.avail_in = static_cast<uInt>(tekst.size());
    s.next_out = reinterpret_cast<Bytef*>(gz.data());
    s.avail_out = static_cast<uInt>(gz.size());
    deflate(&s, Z_FINISH);
    // Cuts the buffer to the bytes really written; the zero padding would otherwise follow the
    // gzip data into the unpacking.
    gz.resize(s.total_out);
    deflateEnd(&s);
    for (auto _ : stan) {
        auto w = tykacz::host::rozpakujGzip(gz, 64 * tykacz::host::MB);
        benchmark::DoNotOptimize(w);
    }
    stan.counters["gz_MB"] = static_cast<double>(gz.size()) / 1e6;
}
BENCHMARK(RozpakowanieWiosek)->Unit(benchmark::kMillisecond);

}  // namespace
