#include "polecenia.hpp"

namespace tykacz::host {

void Polecenia::dodaj(std::string nazwa, Obsluga obsluga) { obslugi_[std::move(nazwa)] = std::move(obsluga); }

nlohmann::json Polecenia::wykonaj(Okno& okno, const std::string& nazwa, const nlohmann::json& argumenty) const {
    auto it = obslugi_.find(nazwa);
    if (it == obslugi_.end()) throw BladPolecenia("nieznane polecenie: " + nazwa);
    static const nlohmann::json brak = nlohmann::json::object();
    if (!argumenty.is_null() && !argumenty.is_object())
        throw BladPolecenia("argumenty polecenia " + nazwa + " nie sa obiektem");
    return it->second(okno, argumenty.is_null() ? brak : argumenty);
}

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

}  // namespace tykacz::host
