/*
 * Posts a JSON payload with one blocking call and wraps that call in background work. The
 * background step yields an optional error text, and the closing step receives it together with
 * the platform.
 */
#include "siec/push.h"

#include "ui/protokol_mostu.h"

#include <iostream>

namespace tykacz::host {

std::optional<std::string> wyslijPushTeraz(const KlientHttp& klient, const std::string& url,
                                           const nlohmann::json& ladunek) {
    const WynikPost wynik = klient.wyslij({.adres = url, .typ = "application/json", .cialo = ladunek.dump(),
                                           .limitCzasuMs = 10'000});
    // Without a status there was no HTTP answer, so the client's own error text is passed on. With
    // one, 399 still counts as success and 400 as failure.
    if (!wynik.status) return wynik.blad;
    if (*wynik.status >= 400) return url + " odpowiedzial statusem " + std::to_string(*wynik.status);
    return std::nullopt;
}

void wyslijPush(Platforma& platforma, std::shared_ptr<const KlientHttp> klient, std::string etykietaOkna,
                std::string url, nlohmann::json ladunek, std::function<void(Platforma&)> potem) {
    wTle(
        platforma,
        [klient = std::move(klient), url = std::move(url), ladunek = std::move(ladunek)] {
            std::optional<std::string> blad =
                klient ? wyslijPushTeraz(*klient, url, ladunek) : std::optional<std::string>("brak klienta HTTP");
            if (blad) {
                *blad = "nie udalo sie wyslac push: " + *blad;
                std::cerr << *blad << std::endl;
            }
            return blad;
        },
        [etykieta = std::move(etykietaOkna), potem = std::move(potem)](Platforma& p, std::optional<std::string> blad) {
            // Called before the error check, so a failed push triggers it too. The window is
            // looked up by its label only now, as it may have gone meanwhile.
            if (potem) potem(p);
            if (!blad) return;
            if (Okno* okno = p.okno(etykieta)) okno->emituj(protokol::ZDARZENIE_PUSH_BLAD, *blad);
        });
}

}  // namespace tykacz::host
