/*
 * Reads the local zone's UTC offset at an instant from localtime_r.
 */
#include <ctime>

#include "wspolne/system.h"

namespace tykacz {

std::optional<std::int64_t> przesuniecieSystemu(Chwila t) {
    // Rounded down: -1 ms lies in second -1, not 0.
    const std::time_t sekundy = static_cast<std::time_t>(podzielWDol(t, MS_SEKUNDA));
    std::tm pola{};
    if (localtime_r(&sekundy, &pola) == nullptr) return std::nullopt;
    return static_cast<std::int64_t>(pola.tm_gmtoff) * MS_SEKUNDA;
}

}  // namespace tykacz
