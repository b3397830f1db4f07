#pragma once
// The paste box: where a schedule is pasted to load it or to merge it into
// the loaded one. Shown on the plan while it is open or nothing is loaded.

#include <string>

#include "ui/srodowisko.h"
#include "ui/stan.h"
#include "ui/widok.h"

namespace tykacz::ui {

inline constexpr std::string_view PYTANIE_ZASTAP =
    "Zastąpić cały plan nową rozpiską?\n\nPostęp obecnych rozkazów przepadnie.";

// The box, its buttons, and the bottom bar's paste button.
void odswiezWklejanie(const StanStrony& stan, Widok& widok);

// "＋ Dodaj": toggles the box and shows the plan; true when the box opened.
bool przelaczWklejanie(StanStrony& stan);
// An opened box starts empty, with the focus in it.
void przygotujPole(Dokument& dokument);
void zamknijWklejanie(StanStrony& stan);

// "Dodano {ile}, pominięto {pominieto} już obecnych.", or "Dodano {ile}."
// when nothing was skipped.
std::string potwierdzenieDolaczenia(int ile, int pominieto);

}  // namespace tykacz::ui
