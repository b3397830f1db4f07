#pragma once
// The settings view: which of the two views shows, the controls that show a
// setting, and the handlers that change them. Theme, zoom and the push
// controls are written at once; the rest is drawn by the refresh. The
// handlers are pure transitions on the state; what they need saved, shown
// or redrawn they say in their result, and the shell carries it out.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "silnik/store.h"
#include "sygnal/push.h"
#include "ui/sesja.h"
#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"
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
inline constexpr std::string_view BLAD_PLIKU_BEZ_ROZPISKI = "Ten plik nie wygląda na zapisaną rozpiskę.";
inline constexpr std::string_view BLAD_ODCZYTU_PLIKU =
    "Nie udało się odczytać pliku — czy to na pewno zapis z tego narzędzia?";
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

// Transitions between the views.
void przelaczUstawienia(StanStrony& stan);  // "⚙ Ustawienia" / "← Plan"
void wrocDoPlanu(StanStrony& stan);

// An unknown theme is the default one. Writes the root's theme and the
// theme list with its choice.
void ustawMotyw(StanStrony& stan, std::string_view id, Widok& widok);
// Percent, clamped to ZOOM_MIN..ZOOM_MAX; zero or not finite is 100.
void ustawZoom(StanStrony& stan, double procent, Dokument& dokument);

// What a settings handler asks of the shell besides the state it changed.
enum class Zapis { nic, ustawienia, wszystko };  // the session alone; progress and session
struct ZmianaUstawien {
    Przerysuj przerysuj;
    Zapis zapis = Zapis::nic;
    std::optional<std::string_view> blad;  // shown as an error
    bool ukryjKomunikat = false;
    bool push = false;     // the push controls are brought in line (odswiezPush)
    bool odswiez = false;  // a refresh follows
};

// The lead time field committed: empty text is the default lead time, an
// unreadable one an error that changes nothing.
ZmianaUstawien zmienWyprzedzenie(StanStrony& stan, std::string_view tekst);
ZmianaUstawien zmienGrupowanie(StanStrony& stan, bool wlaczone);
// Every keystroke: the nick trimmed; the list redraws its badges.
ZmianaUstawien zmienNick(StanStrony& stan, std::string_view tekst);
// Switched on without a channel, a new one is drawn at once; switched off,
// pairing closes.
ZmianaUstawien przelaczPush(StanStrony& stan, bool wlaczony, const sygnal::Losuj& losuj = sygnal::losujBezpiecznie);
// The channel typed: trimmed, none when empty.
ZmianaUstawien zmienKanal(StanStrony& stan, std::string_view tekst);
// The push server typed: trimmed, empty is the default; an address without
// its scheme is an error at once and changes nothing.
ZmianaUstawien zmienSerwer(StanStrony& stan, std::string_view tekst);
// Opens or closes pairing; nothing is saved.
ZmianaUstawien przelaczParowanie(StanStrony& stan);
ZmianaUstawien losujKanal(StanStrony& stan, const sygnal::Losuj& losuj = sygnal::losujBezpiecznie);

// The schedule file to save at `teraz`: "rozpiska-YYYYMMDD-HHMM.json" in
// local time, and the record indented by two spaces.
struct PlikRozpiski {
    std::string nazwa;
    std::string tresc;
};
PlikRozpiski plikDoZapisu(const StanStrony& stan, Chwila teraz);

// A chosen file's text read as a saved schedule, or the message for the user.
struct OdczytRozpiski {
    std::optional<silnik::store::Import> import;
    std::string_view blad;
};
OdczytRozpiski odczytajRozpiske(const std::optional<std::string>& tekst);

// The test push: a plan in the normal mode without links; none when push is
// off or has no channel.
std::optional<sygnal::ZadaniePush> zadanieTestowe(const sygnal::UstawieniaPush& push);

}  // namespace tykacz::ui
