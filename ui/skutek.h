#pragma once
// What an action leaves for the shell besides the state it changed: one
// record answered by every handler and applied by the shell in one place,
// in the order of its fields.

#include <optional>
#include <string>
#include <string_view>

#include "silnik/store.h"
#include "sygnal/push.h"
#include "ui/stan.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

// How much of the page is drawn again.
// `sam` is a refresh nobody asked for (the row under the pointer stays in
// place); `czuwanie` the host's answer lines of the settings and the counters.
enum class Odswiezenie { nic, panel, czuwanie, sam, calosc };
// What is saved: the progress, the session, or both.
enum class Zapis { nic, postep, ustawienia, wszystko };
// What only the shell can do, with the page's storage and the browser.
enum class Zlecenie {
    brak,
    wczytajZPola,  // the paste box's text replaces the plan
    dolaczZPola,   // the paste box's text joins the plan
    wybierzPlik,   // the file picker
    czytajPlik,    // the chosen file read as a saved schedule
    kopiujKanal,   // the push channel to the clipboard
    odZera,        // the schedule and the settings forgotten, the page reloaded
    autostart,     // the host told whether it starts at login
    sprawdzAutostart,  // the login start looked at, one that is on written again
};

// A chosen file's schedule for the shell to load, and what of the file was refused.
struct PlikDoWczytania {
    silnik::store::Import import;
    std::string ostrzezenie;
};

// A file offered as a download.
struct PlikRozpiski {
    std::string nazwa;
    std::string tresc;
};

struct Skutek {
    Przerysuj przerysuj{};
    std::optional<std::string_view> wyczyscPole{};  // a control's id
    std::optional<std::string_view> zaznaczPole{};  // a control's text selected, to copy by hand
    bool wycisz = false;
    // The message line: an error, else a confirmation, else hidden if asked.
    std::optional<std::string> blad{};
    std::optional<std::string> ok{};
    bool ukryjKomunikat = false;
    // Controls written at once rather than by the refresh.
    bool motyw = false;
    bool zoom = false;
    bool push = false;
    bool nick = false;
    std::optional<std::string> rodzajFormularza{};  // the edit form's set of time fields shown
    std::optional<std::string> bladFormularza{};   // shown in the edit form, above its buttons
    Zapis zapis = Zapis::nic;
    std::string link{};  // opened in the system browser
    std::optional<PlikRozpiski> pobierz{};
    std::optional<sygnal::ZadaniePush> pushTestowy{};
    std::optional<PlikDoWczytania> plik{};  // loaded, then answered as `WczytanoPlik`
    bool probaDzwieku = false;  // the normal series once, unless a sound plays
    Zlecenie zlecenie = Zlecenie::brak;
    // The session's schedule loaded with its saved progress, after the job.
    std::optional<std::string> rozpiskaSesji{};
    Odswiezenie odswiez = Odswiezenie::calosc;
    bool wyprzedzenie = false;  // the lead time field shown as it holds
    // After the refresh: a control focused, the quick edit's field focused
    // with its text selected, the row of an order scrolled into view, the
    // unfolded order's "▶ Rozkaz" clicked.
    std::optional<std::string_view> skup{};
    bool skupEdycje = false;
    std::optional<int> przewin{};
    bool kliknijRozkaz = false;
};

// What a handler reads besides the state and its action.
struct Kontekst {
    Chwila teraz = 0;  // the page's one clock, read once for the action
};

}  // namespace tykacz::ui
