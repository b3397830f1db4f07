/*
 * Derives each reload pause from the time since the last load: repeated quick deaths give 0, 1000,
 * 2000, up to 60000 ms.
 */
#include "start/odnowienie.h"

#include <algorithm>

namespace tykacz::host {

std::int64_t OdnowienieStrony::poKoncu(std::int64_t teraz) {
    if (!ostatnieLadowanie_ || teraz - *ostatnieLadowanie_ >= SPOKOJ_MS)
        pauza_ = 0;
    else
        pauza_ = pauza_ == 0 ? PIERWSZA_PAUZA_MS : std::min(2 * pauza_, NAJDLUZSZA_PAUZA_MS);
    return pauza_;
}

}  // namespace tykacz::host
