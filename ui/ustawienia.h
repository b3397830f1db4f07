#pragma once
// The settings view: which of the two views shows, the controls that show a
// setting, and the handlers that change them. Theme, zoom and the push
// controls are written at once; the rest is drawn by the refresh. The
// handlers are pure transitions on the state; what they need saved, shown,
// redrawn or done by the browser they say in their `Skutek`.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "silnik/store.h"
#include "sygnal/push.h"
#include "ui/sesja.h"
#include "ui/srodowisko.h"
#include "ui/skutek.h"
#include "ui/stan.h"
#include "ui/widok.h"
#include "ui/zdarzenia.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

struct Motyw {
    std::string_view id;
    std::string_view nazwa;
};
inline constexpr Motyw MOTYWY[] = {{"ciemny", "Ciemny"}, {"jasny", "Jasny"}};

inline constexpr double ZOOM_MIN = 70;
inline constexpr double ZOOM_MAX = 200;

inline constexpr std::string_view BLAD_WYPRZEDZENIA =
    "Nie rozumiem tego czasu. Użyj formatu 2 (minuty) albo 2:30 (minuty i sekundy).";
inline constexpr std::string_view BLAD_UJEMNEGO_WYPRZEDZENIA =
    "Alarm przed końcem okna i przed punktem nie może być ujemny: podaj 0 albo więcej.";
inline constexpr std::string_view BLAD_PLIKU_BEZ_ROZPISKI = "Ten plik nie wygląda na zapisaną rozpiskę.";
inline constexpr std::string_view BLAD_ODCZYTU_PLIKU =
    "Nie udało się odczytać pliku — czy to na pewno zapis z tego narzędzia?";
inline constexpr std::string_view BLAD_UJEMNEGO_CZASU = "Pominięto ujemny czas z pliku: ";
inline constexpr std::string_view BLAD_UJEMNEGO_CZASU_KONIEC = ". Reszta pliku wczytana.";
inline constexpr std::string_view BLAD_SCHOWKA = "Nie mam dostępu do schowka — skopiuj zaznaczoną nazwę ręcznie.";
inline constexpr std::string_view SKOPIOWANO = "Skopiowano nazwę kanału.";
inline constexpr std::string_view BLAD_SERWERA_PUSH =
    "Adres serwera push zaczyna się od https:// (albo http://), np. https://ntfy.example.org.";
inline constexpr std::string_view BLAD_PUSH_BEZ_KANALU = "Najpierw włącz push i podaj nazwę kanału.";
inline constexpr std::string_view BLAD_PUSH_TESTOWEGO =
    "Nie udało się wysłać. Push działa tylko w aplikacji, nie w przeglądarce.";
inline constexpr std::string_view WYSLANO_TESTOWY = "Wysłano powiadomienie próbne — sprawdź telefon.";
inline constexpr std::string_view PYTANIE_OD_ZERA =
    "Zacząć od zera?\n\nRozpiska i wszystkie ustawienia zostaną usunięte.";

// The pairing code's canvas, square, as wide as the markup makes it.
inline constexpr int BOK_PLOTNA_QR = 174;
// A schedule file larger than this is not read.
inline constexpr std::size_t LIMIT_PLIKU = 64u << 20;
inline constexpr std::string_view TYP_PLIKU = "application/json";

bool czyZnanyMotyw(std::string_view id);
// The session's theme when it is a known one, else the default.
std::string_view motywZSesji(const Sesja& sesja);

// A number read from a field or from outside; none unless the whole text is
// a finite decimal number.
std::optional<double> liczbaZTekstu(std::string_view tekst);

// The settings section, the bottom bar's settings button, the grouping box.
void odswiezUstawienia(const StanStrony& stan, Widok& widok);
// The host's settings (keeping awake, the login start) with their lines,
// shown only inside the host; the line says what the host last answered.
void odswiezCzuwanie(const StanStrony& stan, Widok& widok);
// The lead time field, unless the user is typing in it.
void pokazWyprzedzenie(const StanStrony& stan, Widok& widok);
// The hint under the nick field: on which of the plan's worlds the nick is
// known; written only when it changed.
void pokazPodpowiedzNicka(const StanStrony& stan, Widok& widok);
// The push controls in line with the state: the switch, the details, the
// channel field (unless the user is typing in it), the pairing box and its
// code.
void odswiezPush(const StanStrony& stan, Widok& widok);

// The pairing code drawn on a canvas `bok` pixels wide: the module's side
// and the top-left corner of every dark module. No address, or one too long
// for a code, gives nothing to paint.
struct RysunekQr {
    int modul = 0;
    std::vector<std::pair<int, int>> kwadraty;
};
RysunekQr rysunekQr(const std::optional<std::string>& adres, int bok = BOK_PLOTNA_QR);

// The theme and the zoom as the state holds them: the root's theme and the
// theme list with its choice, the root's zoom and the zoom list.
void pokazMotyw(const StanStrony& stan, Widok& widok);
void pokazZoom(const StanStrony& stan, Dokument& dokument);
// An unknown theme is the default one.
void ustawMotyw(StanStrony& stan, std::string_view id);
// Percent, clamped to ZOOM_MIN..ZOOM_MAX; zero or not finite is 100.
void ustawZoom(StanStrony& stan, double procent);

// Handlers. "⚙ Ustawienia" / "← Plan" and the way back to the plan.
Skutek obsluz(StanStrony& stan, const PrzelaczUstawienia&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const WrocDoPlanu&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const UstawMotyw& a, const Kontekst&);
// An unreadable percent is 100.
Skutek obsluz(StanStrony& stan, const UstawZoom& a, const Kontekst&);
// The lead time field committed: empty text is the default lead time, an
// unreadable one an error that changes nothing.
Skutek obsluz(StanStrony& stan, const ZmienWyprzedzenie& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const PokazWyprzedzenie&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZmienGrupowanie& a, const Kontekst&);
// Every time on screen and every alarm moves to the game's clock, or back.
Skutek obsluz(StanStrony& stan, const ZmienZegarGry& a, const Kontekst&);
// The host is told at once (the shell's keeping awake and login start).
Skutek obsluz(StanStrony& stan, const ZmienNieUsypiaj& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZmienPoZalogowaniu& a, const Kontekst&);
// Every keystroke: the nick trimmed; the list redraws its badges.
Skutek obsluz(StanStrony& stan, const ZmienNick& a, const Kontekst&);
// Switched on without a channel, a new one is drawn at once; switched off,
// pairing closes.
Skutek obsluz(StanStrony& stan, const PrzelaczPush& a, const Kontekst&);
// The channel typed: trimmed, none when empty.
Skutek obsluz(StanStrony& stan, const ZmienKanal& a, const Kontekst&);
// The push server typed: trimmed, empty is the default; an address without
// its scheme is an error at once and changes nothing.
Skutek obsluz(StanStrony& stan, const ZmienSerwer& a, const Kontekst&);
// Opens or closes pairing; nothing is saved.
Skutek obsluz(StanStrony& stan, const PrzelaczParowanie&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const NowyKanal&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const KopiujKanal&, const Kontekst&);
// The test push, or the error when push is off or has no channel.
Skutek obsluz(StanStrony& stan, const TestujPush&, const Kontekst&);
// The schedule file, the file picker and a chosen file.
// Nothing to save without a plan: the button is not offered then.
Skutek obsluz(StanStrony& stan, const ZapiszPlik&, const Kontekst& k);
Skutek obsluz(StanStrony& stan, const ProbaDzwieku&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const WybierzPlik&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const WczytajPlik&, const Kontekst&);
// Asked about first (`PYTANIE_OD_ZERA`) when a schedule is loaded.
Skutek obsluz(StanStrony& stan, const ZacznijOdZera&, const Kontekst&);
// The session restored at start: settings first, as they work without a
// schedule; the login start checkbox shows what is there (the installer may
// have written it), and one that is on is written again, as the program may
// have moved. A schedule text that no longer parses leaves the plan empty
// without a word.
Skutek obsluz(StanStrony& stan, const WznowionoSesje& a, const Kontekst&);
// The answers. A measurement replaces the estimate; marks of alarms that
// rang stay, so a correction that moves the clock rings nothing twice.
Skutek obsluz(StanStrony& stan, const ZmierzonoZegar& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const ZgloszonoCzuwanie& a, const Kontekst&);
// A failure leaves the setting as the player chose it.
Skutek obsluz(StanStrony& stan, const ZgloszonoAutostart& a, const Kontekst&);
// A failed copy leaves the channel selected in its field.
Skutek obsluz(StanStrony& stan, const SkopiowanoKanal& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const WyslanoTestowy& a, const Kontekst&);
// A chosen file: its lead time taken over first, as it holds even when the
// text turns out unreadable, then its schedule loaded by the shell; once
// loaded, the plan shows with the file's refusals as the message.
Skutek obsluz(StanStrony& stan, const PrzeczytanoPlik& a, const Kontekst&);
Skutek obsluz(StanStrony& stan, const WczytanoPlik& a, const Kontekst&);

// The schedule file to save at `teraz`: "rozpiska-YYYYMMDD-HHMM.json" in
// local time, and the record indented by two spaces.
PlikRozpiski plikDoZapisu(const StanStrony& stan, Chwila teraz);

// A chosen file's text read as a saved schedule, or the message for the user.
// `ostrzezenie`: what of a loaded file was refused, naming its members.
struct OdczytRozpiski {
    std::optional<silnik::store::Import> import;
    std::string_view blad;
    std::string ostrzezenie;
};
OdczytRozpiski odczytajRozpiske(const std::optional<std::string>& tekst);

// The test push: a plan in the normal mode without links; none when push is
// off or has no channel.
std::optional<sygnal::ZadaniePush> zadanieTestowe(const sygnal::UstawieniaPush& push);

}  // namespace tykacz::ui
