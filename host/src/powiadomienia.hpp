// Desktop notifications under the program's own identity.
#pragma once

#include "platforma.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tykacz::host {

class Powiadomienia {
public:
    virtual ~Powiadomienia() = default;

    // Starts showing a notification with this title and body (lines split by
    // line feeds) and returns without waiting for it. A failure is written to
    // stderr as "nie udalo sie pokazac powiadomienia: <description>".
    virtual void pokaz(std::string tytul, std::string tresc) = 0;
};

// The notifications of this build (defined by the backend). `poKliknieciu`
// runs on the main thread when the user clicks one of them.
std::unique_ptr<Powiadomienia> utworzPowiadomienia(Platforma& platforma, const KonfiguracjaAplikacji& konfiguracja,
                                                   std::function<void()> poKliknieciu);

}  // namespace tykacz::host
