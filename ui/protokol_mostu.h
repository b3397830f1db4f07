#pragma once
// The names on the bridge between the page and the host, written once: the
// page (ui/most.cpp, ui/dane_swiata.cpp) calls with them and the host
// (host/src) answers to them. Plain constants, so that both the WebAssembly
// page and the native host include this.

#include <string_view>

namespace tykacz::protokol {

// Commands the page calls.
inline constexpr std::string_view POLECENIE_NA_WIERZCH = "pokaz_na_wierzchu";
inline constexpr std::string_view POLECENIE_Z_WIERZCHU = "zdejmij_z_wierzchu";
inline constexpr std::string_view POLECENIE_POWIADOM = "powiadom";  // {tytul, tresc[, pilne][, przyciski]}
inline constexpr std::string_view POLECENIE_PODPOWIEDZ = "ustaw_tooltip";      // {tekst}
inline constexpr std::string_view POLECENIE_PUSH = "wyslij_push";              // {url, ladunek}
inline constexpr std::string_view POLECENIE_POBIERZ_DANE = "pobierz_dane";     // {adres, naglowki}
inline constexpr std::string_view POLECENIE_ODCZYT_CACHE = "dane_swiata_odczyt";
inline constexpr std::string_view POLECENIE_ZAPIS_CACHE = "dane_swiata_zapis";
inline constexpr std::string_view POLECENIE_ZEGAR_GRY = "zmierz_zegar_gry";  // {adres}
// The coming rings the host keeps, the page's beat, and the rings the page
// is about to perform: the answer says, for each, whether the host rang it.
inline constexpr std::string_view POLECENIE_DZWONKI = "ustaw_dzwonki";  // {dzwonki: [{chwila, zrodloId, stan, tytul, tresc, naWierzch, push}]}
inline constexpr std::string_view POLECENIE_BICIE = "bicie_strony";  // -> [{zrodloId, stan}] the host rang unasked
inline constexpr std::string_view POLECENIE_POTWIERDZ_DZWONKI = "potwierdz_dzwonki";  // {dzwonki: [{zrodloId, stan}]} -> [bool]
// {nieUsypiaj, alarm, koniec, powod, ostrzezenie}: the coming sends; answers {trzyma, blad}.
inline constexpr std::string_view POLECENIE_CZUWANIE = "czuwaj";
// {wlaczony} writes or removes the start at login, {} only looks; answers
// {wlaczony, blad}: whether it is there now, and the failure (null on success).
inline constexpr std::string_view POLECENIE_AUTOSTART = "uruchamiaj_po_zalogowaniu";

// Their arguments, and the fields of the world data answers.
inline constexpr std::string_view ARG_TYTUL = "tytul";
inline constexpr std::string_view ARG_TRESC = "tresc";
// A loud alarm's notification: true stays on screen until answered.
inline constexpr std::string_view ARG_PILNE = "pilne";
// The notification's own buttons beside "Pokaż": a list of {id, etykieta}.
inline constexpr std::string_view ARG_PRZYCISKI = "przyciski";
inline constexpr std::string_view ARG_ID = "id";
inline constexpr std::string_view ARG_ETYKIETA = "etykieta";
inline constexpr std::string_view ARG_TEKST = "tekst";
inline constexpr std::string_view ARG_URL = "url";
inline constexpr std::string_view ARG_LADUNEK = "ladunek";
inline constexpr std::string_view ARG_ADRES = "adres";
inline constexpr std::string_view ARG_NAGLOWKI = "naglowki";
inline constexpr std::string_view ARG_STATUS = "status";
inline constexpr std::string_view ARG_DZWONKI = "dzwonki";
inline constexpr std::string_view ARG_CHWILA = "chwila";  // ms since the epoch, the computer's clock
inline constexpr std::string_view ARG_ZRODLO_ID = "zrodloId";
inline constexpr std::string_view ARG_STAN = "stan";
inline constexpr std::string_view ARG_NA_WIERZCH = "naWierzch";
inline constexpr std::string_view ARG_PUSH = "push";  // {url, ladunek} or null
// The clock measurement's answer, in ms.
inline constexpr std::string_view ARG_PRZESUNIECIE = "przesuniecie";
inline constexpr std::string_view ARG_NIEPEWNOSC = "niepewnosc";
inline constexpr std::string_view ARG_PROBKI = "probki";
// Keeping awake: the command's arguments, its answer, the event after waking.
inline constexpr std::string_view ARG_NIE_USYPIAJ = "nieUsypiaj";
inline constexpr std::string_view ARG_ALARM = "alarm";
inline constexpr std::string_view ARG_KONIEC = "koniec";
inline constexpr std::string_view ARG_POWOD = "powod";
inline constexpr std::string_view ARG_OSTRZEZENIE = "ostrzezenie";
inline constexpr std::string_view ARG_TRZYMA = "trzyma";
inline constexpr std::string_view ARG_BLAD = "blad";
inline constexpr std::string_view ARG_WLACZONY = "wlaczony";
inline constexpr std::string_view ARG_SPAL_MS = "spalMs";

// Events the host sends the page.
inline constexpr std::string_view ZDARZENIE_PUSH_BLAD = "push-blad";  // the failure's text
// A notification's button pressed: the `id` the page gave it.
inline constexpr std::string_view ZDARZENIE_PRZYCISK_POWIADOMIENIA = "przycisk-powiadomienia";
inline constexpr std::string_view ZDARZENIE_TIK = "tik";  // every whole second of the host's clock, no payload
inline constexpr std::string_view ZDARZENIE_WYBUDZENIE = "wybudzenie";  // {spalMs}: the computer woke up

}  // namespace tykacz::protokol
