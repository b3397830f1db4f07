/*
 * Connects the page's world data commands to the fetch, the clock measurement and the cache file.
 * The commands that answer later check their arguments in the handler, work on another thread and
 * post the finished answer to the main thread through the platform's handle. Large bodies go into
 * the shared one-time store, so an answer carries just an address. Threads take copies or shared
 * pointers of what they need from the command data, which handlers alone touch directly.
 */
#include "polecenia_danych.h"

#include "ui/protokol_mostu.h"
#include "zegar_gry.h"

#include <iostream>
#include <thread>
#include <utility>

namespace tykacz::host {

namespace {

// The cache file's bytes for the page, packed; none without a file or for a bad one.
std::optional<std::string> cacheDlaStrony(const std::optional<PlikCacheDanych>& plik) {
    // Emptiness passes straight through: no file object, or a read that yields nothing, skips the
    // packing and comes back as none. Takes no lock, as callers pass their own copy of the file
    // object.
    std::optional<std::string> tekst;
    if (plik) tekst = plik->wczytaj();
    if (tekst) tekst = spakujGzip(*tekst);
    return tekst;
}

}  // namespace

DaneSwiataHosta::DaneSwiataHosta(std::shared_ptr<const Pobieranie> p, std::optional<std::filesystem::path> plikCache,
                                 std::string pochodzenieStrony)
    : pobieranie(std::move(p)), sklad(std::make_shared<SkladJednorazowy>(std::move(pochodzenieStrony))) {
    // Without a path the file, the first read and the writer all stay empty, and the handlers
    // below test for exactly that.
    if (!plikCache) return;
    plik.emplace(*plikCache);
    // The task holds its own copy of the file object, not a reference to this struct. A future
    // from std::async waits in its destructor, so destroying the struct before any read command
    // came blocks until this read ends.
    pierwszyOdczyt = std::async(std::launch::async, [p = plik] { return cacheDlaStrony(p); });
    zapis = std::make_unique<ZapisCacheWTle>(*plik, [](const std::string& blad) {
        std::cerr << "nie udalo sie zapisac danych swiata: " << blad << std::endl;
    });
}

void dodajPoleceniaDanychSwiata(Polecenia& polecenia, Platforma& platforma, DaneSwiataHosta& dane) {
    polecenia.dodajPozniej(protokol::POLECENIE_POBIERZ_DANE, [&platforma, &dane](Okno&, const nlohmann::json& argumenty,
                                                               Polecenia::Odpowiedz odpowiedz) {
        // Both checks throw while the call is still in the handler, so a refusal rejects it
        // directly and the later answer is never used.
        auto zapytanie = zapytanieZJson(argumenty);
        if (!zapytanie) throw BladPolecenia("niepoprawne argumenty polecenia pobierz_dane");
        // Refused here, before a thread starts: an address outside the scope is never sent.
        if (const auto powod = pozaZakresem(zapytanie->adres, dane.pobieranie->ustawienia().zakres))
            throw BladPolecenia("adres poza zakresem pobierania (" + *powod + "): " + zapytanie->adres);
        // The callback owns the handle, the store and the answer, so it needs nothing from the
        // command data when the response arrives.
        pobierzWTle(dane.pobieranie, std::move(zapytanie->adres), std::move(zapytanie->naglowki),
                    [uchwyt = platforma.uchwyt(), sklad = dane.sklad, odpowiedz = std::move(odpowiedz)](
                        swiat::Wynik<swiat::OdpowiedzDanych> wynik) mutable {
                        // The body is laid down here, off the main thread.
                        Polecenia::Wynik w;
                        if (wynik.udany()) {
                            // Stays empty for an empty body, which lays nothing down. Otherwise
                            // the text is moved into the store first, because the JSON built next
                            // needs the address and no longer the text.
                            std::string adres;
                            if (!wynik.wartosc->tekst.empty())
                                adres = sklad->odloz(std::move(wynik.wartosc->tekst), "text/plain; charset=utf-8");
                            w.wartosc = odpowiedzDoJson(*wynik.wartosc, adres);
                        } else
                            w.blad = std::move(wynik.blad);
                        // The answer function is moved along and called on the main thread, for
                        // failures as well as successes.
                        uchwyt.naGlownymWatku([w = std::move(w), odpowiedz = std::move(odpowiedz)](Platforma&) mutable {
                            if (w.blad) std::cerr << "nie udalo sie pobrac danych swiata: " << *w.blad << std::endl;
                            odpowiedz(std::move(w));
                        });
                    });
    });
    polecenia.dodajPozniej(protokol::POLECENIE_ZEGAR_GRY, [&platforma, &dane](Okno&, const nlohmann::json& argumenty,
                                                                 Polecenia::Odpowiedz odpowiedz) {
        std::string adres = Polecenia::tekst(argumenty, protokol::ARG_ADRES);
        if (const auto powod = pozaZakresem(adres, dane.pobieranie->ustawienia().zakres))
            throw BladPolecenia("adres poza zakresem pobierania (" + *powod + "): " + adres);
        // The captures are evaluated in the handler, before the thread starts: the measuring
        // client is built and the settings are copied there, so the thread never reads the command
        // data.
        std::thread([pobieranie = pobieranieDoPomiaru(*dane.pobieranie, dane.pomiarZegara), adres = std::move(adres),
                     ustawienia = dane.pomiarZegara, uchwyt = platforma.uchwyt(),
                     odpowiedz = std::move(odpowiedz)]() mutable {
            // Failed requests are no samples: no answer at all is a quiet null.
            nlohmann::json ocena = ocenaDoJson(zmierzZegarGry(*pobieranie, adres, ustawienia));
            uchwyt.naGlownymWatku([ocena = std::move(ocena), odpowiedz = std::move(odpowiedz)](Platforma&) mutable {
                // The empty second field means no error: a measurement without samples still
                // resolves the call, with null.
                odpowiedz({std::move(ocena), std::nullopt});
            });
        }).detach();
    });
    polecenia.dodajPozniej(protokol::POLECENIE_ODCZYT_CACHE, [&platforma, &dane](Okno&, const nlohmann::json&,
                                                                     Polecenia::Odpowiedz odpowiedz) {
        // The disk is read off the main thread; a missing or bad file is null.
        std::optional<PlikCacheDanych> plik = dane.plik;
        // The exchange leaves an empty future behind, so exactly one read command gets the
        // start-up result. It happens in the handler, so two reads cannot both take it.
        std::thread([plik = std::move(plik), pierwszy = std::exchange(dane.pierwszyOdczyt, {}), sklad = dane.sklad,
                     uchwyt = platforma.uchwyt(), odpowiedz = std::move(odpowiedz)]() mutable {
            // For the first read this waits on the worker thread until the start-up task is done.
            // A later read finds the future invalid and loads and packs the file again, thus
            // seeing writes made since.
            std::optional<std::string> bajty = pierwszy.valid() ? pierwszy.get() : cacheDlaStrony(plik);
            Polecenia::Wynik w;
            if (bajty) w.wartosc = {{std::string(protokol::ARG_ADRES), sklad->odloz(std::move(*bajty), "application/gzip")}};
            uchwyt.naGlownymWatku([w = std::move(w), odpowiedz = std::move(odpowiedz)](Platforma&) mutable {
                odpowiedz(std::move(w));
            });
        }).detach();
    });
    // Registered as an immediate command: reserving an address does no disk work, so the handler
    // can return the answer itself.
    polecenia.dodaj(protokol::POLECENIE_ZAPIS_CACHE, [&dane](Okno&, const nlohmann::json&) {
        // Posted bytes reach the writing thread; without a file they are dropped.
        ZapisCacheWTle* zapis = dane.zapis.get();
        // The receiver keeps a plain pointer to the writer and may run long after this call, so
        // the command data must outlive the addresses handed out here.
        return nlohmann::json{{std::string(protokol::ARG_ADRES), dane.sklad->przyjmij([zapis](std::string bajty) {
                                   if (zapis) zapis->zapisz(std::move(bajty));
                               })}};
    });
}

}  // namespace tykacz::host
