#pragma once
// Document events as named actions. One pure function reads an event (with
// the little of the page it must know) and names what the user asked for;
// the shell carries the action out. Clicks, keys and document events all
// pass through the one table of rules here, so a new control is one row.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/srodowisko.h"
#include "ui/stan.h"

namespace tykacz::ui {

enum class Akcja {
    brak,
    otworzLink,           // a link to the web, inside the host: `tekst` is its address
    przelaczWklejanie,    // "＋ Dodaj"
    przelaczZaznaczanie,  // "☑ Zaznacz"
    przelaczUstawienia,   // "⚙ Ustawienia" / "← Plan"
    wrocDoPlanu,          // "← Wróć do planu", Escape in the settings
    wczytaj,              // "Wczytaj" / "Zastąp wszystkie"
    dolacz,               // "Dodaj do obecnych"
    anulujWklejanie,      // "Anuluj"
    filtrujTyp,           // a type chip: `typ`, none to show every type
    wybierzZakladke,      // a tab: `zakladka`
    ustawMotyw,           // the theme list: `tekst` is the theme
    ustawZoom,            // the zoom list: `tekst` is the percent
    wycisz,               // the space bar while a sound plays
    pokazBlad,            // "rozpiska:blad": `tekst` is the message
    otworzFormularz,      // "Edytuj" in an order's details: `nr`
    zamknijFormularz,     // "Anuluj" in the edit form
    zapiszFormularz,      // the edit form submitted: `nr` and `kontrolki`
    zmienRodzaj,          // the form's kind switch: `tekst` is "okno" or "punkt"
    otworzRozkaz,         // "▶ Rozkaz" clicked: silence; inside the host `tekst` is its address
    akcjaRozkazu,         // a details button: `nr`, `tekst` its `data-akcja`
    otworzSzybkaEdycje,   // the arrival time in the details: `nr`, `tekst` its `data-pole`
    kliknijWiersz,        // a row: `nr`, `zShiftem`
    zatwierdzSzybkaEdycje,  // Enter, or leaving the changed field: `tekst` is the value
    zamknijSzybkaEdycje,  // Escape, or leaving the field unchanged
    zaznaczWszystkie,     // the selection bar's toggle of the whole shown list
    trybZaznaczonym,      // a signal button of the selection bar: `tekst` is the mode
    typZaznaczonym,       // the type drop-down of the selection bar: `tekst` is the type
    priorytetZaznaczonym, // "★ priorytet" of the selection bar
    zrobioneZaznaczone,   // "✓ zrobione" of the selection bar
    zrobionePoCzasie,     // "zrobione: po czasie"
    usunZaznaczone,       // "usuń" of the selection bar
    wrocDoAktualnego,     // the top bar's return button: `nr`
    otworzRozwiniety,     // Ctrl+Enter: a click on the unfolded order's "▶ Rozkaz"
    nastepny,             // ArrowDown on the plan
    poprzedni,            // ArrowUp on the plan
    zwin,                 // Escape on the plan: everything folded
    // The settings: a field's `tekst`, a checkbox's `zaznaczony`.
    zmienWyprzedzenie,    // the lead time committed
    pokazWyprzedzenie,    // the lead time field left
    zmienGrupowanie,
    zmienNick,            // every keystroke
    zapiszPlik,           // "Zapisz rozpiskę do pliku…"
    wybierzPlik,          // "Wczytaj z pliku…"
    wczytajPlik,          // a file chosen
    przelaczPush,
    zmienKanal,
    zmienSerwer,          // the push server committed
    przelaczParowanie,    // "📱 Podłącz telefon"
    kopiujKanal,
    nowyKanal,            // "wylosuj nową"
    testujPush,           // "wyślij testowe"
    zacznijOdZera,        // "⟳ Zacznij od zera"
};

// An action with what it carries.
struct Polecenie {
    Akcja akcja = Akcja::brak;
    std::string tekst;
    std::optional<std::string> typ;
    Zakladka zakladka = Zakladka::plan;
    std::optional<int> nr;                      // the order the action is about
    std::vector<KontrolkaZdarzenia> kontrolki;  // a submitted form's controls
    bool zShiftem = false;
    bool zaznaczony = false;                    // a checkbox's state
    // The event's default is cancelled (a link opened elsewhere, a key used).
    bool zablokujDomyslne = false;

    bool operator==(const Polecenie&) const = default;
};

// What the reading of an event depends on besides the event.
struct KontekstZdarzenia {
    bool host = false;  // links open in the system browser
    bool gra = false;   // a sound plays
    Panel panel = Panel::plan;
    bool rozkazy = false;       // orders are loaded
    bool szybkaEdycja = false;  // a quick edit is open
};

// The document events the page listens to.
inline constexpr std::string_view RODZAJE_ZDARZEN[] = {"click",  "change",   "input",        "keydown",
                                                       "submit", "focusout", "rozpiska:blad"};

Polecenie polecenieZdarzenia(const Zdarzenie& z, const KontekstZdarzenia& k);

std::string_view nazwaAkcji(Akcja a);

}  // namespace tykacz::ui
