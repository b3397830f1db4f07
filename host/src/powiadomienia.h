// Desktop notifications under the program's own identity.
#pragma once

#include "platforma.h"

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

// The setup step's first part: the identity, whose failure is the stderr line
// "nie udalo sie zarejestrowac tozsamosci powiadomien: <description>" and
// start-up goes on.
void zarejestrujTozsamoscLubZglos(const std::function<void(const KonfiguracjaAplikacji&)>& rejestracja,
                                  const KonfiguracjaAplikacji& konfiguracja);

}  // namespace tykacz::host
