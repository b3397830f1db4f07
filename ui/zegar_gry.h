#pragma once
// The game server's clock as the host measured it: what the settings say
// about this computer's clock, the top bar's warning, the correction the
// page's one clock takes, and when to measure again. Pure: instants are
// arguments.

#include <optional>
#include <string>
#include <string_view>

#include "swiat/zegar.h"
#include "wspolne/czas.h"
#include "wspolne/json.h"

namespace tykacz::ui {

inline constexpr std::string_view TEKST_ZEGAR_GRY = "Dzwoń według zegara gry";
// Measured again this often, and after the computer's clock jumps by more
// than SKOK_ZEGARA between two ticks of the loop: at once when it went back,
// at most every POMIAR_PO_SKOKU when it went ahead, since a late tick (a
// hidden window's throttled timer) looks the same.
inline constexpr Chwila POMIAR_ZEGARA_CO = MS_GODZINA;
inline constexpr Chwila SKOK_ZEGARA = 5 * MS_SEKUNDA;
inline constexpr Chwila POMIAR_PO_SKOKU = MS_MINUTA;
// Below this, or within the measurement's error, the clocks agree.
inline constexpr Chwila ZGODNOSC_ZEGARA = 500;
// From this on, the top bar warns.
inline constexpr Chwila OSTRZEZENIE_ZEGARA = MS_SEKUNDA;

// The last estimate and when (the computer's clock) it was made.
struct ZegarGry {
    swiat::OcenaZegara ocena;
    Chwila sprawdzono = 0;
    bool operator==(const ZegarGry&) const = default;
};

// Whether the loop's tick at `teraz` (the computer's clock) asks for a new
// measurement; `okres` is the loop's period in ms, > 0.
bool trzebaZmierzyc(std::optional<Chwila> ostatniTik, std::optional<Chwila> pomiar, Chwila teraz, Chwila okres);

enum class StanZegara { zgodny, spieszy, pozni };

StanZegara stanZegara(const swiat::OcenaZegara& ocena);

// "Zegar komputera: spieszy się o 3,2 s względem serwera gry (±0,3 s,
// sprawdzono 10:42)", "późni się o …", or "zgodny z serwerem gry (±0,3 s,
// sprawdzono 10:42)"; without an estimate `BRAK_POMIARU_ZEGARA` while the
// page is to follow the game's clock, else empty.
inline constexpr std::string_view BRAK_POMIARU_ZEGARA =
    "Zegara gry nie udało się jeszcze zmierzyć — alarmy idą według zegara komputera.";
std::string opisZegara(const std::optional<ZegarGry>& zegar, bool wedlugZegaraGry);

// The top bar's warning, shown while the clocks disagree by a second or
// more and the page does not follow the game's clock.
bool ostrzegacOZegarze(const std::optional<ZegarGry>& zegar, bool wedlugZegaraGry);
std::string htmlOstrzezeniaZegara(const ZegarGry& zegar);

// What the page adds to the computer's clock: the offset when it follows the
// game's clock and has an estimate, else nothing.
Chwila poprawkaZegara(const std::optional<ZegarGry>& zegar, bool wedlugZegaraGry);

// The host's answer {przesuniecie, niepewnosc, probki}; none for any other
// value (null: no answer had a readable date).
std::optional<swiat::OcenaZegara> ocenaZJson(const Json& wynik);

}  // namespace tykacz::ui
