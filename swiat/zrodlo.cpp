/*
 * Builds the address of a world's data file, spots a refusal in a response body, and carries a
 * response's version marks over into the next request. A world code is checked before it becomes
 * part of a host name, so a bad one ends in BladDanych and not in an address.
 * `znacznikZOdpowiedzi` collects the marks, `naglowkiWarunkowe` turns them into conditional
 * headers, and `trzebaOdswiezyc` decides from the period alone. The functions keep no state
 * between calls.
 */
#include "swiat/zrodlo.h"

#include <algorithm>

#include "wspolne/tekst.h"

namespace tykacz::swiat {

const std::vector<PlikDanych> PLIKI = {
    {"wioski", "village.txt.gz", 3'600'000},
    {"gracze", "player.txt.gz", 3'600'000},
    {"wojowia", "ally.txt.gz", 3'600'000},
};

// One position walks the letters and then the digits, so the final test against the size rejects
// trailing characters: "pl12" passes, while "pl12x" stops at 4 of 5.
bool poprawnyKodSwiata(std::string_view kod) {
    std::size_t p = 0;
    while (p < kod.size() && kod[p] >= 'a' && kod[p] <= 'z') ++p;
    if (p < 2 || p > 3) return false;
    const std::size_t litery = p;
    while (p < kod.size() && cyfraAscii(kod[p])) ++p;
    const std::size_t cyfry = p - litery;
    return cyfry >= 1 && cyfry <= 4 && p == kod.size();
}

bool poprawnyKodSwiata(const nlohmann::json& wartosc) {
    return wartosc.is_string() && poprawnyKodSwiata(std::string_view(wartosc.get_ref<const std::string&>()));
}

std::string bazaSwiata(std::string_view kod) {
    // With the `replace` handler, `dump` substitutes invalid UTF-8 instead of throwing its own
    // exception, so the caller still gets BladDanych.
    if (!poprawnyKodSwiata(kod))
        throw BladDanych("Niepoprawny kod świata: " +
                         nlohmann::json(std::string(kod)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return "https://" + std::string(kod) + "." + std::string(DOMENA_GRY);
}

std::string adresPliku(std::string_view kod, std::string_view rodzaj) {
    const auto it = std::find_if(PLIKI.begin(), PLIKI.end(), [&](const PlikDanych& p) { return p.rodzaj == rodzaj; });
    if (it == PLIKI.end()) throw BladDanych("Nieznany plik danych: " + std::string(rodzaj));
    return bazaSwiata(kod) + "/map/" + std::string(it->plik);
}

std::optional<std::string> bladGry(std::string_view tresc) {
    std::size_t p = 0;
    while (p < tresc.size()) {
        // `dalej` is a trial position: `p` follows it only past white space, and so stays at the
        // start of the first other character even when that takes several bytes.
        std::size_t dalej = p;
        if (!bialyZnak(nastepnyZnak(tresc, dalej))) break;
        p = dalej;
    }
    const std::string_view reszta = tresc.substr(p);
    if (!reszta.starts_with("ERR")) return std::nullopt;
    // Without a line feed `find` gives npos, and `substr` then keeps the whole rest.
    return std::string(przytnij(reszta.substr(0, reszta.find('\n'))));
}

Naglowki naglowkiWarunkowe(const std::optional<Znacznik>& z) {
    Naglowki n;
    if (!z) return n;
    // An empty mark counts as absent; when both marks are present, both headers are sent.
    if (z->etag && !z->etag->empty()) n.emplace_back("If-None-Match", *z->etag);
    if (z->zmodyfikowano && !z->zmodyfikowano->empty()) n.emplace_back("If-Modified-Since", *z->zmodyfikowano);
    return n;
}

namespace {

bool rowneBezWielkosciAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto male = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return male(x) == male(y);
           });
}

std::optional<std::string> naglowek(const Naglowki& naglowki, std::string_view nazwa) {
    // When a name repeats, the first entry wins.
    for (const auto& [n, w] : naglowki)
        if (rowneBezWielkosciAscii(n, nazwa)) return w;
    return std::nullopt;
}

std::optional<std::string> zMapy(const nlohmann::json& mapa, const char* nazwa) {
    if (!mapa.is_object()) return std::nullopt;
    const auto it = mapa.find(nazwa);
    if (it == mapa.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

Znacznik znacznikZOdpowiedzi(const Naglowki& naglowki) {
    return {naglowek(naglowki, "etag"), naglowek(naglowki, "last-modified")};
}

Znacznik znacznikZOdpowiedzi(const nlohmann::json& mapa) {
    return {zMapy(mapa, "etag"), zMapy(mapa, "last-modified")};
}

bool trzebaOdswiezyc(const std::optional<Chwila>& pobranoO, Chwila teraz, double okresMs) {
    if (!pobranoO) return true;
    // An age of exactly one period is already due.
    return static_cast<double>(teraz - *pobranoO) >= okresMs;
}

}  // namespace tykacz::swiat
