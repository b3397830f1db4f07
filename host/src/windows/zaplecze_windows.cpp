// What the Windows backend hands to the neutral host.
#include "windows/okno_win.h"

namespace tykacz::host {

Zaplecze zapleczeSystemu() {
    return {
        .platforma = utworzPlatforme,
        .powiadomienia = utworzPowiadomienia,
        .tozsamosc = zarejestrujTozsamosc,
        .zasobnik = utworzZasobnik,
        .dialogi = {},  // the web view's own until the window's are written
        .foldery = folderyUzytkownika,
        .klientHttp = utworzKlientaHttp,
    };
}

}  // namespace tykacz::host
