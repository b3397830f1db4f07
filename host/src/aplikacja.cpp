#include "aplikacja.hpp"

#include "haki_testowe.hpp"
#include "most.hpp"
#ifndef TYKACZ_DANE_SWIATA
#define TYKACZ_DANE_SWIATA 1
#endif
#if TYKACZ_DANE_SWIATA
#include "polecenia_danych.hpp"
#endif
#include "push.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

namespace tykacz::host {

namespace {

std::string wczytaj(const std::filesystem::path& sciezka) {
    std::ifstream plik(sciezka, std::ios::binary);
    if (!plik) throw BladUruchomienia("nie mozna odczytac " + sciezka.string());
    std::ostringstream tresc;
    tresc << plik.rdbuf();
    return tresc.str();
}

std::string bezBialychZnakowNaKoncu(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

}  // namespace

#if TYKACZ_DANE_SWIATA
std::unique_ptr<DaneSwiataHosta> przygotujDaneSwiata(const UstawieniaUruchomienia& ustawienia,
                                                     const Zaplecze& zaplecze) {
    std::shared_ptr<const Pobieranie> pobieranie;
    try {
        pobieranie = std::make_shared<const Pobieranie>(ustawieniaPobierania(KONFIGURACJA, ustawienia));
    } catch (const std::invalid_argument& e) {
        throw BladUruchomienia(e.what());
    }
    std::optional<std::filesystem::path> plik;
    if (zaplecze.plikCacheDanych) plik = zaplecze.plikCacheDanych(KONFIGURACJA, ustawienia);
    return std::make_unique<DaneSwiataHosta>(
        std::move(pobieranie), std::move(plik),
        std::string(KONFIGURACJA.schemat) + "://" + std::string(KONFIGURACJA.hostStrony));
}
#endif

Polecenia utworzPolecenia(Platforma& platforma, Rozszerzenia& rozszerzenia) {
    // Every handler reads and converts all its arguments first: a bad one
    // fails the call with nothing done. Every command answers with no value.
    Polecenia polecenia;
    polecenia.dodaj("pokaz_na_wierzchu", [](Okno& okno, const nlohmann::json&) {
        okno.przywroc();
        okno.pokaz();
        okno.ustawFokus();
        okno.ustawNaWierzchu(true);
        return nlohmann::json();
    });
    polecenia.dodaj("zdejmij_z_wierzchu", [](Okno& okno, const nlohmann::json&) {
        okno.ustawNaWierzchu(false);
        return nlohmann::json();
    });
    polecenia.dodaj("powiadom", [&rozszerzenia](Okno&, const nlohmann::json& argumenty) {
        std::string tytul = Polecenia::tekst(argumenty, "tytul");
        std::string tresc = Polecenia::tekst(argumenty, "tresc");
        if (rozszerzenia.powiadomienia) rozszerzenia.powiadomienia->pokaz(std::move(tytul), std::move(tresc));
        return nlohmann::json();
    });
    polecenia.dodaj("ustaw_tooltip", [&rozszerzenia](Okno&, const nlohmann::json& argumenty) {
        std::string tekst = Polecenia::tekst(argumenty, "tekst");
        if (rozszerzenia.zasobnik) rozszerzenia.zasobnik->ustawPodpowiedz(std::move(tekst));
        return nlohmann::json();
    });
    polecenia.dodaj("wyslij_push", [&platforma](Okno& okno, const nlohmann::json& argumenty) {
        std::string url = Polecenia::tekst(argumenty, "url");
        nlohmann::json ladunek = Polecenia::wartosc(argumenty, "ladunek");
        wyslijPush(platforma, std::string(okno.etykieta()), std::move(url), std::move(ladunek));
        return nlohmann::json();
    });
    return polecenia;
}

ZasobyStrony przygotujStrone(const KonfiguracjaAplikacji& konfiguracja, const UstawieniaUruchomienia& ustawienia) {
    std::string sciezka(konfiguracja.okno.sciezkaStrony);
    if (ustawienia.stronaTestowa) {
        std::filesystem::path plikSkrotu = *ustawienia.stronaTestowa;
        plikSkrotu += ".sha256";
        return ZasobyStrony(sciezka, wczytaj(*ustawienia.stronaTestowa), bezBialychZnakowNaKoncu(wczytaj(plikSkrotu)));
    }
    try {
        return ZasobyStrony(sciezka, rozpakujStrone(OSADZONA_STRONA), OSADZONA_STRONA.skrotSkryptu);
    } catch (const std::runtime_error& e) {
        throw BladUruchomienia(e.what());
    }
}

int uruchomTykacza(Platforma& platforma, const UstawieniaUruchomienia& ustawienia, const Zaplecze& zaplecze) {
    // The handlers given to the platform refer to what lives in this call;
    // the platform outlives it, so they are taken back however it ends.
    struct Odlaczenie {
        Platforma& p;
        ~Odlaczenie() {
            p.ustawOdbiorWiadomosci({});
            p.ustawHakTestowy({});
            p.ustawKrokStartowy({});
            p.ustawSluchaczaZamkniecia({});
            p.ustawDialogi(nullptr);
        }
    };
    // 1. The platform's extensions: notifications (a click brings the window
    //    back). The URL opener is the platform's own.
    Rozszerzenia rozszerzenia;
    rozszerzenia.powiadomienia = zaplecze.powiadomienia(platforma, KONFIGURACJA, [&platforma] {
        if (Okno* okno = platforma.okno(KONFIGURACJA.okno.etykieta)) przywrocOkno(*okno);
    });

    // 2. The page's commands, reached through the bridge.
    Polecenia polecenia = utworzPolecenia(platforma, rozszerzenia);

    // 2a. World data: the fetch and the cache file, with their commands
    //     (not yet in a build without its HTTP client).
#if TYKACZ_DANE_SWIATA
    std::unique_ptr<DaneSwiataHosta> daneSwiata = przygotujDaneSwiata(ustawienia, zaplecze);
    dodajPoleceniaDanychSwiata(polecenia, platforma, *daneSwiata);
#endif

    // 2b. The page's dialogs: the window's own, or a test run's answers.
    std::unique_ptr<Dialogi> dialogi =
        dialogiZOdpowiedziamiTestowymi(ustawienia, zaplecze.dialogi ? zaplecze.dialogi() : nullptr);

    Most most(platforma, std::move(polecenia));
    Odlaczenie odlaczenie{platforma};
    platforma.ustawDialogi(dialogi.get());
    std::vector<std::string> skrypty{skryptMostu(platforma.kanalStrony())};
    if (ustawienia.skryptTestowy) {
        skrypty.push_back(skryptHakowTestowych(platforma.kanalStrony()));
        podlaczHakiTestowe(platforma, most, *ustawienia.skryptTestowy, std::cout);
    }
    platforma.ustawSkrypty(std::move(skrypty));
    platforma.ustawOdbiorWiadomosci([&most](Okno& okno, const std::string& wiadomosc) { most.odbierz(okno, wiadomosc); });

    // 3. The setup step: the notification identity (not fatal), then the
    //    tray (fatal).
    platforma.ustawKrokStartowy([&rozszerzenia, &zaplecze](Platforma& p) {
        if (zaplecze.tozsamosc) zarejestrujTozsamoscLubZglos(zaplecze.tozsamosc, KONFIGURACJA);
        if (zaplecze.zasobnik)
            rozszerzenia.zasobnik = zaplecze.zasobnik(
                p, OPIS_ZASOBNIKA,
                [&p] {
                    if (Okno* okno = p.okno(KONFIGURACJA.okno.etykieta)) przywrocOkno(*okno);
                },
                [&p](std::string_view id) { wybranoZMenu(p, id); });
    });

    // 4. Closing a window never ends the program: it hides the window while
    //    a tray can bring it back, else asks (zasobnik.hpp).
    platforma.ustawSluchaczaZamkniecia([&platforma, &rozszerzenia](Okno& okno, ProsbaZamkniecia& prosba) {
        zamknijOkno(platforma, okno, prosba, rozszerzenia.zasobnik.get());
    });

    // 5. Build the window on the page and run.
    ZasobyStrony zasoby = przygotujStrone(KONFIGURACJA, ustawienia);
#if TYKACZ_DANE_SWIATA
    zasoby.ustawSklad(daneSwiata->sklad);
#endif
    return platforma.uruchom(KONFIGURACJA, zasoby, ustawienia);
}

}  // namespace tykacz::host
