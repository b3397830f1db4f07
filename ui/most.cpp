/*
 * Turns the page's requests into named host commands with JSON arguments and reports each outcome
 * to an optional callback. One path hands back the command's answer, the other only whether it
 * succeeded; both look for the host first and, without it, call back before they return. Links go
 * a separate way, from the event's path to the system browser.
 */
#include "ui/most.h"

#include "ui/protokol_mostu.h"

#include <utility>

using namespace tykacz::sygnal;

namespace tykacz::ui {

bool Most::dostepne() { return host_.hostDostepny(); }

// A command that succeeds with a null answer looks the same here as one that failed;
// `wywolajWprost` tells them apart.
void Most::wywolaj(std::string_view nazwa, const Json& argumenty, PoWyniku po) {
    if (!dostepne()) {
        if (po) po(nullptr);
        return;
    }
    host_.wywolajHosta(nazwa, argumenty, [po = std::move(po)](bool udane, const Json& wynik) {
        if (po) po(udane ? wynik : Json(nullptr));
    });
}

void Most::naWierzch(PoWyniku po) { wywolaj(protokol::POLECENIE_NA_WIERZCH, Json::object(), std::move(po)); }

void Most::zWierzchu(PoWyniku po) { wywolaj(protokol::POLECENIE_Z_WIERZCHU, Json::object(), std::move(po)); }

void Most::wywolajWprost(std::string_view nazwa, const Json& argumenty, PoPowodzeniu po) {
    if (!dostepne()) {
        if (po) po(false);
        return;
    }
    host_.wywolajHosta(nazwa, argumenty, [po = std::move(po)](bool udane, const Json&) {
        if (po) po(udane);
    });
}

void Most::powiadomSystemowo(const PowiadomienieSystemowe& p, PoPowodzeniu po) {
    Json argumenty{{protokol::ARG_TYTUL, p.tytul}, {protokol::ARG_TRESC, p.tresc}};
    // Optional arguments are added only when they say something, so a plain notification carries
    // just its title and text.
    if (p.pilne) argumenty[protokol::ARG_PILNE] = true;
    if (!p.przyciski.empty()) {
        Json przyciski = Json::array();
        for (const auto& b : p.przyciski)
            przyciski.push_back(Json{{protokol::ARG_ID, b.id}, {protokol::ARG_ETYKIETA, b.etykieta}});
        argumenty[protokol::ARG_PRZYCISKI] = std::move(przyciski);
    }
    wywolajWprost(protokol::POLECENIE_POWIADOM, argumenty, std::move(po));
}

void Most::ustawTooltip(const std::string& tekst) { wywolaj(protokol::POLECENIE_PODPOWIEDZ, Json{{protokol::ARG_TEKST, tekst}}); }

void Most::wyslijPush(const std::optional<ZadaniePush>& zadanie, PoPowodzeniu po) {
    if (!zadanie) {
        if (po) po(false);
        return;
    }
    wywolajWprost(protokol::POLECENIE_PUSH, Json{{protokol::ARG_URL, zadanie->url}, {protokol::ARG_LADUNEK, zadanie->ladunek}},
                  std::move(po));
}

std::optional<std::string> linkDoSieci(const Zdarzenie& z) {
    for (const auto& el : z.droga) {
        // The first A on the way decides: with an href such as "#plan" the search ends with none
        // and doesn't go on to outer elements.
        if (el.tag != "A") continue;
        const auto* href = el.atrybut("href");
        if (!href || href->rfind("http", 0) != 0) return std::nullopt;
        return el.adres.empty() ? *href : el.adres;
    }
    return std::nullopt;
}

bool Most::przechwycLinki(const Zdarzenie& z) {
    if (!dostepne()) return false;
    const auto adres = linkDoSieci(z);
    if (!adres) return false;
    otworzLink(*adres);
    return true;
}

void Most::otworzLink(const std::string& adres) {
    // The callback keeps `this`, so the bridge must outlive the host's answer.
    host_.otworzWPrzegladarce(adres, [this](bool udane, const std::string& blad) {
        if (!udane) dokument_.wyslijZdarzenie(ZDARZENIE_BLEDU, std::string(BLAD_PRZEGLADARKI) + blad);
    });
}

}  // namespace tykacz::ui
