#pragma once
// The ids of the page's own elements that the controller names in more than
// one place: the markup (narzedzia/tykacz) gives them, the views write them
// and the rules of `zdarzenia` read events by them.

#include <string_view>

namespace tykacz::ui {

inline constexpr std::string_view ID_LISTY = "lista";
inline constexpr std::string_view ID_PASKA_GORNEGO = "pasek-gorny";
inline constexpr std::string_view ID_WEJSCIA = "wejscie";  // the paste box
inline constexpr std::string_view ID_PLIKU = "plik";       // the file picker
inline constexpr std::string_view ID_WYPRZEDZENIA = "wyprzedzenie";
inline constexpr std::string_view ID_MOTYWU = "motyw";
inline constexpr std::string_view ID_ZOOMU = "zoom";
inline constexpr std::string_view ID_NICKU = "nick";
inline constexpr std::string_view ID_KANALU_PUSH = "push-kanal";
inline constexpr std::string_view ID_SERWERA_PUSH = "push-serwer";
inline constexpr std::string_view ID_TYPU_ZAZNACZONYCH = "zazn-typ";

}  // namespace tykacz::ui
