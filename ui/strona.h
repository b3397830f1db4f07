#pragma once
// The page controller's shell: the one part of the page with side effects.
//
// It holds the page state, turns the document's events into actions and
// carries them out, restores the session at start, runs the one-second loop
// in a fixed order of refresh steps, and owns storage and the host. What it
// shows is drawn by the views (`plan`, `szczegoly`, `formularz`, `pasek`,
// `wklejanie`, `ustawienia`) from the state, and the plan's actions come
// from `akcje` as effects to apply; it reaches the browser only through the
// environment's roles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/store.h"
#include "ui/akcje.h"
#include "ui/alarmy.h"
#include "ui/dane_swiata.h"
#include "ui/dzwiek.h"
#include "ui/komunikat.h"
#include "ui/most.h"
#include "ui/sesja.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"
#include "ui/wczytywanie.h"
#include "ui/zdarzenia.h"

namespace tykacz::ui {

struct ZmianaUstawien;

inline constexpr int MS_ZNIKANIA_KOMUNIKATU = 4000;
inline constexpr int OKRES_PETLI_MS = 1000;
// Seconds of the loop between full redraws while nothing changes.
inline constexpr int PELNE_ODSWIEZENIE_CO = 60;

struct OpcjeWczytania {
    bool swiezy = false;
    std::optional<Json> stanZPliku;
    std::vector<std::string> czesci;  // a merged list's schedules from a file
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
    void odswiezUklad();

    // Carries out one action; true when the event's default is to be cancelled.
    OdpowiedzNaZdarzenie obsluzZdarzenie(const Zdarzenie& z);
    void wykonaj(const Polecenie& p);

    void pokazBlad(std::string_view tekst) { komunikat_.pokazBlad(tekst); }
    void pokazOk(std::string_view tekst, int msZnikania = MS_ZNIKANIA_KOMUNIKATU) {
        komunikat_.pokazOk(tekst, msZnikania);
    }
    void ukryjKomunikat() { komunikat_.ukryj(); }

    WynikWczytania ustawRozpiske(const std::string& tekst, const OpcjeWczytania& opcje);
    WynikWczytania dolaczRozpiske(const std::string& tekst);
    void zapisz();
    void zapiszPostep();
    void zapiszUstawienia();
    Json bezpiecznyStan(std::string_view klucz);
    // The indexes of the orders' worlds, asked for without waiting.
    void dociagnijDaneSwiata(const std::vector<rozpiska::Rozkaz>& rozkazy);
    const SwiatyStrony& swiaty() const { return swiaty_; }

    void obsluzAlarmy(Chwila t);
    void uciszAlarm();
    const Dzwiek& dzwiek() const { return dzwiek_; }

private:
    Chwila teraz();
    void odswiezTooltip(Chwila t);
    void odswiezPasek(std::optional<int> rozwiniety, Chwila t);
    void przerysuj(const Przerysuj& co) { widok_.zapomnij(co); }
    void wczytajZPola();
    // The unfolded order of the shown `lista` and its panel in its slot.
    void pokazPanel(const std::vector<rozpiska::Rozkaz>& lista, std::optional<int> rozwiniety, Chwila t);
    // The refresh of an action that changed the unfolded order's panel alone.
    void odswiezPanel();
    void dolaczZPola();
    // An action's effects, in the order the actions' view gives them.
    void zastosuj(const Skutki& s);
    // The settings view's effects (strona_ustawienia.cpp).
    void zastosuj(const ZmianaUstawien& zmiana);
    void zapiszDoPliku();
    // Tells the player when saving starts failing and when it works again;
    // progress and session are counted apart, as either can fail alone.
    enum class RodzajZapisu : std::uint8_t { postep = 1, sesja = 2 };
    void odnotujZapis(RodzajZapisu co, bool udany);
    void wczytajZPliku(const OdczytPliku& odczyt);
    void kopiujKanal();
    void testujPush();
    void zacznijOdZera();

    // The page's storage as the store reads and writes it.
    class MagazynStrony : public silnik::store::Magazyn {
    public:
        explicit MagazynStrony(PamiecStrony& p) : p_(p) {}
        std::optional<std::string> pobierz(std::string_view klucz) override;
        bool ustaw(std::string_view klucz, std::string_view wartosc) override;
        bool usun(std::string_view klucz) override;

    private:
        PamiecStrony& p_;
    };

    Srodowisko& srodowisko_;
    Most most_;
    Dzwiek dzwiek_;
    Alarmy alarmy_;
    MagazynStrony magazyn_;
    StanStrony stan_;
    // After the state: its answers write into it.
    SwiatyStrony swiaty_;
    // Apart from the model: the markup last written, the tooltip last sent,
    // the timers.
    Widok widok_;
    Komunikat komunikat_;
    std::optional<std::string> ostatniTooltip_;
    std::optional<UchwytTimera> petla_;
    // A refresh left the list as it was, under an open form or quick edit.
    bool listaZalegla_ = false;
    // What the list's markup takes from the clock, at the last full redraw:
    // every order's state and whether it shows a counter, and the local day.
    std::vector<std::uint8_t> podpisCzasu_;
    int tykowOdPelnego_ = 0;
    // The `RodzajZapisu` bits whose last write was refused.
    std::uint8_t odmowioneZapisy_ = 0;
    // Whether a sound played when the top bar was last drawn.
    bool graloPrzyOdswiezeniu_ = false;
};

}  // namespace tykacz::ui
