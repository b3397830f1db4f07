#include <stdexcept>
#include <unistd.h>  // getentropy: glibc's getrandom; Emscripten's crypto.getRandomValues

#include "wspolne/system.h"

namespace tykacz {

void losoweBajty(unsigned char* cel, std::size_t ile) {
    while (ile > 0) {
        const std::size_t porcja = ile < 256 ? ile : 256;  // getentropy's limit per call
        if (getentropy(cel, porcja) != 0) throw std::runtime_error("brak bezpiecznego zrodla losowosci");
        cel += porcja;
        ile -= porcja;
    }
}

}  // namespace tykacz
