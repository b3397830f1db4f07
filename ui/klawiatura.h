#pragma once
// The keyboard as pure decisions: which key silences, which key asks for
// which move through the plan, and where a move lands. Nothing here reads the
// document; the focused element comes in as its tag name.

#include <optional>
#include <string_view>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "ui/srodowisko.h"

namespace tykacz::ui {

// What a key asks for.
enum class AkcjaKlawisza { wycisz, otworz, nastepny, poprzedni, zwin };

// Inputs that take no typing: the space bar there only clicks or toggles.
inline constexpr std::string_view BEZ_PISANIA[] = {"checkbox", "radio", "button", "submit", "reset",
                                                   "range",    "color", "file",   "image"};
// Fields in which keys belong to typing.
inline constexpr std::string_view POLA[] = {"INPUT", "TEXTAREA", "SELECT"};

struct WpisKlawisza {
    std::string_view klawisz;
    AkcjaKlawisza akcja;
};
inline constexpr WpisKlawisza KLAWISZE[] = {
    {"ArrowDown", AkcjaKlawisza::nastepny},
    {"ArrowUp", AkcjaKlawisza::poprzedni},
    {"Escape", AkcjaKlawisza::zwin},
};

// `aktywny`: the focused element's tag in upper case, empty for none or the
// page body; an input's type comes with the event. While a sound plays the
// space bar silences whatever has focus, except a field being typed in.
bool czySpacjaWycisza(const Zdarzenie& z, std::string_view aktywny);
// None when the key belongs to someone else (a field, the system).
std::optional<AkcjaKlawisza> akcjaKlawisza(const Zdarzenie& z, std::string_view aktywny);
// The number of the order `krok` (-1 or +1) places from `nr` in plan order,
// held at the list's ends; the first order when `nr` is none or not listed;
// none for an empty list.
std::optional<int> sasiedniRozkaz(const std::vector<rozpiska::Rozkaz>& rozkazy, std::optional<int> nr, int krok);

std::string_view nazwaAkcjiKlawisza(AkcjaKlawisza a);

}  // namespace tykacz::ui
