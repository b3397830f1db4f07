#pragma once
// The top bar: shown only when it has something to say, a sound to silence
// or a current order to return to; and what its return button does.

#include <optional>
#include <string>
#include <vector>

#include "rozpiska/rozkaz.h"
#include "silnik/stany.h"
#include "ui/stan.h"
#include "wspolne/czas.h"

namespace tykacz::ui {

inline constexpr std::string_view TEKST_WYCISZ = "🔇 Wycisz (spacja)";

struct OpcjePaska {
    bool gra = false;            // an alarm sounds or waits to be silenced
    bool pokazAktualny = false;  // offer the current order
    std::optional<silnik::Stan> stanAktualnego;
};

// The bar's markup: the silence button, then the return button; empty when
// there is neither.
std::string htmlPaska(const rozpiska::Rozkaz* aktualny, const OpcjePaska& opcje);

// The bar as the page shows it now: on the plan view the current order of
// everything not done, offered unless it is the unfolded one; on the
// settings view only the silence button.
std::string pasekStrony(const StanStrony& stan, std::optional<int> rozwiniety, bool gra, Chwila t);

// The return button: back to the plan tab with the current order unfolding
// by itself; a type filter that would hide it is cleared.
Przerysuj wrocDoAktualnego(StanStrony& stan, int nr);

}  // namespace tykacz::ui
