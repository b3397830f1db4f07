#include "start/aplikacja.h"

#include "most/haki_testowe.h"
#include "most/most.h"
#include "most/polecenia_danych.h"
#include "siec/push.h"
#include "dzwonki/tik.h"
#include "siec/zegar_gry.h"

#include "ui/protokol_mostu.h"

#include <chrono>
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

void wybranoZPowiadomienia(Platforma& platforma, const std::string& przycisk) {
    if (przycisk.empty()) return przywrocGlowneOkno(platforma);
    // The page acts on its own button; the window stays where it is.
    if (Okno* okno = platforma.okno(KONFIGURACJA.okno.etykieta))
        okno->emituj(protokol::ZDARZENIE_PRZYCISK_POWIADOMIENIA, przycisk);
}

std::shared_ptr<const KlientHttp> przygotujKlientaHttp(const UstawieniaUruchomienia& ustawienia,
                                                       const Zaplecze& zaplecze) {
    try {
        return zaplecze.klientHttp(ustawieniaKlientaHttp(ustawienia));
    } catch (const std::invalid_argument& e) {
        throw BladUruchomienia(e.what());
    }
}

std::unique_ptr<DaneSwiataHosta> przygotujDaneSwiata(const UstawieniaUruchomienia& ustawienia,
                                                     std::shared_ptr<const KlientHttp> klient,
                                                     const std::optional<FolderyUzytkownika>& foldery) {
    auto pobieranie = std::make_shared<const Pobieranie>(ustawieniaPobierania(KONFIGURACJA), std::move(klient));
    std::optional<std::filesystem::path> plik;
    if (foldery) plik = plikCacheDanych(KONFIGURACJA, ustawienia, *foldery);
    return std::make_unique<DaneSwiataHosta>(
        std::move(pobieranie), std::move(plik),
        std::string(KONFIGURACJA.schemat) + "://" + std::string(KONFIGURACJA.hostStrony));
}

std::unique_ptr<StrazDzwonkow> utworzStrazDzwonkow(Platforma& platforma, Rozszerzenia& rozszerzenia,
                                                   StrazDzwonkow::Zegar zegar) {
    DzialaniaDzwonkow dzialania;
    dzialania.zadzwon = [&platforma, &rozszerzenia](const Dzwonek& d) {
        // Urgent as the page's own notification of a loud ring; only "Pokaż", as the page is not there to act.
        if (rozszerzenia.powiadomienia) rozszerzenia.powiadomienia->pokaz(Powiadomienie{d.tytul, d.tresc, d.naWierzch, {}});
        Okno* okno = platforma.okno(KONFIGURACJA.okno.etykieta);
        if (d.naWierzch && okno) przywrocNaWierzch(*okno);
        if (d.push)
            wyslijPush(platforma, rozszerzenia.klientHttp, std::string(KONFIGURACJA.okno.etykieta), d.push->url,
                       d.push->ladunek);
        if (rozszerzenia.zasobnik) rozszerzenia.zasobnik->ustawPodpowiedz(d.tytul);
    };
    dzialania.przeladuj = [&platforma] { platforma.odnowZawieszonaStrone(); };
    return std::make_unique<StrazDzwonkow>(platforma, std::move(zegar), std::move(dzialania));
}

void pokazBezZasobnika(Platforma& platforma, const Zasobnik* zasobnik, int proby) {
    if (zasobnik && zasobnik->widoczny()) return;
    if (proby <= 0) return przywrocGlowneOkno(platforma);
    // A tray takes the icon a moment after it is offered.
    platforma.poCzasie(100, [&platforma, zasobnik, proby] { pokazBezZasobnika(platforma, zasobnik, proby - 1); });
}

ZasobyStrony przygotujStrone(const KonfiguracjaAplikacji& konfiguracja, const UstawieniaUruchomienia& ustawienia) {
    std::string sciezka(konfiguracja.okno.sciezkaStrony);
    std::string pochodzenie = std::string(konfiguracja.schemat) + "://" + std::string(konfiguracja.hostStrony);
    if (ustawienia.stronaTestowa) {
        std::filesystem::path plikSkrotu = *ustawienia.stronaTestowa;
        plikSkrotu += ".sha256";
        return ZasobyStrony(std::move(pochodzenie), sciezka, wczytaj(*ustawienia.stronaTestowa),
                            bezBialychZnakowNaKoncu(wczytaj(plikSkrotu)));
    }
    try {
        return ZasobyStrony(std::move(pochodzenie), sciezka, rozpakujStrone(OSADZONA_STRONA),
                            OSADZONA_STRONA.skrotSkryptu);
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
            p.ustawPonownyStart({});
            p.ustawDialogi(nullptr);
        }
    };
    const std::optional<FolderyUzytkownika> foldery =
        zaplecze.foldery ? std::optional(zaplecze.foldery()) : std::nullopt;

    // 1. The platform's extensions: notifications (a click brings the window
    //    back) and the HTTP client. The URL opener is the platform's own.
    Rozszerzenia rozszerzenia;
    rozszerzenia.powiadomienia =
        zaplecze.powiadomienia(platforma, KONFIGURACJA,
                               [&platforma](const std::string& przycisk) { wybranoZPowiadomienia(platforma, przycisk); });
    // The test switches point the world data fetch only; the push goes where the page says.
    rozszerzenia.klientHttp = zaplecze.klientHttp(UstawieniaKlientaHttp{});
    rozszerzenia.czuwacz = std::make_unique<Czuwacz>(platforma, rozszerzenia.klientHttp, zegarKomputera);
    rozszerzenia.autostart = zaplecze.autostart;

    // 1a. The page's rings, kept on the computer's clock, and the host's
    //     tick that keeps the page's loop at pace.
    const auto zegar = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    rozszerzenia.dzwonki = utworzStrazDzwonkow(platforma, rozszerzenia, zegar);
    const std::unique_ptr<TikHosta> tik = utworzTikStrony(platforma, zegar);

    // 2. World data: the fetch and the cache file; then the page's
    //    commands (tabela_polecen.h), reached through the bridge.
    std::unique_ptr<DaneSwiataHosta> daneSwiata = przygotujDaneSwiata(ustawienia, przygotujKlientaHttp(ustawienia, zaplecze), foldery);
    rozszerzenia.daneSwiata = daneSwiata.get();
    Polecenia polecenia = utworzPolecenia(platforma, rozszerzenia);

    // 2b. The page's dialogs: a test run's answers, else the window's own;
    //     with neither they are the web view's.
    std::unique_ptr<Dialogi> systemowe = zaplecze.dialogi ? zaplecze.dialogi() : nullptr;
    std::unique_ptr<DialogiStrony> dialogi;
    if (systemowe || ustawienia.potwierdzenieTestowe || ustawienia.folderZapisuTestowy ||
        ustawienia.plikDoOtwarciaTestowy)
        dialogi = std::make_unique<DialogiStrony>(ustawienia, std::move(systemowe),
                                                  foldery.value_or(FolderyUzytkownika{}));

    Most most(platforma, std::move(polecenia));
    Odlaczenie odlaczenie{platforma};
    platforma.ustawDialogi(dialogi.get());
    std::vector<std::string> skrypty{skryptMostu(platforma.kanalStrony(), platforma.odbiorStrony())};
    if (ustawienia.skryptTestowy) {
        skrypty.push_back(skryptHakowTestowych(platforma.kanalStrony()));
        podlaczHakiTestowe(platforma, most, *ustawienia.skryptTestowy, std::cout);
    }
    platforma.ustawSkrypty(std::move(skrypty));
    platforma.ustawOdbiorWiadomosci([&most](Okno& okno, const std::string& wiadomosc) { most.odbierz(okno, wiadomosc); });

    // 3. The setup step: the notification identity (not fatal), then the
    //    tray (fatal).
    //    A start in the tray shows the window only when no tray shows the
    //    icon. Keeping awake reaches the system last (not fatal).
    platforma.ustawStartUkryty(ustawienia.wZasobniku);
    platforma.ustawKrokStartowy([&rozszerzenia, &zaplecze, wZasobniku = ustawienia.wZasobniku](Platforma& p) {
        if (zaplecze.tozsamosc) zarejestrujTozsamoscLubZglos(zaplecze.tozsamosc, KONFIGURACJA);
        if (zaplecze.zasobnik)
            rozszerzenia.zasobnik = zaplecze.zasobnik(
                p, OPIS_ZASOBNIKA, [&p] { przywrocGlowneOkno(p); }, [&p](PozycjaZasobnika pozycja) { wybranoZMenu(p, pozycja); });
        if (wZasobniku) pokazBezZasobnika(p, rozszerzenia.zasobnik.get());
        if (zaplecze.czuwanie) {
            Czuwacz& czuwacz = *rozszerzenia.czuwacz;
            try {
                czuwacz.ustawCzuwanie(zaplecze.czuwanie(p, [&czuwacz](bool zasypia) { czuwacz.sen(zasypia); }));
            } catch (const std::exception& e) {
                std::cerr << "nie udalo sie wstrzymac usypiania: " << e.what() << std::endl;
            }
        }
    });

    // 4. Closing a window never ends the program: it hides the window while
    //    a tray can bring it back, else asks (zasobnik.h). A second start
    //    of the program shows the window of the first.
    platforma.ustawSluchaczaZamkniecia([&platforma, &rozszerzenia](Okno& okno, ProsbaZamkniecia& prosba) {
        zamknijOkno(platforma, okno, prosba, rozszerzenia.zasobnik.get());
    });
    platforma.ustawPonownyStart(przywrocGlowneOkno);

    // 5. Build the window on the page, in the profile, and run.
    ZasobyStrony zasoby = przygotujStrone(KONFIGURACJA, ustawienia);
    zasoby.ustawSklad(daneSwiata->sklad);
    const KatalogiProfilu profil =
        foldery ? przygotujProfil(KONFIGURACJA.identyfikator, ustawienia.profil, *foldery) : KatalogiProfilu{};
    KonfiguracjaAplikacji konfiguracja = KONFIGURACJA;
    if (ustawienia.dlawienieTimerowTestowe) konfiguracja.okno.timeryWTlePelnymTempem = false;
    return platforma.uruchom(konfiguracja, zasoby, profil);
}

}  // namespace tykacz::host
