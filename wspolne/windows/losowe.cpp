/*
 * Fills the caller's buffer from the system random generator and throws if a call fails.
 */
#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>

#include "wspolne/system.h"

namespace tykacz {

void losoweBajty(unsigned char* cel, std::size_t ile) {
    while (ile > 0) {
        // ULONG holds 32 bits, so a larger 64-bit count must go in pieces.
        const ULONG porcja = ile < 0x10000000 ? static_cast<ULONG>(ile) : 0x10000000;
        if (BCryptGenRandom(nullptr, cel, porcja, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
            throw std::runtime_error("brak bezpiecznego zrodla losowosci");
        cel += porcja;
        ile -= porcja;
    }
}

}  // namespace tykacz
