#include "polecenia_danych.hpp"

#include <iostream>
#include <thread>
#include <utility>

namespace tykacz::host {

DaneSwiataHosta::DaneSwiataHosta(std::shared_ptr<const Pobieranie> p, std::optional<std::filesystem::path> plikCache)
    : pobieranie(std::move(p)) {
    if (!plikCache) return;
    plik.emplace(*plikCache);
    zapis = std::make_unique<ZapisCacheWTle>(*plik, [](const std::string& blad) {
        std::cerr << "nie udalo sie zapisac danych swiata: " << blad << std::endl;
    });
}

void dodajPoleceniaDanychSwiata(Polecenia& polecenia, Platforma& platforma, DaneSwiataHosta& dane) {
    polecenia.dodajPozniej("pobierz_dane", [&platforma, &dane](Okno&, const nlohmann::json& argumenty,
                                                               Polecenia::Odpowiedz odpowiedz) {
        auto zapytanie = zapytanieZJson(argumenty);
        if (!zapytanie) throw BladPolecenia("niepoprawne argumenty polecenia pobierz_dane");
        // Refused here, before a thread starts: an address outside the scope is never sent.
        if (const auto powod = pozaZakresem(zapytanie->adres, dane.pobieranie->ustawienia().zakres))
            throw BladPolecenia("adres poza zakresem pobierania (" + *powod + "): " + zapytanie->adres);
        pobierzWTle(dane.pobieranie, std::move(zapytanie->adres), std::move(zapytanie->naglowki),
                    [uchwyt = platforma.uchwyt(), odpowiedz = std::move(odpowiedz)](
                        swiat::Wynik<swiat::OdpowiedzDanych> wynik) mutable {
                        // The body is turned into the answer here, off the main thread.
                        Polecenia::Wynik w;
                        if (wynik.udany())
                            w.wartosc = odpowiedzDoJson(*wynik.wartosc);
                        else
                            w.blad = std::move(wynik.blad);
                        uchwyt.naGlownymWatku([w = std::move(w), odpowiedz = std::move(odpowiedz)](Platforma&) mutable {
                            if (w.blad) std::cerr << "nie udalo sie pobrac danych swiata: " << *w.blad << std::endl;
                            odpowiedz(std::move(w));
                        });
                    });
    });
    polecenia.dodajPozniej("dane_swiata_odczyt", [&platforma, &dane](Okno&, const nlohmann::json&,
                                                                     Polecenia::Odpowiedz odpowiedz) {
        // The disk is read off the main thread; a missing or bad file is null.
        std::optional<PlikCacheDanych> plik = dane.plik;
        std::thread([plik = std::move(plik), uchwyt = platforma.uchwyt(), odpowiedz = std::move(odpowiedz)]() mutable {
            std::optional<std::string> tekst;
            if (plik) tekst = plik->wczytaj();
            Polecenia::Wynik w;
            if (tekst) w.wartosc = std::move(*tekst);
            uchwyt.naGlownymWatku([w = std::move(w), odpowiedz = std::move(odpowiedz)](Platforma&) mutable {
                odpowiedz(std::move(w));
            });
        }).detach();
    });
    polecenia.dodaj("dane_swiata_zapis", [&dane](Okno&, const nlohmann::json& argumenty) {
        std::string tekst = Polecenia::tekst(argumenty, "tekst");
        if (dane.zapis) dane.zapis->zapisz(std::move(tekst));
        return nlohmann::json();
    });
}

}  // namespace tykacz::host
