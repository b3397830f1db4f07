// What the Windows backend hands to the neutral host.
#include "windows/okno_win.h"

namespace tykacz::host {

Zaplecze zapleczeSystemu() {
    return {
        .platforma = utworzPlatforme,
        .powiadomienia = utworzPowiadomienia,
        .tozsamosc = zarejestrujTozsamosc,
        .zasobnik = utworzZasobnik,
        .dialogi = utworzDialogi,
        .foldery = folderyUzytkownika,
        .czuwanie = utworzCzuwanie,
        .autostart = ustawAutostart,
        .klientHttp = utworzKlientaHttp,
    };
}

}  // namespace tykacz::host
