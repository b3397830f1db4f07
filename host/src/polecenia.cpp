/*
 * Maps command names to handlers and runs the one a call names. Handlers take their arguments out
 * through the static readers, so a missing or mistyped argument surfaces as the same BladPolecenia
 * that an unknown command gives. The address check stands apart and shares no state with the
 * table.
 */
#include "polecenia.hpp"

namespace tykacz::host {

// A second handler under the same name replaces the first.
void Polecenia::dodaj(std::string nazwa, Obsluga obsluga) { obslugi_[std::move(nazwa)] = std::move(obsluga); }

nlohmann::json Polecenia::wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty) const {
    auto it = obslugi_.find(nazwa);
    if (it == obslugi_.end()) throw BladPolecenia("nieznane polecenie: " + nazwa);
    static const nlohmann::json brak = nlohmann::json::object();
    // Null becomes an empty object below, so a handler is given an object in either case.
    if (!argumenty.is_null() && !argumenty.is_object())
        throw BladPolecenia("argumenty polecenia " + nazwa + " nie sa obiektem");
    return it->second(okno, argumenty.is_null() ? brak : argumenty);
}

// The result refers into `argumenty` and lives no longer than it.
const nlohmann::json& Polecenia::wartosc(const nlohmann::json& argumenty, const char* nazwa) {
    auto it = argumenty.find(nazwa);
    if (it == argumenty.end()) throw BladPolecenia(std::string("brak argumentu ") + nazwa);
    return *it;
}

std::string Polecenia::tekst(const nlohmann::json& argumenty, const char* nazwa) {
    const nlohmann::json& w = wartosc(argumenty, nazwa);
    if (!w.is_string()) throw BladPolecenia(std::string("argument ") + nazwa + " nie jest tekstem");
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
