/*
 * Posts a JSON payload to an address and reports a failure to a window. The blocking post runs on
 * a detached thread that owns all it uses, and work on the platform goes back through the handle.
 * The follow-up step is queued first, whether or not the post worked, and the error event after
 * it.
 */
#include "push.h"

#include "ui/protokol_mostu.h"

#include <iostream>
#include <thread>

namespace tykacz::host {

std::optional<std::string> wyslijPushTeraz(const KlientHttp& klient, const std::string& url,
                                           const nlohmann::json& ladunek) {
    const WynikPost wynik = klient.wyslij({.adres = url, .typ = "application/json", .cialo = ladunek.dump(),
                                           .limitCzasuMs = 10'000});
    if (!wynik.status) return wynik.blad;
    // Any status below 400 counts as delivered, a redirect included: 302 gives none, 404 an error
    // text.
    if (*wynik.status >= 400) return url + " odpowiedzial statusem " + std::to_string(*wynik.status);
    return std::nullopt;
}

void wyslijPush(Platforma& platforma, std::shared_ptr<const KlientHttp> klient, std::string etykietaOkna,
                std::string url, nlohmann::json ladunek, std::function<void(Platforma&)> potem) {
    std::thread([uchwyt = platforma.uchwyt(), klient = std::move(klient), etykieta = std::move(etykietaOkna),
                 url = std::move(url), ladunek = std::move(ladunek), potem = std::move(potem)]() mutable {
        std::optional<std::string> blad =
            klient ? wyslijPushTeraz(*klient, url, ladunek) : std::optional<std::string>("brak klienta HTTP");
        if (potem) uchwyt.naGlownymWatku(std::move(potem));
        if (!blad) return;
        std::string komunikat = "nie udalo sie wyslac push: " + *blad;
        std::cerr << komunikat << std::endl;
        uchwyt.naGlownymWatku([etykieta = std::move(etykieta), komunikat](Platforma& platforma) {
            // Looked up by label only now, since the window may have closed while the post ran;
            // the event is then dropped.
            if (Okno* okno = platforma.okno(etykieta)) okno->emituj(protokol::ZDARZENIE_PUSH_BLAD, komunikat);
        });
    }).detach();
}

}  // namespace tykacz::host
