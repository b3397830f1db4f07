/*
 * Keeps the page's commands in two maps, one for handlers that answer at once and one for those
 * that answer later, and runs them by name. Both forms of wykonaj pass a call through
 * sprawdzArgumenty before a handler sees it; handlers then read their values with tekst and
 * wartosc. Refusals are thrown as BladPolecenia. A separate check decides which addresses may go
 * to the browser.
 */
#include "most/polecenia.h"

namespace tykacz::host {

// A name lives in one map only: adding it again, in either kind, replaces the earlier handler.
void Polecenia::dodaj(std::string_view nazwa, Obsluga obsluga) {
    obslugiPozniej_.erase(std::string(nazwa));
    obslugi_[std::string(nazwa)] = std::move(obsluga);
}

void Polecenia::dodajPozniej(std::string_view nazwa, ObslugaPozniej obsluga) {
    obslugi_.erase(std::string(nazwa));
    obslugiPozniej_[std::string(nazwa)] = std::move(obsluga);
}

const nlohmann::json& Polecenia::sprawdzArgumenty(const std::string& nazwa, const nlohmann::json& argumenty) const {
    if (!obslugi_.contains(nazwa) && !obslugiPozniej_.contains(nazwa))
        throw BladPolecenia("nieznane polecenie: " + nazwa);
    // Static because a reference to it is returned; null arguments become {} so that handlers can
    // look names up in them.
    static const nlohmann::json brak = nlohmann::json::object();
    if (!argumenty.is_null() && !argumenty.is_object())
        throw BladPolecenia("argumenty polecenia " + nazwa + " nie sa obiektem");
    return argumenty.is_null() ? brak : argumenty;
}

nlohmann::json Polecenia::wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty) const {
    const nlohmann::json& a = sprawdzArgumenty(nazwa, argumenty);
    auto it = obslugi_.find(nazwa);
    if (it == obslugi_.end()) throw BladPolecenia("polecenie " + nazwa + " odpowiada pozniej");
    return it->second(okno, a);
}

void Polecenia::wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty,
                        Odpowiedz odpowiedz) const {
    const nlohmann::json& a = sprawdzArgumenty(nazwa, argumenty);
    if (auto it = obslugiPozniej_.find(nazwa); it != obslugiPozniej_.end()) return it->second(okno, a, std::move(odpowiedz));
    // The name is known and not among the later ones, so this find needs no check. A throwing
    // handler leaves odpowiedz uncalled.
    odpowiedz({obslugi_.find(nazwa)->second(okno, a), std::nullopt});
}

const nlohmann::json& Polecenia::wartosc(const nlohmann::json& argumenty, std::string_view nazwa) {
    auto it = argumenty.find(std::string(nazwa));
    if (it == argumenty.end()) throw BladPolecenia("brak argumentu " + std::string(nazwa));
    return *it;
}

std::string Polecenia::tekst(const nlohmann::json& argumenty, std::string_view nazwa) {
    const nlohmann::json& w = wartosc(argumenty, nazwa);
    if (!w.is_string()) throw BladPolecenia("argument " + std::string(nazwa) + " nie jest tekstem");
    return w.get<std::string>();
}

bool adresDoPrzegladarki(std::string_view adres) {
    auto zaczynaSie = [&](std::string_view przedrostek) {
        if (adres.size() <= przedrostek.size()) return false;
        for (std::size_t i = 0; i < przedrostek.size(); ++i) {
            char c = adres[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != przedrostek[i]) return false;
        }
        return true;
    };
    for (char c : adres)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return zaczynaSie("http://") || zaczynaSie("https://");
}

}  // namespace tykacz::host
