#include "pulpit/powiadomienia.h"

#include <exception>
#include <iostream>

namespace tykacz::host {

void zarejestrujTozsamoscLubZglos(const std::function<void(const KonfiguracjaAplikacji&)>& rejestracja,
                                  const KonfiguracjaAplikacji& konfiguracja) {
    try {
        rejestracja(konfiguracja);
    } catch (const std::exception& e) {
        // Notifications still go out, only without the program's name and icon.
        std::cerr << "nie udalo sie zarejestrowac tozsamosci powiadomien: " << e.what() << std::endl;
    }
}

}  // namespace tykacz::host
