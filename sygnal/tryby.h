#pragma once
// The three signal modes of an order, one row each: how strong the alarm
// is, the push priority, and how the list shows the mode. A mode is a name
// only where it is stored or written as JSON.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tykacz::sygnal {

enum class TrybAlarmu { cichy, normalny, glosny };

struct OpisTrybu {
    TrybAlarmu tryb;
    std::string_view nazwa;     // as stored and in JSON
    int moc;                    // 0 notification only, 1 one beep series, 2 looping beeps with the window on top
    int priorytet;              // ntfy's priorities low, default and urgent
    std::string_view ikona;     // the list's icon
    std::string_view etykieta;  // the list's name of the mode
    std::string_view opis;      // what the mode does, as the edit form explains it
};

inline constexpr std::array<OpisTrybu, 3> TRYBY{{
    {TrybAlarmu::cichy, "cichy", 0, 2, "🔕", "cichy", "cichy — tylko powiadomienie"},
    {TrybAlarmu::normalny, "normalny", 1, 3, "🔔", "normalny", "normalny — powiadomienie i sygnał"},
    {TrybAlarmu::glosny, "glosny", 2, 5, "📢", "głośny", "głośny — zapętlony alarm i okno na wierzch"},
}};
static_assert(TRYBY[static_cast<std::size_t>(TrybAlarmu::glosny)].tryb == TrybAlarmu::glosny);

inline constexpr TrybAlarmu TRYB_DOMYSLNY = TrybAlarmu::normalny;

constexpr const OpisTrybu& opisTrybu(TrybAlarmu t) { return TRYBY[static_cast<std::size_t>(t)]; }
constexpr std::string_view nazwaTrybu(TrybAlarmu t) { return opisTrybu(t).nazwa; }

// A missing name, or one this program does not know, is the default mode.
constexpr TrybAlarmu trybZNazwy(std::optional<std::string_view> nazwa) {
    if (nazwa)
        for (const auto& o : TRYBY)
            if (o.nazwa == *nazwa) return o.tryb;
    return TRYB_DOMYSLNY;
}
inline TrybAlarmu trybZNazwy(const std::optional<std::string>& nazwa) {
    return nazwa ? trybZNazwy(std::optional<std::string_view>(*nazwa)) : TRYB_DOMYSLNY;
}

}  // namespace tykacz::sygnal
