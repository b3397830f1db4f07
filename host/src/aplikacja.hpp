// The host's start-up: what it registers with the platform, in which order,
// and the rule that closing the window only hides it.
#pragma once

#include "platforma.hpp"
#include "polecenia.hpp"

namespace tykacz::host {

// The commands the page may call.
Polecenia utworzPolecenia(Platforma& platforma);

// The page the window gets: the embedded one, or the test page named in the
// settings (with its hash from <file>.sha256). Throws BladUruchomienia.
ZasobyStrony przygotujStrone(const KonfiguracjaAplikacji& konfiguracja, const UstawieniaUruchomienia& ustawienia);

// Registers everything with the platform and runs it; returns the exit
// status. Throws BladUruchomienia.
int uruchomTykacza(Platforma& platforma, const UstawieniaUruchomienia& ustawienia);

}  // namespace tykacz::host
