#pragma once
// The page controller's shell: the one part of the page with side effects.
//
// It holds the page state, reads the document's events as actions, has
// their handlers (`polecenia`) carry them out on the state and applies the
// effect each answers in one place; it restores the session at start, runs
// the one-second loop in a fixed order of refresh steps, and owns storage
// and the host. What it shows is drawn by the views (`plan`, `szczegoly`,
// `formularz`, `pasek`, `wklejanie`, `ustawienia`) from the state; it
// reaches the browser only through the environment's roles.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/store.h"
#include "ui/akcje.h"
#include "ui/alarmy.h"
#include "ui/dzwonki.h"
#include "ui/dane_swiata.h"
#include "ui/dzwiek.h"
#include "ui/komunikat.h"
#include "ui/most.h"
#include "ui/rytm.h"
#include "ui/sesja.h"
#include "ui/skutek.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"
#include "ui/wczytywanie.h"
#include "ui/zdarzenia.h"

namespace tykacz::ui {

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
    const Dzwiek& dzwiek() const { return dzwiek_; }

    // One document event read and carried out; whether its default is cancelled.
    OdpowiedzNaZdarzenie obsluzZdarzenie(const Zdarzenie& z);
    // Everything drawn as the state stands, in the fixed order of the steps.
    void odswiezWidok();
    // The loop's tick, from the page's own timer or the host's: the work of
    // its second unless done already, then the next tick armed.
    void tik();

    void pokazBlad(std::string_view tekst) { komunikat_.pokazBlad(tekst); }
    void pokazOk(std::string_view tekst, int msZnikania = MS_ZNIKANIA_KOMUNIKATU) {
        komunikat_.pokazOk(tekst, msZnikania);
    }

private:
    // The action asked about first when it must be, carried out by its
    // handler and its effects applied; whether it clicked a link.
    bool wykonaj(const Polecenie& p);
    // The one place an action's effects reach the page, in the order of
    // `Skutek`'s fields; whether it clicked a link.
    bool zastosuj(const Skutek& s);
    void wykonajZlecenie(Zlecenie z);
    // A host's answer read as an action and carried out, while the page lives.
    std::function<void(const Json&)> wykonawca(std::function<Polecenie(const Json&)> odczyt);

    Chwila teraz();
    // Asks the host to measure the game server's clock: at a schedule's
    // first world, then hourly and after the computer's clock jumps.
    void zmierzZegarGry(Chwila zegarKomputera);
    void podepnijZdarzenia();
    void startPetli();
    void nastawTik();
    // The loop's work of one second.
    void pracaSekundy();
    // The loop's work while the document is hidden: the alarms and the
    // tray text, nothing that only changes the screen.
    void odswiezWTle();
    void odswiezTooltip(Chwila t);
    void odswiezPasek(std::optional<int> rozwiniety, Chwila t);
    // The unfolded order of the shown `lista` and its panel in its slot.
    void pokazPanel(const std::vector<rozpiska::Rozkaz>& lista, std::optional<int> rozwiniety, Chwila t);
    // The refresh of the loop and of world data, keeping the row under the pointer in place.
    void odswiezSam();
    // The refresh of an action that changed the unfolded order's panel alone.
    void odswiezPanel();
    void obsluzAlarmy(Chwila t);
    // The host told the coming sends (keeping awake) and the login start.
    void zglosCzuwanie(Chwila t);
    // Writes the login start as `wlaczony` says, or with none only looks.
    void zglosAutostart(std::optional<bool> wlaczony);
    void odswiezPoOdpowiedzi();
    void uciszAlarm();

    // The session and storage (strona_wczytanie.cpp).
    void wznowSesje();
    WynikWczytania ustawRozpiske(const std::string& tekst, const OpcjeWczytania& opcje);
    WynikWczytania dolaczRozpiske(const std::string& tekst);
    void wczytajZPola();
    void zagrajProbe();
    // Whether a load of `tekst` may replace the plan: asked (`PYTANIE_ZASTAP`)
    // only when a plan is loaded and the text is a schedule.
    bool zastapicPlan(const std::string& tekst);
    void dolaczZPola();
    void zapisz(Zapis co);
    // Tells the player when saving starts failing and when it works again;
    // progress and session are counted apart, as either can fail alone.
    enum class RodzajZapisu : std::uint8_t { postep = 1, sesja = 2 };
    void odnotujZapis(RodzajZapisu co, bool udany);

    // The settings' effects that reach past the state (strona_ustawienia.cpp).
    void wczytajZPliku(const PlikDoWczytania& plik);
    void kopiujKanal();
    void wyslijTestowy(const sygnal::ZadaniePush& zadanie);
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
    DzwonkiHosta dzwonkiHosta_;
    MagazynStrony magazyn_;
    StanStrony stan_;
    SwiatyStrony swiaty_;
    // Apart from the model: the markup last written, the tooltip last sent,
    // the timers.
    Widok widok_;
    Komunikat komunikat_;
    std::optional<std::string> ostatniTooltip_;
    std::optional<UchwytTimera> petla_;
    bool petlaDziala_ = false;
    // The loop's last work, on the page's clock.
    std::optional<OstatniaPraca> praca_;
    // A refresh left the list as it was, under an open form or quick edit.
    bool listaZalegla_ = false;
    // What the list's markup takes from the clock, at the last full redraw:
    // every order's state and whether it shows a counter, and the local day.
    std::vector<std::uint8_t> podpisCzasu_;
    int tykowOdPelnego_ = 0;
    // The computer's clock at the last tick and at the last measurement asked.
    std::optional<Chwila> ostatniTik_;
    std::optional<Chwila> pomiarZegara_;
    // Answers of the host's measurement reach the page only while it lives.
    Json ostatnieCzuwanie_;  // what the host was last told; null before the first
    std::shared_ptr<Strona*> zywy_ = std::make_shared<Strona*>(this);
    // The `RodzajZapisu` bits whose last write was refused.
    std::uint8_t odmowioneZapisy_ = 0;
    // Whether a sound played when the top bar was last drawn.
    bool graloPrzyOdswiezeniu_ = false;
};

}  // namespace tykacz::ui
