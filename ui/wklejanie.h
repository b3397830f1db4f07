#pragma once
// The paste box: where a schedule is pasted to load it or to merge it into
// the loaded one. Shown on the plan while it is open or nothing is loaded.

#include <string>

#include "ui/skutek.h"
#include "ui/stan.h"
#include "ui/widok.h"
#include "ui/zdarzenia.h"

namespace tykacz::ui {

inline constexpr std::string_view PYTANIE_ZASTAP =
    "Zastąpić cały plan nową rozpiską?\n\nPostęp obecnych rozkazów przepadnie.";

// The box, its buttons, and the bottom bar's paste button.
void odswiezWklejanie(const StanStrony& stan, Widok& widok);

// "＋ Dodaj": toggles the box and shows the plan; an opened box starts
// empty, with the focus in it.
Skutek obsluz(StanStrony& stan, const PrzelaczWklejanie&, const Kontekst&);
// The box's text loaded in place of the plan (asked about first when a plan
// is loaded and the text is a schedule, `PYTANIE_ZASTAP`) or joined to it:
// the shell's, with storage.
Skutek obsluz(StanStrony& stan, const Wczytaj&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const Dolacz&, const Kontekst&);
Skutek obsluz(StanStrony& stan, const AnulujWklejanie&, const Kontekst&);

// "Dodano {ile}, pominięto {pominieto} już obecnych.", or "Dodano {ile}."
// when nothing was skipped.
std::string potwierdzenieDolaczenia(int ile, int pominieto);

}  // namespace tykacz::ui
