#pragma once
// The page controller: the one part of the page with side effects.
//
// It holds the page state, wires the document's events, restores the session
// at start and runs the one-second loop. Everything it shows is built from
// the state by pure functions; it reaches the browser only through
// `Srodowisko`.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "silnik/store.h"
#include "sygnal/alarm.h"
#include "sygnal/push.h"
#include "ui/dzwiek.h"
#include "ui/format.h"
#include "ui/most.h"
#include "ui/srodowisko.h"

namespace tykacz {

using store::KLUCZ_SESJI;
// The texts of a merged session, in the order they were merged.
inline constexpr std::string_view KLUCZ_CZESCI = "rozpiska:sesja-czesci";
inline constexpr std::string_view MOTYW_DOMYSLNY = "ciemny";

struct Motyw {
    std::string_view id;
    std::string_view nazwa;
};
inline constexpr Motyw MOTYWY[] = {{"ciemny", "Ciemny"}, {"jasny", "Jasny"}};

inline constexpr double ZOOM_MIN = 70;
inline constexpr double ZOOM_MAX = 200;
inline constexpr int MS_ZNIKANIA_KOMUNIKATU = 4000;
inline constexpr int OKRES_PETLI_MS = 1000;
// Seconds of the loop between full redraws while nothing changes.
inline constexpr int PELNE_ODSWIEZENIE_CO = 60;

bool czyZnanyMotyw(std::string_view id);

// The quick edit of one time in the details.
struct EdycjaCzasu {
    int nr = 0;
    std::string pole;
};

// The page state: the controller's one record.
struct StanStrony {
    std::vector<Rozkaz> rozkazy;
    std::string tekst;
    std::optional<std::string> klucz;
    std::string zakladka = "plan";  // "plan" or "zrealizowane"
    std::optional<std::string> filtrTypu;
    // none: the current order unfolds by itself; a number: unfolded by hand;
    // 0: everything folded by hand.
    std::optional<int> rozwiniety;
    std::optional<EdycjaCzasu> edycja;
    std::optional<int> formularz;
    bool zaznaczanie = false;
    std::set<int> zaznaczone;
    std::optional<int> ostatnieZaznaczenie;
    std::string panel = "plan";  // "plan" or "ustawienia"
    bool wklejanie = false;
    // The markup last put into each container, by the container's id; a
    // missing entry forces the next refresh to redraw it.
    std::map<std::string, std::string, std::less<>> html;
    std::optional<std::string> ostatniTooltip;
    std::optional<UchwytTimera> znikanieKomunikatu;
    double wyprzedzenieMs = WYPRZEDZENIE_DOMYSLNE;
    double zoom = 100;
    std::string motyw = std::string(MOTYW_DOMYSLNY);
    bool grupowanie = false;
    std::string nick;
    UstawieniaPush push = USTAWIENIA_DOMYSLNE;
    // The schedules `tekst` was joined from, one for a schedule never merged.
    std::vector<std::string> czesci;
};

inline constexpr std::string_view BLAD_ROZPISKI =
    "Nie rozpoznano rozpiski. Wklej całość razem ze znacznikami [table] albo [url=...].";
inline constexpr std::string_view BLAD_WSZYSTKIE_OBECNE = "Wszystkie rozkazy z tej rozpiski są już na liście.";
// The document event of every ring, with the order, its state and the plan.
inline constexpr std::string_view ZDARZENIE_ALARMU = "rozpiska:alarm";

inline constexpr std::string_view PYTANIE_ZASTAP =
    "Zastąpić cały plan nową rozpiską?\n\nPostęp obecnych rozkazów przepadnie.";

struct OpcjeWczytania {
    bool swiezy = false;
    std::optional<Json> stanZPliku;
};

// A load or a merge: the format and the counts, or a message for the user.
struct WynikWczytania {
    std::optional<std::string> format;
    int ile = 0;
    int pominieto = 0;
    std::optional<std::string> blad;
};

class Strona {
public:
    explicit Strona(Srodowisko& srodowisko);
    Strona(const Strona&) = delete;
    Strona& operator=(const Strona&) = delete;

    // Start-up: wires the events, restores the session and starts the loop.
    // Without the list element in the document nothing is wired.
    void uruchom();

    const StanStrony& stan() const { return stan_; }

    void podepnijZdarzenia();
    void wznowSesje();
    void startPetli();
    void odswiezWidok();
    // The loop's work while the document is hidden: the alarms and the
    // tray text, nothing that only changes the screen.
    void odswiezWTle();
    std::vector<std::uint8_t> podpisCzasu(Chwila t) const;
    void odswiezUklad();

    void ustawHtml(std::string_view id, const std::string& html);
    void pokazBlad(std::string_view tekst);
    void pokazOk(std::string_view tekst, int msZnikania = MS_ZNIKANIA_KOMUNIKATU);
    void ukryjKomunikat();

    WynikWczytania ustawRozpiske(const std::string& tekst, const OpcjeWczytania& opcje);
    WynikWczytania dolaczRozpiske(const std::string& tekst);
    void wyczyscWybor();
    std::vector<Rozkaz> uzupelnijCzasyWejscia(std::vector<Rozkaz> rozkazy) const;
    void zapisz();
    void zapiszPostep();
    void zapiszUstawienia();
    Json bezpiecznyStan(std::string_view klucz);
    void dociagnijDaneSwiata(const std::vector<Rozkaz>& rozkazy);

    // The orders the list shows now: the current tab's, of the filtered type.
    std::vector<Rozkaz> biezacaLista() const;
    std::optional<int> ktoryRozwiniety(const std::vector<Rozkaz>& lista, Chwila t) const;
    void odswiezLiczniki(Chwila t);
    bool wEdycji(std::string_view id);

    void ustawMotyw(std::string_view id);
    void ustawZoom(double procent);

    OdpowiedzNaZdarzenie obsluzZdarzenie(const Zdarzenie& z);

    // Alarms: what became due at `t` rings (the last step of every refresh);
    // silencing stops the sound and releases the window; a notification
    // goes to the host, or to the web interface outside it.
    void obsluzAlarmy(Chwila t);
    void uciszAlarm();
    void powiadom(const PlanAlarmu& plan);
    const Dzwiek& dzwiek() const { return dzwiek_; }

private:
    Chwila teraz();
    OpcjeStanu opcjeCzasu() const;
    void pokaz(std::string_view id, bool widoczny);
    void ustawFlage(std::string_view id, std::string_view atrybut, bool wartosc);
    void odswiezTooltip(Chwila t);
    void wyczyscKomunikatowyTimer();
    struct Przygotowana;
    std::optional<Przygotowana> przygotuj(const std::string& tekst, Chwila t) const;
    static std::vector<Rozkaz> nowePoza(const std::vector<Rozkaz>& obecne, std::vector<Rozkaz> dodawane);
    std::string kluczPolaczonej(const std::string& tekst, const std::string& kluczPierwszej, Chwila t) const;
    std::vector<std::string> czesciSesji(const std::string& tekst);
    void wczytajZPola();
    void dolaczZPola();

    OdpowiedzNaZdarzenie obsluzKlik(const Zdarzenie& z);
    OdpowiedzNaZdarzenie obsluzZmiane(const Zdarzenie& z);
    OdpowiedzNaZdarzenie obsluzKlawiature(const Zdarzenie& z);
    bool przechwycLink(const Zdarzenie& z);

    // The page's storage as the store reads and writes it.
    class MagazynStrony : public store::Magazyn {
    public:
        explicit MagazynStrony(Srodowisko& s) : s_(s) {}
        std::optional<std::string> pobierz(std::string_view klucz) override;
        bool ustaw(std::string_view klucz, std::string_view wartosc) override;
        bool usun(std::string_view klucz) override;

    private:
        Srodowisko& s_;
    };

    Srodowisko& srodowisko_;
    Most most_;
    Dzwiek dzwiek_;
    MagazynStrony magazyn_;
    StanStrony stan_;
    std::optional<UchwytTimera> petla_;
    // What the list's markup takes from the clock, at the last full redraw:
    // every order's state and whether it shows a counter, and the local day.
    std::vector<std::uint8_t> podpisCzasu_;
    int tykowOdPelnego_ = 0;
};

}  // namespace tykacz
