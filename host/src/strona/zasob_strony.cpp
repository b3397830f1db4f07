/*
 * Answers requests of the page's scheme from the one page held in memory or through the one-time
 * store. zadanie turns an address into a request, przyjmujeTresc tells whether its body should be
 * fed to dopisz, and odpowiedz produces the answer.
 */
#include "strona/zasob_strony.h"

#include "siec/adres.h"
#include "strona/polityka.h"
#include "strona/sklad_jednorazowy.h"

#include <stdexcept>

namespace tykacz::host {

// Initialised from a constexpr value, so it is ready before any dynamic initialisation that builds
// a request.
const std::size_t LIMIT_TRESCI_ZADANIA = SkladJednorazowy::LIMIT_PRZYJECIA;

bool ZadanieZasobu::dopisz(std::string_view kawalek) {
    // A body of exactly the limit passes: with a limit of 10 and 6 bytes held, a piece of 4 fits
    // and one of 5 sets the flag.
    if (tresc.size() + kawalek.size() > limitTresci) {
        trescZaDuza = true;
        return false;
    }
    tresc.append(kawalek);
    return true;
}

ZasobyStrony::ZasobyStrony(std::string pochodzenie, std::string sciezka, std::string strona, std::string skrotSkryptu)
    : pochodzenie_(std::move(pochodzenie)),
      sciezka_(std::move(sciezka)),
      strona_(std::make_shared<const std::string>(std::move(strona))),
      skrot_(std::move(skrotSkryptu)) {}

Odpowiedz ZasobyStrony::odpowiedz(ZadanieZasobu zadanie) const {
    // Without a store these paths fall through to the overload below like any other path.
    if (sklad_ && SkladJednorazowy::obejmuje(zadanie.sciezka)) return sklad_->obsluz(std::move(zadanie));
    return odpowiedz(zadanie.sciezka);
}

ZadanieZasobu ZasobyStrony::zadanie(std::string_view adres, std::string metoda) const {
    ZadanieZasobu z;
    z.metoda = std::move(metoda);
    // A user name or port rules the address out even when scheme and host match.
    if (const auto c = rozbierzAdres(adres); c && !c->uzytkownik && !c->port &&
                                             c->schemat + "://" + c->host == pochodzenie_)
        z.sciezka = c->sciezka;
    return z;
}

bool ZasobyStrony::przyjmujeTresc(const ZadanieZasobu& zadanie) const {
    return sklad_ && zadanie.metoda == "POST" && SkladJednorazowy::obejmuje(zadanie.sciezka);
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
    // Answers share the one string, so no request copies the page.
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
