/*
 * Answers requests for the page's origin: a request goes to the store of one-time addresses if one
 * is set and covers the path, and otherwise to the lookup by path alone, which gives the page or a
 * 404. Page answers share one immutable copy of the text.
 */
#include "zasob_strony.hpp"

#include "polityka.hpp"
#include "sklad_jednorazowy.hpp"

#include <stdexcept>

namespace tykacz::host {

ZasobyStrony::ZasobyStrony(std::string sciezka, std::string strona, std::string skrotSkryptu)
    : sciezka_(std::move(sciezka)),
      strona_(std::make_shared<const std::string>(std::move(strona))),
      skrot_(std::move(skrotSkryptu)) {}

Odpowiedz ZasobyStrony::odpowiedz(ZadanieZasobu zadanie) const {
    // The path is tested before the move hands the whole request, body included, to the store.
    if (sklad_ && SkladJednorazowy::obejmuje(zadanie.sciezka)) return sklad_->obsluz(std::move(zadanie));
    return odpowiedz(zadanie.sciezka);
}

bool ZasobyStrony::przyjmujeTresc(std::string_view sciezka) const {
    return sklad_ && SkladJednorazowy::obejmuje(sciezka);
}

Odpowiedz ZasobyStrony::odpowiedz(std::string_view sciezka) const {
    Odpowiedz o;
    if (sciezka != sciezka_) {
        o.status = 404;
        o.powod = "Not Found";
        o.typ = "text/plain; charset=utf-8";
        o.tresc = std::make_shared<const std::string>("nie ma takiego zasobu");
        o.naglowki = {{"Content-Type", o.typ}};
        return o;
    }
    o.typ = "text/html; charset=utf-8";
    o.tresc = strona_;
    o.naglowki = {
        {"Content-Type", o.typ},
        {"Content-Security-Policy", politykaTresci(skrot_)},
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
    };
    return o;
}

}  // namespace tykacz::host
