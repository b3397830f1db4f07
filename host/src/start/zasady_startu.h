// What a start decides on every system, apart from the backend's calls: one
// instance per user, and where a program without a console leaves its
// failure lines. On Linux the one instance is the GtkApplication's, under the
// application id; Windows names a mutex of the user's session after the same id.
#pragma once

#include "start/konfiguracja.h"
#include "start/profil.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tykacz::host {

// The name of the one instance's mutex in the user's session.
std::string nazwaJedynejInstancji(const KonfiguracjaAplikacji& konfiguracja);

// A second start looks this many times, this far apart, for the first
// one's window to hand over to: the first may still be starting.
inline constexpr int PROBY_PRZEKAZANIA = 50;
inline constexpr int PRZERWA_PRZEKAZANIA_MS = 100;

// The log file beside the web view's profile, and the bytes it keeps at most.
inline constexpr std::size_t LIMIT_DZIENNIKA = 256 * 1024;
std::filesystem::path plikDziennika(const KatalogiProfilu& profil);

// Cuts what is written to stderr into whole lines, each handed on once its
// '\n' came (without it).
class LinieBledow {
public:
    std::optional<std::string> dopisz(char znak);

private:
    std::string bufor_;
};

}  // namespace tykacz::host
