#pragma once
// The three signal modes of an order, one row each: how strong the alarm
// is, the push priority, and how the list and the edit form show the mode.
// The mode and its stored name are the order record's (rozpiska/rozkaz.h).

#include <array>
#include <cstddef>
#include <string_view>

#include "rozpiska/rozkaz.h"

namespace tykacz::sygnal {

struct OpisTrybu {
    rozpiska::TrybAlarmu tryb;
    int moc;                    // 0 notification only, 1 one beep series, 2 looping beeps with the window on top
    int priorytet;              // ntfy's priorities low, default and urgent
    std::string_view ikona;     // the list's icon
    std::string_view etykieta;  // the list's name of the mode
    std::string_view opis;      // what the mode does, as the edit form explains it
};

inline constexpr std::array<OpisTrybu, 3> TRYBY{{
    {rozpiska::TrybAlarmu::cichy, 0, 2, "🔕", "cichy", "cichy — tylko powiadomienie"},
    {rozpiska::TrybAlarmu::normalny, 1, 3, "🔔", "normalny", "normalny — powiadomienie i sygnał"},
    {rozpiska::TrybAlarmu::glosny, 2, 5, "📢", "głośny", "głośny — zapętlony alarm i okno na wierzch"},
}};
static_assert(TRYBY[static_cast<std::size_t>(rozpiska::TrybAlarmu::glosny)].tryb == rozpiska::TrybAlarmu::glosny);

constexpr const OpisTrybu& opisTrybu(rozpiska::TrybAlarmu t) { return TRYBY[static_cast<std::size_t>(t)]; }

}  // namespace tykacz::sygnal
