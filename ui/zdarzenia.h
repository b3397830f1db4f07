#pragma once
// Document events as named actions. One pure function reads an event (with
// the little of the page it must know) and names what the user asked for;
// the shell carries the action out. Clicks, keys and document events all
// pass through the one table of rules here, so a new control is one row.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ui/sesja.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"

namespace tykacz::ui {

// The actions, one small record each carrying exactly what it needs; its
// `nazwa` names it in tests and traces.
#define TYKACZ_AKCJA(Typ, tekst)                                          \
    static constexpr std::string_view nazwa = tekst;                      \
    bool operator==(const Typ&) const = default

struct Brak { TYKACZ_AKCJA(Brak, "brak"); };
// A link to the web, inside the host: opened in the system browser.
struct OtworzLink { std::string adres; TYKACZ_AKCJA(OtworzLink, "otworzLink"); };
struct PrzelaczWklejanie { TYKACZ_AKCJA(PrzelaczWklejanie, "przelaczWklejanie"); };     // "＋ Dodaj"
struct PrzelaczZaznaczanie { TYKACZ_AKCJA(PrzelaczZaznaczanie, "przelaczZaznaczanie"); }; // "☑ Zaznacz"
struct PrzelaczUstawienia { TYKACZ_AKCJA(PrzelaczUstawienia, "przelaczUstawienia"); };  // "⚙ Ustawienia" / "← Plan"
// "← Wróć do planu", Escape in the settings.
struct WrocDoPlanu { TYKACZ_AKCJA(WrocDoPlanu, "wrocDoPlanu"); };
struct Wczytaj { TYKACZ_AKCJA(Wczytaj, "wczytaj"); };  // "Wczytaj" / "Zastąp wszystkie"
struct Dolacz { TYKACZ_AKCJA(Dolacz, "dolacz"); };     // "Dodaj do obecnych"
struct AnulujWklejanie { TYKACZ_AKCJA(AnulujWklejanie, "anulujWklejanie"); };
// A type chip: its type, none to show every type.
struct FiltrujTyp { std::optional<std::string> typ; TYKACZ_AKCJA(FiltrujTyp, "filtrujTyp"); };
struct WybierzZakladke { Zakladka zakladka = Zakladka::plan; TYKACZ_AKCJA(WybierzZakladke, "wybierzZakladke"); };
struct UstawMotyw { std::string motyw; TYKACZ_AKCJA(UstawMotyw, "ustawMotyw"); };
struct UstawZoom { std::string procent; TYKACZ_AKCJA(UstawZoom, "ustawZoom"); };  // as the list gives it
struct Wycisz { TYKACZ_AKCJA(Wycisz, "wycisz"); };
// The error's cross, or Escape while an error shows.
struct ZamknijKomunikat { TYKACZ_AKCJA(ZamknijKomunikat, "zamknijKomunikat"); };
// "rozpiska:blad": a link the document could not open.
struct PokazBlad { std::string tekst; TYKACZ_AKCJA(PokazBlad, "pokazBlad"); };
// The host rang these (order's identity, state) while the page did not answer.
struct ZadzwonilHost {
    std::vector<std::pair<std::string, silnik::Stan>> dzwonki;
    TYKACZ_AKCJA(ZadzwonilHost, "zadzwonilHost");
};
// The page rang these (the order's place in the list, state) in this refresh.
struct ZadzwonilaStrona {
    std::vector<std::pair<std::size_t, silnik::Stan>> dzwonki;
    TYKACZ_AKCJA(ZadzwonilaStrona, "zadzwonilaStrona");
};
// The details' buttons.
struct OtworzFormularz { int nr = 0; TYKACZ_AKCJA(OtworzFormularz, "otworzFormularz"); };  // "Edytuj"
struct Zrobione { int nr = 0; TYKACZ_AKCJA(Zrobione, "zrobione"); };
struct Cofnij { int nr = 0; TYKACZ_AKCJA(Cofnij, "cofnij"); };
struct Priorytet { int nr = 0; TYKACZ_AKCJA(Priorytet, "priorytet"); };
struct UsunRozkaz { int nr = 0; TYKACZ_AKCJA(UsunRozkaz, "usunRozkaz"); };  // asked about first
// The edit form: "Anuluj", submitted, its kind switch ("okno" or "punkt").
struct ZamknijFormularz { int nr = 0; TYKACZ_AKCJA(ZamknijFormularz, "zamknijFormularz"); };
struct ZapiszFormularz {
    int nr = 0;
    std::vector<KontrolkaZdarzenia> kontrolki;
    TYKACZ_AKCJA(ZapiszFormularz, "zapiszFormularz");
};
struct ZmienRodzaj { std::string rodzaj; TYKACZ_AKCJA(ZmienRodzaj, "zmienRodzaj"); };
// "▶ Rozkaz" clicked: silences; inside the host its address, else empty.
struct OtworzRozkaz { std::string adres; TYKACZ_AKCJA(OtworzRozkaz, "otworzRozkaz"); };
// The arrival time in the details: its `data-pole`.
struct OtworzSzybkaEdycje {
    int nr = 0;
    std::string pole;
    TYKACZ_AKCJA(OtworzSzybkaEdycje, "otworzSzybkaEdycje");
};
struct KliknijWiersz { int nr = 0; bool zShiftem = false; TYKACZ_AKCJA(KliknijWiersz, "kliknijWiersz"); };
// Enter, or leaving the changed field.
struct ZatwierdzSzybkaEdycje { std::string wartosc; TYKACZ_AKCJA(ZatwierdzSzybkaEdycje, "zatwierdzSzybkaEdycje"); };
// Escape, or leaving the field unchanged.
struct ZamknijSzybkaEdycje { TYKACZ_AKCJA(ZamknijSzybkaEdycje, "zamknijSzybkaEdycje"); };
// The selection bar: the whole shown list, a signal mode, a type, the star,
// done, done after time, delete.
struct ZaznaczWszystkie { TYKACZ_AKCJA(ZaznaczWszystkie, "zaznaczWszystkie"); };
struct TrybZaznaczonym { std::string tryb; TYKACZ_AKCJA(TrybZaznaczonym, "trybZaznaczonym"); };
struct TypZaznaczonym { std::string typ; TYKACZ_AKCJA(TypZaznaczonym, "typZaznaczonym"); };
struct PriorytetZaznaczonym { TYKACZ_AKCJA(PriorytetZaznaczonym, "priorytetZaznaczonym"); };
struct ZrobioneZaznaczone { TYKACZ_AKCJA(ZrobioneZaznaczone, "zrobioneZaznaczone"); };
struct ZrobionePoCzasie { TYKACZ_AKCJA(ZrobionePoCzasie, "zrobionePoCzasie"); };
struct UsunZaznaczone { TYKACZ_AKCJA(UsunZaznaczone, "usunZaznaczone"); };
// The top bar's return button.
struct WrocDoAktualnego { int nr = 0; TYKACZ_AKCJA(WrocDoAktualnego, "wrocDoAktualnego"); };
// The keyboard on the plan: Ctrl+Enter (a click on the unfolded order's
// "▶ Rozkaz"), ArrowDown, ArrowUp, Escape (everything folded).
struct OtworzRozwiniety { TYKACZ_AKCJA(OtworzRozwiniety, "otworzRozwiniety"); };
struct Nastepny { TYKACZ_AKCJA(Nastepny, "nastepny"); };
struct Poprzedni { TYKACZ_AKCJA(Poprzedni, "poprzedni"); };
struct Zwin { TYKACZ_AKCJA(Zwin, "zwin"); };
// A button of an order's notification, pressed: the order by its zrodloId.
enum class PrzyciskPowiadomienia { rozkaz, zrobione };
struct ZPowiadomienia {
    PrzyciskPowiadomienia przycisk = PrzyciskPowiadomienia::rozkaz;
    std::string zrodloId;
    TYKACZ_AKCJA(ZPowiadomienia, "zPowiadomienia");
};
// The settings.
struct ZmienWyprzedzenie { std::string tekst; TYKACZ_AKCJA(ZmienWyprzedzenie, "zmienWyprzedzenie"); };  // committed
struct PokazWyprzedzenie { TYKACZ_AKCJA(PokazWyprzedzenie, "pokazWyprzedzenie"); };  // the field left
struct ZmienGrupowanie { bool wlaczone = false; TYKACZ_AKCJA(ZmienGrupowanie, "zmienGrupowanie"); };
// "Dzwoń według zegara gry", in the settings or the top bar.
struct ZmienZegarGry { bool wlaczone = false; TYKACZ_AKCJA(ZmienZegarGry, "zmienZegarGry"); };
// "Nie usypiaj komputera przed wysyłką" and "Uruchamiaj po zalogowaniu".
struct ZmienNieUsypiaj { bool wlaczone = false; TYKACZ_AKCJA(ZmienNieUsypiaj, "zmienNieUsypiaj"); };
struct ZmienPoZalogowaniu { bool wlaczone = false; TYKACZ_AKCJA(ZmienPoZalogowaniu, "zmienPoZalogowaniu"); };
struct ZmienNick { std::string nick; TYKACZ_AKCJA(ZmienNick, "zmienNick"); };  // every keystroke
struct ZapiszPlik { TYKACZ_AKCJA(ZapiszPlik, "zapiszPlik"); };    // "Zapisz rozpiskę do pliku…"
struct ProbaDzwieku { TYKACZ_AKCJA(ProbaDzwieku, "probaDzwieku"); };  // "▶ Próba dźwięku"
struct WybierzPlik { TYKACZ_AKCJA(WybierzPlik, "wybierzPlik"); };  // "Wczytaj z pliku…"
struct WczytajPlik { TYKACZ_AKCJA(WczytajPlik, "wczytajPlik"); };  // a file chosen
struct PrzelaczPush { bool wlaczony = false; TYKACZ_AKCJA(PrzelaczPush, "przelaczPush"); };
struct ZmienKanal { std::string kanal; TYKACZ_AKCJA(ZmienKanal, "zmienKanal"); };
struct ZmienSerwer { std::string serwer; TYKACZ_AKCJA(ZmienSerwer, "zmienSerwer"); };  // committed
struct PrzelaczParowanie { TYKACZ_AKCJA(PrzelaczParowanie, "przelaczParowanie"); };  // "📱 Podłącz telefon"
struct KopiujKanal { TYKACZ_AKCJA(KopiujKanal, "kopiujKanal"); };
struct NowyKanal { TYKACZ_AKCJA(NowyKanal, "nowyKanal"); };    // "wylosuj nową"
struct TestujPush { TYKACZ_AKCJA(TestujPush, "testujPush"); };  // "wyślij testowe"
struct ZacznijOdZera { TYKACZ_AKCJA(ZacznijOdZera, "zacznijOdZera"); };  // "⟳ Zacznij od zera"
// The browser's and the host's answers, carried out as the user's actions are.
// The session read from storage at start, and whether the page runs in the host.
struct WznowionoSesje {
    Sesja sesja;
    bool wHoscie = false;
    TYKACZ_AKCJA(WznowionoSesje, "wznowionoSesje");
};
// The host measured the game server's clock (checked on the computer's clock).
struct ZmierzonoZegar { ZegarGry zegar; TYKACZ_AKCJA(ZmierzonoZegar, "zmierzonoZegar"); };
// The host's answer to the coming sends it was told (`zgloszone`); none when unreadable.
struct ZgloszonoCzuwanie {
    std::optional<OdpowiedzCzuwania> odpowiedz;
    Czuwanie zgloszone;
    TYKACZ_AKCJA(ZgloszonoCzuwanie, "zgloszonoCzuwanie");
};
// The host's answer about the login start: its error, else what is there now.
struct ZgloszonoAutostart {
    std::optional<std::string> blad;
    std::optional<bool> wlaczony;
    TYKACZ_AKCJA(ZgloszonoAutostart, "zgloszonoAutostart");
};
// The computer woke at `kiedy` (its own clock) after sleeping `spalMs`.
struct Wybudzono { Chwila kiedy = 0; Chwila spalMs = 0; TYKACZ_AKCJA(Wybudzono, "wybudzono"); };
struct SkopiowanoKanal { bool udane = false; TYKACZ_AKCJA(SkopiowanoKanal, "skopiowanoKanal"); };
struct WyslanoTestowy { bool udane = false; TYKACZ_AKCJA(WyslanoTestowy, "wyslanoTestowy"); };
// The chosen file's text (none when it could not be read), and the schedule
// the shell loaded from it, with what of the file was refused.
struct PrzeczytanoPlik { std::optional<std::string> tekst; TYKACZ_AKCJA(PrzeczytanoPlik, "przeczytanoPlik"); };
struct WczytanoPlik { std::string ostrzezenie; TYKACZ_AKCJA(WczytanoPlik, "wczytanoPlik"); };
// The index of world `kod` arrived, or none when it could not be had. Held by
// pointer: a large world's index is moved into the state, never copied.
struct NadszedlIndeks {
    std::string kod;
    std::shared_ptr<swiat::Indeks> indeks;
    TYKACZ_AKCJA(NadszedlIndeks, "nadszedlIndeks");
};

#undef TYKACZ_AKCJA

using Polecenie =
    std::variant<Brak, OtworzLink, PrzelaczWklejanie, PrzelaczZaznaczanie, PrzelaczUstawienia, WrocDoPlanu, Wczytaj,
                 Dolacz, AnulujWklejanie, FiltrujTyp, WybierzZakladke, UstawMotyw, UstawZoom, Wycisz, PokazBlad,
                 OtworzFormularz, Zrobione, Cofnij, Priorytet, UsunRozkaz, ZamknijFormularz, ZapiszFormularz,
                 ZmienRodzaj, OtworzRozkaz, OtworzSzybkaEdycje, KliknijWiersz, ZatwierdzSzybkaEdycje,
                 ZamknijSzybkaEdycje, ZaznaczWszystkie, TrybZaznaczonym, TypZaznaczonym, PriorytetZaznaczonym,
                 ZrobioneZaznaczone, ZrobionePoCzasie, UsunZaznaczone, WrocDoAktualnego, OtworzRozwiniety, Nastepny,
                 Poprzedni, Zwin, ZmienWyprzedzenie, PokazWyprzedzenie, ZmienGrupowanie, ZmienZegarGry, ZmienNieUsypiaj, ZmienPoZalogowaniu, ZmienNick,
                 ZapiszPlik, WybierzPlik, WczytajPlik, PrzelaczPush, ZmienKanal, ZmienSerwer, PrzelaczParowanie,
                 KopiujKanal, NowyKanal, TestujPush, ZacznijOdZera, ZPowiadomienia, ProbaDzwieku, ZamknijKomunikat,
                 ZadzwonilHost, ZadzwonilaStrona, ZmierzonoZegar, ZgloszonoCzuwanie, ZgloszonoAutostart, Wybudzono, SkopiowanoKanal,
                 WyslanoTestowy, NadszedlIndeks, PrzeczytanoPlik, WczytanoPlik, WznowionoSesje>;

// An event read: the action, and whether the event's default is cancelled
// (a link opened elsewhere, a key used).
struct OdczytZdarzenia {
    Polecenie polecenie;
    bool zablokujDomyslne = false;
    bool operator==(const OdczytZdarzenia&) const = default;
};

// What the reading of an event depends on besides the event.
struct KontekstZdarzenia {
    bool host = false;  // links open in the system browser
    bool gra = false;   // an alarm sounds or waits to be silenced
    Panel panel = Panel::plan;
    bool rozkazy = false;       // orders are loaded
    bool szybkaEdycja = false;  // a quick edit is open
    bool blad = false;          // an error shows in the message line
};

// The document events the page listens to.
inline constexpr std::string_view RODZAJE_ZDARZEN[] = {"click",  "change",   "input",        "keydown",
                                                       "submit", "focusout", "rozpiska:blad"};

OdczytZdarzenia polecenieZdarzenia(const Zdarzenie& z, const KontekstZdarzenia& k);

// The id the host gives back when the button is pressed: its name, ":" and
// the order's zrodloId.
std::string idPrzyciskuPowiadomienia(PrzyciskPowiadomienia p, std::string_view zrodloId);
// The host's event of a pressed button; `Brak` for anything else.
Polecenie polecenieZPowiadomienia(const Json& ladunek);

constexpr std::string_view nazwaAkcji(const Polecenie& p) {
    return std::visit([](const auto& a) { return std::remove_cvref_t<decltype(a)>::nazwa; }, p);
}

}  // namespace tykacz::ui
