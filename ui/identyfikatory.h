#pragma once
// The ids of the page's own elements that the controller names in more than
// one place: the markup (narzedzia/tykacz) gives them, the views write them
// and the rules of `zdarzenia` read events by them.

#include <string_view>

namespace tykacz::ui {

inline constexpr std::string_view ID_LISTA = "lista";
inline constexpr std::string_view ID_PASEK_GORNY = "pasek-gorny";
inline constexpr std::string_view ID_WEJSCIE = "wejscie";
inline constexpr std::string_view ID_PLIK = "plik";
inline constexpr std::string_view ID_WYPRZEDZENIE = "wyprzedzenie";
inline constexpr std::string_view ID_MOTYW = "motyw";
inline constexpr std::string_view ID_ZOOM = "zoom";
inline constexpr std::string_view ID_NICK = "nick";
inline constexpr std::string_view ID_PUSH_KANAL = "push-kanal";
inline constexpr std::string_view ID_PUSH_SERWER = "push-serwer";
inline constexpr std::string_view ID_ZAZN_TYP = "zazn-typ";
inline constexpr std::string_view ID_FILTRY = "filtry";
inline constexpr std::string_view ID_PRZYCISK_USTAWIENIA = "przycisk-ustawienia";
inline constexpr std::string_view ID_PRZYCISK_DODAJ = "przycisk-dodaj";
inline constexpr std::string_view ID_PRZYCISK_ZAZNACZ = "przycisk-zaznacz";
inline constexpr std::string_view ID_GRUPOWANIE = "grupowanie";
inline constexpr std::string_view ID_ZEGAR_GRY = "zegar-gry";
inline constexpr std::string_view ID_NIE_USYPIAJ = "nie-usypiaj";
inline constexpr std::string_view ID_PO_ZALOGOWANIU = "po-zalogowaniu";
inline constexpr std::string_view ID_CZUWANIE = "czuwanie";
inline constexpr std::string_view ID_ZEGAR_KOMPUTERA = "zegar-komputera";
inline constexpr std::string_view ID_ANULUJ_WKLEJANIE = "anuluj-wklejanie";
inline constexpr std::string_view ID_DODAJ = "dodaj";
inline constexpr std::string_view ID_WCZYTAJ = "wczytaj";
inline constexpr std::string_view ID_PUSH_PODLACZ = "push-podlacz";
inline constexpr std::string_view ID_PUSH_WLACZONY = "push-wlaczony";
inline constexpr std::string_view ID_ZAZN_WSZYSTKIE = "zazn-wszystkie";
inline constexpr std::string_view ID_ZAPISZ_PLIK = "zapisz-plik";
inline constexpr std::string_view ID_PROBA_DZWIEKU = "proba-dzwieku";
inline constexpr std::string_view ID_ZAMKNIJ_KOMUNIKAT = "komunikat-zamknij";
inline constexpr std::string_view ID_BLAD_FORMULARZA = "formularz-blad";
// The class of the unfolded order's "⋯" menu, a `details` element of its panel.
inline constexpr std::string_view KLASA_MENU = "menu";

}  // namespace tykacz::ui
