/*
 * Derives the instance's name and the log's path, and gathers single characters into lines.
 */
#include "start/zasady_startu.h"

#include <utility>

namespace tykacz::host {

std::string nazwaJedynejInstancji(const KonfiguracjaAplikacji& konfiguracja) {
    return "Local\\" + std::string(konfiguracja.identyfikator);
}

std::filesystem::path plikDziennika(const KatalogiProfilu& profil) { return profil.dane / "tykacz.log"; }

std::optional<std::string> LinieBledow::dopisz(char znak) {
    if (znak != '\n') {
        bufor_ += znak;
        return std::nullopt;
    }
    // Hands the line over and empties the buffer for the next. A lone '\n' gives an empty string,
    // not nullopt.
    return std::exchange(bufor_, {});
}

}  // namespace tykacz::host
